// The contact screen's commands: the whole-record save, which completes and normalises the names and
// reads the key lists back from the trees before the ContactStore writes the row, and the address
// command.
#include "data/DateText.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/frmAddressEntry.h"
#include "records/ContactStore.h"
#include "records/RecordValues.h"
#include "records/ScreenHost.h"
#include "records/frmeContact.h"
#include "shell/KeyedTree.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
void log(const QString& line) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(line);
}

QString firstLetterUpper(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// The trees' nodes back as a key list. A node carries the key of the row it was filled from; a node
// whose row was not found when it was filled shows an empty text.
QString otherContactKeys(KeyedTree* tree, const QComboBox* companyContacts) {
    using namespace globalZQ;
    dataZQ& db = globalZQ::data();
    QStringList keys;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = tree->topLevelItem(i);
        const QString text = node->text(0);
        int key = text.isEmpty() ? 0 : KeyedTree::recordKey(node);
        if (key == 0 && text.contains(QLatin1Char(' '))) {
            // A node that came with its name only: the contact of the current company with that name,
            // else the first contact of that name in any company.
            const QString first = text.section(QLatin1Char(' '), 0, 0);
            const QString last = text.section(QLatin1Char(' '), 1);
            QString company = db.getCompanyNameByKey(db.getCompanyKeyByContact(first, last, false), 0);
            for (int j = 0; j < companyContacts->count(); ++j) {
                const QString entry = companyContacts->itemText(j);
                if (entry.section(QLatin1Char(' '), 0, 0) == first &&
                    entry.section(QLatin1Char(' '), 1) == last)
                    company = currentCompany;
            }
            key = db.getContactKey(first, last, company, false);
        }
        if (key != 0) keys << QString::number(key);
    }
    return keys.join(QLatin1Char(','));
}

QString documentKeys(KeyedTree* tree) {
    dataZQ& db = globalZQ::data();
    QStringList keys;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = tree->topLevelItem(i);
        const QString text = node->text(0);
        const int stored = KeyedTree::recordKey(node);
        keys << QString::number(stored != 0 && !text.isEmpty() ? stored : db.getDocumentKey(text));
    }
    return keys.join(QLatin1Char(','));
}
} // namespace

