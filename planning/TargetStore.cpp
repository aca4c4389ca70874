/*
 * Replaces the rows of Target with the list in memory after copying the old ones to
 * TargetRecovery. save is the outer layer that turns a thrown DbError into a log entry and false;
 * write does the work in one transaction and leaves early on the first failure. A single column
 * list serves both the copy and the inserts, so values has to follow its order.
 */
#include "planning/TargetStore.h"

#include "data/DateText.h"
#include "data/ErrorText.h"
#include "data/FailureWatch.h"
#include "data/OpLog.h"
#include "data/Target.h"
#include "data/dataZQ.h"

namespace {
// Values are bound by position: a column added here needs its value at the same place in values.
const QString kColumns = QStringLiteral(
    "TargetKey,Name,InDB,Contacted,Contacts,Positions,Flags,Business,Industry,Sector,Type,Employees,Sales,"
    "ExecCEO,Exec1,Exec2,Exec3,Exec4,BusinessUnits,Public,TargetURL,Rank,ProfileRank,CompanyKey,EntryDate");

QVariantList values(const Target& t, int key) {
    return {key,
            t.TargetName,
            t.indb,
            t.Contacted,
            t.ContactCount,
            t.PositionCount,
            t.Flags,
            t.Business,
            t.Industry,
            t.Sector,
            t.BizType,
            t.Employees,
            t.Sales,
            t.ExecCEO,
            t.Exec1,
            t.Exec2,
            t.Exec3,
            t.Exec4,
            t.BizUnits,
            t.PubPriv,
            t.TargetURL,
            t.Rank,
            t.ProfileRank,
            t.CompanyKey,
            DateText::shortDate(t.EntryDate)};
}
} // namespace

TargetStore::TargetStore(dataZQ& db) : m_db(db) {}

bool TargetStore::save(const QList<std::shared_ptr<Target>>& targets) {
    try {
        return write(targets);
    } catch (const DbError& e) {
        ErrLogger().AddLog(
            ErrorText::message(e.description, e.number, e.source, QStringLiteral("frmTargets - Form_Unload")),
            0);
    }
    return false;
}

bool TargetStore::write(const QList<std::shared_ptr<Target>>& targets) {
    // Made before the first statement, so that it covers failures execQuery does not throw.
    const FailureWatch watch(m_db);
    dataZQ::Transaction tx(m_db);
    // The order matters: the copy must be done before Target is emptied, or the old rows would be
    // lost.
    for (const QString& statement :
         {QStringLiteral("Delete from TargetRecovery"),
          QStringLiteral("INSERT INTO TargetRecovery (%1) select %1 From Target").arg(kColumns),
          QStringLiteral("Delete from Target")}) {
        m_db.execQuery(statement);
        if (watch.failed()) return false;
    }
    // One placeholder for each column: 24 commas make 25 question marks.
    const QString insert =
        QStringLiteral("Insert into Target (%1) VALUES(%2)")
            .arg(kColumns, QStringList(kColumns.count(QLatin1Char(',')) + 1, QStringLiteral("?"))
                               .join(QLatin1Char(',')));
    int key = 0;
    for (const std::shared_ptr<Target>& target : targets) {
        // A null entry uses up no key, so the keys written stay 1, 2, 3 without gaps.
        if (!target) continue;
        m_db.execQuery(insert, values(*target, ++key));
        if (watch.failed()) return false;
    }
    tx.commit();
    return true;
}
