#pragma once

#include "data/MessagePresenter.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>

class QTemporaryDir;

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

double seconds(const QElapsedTimer& t);

// Points the program at a new program folder inside dir with a blank database registered as its data
// source; returns the database's path, or empty text after printing why it failed.
QString makeProgramFolder(const QTemporaryDir& dir);

// Runs a sqlite3 shell script against the database; wall seconds, output discarded.
double shellSeconds(const QString& db, const QString& script);
// The shell's time for `repeats` copies of a script, less the time of opening the file with an empty
// script; best of three rounds, seconds per copy.
double shellFloor(const QString& db, const QString& once, int repeats);
// Best of three rounds of `repeats` calls; seconds per call.
double gatewaySeconds(const std::function<void(int)>& call, int repeats);
// One line of figures: the program's, the floor's and their ratio.
void row(const char* what, double gateway, double floor, const char* unit);

} // namespace bench
