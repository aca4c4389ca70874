// Times the calendar window's refresh on a generated campaign (two events per company) next to its floor:
// the very statements the refresh ran, caught as SQLite ran them, run through the C API on a connection of
// the bench's own with every value of every row fetched, the two timed in turns (best of five rounds). Per
// size it prints the refresh (loadEvents, fillEvents, fillTasks; wall and processor time) beside the floor,
// and one month turn.
// Goal: the refresh within 2x its floor.
//
// Usage: calendar_bench [companies...]   (default 1000 10000; ZQ_BENCH_SIZES as well)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "calendar/frmEvCal.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int runSize(int companies) {
    QTemporaryDir dir;
    const QString dbPath = bench::makeProgramFolder(dir);
    if (dbPath.isEmpty() || !bench::fillCampaign(dbPath, companies, 42, bench::Proportions{5, 10})) return 1;
    globalZQ::sharedData.reset();
    dataZQ& db = globalZQ::data();
    globalZQ::showComplete = true;
    const int events = db.getCount(QStringLiteral("Event"), true, QString(), 0, QString());

    frmEvCal window;
    const auto refresh = [&] {
        window.loadEvents();
        window.fillEvents();
        window.fillTasks();
    };
    const QList<bench::Statement> statements = bench::statementsOf(dbPath, [&] {
        window.clearCal();
        window.drawMonth();
        refresh();
    });
    bench::Floor floor(dbPath);
    floor.run(statements);
    // Five rounds, the refresh and its floor in turns; each refresh on a grid emptied and drawn again, as
    // the activation does first (not timed).
    bench::Timing best, base;
    double load = 0;
    for (int round = 0; round < 5; ++round) {
        window.clearCal();
        window.drawMonth();
        double cpu = bench::cpuSeconds();
        QElapsedTimer t;
        t.start();
        window.loadEvents();
        const double afterLoad = bench::seconds(t);
        window.fillEvents();
        window.fillTasks();
        const double wall = bench::seconds(t);
        if (wall < best.wall) load = afterLoad;
        best.wall = std::min(best.wall, wall);
        best.cpu = std::min(best.cpu, bench::cpuSeconds() - cpu);
        cpu = bench::cpuSeconds();
        t.start();
        floor.run(statements);
        base.wall = std::min(base.wall, bench::seconds(t));
        base.cpu = std::min(base.cpu, bench::cpuSeconds() - cpu);
    }
    window.clearCal();
    window.drawMonth();

    // A month turn: emptying and drawing the grid, placing the month's events, listing its tasks.
    const int turns = 24;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < turns; ++i)
        i % 2 ? window.cmdLast_Click() : window.cmdNext_Click();
    const double turn = bench::seconds(t) / turns;

    std::printf("\n%d companies, %d events; the refresh ran %d statements\n", companies, events,
                int(statements.size()));
    std::printf("  (ms: program / floor = ratio)\n");
    bench::timingRow("calendar refresh", best, base, 1e3, "ms");
    std::printf("  (of the refresh's wall time, loadEvents %.2f ms; a month turn %.2f ms)\n", load * 1e3,
                turn * 1e3);
    globalZQ::sharedData.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::catchStatements();
    QApplication app(argc, argv);
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000});
    bench::printLoad();
    std::printf("Calendar refresh (loadEvents + fillEvents + fillTasks, best of 3) against its floor\n");
    for (int n : sizes)
        if (int rc = runSize(n)) return rc;
    std::printf("goal: the refresh within 2x its floor\n");
    return bench::finish(presenter);
}
