// Readers of the target companies.
#include "data/GatewayReads.h"
#include "data/Target.h"
#include "data/dataZQ.h"

using namespace GatewayReads;

namespace {
const QString kNoTargets = QStringLiteral("No Target Companies records found.");

// A record filled from the current row. A Null or unreadable value reads as empty text, 0 or the zero date,
// so one damaged row never hides the list (which the targets window writes back over the table).
std::shared_ptr<Target> targetFromRow(const Recordset& r) {
    // Columns are looked up by name, so their order in the table does not matter, but several
    // names differ from the field they fill: Name goes to TargetName, Type to BizType, Contacts to
    // ContactCount and Positions to PositionCount. Each call makes a new object, so the entries of
    // a list share nothing.
    auto t = std::make_shared<Target>();
    t->Business = r.nzText(QStringLiteral("Business"));
    t->BizType = r.nzText(QStringLiteral("Type"));
    t->BizUnits = r.nzText(QStringLiteral("BusinessUnits"));
    t->ContactCount = r.nzInt(QStringLiteral("Contacts"));
    t->CompanyKey = r.nzInt(QStringLiteral("CompanyKey"));
    t->Contacted = r.nzText(QStringLiteral("Contacted"));
    t->Employees = r.nzText(QStringLiteral("Employees"));
    t->EntryDate = lenientDate(r.value(QStringLiteral("EntryDate")));
    t->Flags = r.nzText(QStringLiteral("Flags"));
    t->indb = r.nzText(QStringLiteral("InDB"));
    t->Industry = r.nzText(QStringLiteral("Industry"));
    t->PositionCount = r.nzInt(QStringLiteral("Positions"));
    t->ProfileRank = r.nzText(QStringLiteral("ProfileRank"));
    t->PubPriv = r.nzText(QStringLiteral("Public"));
    t->Rank = r.nzInt(QStringLiteral("Rank"));
    t->Sales = r.nzText(QStringLiteral("Sales"));
    t->Sector = r.nzText(QStringLiteral("Sector"));
    t->TargetName = r.nzText(QStringLiteral("Name"));
    t->TargetKey = r.nzInt(QStringLiteral("TargetKey"));
    t->TargetURL = r.nzText(QStringLiteral("TargetURL"));
    t->ExecCEO = r.nzText(QStringLiteral("ExecCEO"));
    t->Exec1 = r.nzText(QStringLiteral("Exec1"));
    t->Exec2 = r.nzText(QStringLiteral("Exec2"));
    t->Exec3 = r.nzText(QStringLiteral("Exec3"));
    t->Exec4 = r.nzText(QStringLiteral("Exec4"));
    return t;
}
} // namespace

// Null stands both for a key that no row has and for a failed read; only the log tells them apart,
// by a note in the first case and an error report in the second.
std::shared_ptr<Target> dataZQ::getTargetByKey(int targetKey) {
    const QString sql = QStringLiteral("Select * from Target where TargetKey=?");
    try {
        RecordsetPtr r = runRs(sql, {targetKey});
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-getTargetByKey") + kCrLf + kNoTargets, 1);
            return nullptr;
        }
        r->moveFirst();
        return targetFromRow(*r);
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetTargetByKey"), sql, {targetKey}, 0);
        return nullptr;
    }
}

// The result is never an empty list: a table without rows gives nullopt, just as a database error
// does. A caller that gets a list can count on at least one entry.
std::optional<QList<std::shared_ptr<Target>>> dataZQ::getTargets() {
    const QString sql = QStringLiteral("Select * from Target");
    try {
        RecordsetPtr r = runRs(sql);
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-getTargets") + kCrLf + kNoTargets, 1);
            return std::nullopt;
        }
        QList<std::shared_ptr<Target>> targets;
        // Room for all rows is reserved at once, so appending does not reallocate the list.
        targets.reserve(r->recordCount());
        for (r->moveFirst(); !r->eof(); r->moveNext())
            targets << targetFromRow(*r);
        return targets;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetTargets"), sql, {}, 0);
        return std::nullopt;
    }
}

// An existence check by name: it hands the name back when at least one row matches and an empty
// string when none does or the query fails. Several rows with the same name give the same result
// as one.
QString dataZQ::getTargetName(const QString& name) {
    const QString sql = QStringLiteral("Select * from Target where Name=?");
    try {
        RecordsetPtr r = runRs(sql, {name});
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-getTargetName") + kCrLf + kNoTargets, 1);
            return {};
        }
        r->moveFirst();
        // This is the caller's own text, not the Name column of the row found.
        return name;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetTargetName"), sql, {name}, 0);
        return {};
    }
}

// Counts by reading the whole table into a recordset, so the cost grows with the rows. With three
// targets it returns 3; 0 means either an empty table, which is noted, or a failed query, which is
// reported.
int dataZQ::getTargetCount() {
    const QString sql = QStringLiteral("Select * from Target");
    try {
        RecordsetPtr r = runRs(sql);
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-GetTargetCount") + kCrLf + QStringLiteral("Query: ") + sql +
                     QStringLiteral(" - No contacts found."),
                 1);
            return 0;
        }
        return r->recordCount();
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetTargetCount"), sql, {}, 0);
        return 0;
    }
}
