// The contact screen's procedures of the main window: the selector, filling and clearing, the name
// splitter, the value helpers of the record screens and the address command.
#include "data/DateText.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/frmAddressEntry.h"
#include "records/frmeContact.h"
#include "shell/frmData.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
// Adds the line to the operation log only while globalZQ::opLogging is on.
void log(const QString& line) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(line);
}
} // namespace

// Refills both contact lists for currentCompany. The selector is emptied before the test for a new
// company, so the early return leaves it blank, and a failed lookup gives empty lists. Clearing
// also drops the selected name, which callers put back with setSelectorText.
void frmData::loadContactNames() {
    using namespace globalZQ;
    m_contact->cmbContacts->clear();
    // A company not yet stored has no contacts; the other-contact list keeps its entries.
    if (cmbSelection->currentText() == frmeContact::kNew) return;
    dataZQ& db = globalZQ::data();
    m_contact->setContactNames(db.getContactNames(currentCompany).value_or(QStringList()));
    m_contact->setOtherContactNames(db.getContactNames(currentCompany).value_or(QStringList()));
}

void frmData::clearContactForm() {
    m_contact->clearContactForm();
    globalZQ::addressChanged = false;
}

// Drops the address texts waiting in m_pending. storeContact writes them into a new Address row
// when a contact has none, so filling the screen with another contact must discard them first or
// they would be stored under the wrong person.
void frmData::clearContactStrings() {
    m_pending = PendingAddress();
}

void frmData::fillContactForm(const Recordset& row) {
    m_contact->fillContactForm(row);
    clearContactStrings();
}

void frmData::cmbContacts_Click() {
    using namespace globalZQ;
    const QString text = m_contact->cmbContacts->currentText();
    currentContactName = text;
    if (text != frmeContact::kNew && !text.isEmpty()) {
        if (RecordsetPtr row = globalZQ::data().getContact(currentCompany, text); row && !row->eof()) {
            fillContactForm(*row);
            currentAddressKey = row->nzInt(QStringLiteral("AddressKey"));
        } else {
            // The name leads to no stored contact (the lookup has said so): the screen shows none, so
            // that no edit reaches the contact shown before.
            clearContactForm();
            // Key 0 makes updateContact treat the screen as a new contact, so a save inserts a row
            // and leaves the earlier contact's row alone.
            currentContactKey = 0;
            currentAddressKey = 0;
        }
        return;
    }
    clearContactForm();
    m_contact->txtFirst->setFocus();
}

// Splits at the first two blanks and gives exactly three parts, which updateContact reads by
// position. "Mary Ann Van Dyke" gives "Mary", "Ann", "Van Dyke"; "Ann Lee" gives "Ann", "", "Lee";
// a single word leaves the last two empty.
QStringList frmData::getFname(const QString& fullName) {
    const qsizetype p1 = fullName.indexOf(QLatin1Char(' '));
    const qsizetype p2 = p1 < 0 ? -1 : fullName.indexOf(QLatin1Char(' '), p1 + 1);
    if (p2 >= 0) return {fullName.left(p1), fullName.mid(p1 + 1, p2 - p1 - 1), fullName.mid(p2 + 1)};
    if (p1 < 0) return {fullName, QString(), QString()};
    return {fullName.left(p1), QString(), fullName.mid(p1 + 1)};
}

// Empty items are dropped but blanks are kept: "3,,7," gives "3" and "7", and an empty text gives
// an empty list.
QStringList frmData::csvParse(const QString& list) {
    log(QStringLiteral("frmdata - csvParse"));
    return list.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString frmData::nzString(const QVariant& value) {
    return variantText(value);
}

// A null value becomes 1 January 2001, a QDate passes through unchanged, and anything else is
// parsed from its text.
QDate frmData::nullToDate(const QVariant& value) {
    if (value.isNull()) return QDate(2001, 1, 1);
    if (value.metaType().id() == QMetaType::QDate) return value.toDate();
    return DateText::parseDate(value.toString());
}

// Only a value that converts to the number 1 counts as true; null, -1 and text that is no number
// are false.
bool frmData::isTrue(const QVariant& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    return !value.isNull() && ok && number == 1;
}

// Runs the address dialog for the contact on screen and collects its texts in m_pending. The busy
// hold lasts until the method returns, so it also covers the closing message.
void frmData::toggleAddress() {
    using namespace globalZQ;
    log(QStringLiteral("Toggle Address"));
    ModalBusyHold busy;
    currentContactName = m_contact->cmbContacts->currentText();
    frmAddressEntry entry(this);
    entry.entryContactName = m_contact->cmbContacts->currentText();
    entry.entryFirstName = m_contact->txtFirst->text();
    entry.entryLastName = m_contact->txtLast->text();
    entry.exec();

    // What the dialog saved waits for the next contact save; an emptied box keeps the earlier text.
    const QString* saved[] = {&entry.savedAddress, &entry.savedCity,   &entry.savedState,  &entry.savedZip,
                              &entry.savedPhone1,  &entry.savedPhone2, &entry.savedPhone3, &entry.savedFax,
                              &entry.savedEmail1,  &entry.savedEmail2, &entry.savedUrl1,   &entry.savedUrl2};
    // Entries pair with saved by index, so both arrays must keep the same order and length.
    QString* pending[] = {&m_pending.pendingAddress, &m_pending.pendingCity,   &m_pending.pendingState,
                          &m_pending.pendingZip,     &m_pending.pendingPhone1, &m_pending.pendingPhone2,
                          &m_pending.pendingPhone3,  &m_pending.pendingFax,    &m_pending.pendingEmail1,
                          &m_pending.pendingEmail2,  &m_pending.pendingUrl1,   &m_pending.pendingUrl2};
    for (size_t i = 0; i < std::size(saved); ++i)
        if (!saved[i]->isEmpty()) *pending[i] = *saved[i];

    // Applies to a contact that already has an Address row. Reloading the names clears the
    // selector, so the contact's name is set again at the end.
    if (addressChanged && currentAddressKey >= 1) {
        loadContactNames();
        msgE(QStringLiteral("Update of ") + m_contact->txtFirst->text() + QLatin1Char(' ') +
                 m_contact->txtLast->text() + QStringLiteral(" is complete."),
             0);
        savedSbar();
        m_contact->setSelectorText(currentContactName);
    }
}
