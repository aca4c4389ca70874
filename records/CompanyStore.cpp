/*
 * Writes and removes whole company records together with the rows that refer to them. The public
 * save and remove are thin shells: they call store and erase, which do the work in a transaction,
 * and they log a thrown DbError and turn it into a plain failure result. Inside, a FailureWatch is
 * asked after the database steps, and any reported failure returns before the commit. The order of
 * steps matters, since new rows must have their keys before references can move to them.
 */
#include "records/CompanyStore.h"

#include "data/DateText.h"
#include "data/ErrorText.h"
#include "data/FailureWatch.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "platform/Environment.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The box's lines, whichever line break it holds.
QStringList lines(const QString& address) {
    // Reducing CR LF to LF first lets one split serve both: "A\r\nB" and "A\nB" each give "A" and
    // "B".
    QString text = address;
    text.replace(kCrLf, QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

void logFailure(const DbError& e, const char* procedure) {
    ErrLogger().AddLog(
        ErrorText::message(e.description, e.number, e.source, QStringLiteral("frmData - ") + procedure), 0);
}
} // namespace

CompanyStore::CompanyStore(dataZQ& db) : m_db(db) {}

QString CompanyStore::addressLine1(const QString& address) {
    // Splitting an empty text still yields one empty string, so there is a first line to take in
    // every case.
    return lines(address).constFirst();
}

QString CompanyStore::addressLine2(const QString& address) {
    // "12 Main St\nSuite 4\nFloor 2" gives "Suite 4" and "Floor 2" joined by CR LF. A one-line
    // address gives an empty text.
    return lines(address).mid(1).join(kCrLf);
}

std::optional<int> CompanyStore::save(const CompanyValues& company, int oldKey) {
    try {
        // store answers 0 for a step that failed without throwing, and this becomes the empty
        // result as well. A thrown DbError has already left store, and so ended its transaction,
        // by the time it is logged.
        if (const int key = store(company, oldKey); key != 0) return key;
    } catch (const DbError& e) {
        logFailure(e, "updateCompany");
    }
    return std::nullopt;
}

int CompanyStore::store(const CompanyValues& c, int oldKey) {
    // Created ahead of the first database call, so that the checks below cover all of them.
    const FailureWatch watch(m_db);
    dataZQ::Transaction tx(m_db);

    // A replaced company keeps its entry date and its address's country; the row is read by its key, so
    // a namesake's row is never taken for it.
    QVariant entryDate = DateText::today();
    // Applies to a new company, and to a replaced one whose address row is missing or holds no
    // country.
    QString country = QStringLiteral("USA");
    if (oldKey > 0) {
        // The values must be fetched now, because the old row is deleted further down.
        const RecordsetPtr old = m_db.getExecQueryRecords(
            QStringLiteral("SELECT EntryDate, AddressKey FROM Company WHERE CompanyKey=?"), {oldKey});
        if (watch.failed() || !old) return 0;
        // An old key that names no row is no failure: the save goes on with today's date and the
        // default country.
        if (!old->isEmpty()) {
            old->moveFirst();
            entryDate = old->value(QStringLiteral("EntryDate"));
            const RecordsetPtr address = m_db.getAddress(old->nzInt(QStringLiteral("AddressKey")));
            if (watch.failed()) return 0;
            if (address && !address->isEmpty()) {
                address->moveFirst();
                if (const QString stored = address->nzText(QStringLiteral("Country")); !stored.isEmpty())
                    country = stored;
            }
        }
    }

    // The address goes in first because the Company row stores its key. Its own entry date is
    // today even when the company keeps an older one.
    const int addressKey =
        m_db.insertRow(QStringLiteral("Address"),
                       {
                           {QStringLiteral("Address1"), addressLine1(c.address)},
                           {QStringLiteral("Address2"), addressLine2(c.address)},
                           {QStringLiteral("City"), c.city},
                           {QStringLiteral("State"), c.state},
                           {QStringLiteral("Zip"), c.zip},
                           {QStringLiteral("Country"), country},
                           {QStringLiteral("Phone1"), c.phone1},
                           {QStringLiteral("Phone2"), c.phone2},
                           {QStringLiteral("Phone3"), c.phone3},
                           {QStringLiteral("Fax"), c.fax},
                           {QStringLiteral("Email1"), c.email1},
                           {QStringLiteral("Email2"), c.email2},
                           {QStringLiteral("URL1"), c.url1},
                           {QStringLiteral("URL2"), c.url2},
                           {QStringLiteral("EntryDate"), DateText::shortDateYY(platform::today())},
                       });
    if (watch.failed() || addressKey == 0) return 0;

    // The new row is written before the old one is deleted, since the references below need its
    // key.
    const int newKey =
        m_db.insertRow(QStringLiteral("Company"), {
                                                      {QStringLiteral("Name"), c.name},
                                                      {QStringLiteral("ShortName"), c.shortName},
                                                      {QStringLiteral("AddressKey"), addressKey},
                                                      {QStringLiteral("Industry"), c.industry},
                                                      {QStringLiteral("Notes"), c.notes},
                                                      {QStringLiteral("EntryDate"), entryDate},
                                                  });
    if (watch.failed() || newKey == 0) return 0;

    // The older row goes, and everything that named it follows the inserted row. Its Address row stays
    // until the orphan purge.
    if (oldKey > 0) {
        m_db.delRecord(oldKey, QStringLiteral("Company"));
        if (watch.failed()) return 0;
        // Each statement binds the new key first and the old one second: replacing 7 by 12 sets
        // CompanyKey to 12 where it was 7. A further table that holds a CompanyKey has to be added
        // here, or its rows would keep the deleted key.
        for (const char* statement : {"Update Position set CompanyKey=? where CompanyKey=?",
                                      "Update Contact set CompanyKey=? where CompanyKey=?",
                                      "Update CProfile set CompanyKey=? where CompanyKey=?",
                                      "Update JProfile set CompanyKey=? where CompanyKey=?",
                                      "Update Event set CompanyKey=? where CompanyKey=?"}) {
            m_db.execQuery(QString::fromLatin1(statement), {newKey, oldKey});
            if (watch.failed()) return 0;
        }
    }
    // Every earlier return leaves the transaction uncommitted, so the new key is handed out only
    // once all steps are stored.
    tx.commit();
    return newKey;
}

bool CompanyStore::remove(int companyKey) {
    // A new company that was never stored has key 0, so it is turned away before the database is
    // touched.
    if (companyKey <= 0) return false;
    try {
        return erase(companyKey);
    } catch (const DbError& e) {
        logFailure(e, "removeCompany");
    }
    return false;
}

bool CompanyStore::erase(int companyKey) {
    const FailureWatch watch(m_db);
    dataZQ::Transaction tx(m_db);
    // The company's contacts leave every other record's key list before their rows go, so that no list
    // keeps a key that names no row. A company without contacts is no error here: the keys are read
    // plainly, not through the reader that reports an empty result.
    const RecordsetPtr contacts = m_db.getExecQueryRecords(
        QStringLiteral("Select ContactKey from Contact where CompanyKey=?"), {companyKey});
    // A missing recordset means the read failed; an empty one passes, and the loop below simply
    // does not run.
    if (watch.failed() || !contacts) return false;
    for (const QVariantList& row : contacts->rows()) {
        const int contact = row.at(0).toInt();
        // The first argument is the replacing key, and 0 takes the contact out of the lists
        // without a successor. Position lists and contact lists are separate, hence the two calls.
        m_db.updateContactList(0, contact, QStringLiteral("Position"), 0);
        if (watch.failed()) return false;
        m_db.updateContactList(0, contact, QStringLiteral("Contact"), 0);
        if (watch.failed()) return false;
    }
    // This must follow the loop, which needs the contacts' keys, and precede the commit that makes
    // both changes hold together.
    m_db.delContactsByCompany(companyKey);
    if (watch.failed()) return false;
    m_db.delRecord(companyKey, QStringLiteral("Company"));
    if (watch.failed()) return false;
    tx.commit();
    return true;
}
