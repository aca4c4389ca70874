/*
 * Saves and removes contacts and stamps a position's document dates, each in its own transaction.
 * A save replaces instead of updating: it inserts an address if needed, the contact row and a
 * recovery copy, deletes the former row, moves the references to the new key and finally purges
 * unused addresses. The steps depend on that order. Save and remove ask a FailureWatch after their
 * database steps, and an early return skips the commit.
 */
#include "records/ContactStore.h"

#include "data/DateText.h"
#include "data/ErrorText.h"
#include "data/FailureWatch.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/Environment.h"

ContactStore::ContactStore(dataZQ& db) : m_db(db) {}

std::optional<ContactStore::Saved> ContactStore::save(const ContactValues& contact, int oldKey) {
    Saved saved;
    try {
        // The keys in saved are filled in while the work is still uncommitted, so they are passed
        // on only when store reports success.
        if (store(contact, oldKey, saved)) return saved;
    } catch (const DbError& e) {
        ErrLogger().AddLog(
            ErrorText::message(e.description, e.number, e.source, QStringLiteral("frmData - updateContact")),
            0);
    }
    return std::nullopt;
}

bool ContactStore::store(const ContactValues& c, int oldKey, Saved& saved) {
    // Each gateway call reports its own failure; the save checks after each that none was reported.
    const FailureWatch watch(m_db);
    dataZQ::Transaction tx(m_db);
    saved.addressKey = c.addressKey;
    // A key other than 0 names an address that exists already and is used as it is; the pending
    // address fields are then ignored.
    if (saved.addressKey == 0) {
        saved.addressKey = insertAddress(c.address);
        if (watch.failed() || saved.addressKey == 0) return false;
    }
    // The same values go into Contact and ContactRecovery, so a column added here must exist in
    // both tables. EntryDate is today on every save, also when an older contact is replaced.
    const dataZQ::RowValues row{
        {QStringLiteral("FirstName"), c.firstName},
        {QStringLiteral("Middle"), c.middle},
        {QStringLiteral("LastName"), c.lastName},
        {QStringLiteral("Title"), c.title},
        {QStringLiteral("AddressKey"), saved.addressKey},
        {QStringLiteral("Department"), c.department},
        {QStringLiteral("ReportsTo"), c.reportsTo},
        {QStringLiteral("HiringMgr"), c.hiringMgr},
        {QStringLiteral("BestMedium"), c.bestMedium},
        {QStringLiteral("ContactTime"), c.contactTime},
        {QStringLiteral("Notes"), c.notes},
        {QStringLiteral("LastContact"), c.lastContact},
        {QStringLiteral("EventKey"), 0},
        {QStringLiteral("ContactList"), c.contactList},
        {QStringLiteral("DocumentList"), c.documentList},
        {QStringLiteral("CompanyKey"), c.companyKey},
        {QStringLiteral("ContactLevel"), c.contactLevel},
        {QStringLiteral("EntryDate"), DateText::today()},
    };
    // The new key must be known before updateContactLinks can point other records at it.
    saved.contactKey = m_db.insertRow(QStringLiteral("Contact"), row);
    if (watch.failed() || saved.contactKey == 0) return false;
    // The recovery copy carries the columns of Contact under the same names.
    m_db.insertRow(QStringLiteral("ContactRecovery"), row, QStringLiteral("Contact"));
    // The recovery copy belongs to the same transaction: if it cannot be written, the contact is
    // not saved either.
    if (watch.failed()) return false;
    m_db.delRecord(oldKey, QStringLiteral("Contact"));
    if (watch.failed()) return false;
    // References move only once the new row is there, and only from a contact that was stored before.
    if (oldKey != 0) {
        updateContactLinks(saved.contactKey, oldKey);
        if (watch.failed()) return false;
    }
    // The purge comes last because the old contact row has to be gone before its address can
    // become unused, and the new row has to be there so that its own address is in use.
    purgeOrphanAddresses();
    if (watch.failed()) return false;
    tx.commit();
    return true;
}

