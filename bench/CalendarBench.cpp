// Times the calendar window's refresh on a generated Event table next to the sqlite3 shell reading
// every Event row of the same file (the floor). Per size it prints the first activation's refresh
// (loadEvents, fillEvents, fillTasks), one month turn, and the floor with the refresh's ratio to it.
// Goal: refresh within 3x the floor and a month turn under 20 ms at 10,000 rows.
//
// Usage: calendar_bench [rows...]   (default 1000 10000 50000)
#include "bench/BenchSupport.h"
#include "calendar/frmEvCal.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/Environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

namespace {

// The shell reading every Event row, less the shell opening the file with nothing to do.
double floorSeconds(const QString& db) {
    return bench::shellFloor(db, QStringLiteral("Select * from Event;\n"), 1);
}

// Events and tasks over the five years around today: one row in five a task (a tenth of those without a
// date, a third completed), events with times, reminders, media and done marks.
void generate(dataZQ& db, int rows) {
    static const char* const titles[] = {"Interview",  "Interview Follow-Up", "Status Inquiry",
                                         "Referral",   "Contact Inquiry",     "Networking Event",
                                         "Other Event"};
    static const char* const media[] = {"Phone", "Internet", "Conference Call", "Post", "Meeting", "Other"};
    std::mt19937 rng(7);
    const QDate first = platform::today().addYears(-4).addMonths(-6);
    dataZQ::Transaction tx(db);
    for (int i = 0; i < rows; ++i) {
        const bool task = i % 5 == 0;
        const QDate day = first.addDays(static_cast<qint64>(rng() % 1826));
        const QString date =
            task && rng() % 10 == 0 ? QStringLiteral("12/31/1999") : DateText::shortDate(day);
        const int hour = static_cast<int>(rng() % 12) + 1;
        db.execQuery(
            QStringLiteral("INSERT INTO Event (Event, EventDate, EventTime, EventDuration, AMPM, Reminder1, "
                           "Reminder2, Description, PositionKey, ContactKey, CompanyKey, Medium, EventType, "
                           "Complete) VALUES (?,?,?,?,?,?,'0',?,0,0,0,?,?,?)"),
            {task ? QStringLiteral("Task %1").arg(i) : QString::fromLatin1(titles[rng() % 7]), date,
             task ? QString() : QStringLiteral("%1:%2").arg(hour).arg(rng() % 2 ? "00" : "30"),
             QStringLiteral("1.5"), rng() % 2 ? QStringLiteral("AM") : QStringLiteral("PM"),
             QString::number(rng() % 3 == 0 ? 48 : 0), QStringLiteral("Generated for the benchmark"),
             task ? QString() : QString::fromLatin1(media[rng() % 6]),
             task ? QStringLiteral("Task") : QStringLiteral("Event"),
             task ? (rng() % 3 == 0 ? QStringLiteral("Complete") : QString())
                  : (rng() % 4 == 0 ? QStringLiteral("OkEvent") : QString())});
    }
    tx.commit();
}

int runSize(int rows) {
    QTemporaryDir dir;
    const QString dbPath = bench::makeProgramFolder(dir);
    if (dbPath.isEmpty()) return 1;
    globalZQ::sharedData.reset();
    generate(globalZQ::data(), rows);
    globalZQ::showComplete = true;

    frmEvCal window;
    // Best of three rounds, each on a grid emptied and drawn again as the activation does first.
    double refresh = 1e9, load = 1e9, fill = 1e9, tasks = 1e9;
    for (int round = 0; round < 3; ++round) {
        window.clearCal();
        window.drawMonth();
        QElapsedTimer t;
        t.start();
        window.loadEvents();
        const double afterLoad = bench::seconds(t);
        window.fillEvents();
        const double afterFill = bench::seconds(t);
        window.fillTasks();
        const double all = bench::seconds(t);
        if (all < refresh) {
            refresh = all;
            load = afterLoad;
            fill = afterFill - afterLoad;
            tasks = all - afterFill;
        }
    }
    // A month turn: emptying and drawing the grid, placing the month's events, listing its tasks.
    const int turns = 24;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < turns; ++i)
        i % 2 ? window.cmdLast_Click() : window.cmdNext_Click();
    const double turn = bench::seconds(t) / turns;
    const double floor = floorSeconds(dbPath);

    std::printf(
        "%8d rows: refresh %8.2f ms (load %.2f, events %.2f, tasks %.2f)   floor (sqlite3) %8.2f ms   "
        "ratio %5.2fx   month turn %6.2f ms\n",
        rows, 1e3 * refresh, 1e3 * load, 1e3 * fill, 1e3 * tasks, 1e3 * floor,
        floor > 0 ? refresh / floor : 0.0, 1e3 * turn);
    globalZQ::sharedData.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000, 50000});
    std::printf(
        "Calendar refresh (loadEvents + fillEvents + fillTasks, best of 3) and month turn (mean of 24)\n");
    for (int rows : sizes)
        if (int rc = runSize(rows)) return rc;
    return 0;
}
