#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class dataZQ;
class WordStat;

// The evaluation of a PAR text: the action, criticality and quantification word tests, the correlation
// with every stored position and the occupation test, each as the settings turn it on. Without widgets:
// the window shows the status texts, the message and the results.
class ProfileEvaluation {
public:
    struct Settings {
        bool actionWords = false;
        bool criticality = false;
        bool quantification = false;
        bool positions = false;
        bool occupations = false;
        bool detail = false;
        double positionThreshold = kDefaultPositionThreshold;
    };
    // Read at each run; a check setting is on for a nonzero number or "True", and a threshold of 0,
    // empty or missing gives 0.05. "DetailStats" is read quietly, the others report their errors.
    static Settings readSettings(dataZQ& db);

    struct PositionMatch {
        int positionKey = 0;
        QString title;
    };
    struct Result {
        QString report; // the report box's text after the run
        QList<PositionMatch> positions;
        QList<int> occupations;   // numbers in globalZQ::occupationList, in order
        QStringList missingFiles; // word lists whose test was skipped
    };
    // What the run shows while it goes: each step's status text and the message box.
    struct Display {
        std::function<void(const QString&)> status;
        std::function<void(const QString&)> message;
    };

    // Runs the tests in order on words (the same list for every test), starting from the report box's
    // text report. Passing occupations get their report as Notes.
    static Result run(dataZQ& db, const Settings& settings, const QStringList& words, const QString& report,
                      const Display& display);

    // The positions whose word match index, measuring words against the position's own words, is above
    // threshold, in the order the positions are stored; their lines are appended to report. False when
    // no position is stored (or none could be read).
    static bool correlatePositions(dataZQ& db, WordStat& stat, const QStringList& words, double threshold,
                                   QList<PositionMatch>& matches, QString& report);

    static constexpr double kDefaultPositionThreshold = 0.05;
};
