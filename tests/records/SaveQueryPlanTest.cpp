// Whole-record saves and removals must cost the same in a small and in a large database: every row they
// change, re-point or delete is found through an index. The statements are caught as SQLite runs them and
// each is looked at through its query plan.
#include "records/CompanyStore.h"
#include "records/ContactStore.h"
#include "records/PositionStore.h"
#include "tests/data/QueryFixture.h"
#include "tests/support/FakePlatform.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The statements the program itself runs on the database file: not those of triggers ("--" comments)
// nor those the full-text index runs on its own tables.
bool catching = false;
QByteArray caughtFile;
QStringList caught;

int traced(unsigned type, void*, void* statement, void* text) {
    if (type != SQLITE_TRACE_STMT || !catching || qstrncmp(static_cast<const char*>(text), "--", 2) == 0)
        return 0;
    auto* s = static_cast<sqlite3_stmt*>(statement);
    if (caughtFile != sqlite3_db_filename(sqlite3_db_handle(s), "main")) return 0;
    if (char* sql = sqlite3_expanded_sql(s)) {
        if (!QByteArray(sql).contains("'main'.")) caught << QString::fromUtf8(sql);
        sqlite3_free(sql);
    }
    return 0;
}

int traceConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traced, nullptr);
    return SQLITE_OK;
}

// Connections opened while it lives are traced.
struct Tracing {
    Tracing() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection)); }
    ~Tracing() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(traceConnection)); }
};

// The plan lines of a statement that read a whole table or index. The address check list is read whole
// by design: the purge empties it.
QStringList wholeReads(dataZQ& db, const QString& sql) {
    static const QRegularExpression control(QStringLiteral("^(BEGIN|COMMIT|SAVEPOINT|RELEASE|ROLLBACK)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The row writer learns a table's columns from a statement that reads no row.
    if (control.match(sql).hasMatch() || sql.endsWith(QStringLiteral(" LIMIT 0"))) return {};
    QStringList allowed{QStringLiteral("AddressToCheck")};
    static const QRegularExpression alias(QStringLiteral("AddressToCheck\\s+(\\w+)"));
    for (auto m = alias.globalMatch(sql); m.hasNext();)
        allowed << m.next().captured(1);
    const RecordsetPtr plan = db.getExecQueryRecords(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    if (!plan) return {QStringLiteral("no plan")};
    QStringList found;
    for (int row = 0; row < plan->recordCount(); ++row) {
        const QString detail = plan->at(row, plan->fieldIndex(QStringLiteral("detail"))).toString();
        if (!detail.startsWith(QStringLiteral("SCAN ")) || detail.contains(QStringLiteral("VIRTUAL TABLE")))
            continue;
        if (!allowed.contains(detail.section(QLatin1Char(' '), 1, 1))) found << detail;
    }
    return found;
}

} // namespace

TEST(SaveQueryPlan, SavesAndRemovalsFindEveryRowTheyChangeThroughAnIndex) {
    QueryFixture f;
    FakePlatform fake;
    const int address = f.add("Address", {{"Address1", "1 Quay"}});
    const int acme = f.add("Company", {{"Name", "Acme"}, {"AddressKey", address}});
    const int ann = f.add("Contact", {{"FirstName", "Ann"}, {"LastName", "Lee"}, {"CompanyKey", acme}});
    const int bob = f.add("Contact", {{"FirstName", "Bob"},
                                      {"LastName", "Ray"},
                                      {"CompanyKey", acme},
                                      {"ContactList", QString::number(ann)}});
    f.add("History", {{"HistoryKey", QString("%1-1").arg(ann)}, {"ContactKey", ann}, {"ContactCount", 1}});
    const int position = f.add(
        "Position", {{"Title", "Engineer"}, {"CompanyKey", acme}, {"ContactList", QString::number(bob)}});
    f.add("Event",
          {{"Event", "Interview"}, {"CompanyKey", acme}, {"ContactKey", ann}, {"PositionKey", position}});
    f.add("CProfile", {{"CompanyKey", acme}});
    f.add("JProfile", {{"PositionKey", position}, {"CompanyKey", acme}});

    const Tracing tracing;
    caughtFile = QFileInfo(f.db.databasePath()).canonicalFilePath().toUtf8();
    dataZQ traced;
    catching = true;
    CompanyValues acmeValues;
    acmeValues.name = "Acme";
    const std::optional<int> company = CompanyStore(traced).save(acmeValues, acme);
    PositionValues p;
    p.title = "Engineer";
    p.companyKey = company.value_or(0);
    const std::optional<int> moved = PositionStore(traced).save(p, position);
    ContactValues c;
    c.firstName = "Ann";
    c.lastName = "Lee";
    c.companyKey = company.value_or(0);
    const std::optional<ContactStore::Saved> contact = ContactStore(traced).save(c, ann);
    const bool contactRemoved = ContactStore(traced).remove(bob);
    const bool companyRemoved = CompanyStore(traced).remove(company.value_or(0));
    catching = false;
    ASSERT_TRUE(company && moved && contact && contactRemoved && companyRemoved);
    ASSERT_GT(caught.size(), 20);

    QStringList faults;
    for (const QString& sql : std::as_const(caught))
        for (const QString& read : wholeReads(f.db, sql))
            faults << read + QStringLiteral("  <-  ") + sql;
    caught.clear();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}
