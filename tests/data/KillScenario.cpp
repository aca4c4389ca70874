/*
 * Rewrites one existing contact with its own column values and a changed note. The row is looked
 * up afresh at each call because a save gives the contact a new key, so no key is carried over
 * between saves.
 */
#include "tests/data/KillScenario.h"

#include "data/dataZQ.h"
#include "records/ContactStore.h"

namespace KillScenario {

bool saveContact(dataZQ& db, int i) {
    const RecordsetPtr old = db.getExecQueryRecords(
        QStringLiteral("SELECT * FROM Contact WHERE AddressKey IS NOT NULL ORDER BY ContactKey LIMIT 1"));
    // A failed query and a table without a fitting contact both end here, before anything is
    // written.
    if (!old || old->isEmpty()) return false;
    const auto text = [&](const char* column) { return old->nzText(QString::fromLatin1(column)); };
    ContactValues c;
    c.firstName = text("FirstName");
    c.middle = text("Middle");
    c.lastName = text("LastName");
    c.title = text("Title");
    c.addressKey = old->nzInt(QStringLiteral("AddressKey"));
    c.department = text("Department");
    c.reportsTo = text("ReportsTo");
    c.hiringMgr = text("HiringMgr");
    c.bestMedium = text("BestMedium");
    c.contactTime = text("ContactTime");
    // The number makes the content differ from save to save, so checksums can tell the states
    // apart.
    c.notes = QStringLiteral("save %1").arg(i);
    c.lastContact = text("LastContact");
    c.contactList = text("ContactList");
    c.documentList = text("DocumentList");
    c.companyKey = old->nzInt(QStringLiteral("CompanyKey"));
    c.contactLevel = old->nzInt(QStringLiteral("ContactLevel"));
    return ContactStore(db).save(c, old->nzInt(QStringLiteral("ContactKey"))).has_value();
}

} // namespace KillScenario
