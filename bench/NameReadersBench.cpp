// Times the gateway's readers of name lists on a generated campaign (5 contacts per company, 10 history
// rows per contact), each beside its floor: the very statements the reader ran, caught as SQLite ran them,
// run through the C API on a connection of the bench's own with every value of every row fetched; the two
// timed in turns, best of five rounds.
// Goal: each within 1.5x its floor.
//
// Usage: name_readers_bench [companies...]   (default 1000 10000; ZQ_BENCH_SIZES as well)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/dataZQ.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace bench;

namespace {

int runSize(int companies) {
    QTemporaryDir dir;
    const QString dbPath = makeProgramFolder(dir);
    if (dbPath.isEmpty() || !fillCampaign(dbPath, companies, 42, Proportions{5, 10})) return 1;
    CountingPresenter presenter;
    setMessagePresenter(&presenter);
    dataZQ db;
    Floor floor(dbPath);
    const QStringList names = *db.getCompanyNames();
    const QString company = names[names.size() / 2];
    std::printf("\n%d companies (ms per call, best of 3)\n", companies);
    std::printf("  (ms: program / floor = ratio)\n");
    const struct {
        const char* what;
        std::function<void()> call;
    } readers[] = {
        {"getCompanyNames", [&] { db.getCompanyNames(); }},
        {"getCompanyEntries", [&] { db.getCompanyEntries(); }},
        {"getContactAll", [&] { db.getContactAll(); }},
        {"getContactNames (one company)", [&] { db.getContactNames(company); }},
        {"getPositionNames (one company)", [&] { db.getPositionNames(company); }},
    };
    for (const auto& r : readers) {
        const QList<Statement> statements = statementsOf(dbPath, r.call);
        const Compared c = inTurns(r.call, [&] { floor.run(statements); });
        timingRow(r.what, c.program, c.floor, 1e3, "ms");
    }
    setMessagePresenter(nullptr);
    return finish(presenter);
}

} // namespace

int main(int argc, char** argv) {
    catchStatements();
    QCoreApplication app(argc, argv);
    printLoad();
    std::printf("Readers of name lists against their floors on the same file.\n");
    for (int n : sizesFrom(argc, argv, {1000, 10000}))
        if (int rc = runSize(n)) return rc;
    std::printf("goal: each reader within 1.5x its floor\n");
    return 0;
}