void frmeContact::updateContact() {
    using namespace globalZQ;
    log(QStringLiteral("Update Contact"));
    dataZQ& db = globalZQ::data();

    // A contact is stored under a stored company.
    const int companyKey =
        m_host.companySelectorText().isEmpty() ? 0 : db.getCompanyKey(currentCompany, true);
    if (companyKey == 0) {
        m_host.msgE(QStringLiteral("Please select a company before storing a contact"), 0);
        return;
    }

    // A name typed whole into one box is split into first, middle and last name.
    const QString nameRefused =
        QStringLiteral("Please enter a name for a new contact or select a contact to update.");
    if (txtFirst->text().trimmed().isEmpty() || txtLast->text().trimmed().isEmpty()) {
        const QString typed =
            txtFirst->text().trimmed().isEmpty() ? txtLast->text().trimmed() : txtFirst->text().trimmed();
        if (typed.isEmpty()) {
            m_host.msgE(nameRefused, 0);
            return;
        }
        const QStringList parts = RecordValues::getFname(typed);
        txtFirst->setText(parts.at(0));
        txtMiddle->setText(parts.at(1));
        txtLast->setText(parts.at(2));
        if (parts.at(0).trimmed().isEmpty() || parts.at(2).trimmed().isEmpty()) {
            m_host.msgE(nameRefused, 0);
            return;
        }
    }

    // A new contact, or the stored one the screen shows, whose address row is found from its own row.
    const QString selected = cmbContacts->currentText();
    int oldKey = 0;
    int addressKey = 0;
    if (selected.isEmpty() || selected == kNew || currentContactKey == 0) {
        currentContactKey = 0;
        currentAddressKey = 0;
        addressChanged = false;
    } else {
        oldKey = currentContactKey;
        if (RecordsetPtr row = db.getContactDataByKey(oldKey); row && !row->eof())
            addressKey = row->nzInt(QStringLiteral("AddressKey"));
        currentAddressKey = addressKey;
    }

    ContactValues contact;
    contact.contactList = otherContactKeys(tvwOtherContact, cmbOtherContact);
    contact.documentList = documentKeys(tvwDocument);

    // Names are stored trimmed, a second word of the first name being the middle name and a first word
    // of the last name too ("van Dyke"), with their first letters in upper case.
    QString first = txtFirst->text().trimmed();
    QString last = txtLast->text().trimmed();
    QString middle = txtMiddle->text().trimmed().remove(QLatin1Char(' '));
    if (const qsizetype blank = first.indexOf(QLatin1Char(' ')); blank >= 0) {
        middle = first.mid(blank + 1);
        first = first.left(blank);
    }
    if (const qsizetype blank = last.indexOf(QLatin1Char(' ')); blank >= 0) {
        middle = last.left(blank);
        last = last.mid(blank + 1);
    }
    first = firstLetterUpper(first);
    last = firstLetterUpper(last);
    txtFirst->setText(first);
    txtMiddle->setText(middle);
    txtLast->setText(last);
    contactLevel = level();
    if (txtDTPicker1->text().isEmpty() || txtDTPicker1->text() == kNoContact)
        txtDTPicker1->setText(DateText::kNoDate);

    contact.firstName = first;
    contact.middle = middle;
    contact.lastName = last;
    contact.title = txtContactTitle->text();
    contact.addressKey = addressKey;
    contact.department = txtDept->text();
    contact.reportsTo = txtReportsTo->text();
    contact.hiringMgr = flags(1, 9);
    contact.bestMedium = flags(10, 8);
    contact.contactTime = txtBestTimes->text();
    contact.notes = txtContactNotes->toPlainText();
    contact.lastContact = txtDTPicker1->text();
    contact.companyKey = companyKey;
    contact.contactLevel = contactLevel;
    contact.address = m_pending;
    const std::optional<ContactStore::Saved> saved = ContactStore(db).save(contact, oldKey);
    if (!saved) {
        // Nothing was stored; the failure has been reported. The screen keeps its unsaved state.
        m_host.sbarVis();
        return;
    }
    if (addressKey == 0) addressChanged = false;
    currentAddressKey = saved->addressKey;

    loadContactNames();
    m_host.svmsg();
    setSelectorText(db.getContactByKey(saved->contactKey, 0));
    currentContactKey = saved->contactKey;
    currentContactName = cmbContacts->currentText();
}

void frmeContact::toggleAddress() {
    using namespace globalZQ;
    log(QStringLiteral("Toggle Address"));
    ModalBusyHold busy;
    currentContactName = cmbContacts->currentText();
    frmAddressEntry entry(window());
    entry.entryContactName = cmbContacts->currentText();
    entry.entryFirstName = txtFirst->text();
    entry.entryLastName = txtLast->text();
    entry.exec();

    // What the dialog saved waits for the next contact save; an emptied box keeps the earlier text.
    QString* pending[] = {&m_pending.pendingAddress, &m_pending.pendingCity,   &m_pending.pendingState,
                          &m_pending.pendingZip,     &m_pending.pendingPhone1, &m_pending.pendingPhone2,
                          &m_pending.pendingPhone3,  &m_pending.pendingFax,    &m_pending.pendingEmail1,
                          &m_pending.pendingEmail2,  &m_pending.pendingUrl1,   &m_pending.pendingUrl2};
    for (int place = CardParser::Address; place <= CardParser::Url2; ++place)
        if (const QString& saved = entry.saved[place]; !saved.isEmpty())
            *pending[place - CardParser::Address] = saved;

    if (addressChanged && currentAddressKey >= 1) {
        loadContactNames();
        m_host.msgE(QStringLiteral("Update of ") + txtFirst->text() + QLatin1Char(' ') + txtLast->text() +
                        QStringLiteral(" is complete."),
                    0);
        m_host.savedSbar();
        setSelectorText(currentContactName);
    }
}
