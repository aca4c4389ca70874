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

// One line of figures: what, the gateway's time, the floor's time, their ratio and the unit.
void row(const char* what, double gateway, double floor, const char* unit);

} // namespace bench
