#pragma once

#include "data/MessagePresenter.h"

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// What the gateway benchmarks share: a program folder with a blank database, the sqlite3 shell as the
// floor, the best of three rounds, and a presenter that counts the error messages a run shows.
namespace bench {

class CountingPresenter : public MessagePresenter {
public:
    int shown = 0;
    int showMessage(const QString& text, int buttons, const QString& title) override;
};

// Points the program folder, the registry and the data source into `dir` and creates the blank database
// there; its path, or empty text after printing why it could not be made.
QString blankProgramFolder(const QTemporaryDir& dir);

// Seconds since the timer started.
double seconds(const QElapsedTimer& t);

// Runs a sqlite3 shell script against the database; wall seconds, output discarded.
double shellSeconds(const QString& db, const QString& script);
// The shell's time for `repeats` copies of a script, less the time of opening the file with an empty
// script; seconds per copy, best of three rounds.
double shellFloor(const QString& db, const QString& once, int repeats);
// Best of three rounds of `repeats` calls; seconds per call.
double gatewaySeconds(const std::function<void(int)>& call, int repeats);

// Ends a run measured under a presenter: takes it off and gives 1 (after saying so) when it showed errors.
int finish(CountingPresenter& presenter);
// The main of a benchmark: runs `runSize` for each size named on the command line (default 1,000 and
// 10,000 companies) after printing the heading; the first failing size's code.
int runSizes(int argc, char** argv, const char* heading, const std::function<int(int)>& runSize);

// One line of figures: what, the gateway's time, the floor's time, their ratio and the unit.
void row(const char* what, double gateway, double floor, const char* unit);

} // namespace bench