int ContactStore::insertAddress(const PendingAddress& p) {
    // CR LF is looked for first and a bare LF only if there is none. In "12 Main St\r\nSuite 4"
    // the break is at 10 with length 2, so the second part starts at 12. Without a break the whole
    // text is the first line and the second is empty.
    qsizetype lineBreak = p.pendingAddress.indexOf(QStringLiteral("\r\n"));
    qsizetype breakLength = 2;
    if (lineBreak < 0) {
        lineBreak = p.pendingAddress.indexOf(QLatin1Char('\n'));
        breakLength = 1;
    }
    return m_db.insertRow(
        QStringLiteral("Address"),
        {
            {QStringLiteral("Address1"), lineBreak < 0 ? p.pendingAddress : p.pendingAddress.left(lineBreak)},
            {QStringLiteral("Address2"),
             lineBreak < 0 ? QString() : p.pendingAddress.mid(lineBreak + breakLength)},
            {QStringLiteral("City"), p.pendingCity},
            {QStringLiteral("State"), p.pendingState},
            {QStringLiteral("Zip"), p.pendingZip},
            {QStringLiteral("Country"), QStringLiteral("USA")},
            {QStringLiteral("Phone1"), p.pendingPhone1},
            {QStringLiteral("Phone2"), p.pendingPhone2},
            {QStringLiteral("Phone3"), p.pendingPhone3},
            {QStringLiteral("Fax"), p.pendingFax},
            {QStringLiteral("Email1"), p.pendingEmail1},
            {QStringLiteral("Email2"), p.pendingEmail2},
            {QStringLiteral("URL1"), p.pendingUrl1},
            {QStringLiteral("URL2"), p.pendingUrl2},
            {QStringLiteral("EntryDate"), DateText::shortDateYY(platform::today())},
        });
}

// Replaces the old key in the positions' lists, in the other contacts' lists and in the subset.
// The caller checks for failure once, after all three calls.
void ContactStore::updateContactLinks(int newKey, int oldKey) {
    m_db.updateContactList(newKey, oldKey, QStringLiteral("Position"), 0);
    m_db.updateContactList(newKey, oldKey, QStringLiteral("Contact"), 0);
    m_db.updateContactSubset(newKey, oldKey);
}

void ContactStore::purgeOrphanAddresses() {
    m_db.purgeOrphanAddresses();
}

// Deletes the contact and clears what refers to it. Unlike save, it catches no DbError, so one
// that is thrown ends the transaction and reaches the caller.
bool ContactStore::remove(int contactKey) {
    const FailureWatch watch(m_db);
    // Lines are logged as the steps finish, before the commit. After a later failure the earlier
    // lines can describe work that was undone; only the "Complete" line, written after the commit,
    // shows that the removal held.
    const auto log = [](const char* line) {
        if (globalZQ::opLogging) globalZQ::operationLog().AddLog(QString::fromLatin1(line));
    };
    dataZQ::Transaction tx(m_db);
    m_db.delRecord(contactKey, QStringLiteral("Contact"));
    if (watch.failed()) return false;
    log("Remove Contact");
    // A replacing key of 0 means that the contact leaves the lists and no other takes its place.
    m_db.updateContactList(0, contactKey, QStringLiteral("Position"), 0);
    if (watch.failed()) return false;
    log("Deleted Position References to Contact");
    m_db.updateContactList(0, contactKey, QStringLiteral("Contact"), 0);
    if (watch.failed()) return false;
    log("Deleted Other Contact References to Contact");
    // Both signs of failure are tested here, the call's own result and the watch.
    if (!m_db.execQuery(QStringLiteral("Delete from Event where ContactKey=?"), {contactKey}) ||
        watch.failed())
        return false;
    log("Deleted Event References to Contact");
    if (!m_db.execQuery(QStringLiteral("Delete from History where ContactKey=?"), {contactKey}) ||
        watch.failed())
        return false;
    log("Deleted History References to Contact");
    tx.commit();
    log("Remove Contact Complete");
    return true;
}

bool ContactStore::markDocumentPrepared(int positionKey, bool resume) {
    // SQL parameters can stand for values but not for column names, so the name is put together
    // from one of two fixed texts. With resume set, the statements write PrepareResume and
    // PrepareResumeMedium.
    const QString step = resume ? QStringLiteral("PrepareResume") : QStringLiteral("PrepareCover");
    dataZQ::Transaction tx(m_db);
    // The date and the medium belong together: if the first update fails the second is not run,
    // and if the second fails the date is not kept.
    if (!m_db.execQuery(QStringLiteral("Update Position set ") + step +
                            QStringLiteral("=? where PositionKey=?"),
                        {DateText::today(), positionKey}) ||
        !m_db.execQuery(QStringLiteral("Update Position set ") + step +
                            QStringLiteral("Medium=7 where PositionKey=?"),
                        {positionKey}))
        return false;
    tx.commit();
    return true;
}
