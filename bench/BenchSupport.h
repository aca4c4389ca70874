#pragma once

#include "data/MessagePresenter.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class Connection;
class QTemporaryDir;
struct sqlite3_stmt;

// What the benchmarks share: a program folder with a blank database, a message presenter that prints
// instead of asking, and timings of the sqlite3 shell, the floor the figures are set beside.
namespace bench {

class CountingPresenter : public MessagePresenter {
public:
    int shown = 0;
    int showMessage(const QString& text, int buttons, const QString& title) override;
};

// Takes the presenter out again; 1 when it was shown a message (printed), else 0.
int finish(CountingPresenter& presenter);

// The sizes named on the command line (numbers of companies), else those of ZQ_BENCH_SIZES (separated
// by blanks or commas, "1000,10000,50000"), else the defaults.
QList<int> sizesFrom(int argc, char** argv, const QList<int>& defaults);
// The rounds of each timing: ZQ_BENCH_ROUNDS when it is set, else `defaults`.
int roundsFrom(int defaults);
// Prints the machine's load average: on a shared machine the figures depend on it.
void printLoad();

double seconds(const QElapsedTimer& t);
// The processor time this process has used so far (the sqlite3 shell's is not in it).
double cpuSeconds();

// Wall and processor seconds of a call, each the least of three runs. On a busy machine the processor
// time shows what the call itself costs.
struct Timing {
    double wall = 1e9;
    double cpu = 1e9;
};
Timing bestOfThree(const std::function<void()>& call);
// The program's call and its floor timed in turns, so that both meet the same load on a shared machine:
// the best of `rounds` rounds of each, every round `repeats` calls (as many as take about 20 ms, at least
// one, when repeats is 0); wall and processor seconds per call.
struct Compared {
    Timing program, floor;
};
Compared inTurns(const std::function<void()>& program, const std::function<void()>& floor, int repeats = 0,
                 int rounds = 5);
// Prints a figure of the program beside its floor: wall and processor time of each and their ratios.
void timingRow(const char* what, const Timing& program, const Timing& floor, double scale, const char* unit);
// Prints how the processor time grew from the first size to a later one, beside how the input grew.
void growthRow(const Timing& first, const Timing& later, double inputGrowth);

// The floor of a job: the very statements the program ran, run through SQLite's C API in this process on
// a connection of the floor's own (opened with the program's SQL functions, before any timing), each
// prepared, stepped to its end and every value of every row fetched. Throws DbError.
void runStatements(Connection& db, const QStringList& statements);
// Steps a prepared statement to its end, fetching every value of every row; the number of rows.
long fetchAll(sqlite3_stmt* statement);

// The peak resident memory of this process, in MB, since it started or since the last resetPeakMemory().
double peakMegabytes();
void resetPeakMemory();

// Points the program at a new program folder inside dir with a blank database registered as its data
// source; returns the database's path, or empty text after printing why it failed.
QString makeProgramFolder(const QTemporaryDir& dir);

// Runs a sqlite3 shell script against the database; wall seconds, output discarded.
double shellSeconds(const QString& db, const QString& script);
// The shell's time for `repeats` copies of a script, less the time of opening the file with an empty
// script; best of three rounds, seconds per copy.
double shellFloor(const QString& db, const QString& once, int repeats);
// The shell running a script that changes the database, on a fresh copy of db at copy each round (the
// copying untimed), less the time of opening the copy; best of three rounds of each, seconds. The last
// round's copy stays for the caller to check.
double shellOnCopies(const QString& db, const QString& script, const QString& copy);
// The shell loading everything in db into a new database at fresh: `sqlite3 db .dump` piped into
// `sqlite3 fresh`, two processes, so the dump is never held whole anywhere. Wall seconds, best of
// `rounds`; fresh is deleted after each round. Negative when the shell failed (printed).
double shellReloadSeconds(const QString& db, const QString& fresh, int rounds);
// Best of three rounds of `repeats` calls; seconds per call.
double gatewaySeconds(const std::function<void(int)>& call, int repeats);
// One line of figures: the program's, the floor's and their ratio.
void row(const char* what, double gateway, double floor, const char* unit);

// One statement as it reaches SQLite: its text and the values bound to it.
struct Statement {
    QString sql;
    QVariantList params;
};

// Catching the statements the program runs. catchStatements() must run before the program's
// connections open (it hooks every connection opened afterwards); statementsOf then gives the
// statements that connections on the file at dbPath ran during the call, each as SQLite expanded it
// (its values written in). Left out: statements on other files (the logs), those that triggers run,
// those the full-text index runs on its own tables (the floor runs them again by itself), and the
// floor's own.
void catchStatements();
QList<Statement> statementsOf(const QString& dbPath, const std::function<void()>& call);

// The floor of a reader: the very statements the program runs, through SQLite's C API on a connection
// of its own to the same file in this process (with the program's SQL functions), each prepared once and
// kept as the gateway keeps its own, every value of every row fetched (fetchAll).
class Floor {
public:
    explicit Floor(const QString& dbPath);
    ~Floor();
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // Runs the statements once; the number of rows they gave. Throws DbError when one fails.
    qint64 run(const QList<Statement>& statements);
    // Best of three rounds of `repeats` runs, after one run that prepares them; seconds per run.
    Timing time(const QList<Statement>& statements, int repeats = 1);

private:
    std::unique_ptr<Connection> m_conn;
    QHash<QString, sqlite3_stmt*> m_kept;
};

} // namespace bench
