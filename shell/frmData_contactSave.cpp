// The contact screen's whole-record save: the contact is written as a new row under a new key, copied
// into ContactRecovery, its old row deleted and every reference re-pointed to the new key, together with
// a new Address row when the contact has none and the purge of unused Address rows. All of it runs in
// one transaction: a step that fails undoes the whole save, and only a committed save says so.
#include "data/DateText.h"
#include "data/ErrorText.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "records/frmeContact.h"
#include "shell/KeyedTree.h"
#include "shell/frmData.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>

namespace {
void log(const QString& line) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(line);
}

QString firstLetterUpper(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// Column values by column name (names compare ignoring case, as the database's do).
using RowValues = QHash<QString, QVariant>;

// An INSERT of every column of a table but its key, in stored order, with the values bound.
struct RowInsert {
    QString columns;
    QString marks;
    QVariantList params;
};

RowInsert rowInsert(const QStringList& fields, const RowValues& values) {
    RowInsert insert;
    for (const QString& field : fields.mid(1)) {
        insert.columns += (insert.columns.isEmpty() ? QString() : QStringLiteral(",")) + field;
        insert.marks += insert.marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        insert.params << values.value(field.toLower());
    }
    return insert;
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

void frmData::updateContact() {
    using namespace globalZQ;
    log(QStringLiteral("Update Contact"));
    frmeContact& c = *m_contact;
    dataZQ& db = globalZQ::data();

    // A contact is stored under a stored company.
    const int companyKey = cmbSelection->currentText().isEmpty() ? 0 : db.getCompanyKey(currentCompany, true);
    if (companyKey == 0) {
        msgE(QStringLiteral("Please select a company before storing a contact"), 0);
        return;
    }

    // A name typed whole into one box is split into first, middle and last name.
    const QString nameRefused =
        QStringLiteral("Please enter a name for a new contact or select a contact to update.");
    if (c.txtFirst->text().trimmed().isEmpty() || c.txtLast->text().trimmed().isEmpty()) {
        const QString typed = c.txtFirst->text().trimmed().isEmpty() ? c.txtLast->text().trimmed()
                                                                     : c.txtFirst->text().trimmed();
        if (typed.isEmpty()) {
            msgE(nameRefused, 0);
            return;
        }
        const QStringList parts = getFname(typed);
        c.txtFirst->setText(parts.at(0));
        c.txtMiddle->setText(parts.at(1));
        c.txtLast->setText(parts.at(2));
        if (parts.at(0).trimmed().isEmpty() || parts.at(2).trimmed().isEmpty()) {
            msgE(nameRefused, 0);
            return;
        }
    }

    // A new contact, or the stored one the screen shows, whose address row is found from its own row.
    const QString selected = c.cmbContacts->currentText();
    int oldKey = 0;
    int addressKey = 0;
    if (selected.isEmpty() || selected == frmeContact::kNew || currentContactKey == 0) {
        currentContactKey = 0;
        currentAddressKey = 0;
        addressChanged = false;
    } else {
        oldKey = currentContactKey;
        if (RecordsetPtr row = db.getContactDataByKey(oldKey); row && !row->eof())
            addressKey = row->nzInt(QStringLiteral("AddressKey"));
        currentAddressKey = addressKey;
    }

    const QString contactList = otherContactKeys(c.tvwOtherContact, c.cmbOtherContact);
    const QString documentList = documentKeys(c.tvwDocument);

    // Names are stored trimmed, a second word of the first name being the middle name and a first word
    // of the last name too ("van Dyke"), with their first letters in upper case.
    QString first = c.txtFirst->text().trimmed();
    QString last = c.txtLast->text().trimmed();
    QString middle = c.txtMiddle->text().trimmed().remove(QLatin1Char(' '));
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
    c.txtFirst->setText(first);
    c.txtMiddle->setText(middle);
    c.txtLast->setText(last);
    contactLevel = c.level();
    if (c.txtDTPicker1->text().isEmpty() || c.txtDTPicker1->text() == frmeContact::kNoContact)
        c.txtDTPicker1->setText(DateText::kNoDate);

    RowValues values{
        {QStringLiteral("firstname"), first},
        {QStringLiteral("middle"), middle},
        {QStringLiteral("lastname"), last},
        {QStringLiteral("title"), c.txtContactTitle->text()},
        {QStringLiteral("addresskey"), addressKey},
        {QStringLiteral("department"), c.txtDept->text()},
        {QStringLiteral("reportsto"), c.txtReportsTo->text()},
        {QStringLiteral("hiringmgr"), c.flags(1, 9)},
        {QStringLiteral("bestmedium"), c.flags(10, 8)},
        {QStringLiteral("contacttime"), c.txtBestTimes->text()},
        {QStringLiteral("notes"), c.txtContactNotes->toPlainText()},
        {QStringLiteral("lastcontact"), c.txtDTPicker1->text()},
        {QStringLiteral("eventkey"), 0},
        {QStringLiteral("contactlist"), contactList},
        {QStringLiteral("documentlist"), documentList},
        {QStringLiteral("companykey"), companyKey},
        {QStringLiteral("contactlevel"), contactLevel},
        {QStringLiteral("entrydate"), DateText::today()},
    };
    int newKey = 0;
    const bool newAddress = addressKey == 0;
    if (!storeContact(oldKey, values, newKey)) {
        // Nothing was stored; the failure has been reported. The screen keeps its unsaved state.
        sbarVis();
        return;
    }
    if (newAddress) addressChanged = false;
    currentAddressKey = values.value(QStringLiteral("addresskey")).toInt();

    loadContactNames();
    svmsg();
    c.setSelectorText(db.getContactByKey(newKey, 0));
    currentContactKey = newKey;
    currentContactName = c.cmbContacts->currentText();
}

bool frmData::storeContact(int oldKey, QHash<QString, QVariant>& values, int& newKey) {
    dataZQ& db = globalZQ::data();
    const std::optional<QStringList> contactFields = db.getFields(QStringLiteral("Contact"));
    const std::optional<QStringList> addressFields = db.getFields(QStringLiteral("Address"));
    if (!contactFields || !addressFields) return false;
    // Each gateway call reports its own failure; the save checks after each that none was reported.
    const int errorsBefore = db.trappedErrorCount();
    const auto failed = [&] { return db.trappedErrorCount() != errorsBefore; };
    try {
        dataZQ::Transaction tx(db);
        // A contact without an address row gets one, from the texts the address dialog left.
        if (values.value(QStringLiteral("addresskey")).toInt() == 0) {
            const PendingAddress& p = m_pending;
            qsizetype lineBreak = p.pendingAddress.indexOf(QStringLiteral("\r\n"));
            qsizetype breakLength = 2;
            if (lineBreak < 0) {
                lineBreak = p.pendingAddress.indexOf(QLatin1Char('\n'));
                breakLength = 1;
            }
            const RowValues address{
                {QStringLiteral("address1"),
                 lineBreak < 0 ? p.pendingAddress : p.pendingAddress.left(lineBreak)},
                {QStringLiteral("address2"),
                 lineBreak < 0 ? QString() : p.pendingAddress.mid(lineBreak + breakLength)},
                {QStringLiteral("city"), p.pendingCity},
                {QStringLiteral("state"), p.pendingState},
                {QStringLiteral("zip"), p.pendingZip},
                {QStringLiteral("country"), QStringLiteral("USA")},
                {QStringLiteral("phone1"), p.pendingPhone1},
                {QStringLiteral("phone2"), p.pendingPhone2},
                {QStringLiteral("phone3"), p.pendingPhone3},
                {QStringLiteral("fax"), p.pendingFax},
                {QStringLiteral("email1"), p.pendingEmail1},
                {QStringLiteral("email2"), p.pendingEmail2},
                {QStringLiteral("url1"), p.pendingUrl1},
                {QStringLiteral("url2"), p.pendingUrl2},
                {QStringLiteral("entrydate"), DateText::shortDateYY(QDate::currentDate())},
            };
            const RowInsert insert = rowInsert(*addressFields, address);
            if (!db.execQuery(QStringLiteral("INSERT INTO Address ( ") + insert.columns +
                                  QStringLiteral(" ) VALUES (") + insert.marks + QStringLiteral(");"),
                              insert.params))
                return false;
            const int addressKey =
                db.getLastKeyInTable(QStringLiteral("Address"), QStringLiteral("AddressKey"));
            if (failed() || addressKey == 0) return false;
            values.insert(QStringLiteral("addresskey"), addressKey);
        }

        const RowInsert insert = rowInsert(*contactFields, values);
        const QString rest = QStringLiteral(" ( ") + insert.columns + QStringLiteral(" ) VALUES (") +
                             insert.marks + QStringLiteral(")");
        if (!db.execQuery(QStringLiteral("INSERT INTO Contact") + rest, insert.params)) return false;
        newKey = db.getLastKeyInTable(QStringLiteral("Contact"), QStringLiteral("ContactKey"));
        if (failed() || newKey == 0) return false;
        if (!db.execQuery(QStringLiteral("INSERT INTO ContactRecovery") + rest, insert.params)) return false;
        db.delRecord(oldKey, QStringLiteral("Contact"));
        if (failed()) return false;
        if (oldKey != 0) {
            updateContactLinks(newKey, oldKey);
            if (failed()) return false;
        }
        purgeOrphanAddresses();
        if (failed()) return false;
        tx.commit();
        return true;
    } catch (const DbError& e) {
        ErrLogger().AddLog(
            ErrorText::message(e.description, e.number, e.source, QStringLiteral("frmData - updateContact")),
            0);
        return false;
    }
}

void frmData::updateContactLinks(int newKey, int oldKey) {
    dataZQ& db = globalZQ::data();
    db.updateContactList(newKey, oldKey, QStringLiteral("Position"), 0);
    db.updateContactList(newKey, oldKey, QStringLiteral("Contact"), 0);
    db.updateContactSubset(newKey, oldKey);
}

void frmData::purgeOrphanAddresses() {
    dataZQ& db = globalZQ::data();
    RecordsetPtr addresses = db.getAddressAll();
    if (!addresses || addresses->isEmpty()) return;
    // The address keys that contacts and companies refer to, read once each: asking both tables about
    // every address row would read them once per row.
    QSet<int> inUse;
    for (const char* table : {"Contact", "Company"}) {
        const RecordsetPtr keys =
            db.getExecQueryRecords(QStringLiteral("SELECT AddressKey FROM ") + QString::fromLatin1(table) +
                                   QStringLiteral(" WHERE AddressKey IS NOT NULL"));
        // Without the keys of one table every row would look unused: nothing is deleted.
        if (!keys) return;
        for (const QVariantList& row : keys->rows())
            inUse.insert(row.value(0).toInt());
    }
    for (addresses->moveFirst(); !addresses->eof(); addresses->moveNext()) {
        const int key = addresses->nzInt(QStringLiteral("AddressKey"));
        if (!inUse.contains(key)) db.delRecord(key, QStringLiteral("Address"));
    }
}
