// Times the goals window's refresh of ten goals over 90 days (eight pipeline steps, with and without a
// medium, "New Companies" and "Hours Working") and the statistics window's summary on a generated campaign,
// next to the sqlite3 shell on the same file (the floor): for the refresh, the shell reading the step and
// medium columns of every position for the same eight steps; for the summary, counting the rows of the
// eight tables, and once more with the first entry date and the usage rows read as well. The refresh and the
// summary are timed without their windows: what the windows add is setting a few dozen texts.
//
// Usage: goals_bench [companies...]   (default 1000 10000)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/dataZQ.h"
#include "planning/GoalTally.h"
#include "planning/StatsSummary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace bench;

namespace {

const QList<GoalRow> kGoals = {
    {"CompanyResearch", "All", "5", "Weekly"},   {"SentResume", "Internet", "3", "Weekly"},
    {"InfoContact", "Phone", "2", "Weekly"},     {"Interview", "All", "1", "Weekly"},
    {"PrepareResume", "Post", "1", "Monthly"},   {"FollowUp", "All", "4", "Weekly"},
    {"Response", "Fax", "1", "Monthly"},         {"Offers", "All", "1", "Quarterly"},
    {"New Companies", "Status", "10", "Weekly"}, {"Hours Working", "Status", "20", "Weekly"},
};

// One usage row a day for three years, as the program writes one per run.
void addUsage(dataZQ& db) {
    dataZQ::Transaction tx(db);
    for (QDate d(2018, 1, 1); d < QDate(2021, 1, 1); d = d.addDays(1))
        db.execQuery(QStringLiteral("INSERT INTO Status (StatusDescription, StatusDate, StatusValue) "
                                    "VALUES ('MinLog', ?, ?)"),
                     {QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year()), d.day() * 7});
    tx.commit();
}

int runSize(int companies) {
    QTemporaryDir dir;
    const QString dbPath = makeProgramFolder(dir);
    if (dbPath.isEmpty()) return 1;
    CountingPresenter presenter;
    setMessagePresenter(&presenter);
    dataZQ db;
    fillThroughGateway(db, companies, 42);
    addUsage(db);
    std::printf("\n%d companies: %d positions, database %.1f MB\n", companies,
                db.getCount(QStringLiteral("Position"), true, QString(), 0, QString()),
                static_cast<double>(QFileInfo(dbPath).size()) / 1e6);
    std::printf("  %-44s %12s %12s %9s\n", "", "gateway", "sqlite3", "ratio");

    const QDate start(2020, 1, 1), end = start.addDays(90);
    GoalTally tally;
    const int repeats = companies >= 10000 ? 5 : 20;
    QString steps;
    for (const GoalRow& g : kGoals.mid(0, 8)) {
        const QString step = g.goal == QLatin1String("Offers") ? QStringLiteral("Hired") : g.goal;
        steps += QStringLiteral("select %1, %1Medium from Position;\n").arg(step);
    }
    row("refresh of ten goals over 90 days",
        1e3 * gatewaySeconds([&](int) { tally.refresh(db, start, end, kGoals); }, repeats),
        1e3 * shellFloor(dbPath, steps, repeats), "ms per refresh");
    QString counts;
    for (const char* table :
         {"Address", "Contact", "Company", "History", "Event", "Position", "UProfile", "Document"})
        counts += QStringLiteral("select count(*) from %1;\n").arg(QLatin1String(table));
    const QDate today(2025, 6, 1);
    // The summary is quick: more rounds keep the shell's start-up noise out of its floor.
    const int summaries = companies >= 10000 ? 50 : 200;
    const double summary = 1e3 * gatewaySeconds([&](int) { StatsSummary::gather(db, today); }, summaries);
    row("statistics summary", summary, 1e3 * shellFloor(dbPath, counts, summaries), "ms per summary");
    // The summary also reads the first company's entry date and the usage rows, which the counts alone do
    // not; beside a floor that reads them too.
    const QString reads =
        counts + QStringLiteral("select EntryDate from Company order by EntryDate limit 1;\n"
                                "select StatusDate, StatusValue from Status where "
                                "StatusDescription='MinLog';\n");
    row("  the same, floor with those reads", summary, 1e3 * shellFloor(dbPath, reads, summaries),
        "ms per summary");
    const GoalTally::Result r = tally.refresh(db, start, end, kGoals);
    std::printf(
        "  (%d goals, %d met; summary: %s)\n", r.goals, r.met,
        qPrintable(
            StatsSummary::text(StatsSummary::gather(db, today)).section(QStringLiteral("\r\n"), 0, 1)));
    return finish(presenter);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::printf("Goals refresh and statistics summary against the sqlite3 shell on the same file (best of 3 "
                "rounds).\n");
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000});
    for (int n : sizes)
        if (int rc = runSize(n)) return rc;
    return 0;
}
