#pragma once

#include "data/MessagePresenter.h"

#include <QElapsedTimer>
#include <QString>

class QTemporaryDir;

// Pieces the benchmarks share: timing, the sqlite3 shell as the floor, a program folder of their own.
namespace bench {

// Counts the messages the data layer would show, and prints them on standard error.
class CountingPresenter : public MessagePresenter {
public:
    int shown = 0;
    int showMessage(const QString& text, int buttons, const QString& title) override;
};

// Takes the presenter out again; 1 when it was shown a message (printed), else 0.
int finish(CountingPresenter& presenter);

double seconds(const QElapsedTimer& t);

// Runs a sqlite3 shell script against the database; wall seconds, output discarded.
double shellSeconds(const QString& db, const QString& script);
// The shell's time for `repeats` copies of a script (best of three), less the time of opening the file
// with an empty script; seconds per copy.
double shellFloor(const QString& db, const QString& once, int repeats = 1);

// Points the program folder, the registry and the data folders into dir and makes a blank database there,
// registered as the data source. The database's path; empty after a failure (printed).
QString blankProgramFolder(const QTemporaryDir& dir);

} // namespace bench
