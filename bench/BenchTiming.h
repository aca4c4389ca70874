#pragma once

#include "data/MessagePresenter.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <functional>

// What the benchmarks share: timing the program's calls, timing the sqlite3 shell on the same file (the
// floor), a program folder with a blank database, and a presenter that counts error messages.
namespace bench {

double seconds(const QElapsedTimer& t);
// Runs a sqlite3 shell script against the database; wall seconds, output discarded.
double shellSeconds(const QString& db, const QString& script);
// The shell's time for `repeats` copies of a script, less the time of opening the file with an empty
// script; best of three rounds, seconds per copy.
double shellFloor(const QString& db, const QString& once, int repeats);
// Best of three rounds of `repeats` calls; seconds per call.
double gatewaySeconds(const std::function<void(int)>& call, int repeats);
// One line of figures: the program's, the floor's and their ratio.
void row(const char* what, double gateway, double floor, const char* unit);

// Points the program folder, the registry and the data folder into dir, writes a blank database there and
// registers it as the data source; the database's path, or empty text after a printed failure.
QString blankProgramFolder(const QString& dir);

// Installed for its lifetime; prints and counts every message shown.
class CountingPresenter : public MessagePresenter {
public:
    CountingPresenter();
    ~CountingPresenter() override;
    int shown = 0;
    int showMessage(const QString& text, int, const QString&) override;
    // 1, after saying so, when any message was shown; else 0.
    int exitCode() const;
};

// The database sizes named on the command line, by default 1000 and 10000 companies.
QList<int> sizes(int argc, char** argv);

} // namespace bench
