/*
 * Measures the words of a profile against word lists, stored positions and occupations, and
 * gathers the outcome in one result. readSettings turns stored status values into the switches and
 * the threshold that run follows. run makes the chosen tests in a fixed order with a single
 * WordStat, so the figures of a test are read right after its evaluate call, before the next one.
 * Position matches are added to the report, while an occupation's text goes into its own notes.
 */
#include "profile/ProfileEvaluation.h"

#include "data/Recordset.h"
#include "data/SettingNames.h"
#include "data/SettingValues.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "profile/Occupation.h"
#include "profile/WordLists.h"
#include "profile/WordStat.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString num(double value) {
    return SettingValues::numberText(value);
}

} // namespace

ProfileEvaluation::Settings ProfileEvaluation::readSettings(dataZQ& db) {
    Settings s;
    const auto on = [&db](const QString& name, bool quiet) {
        return SettingValues::isOn(db.getStatusValue(name, quiet));
    };
    s.detail = on(SettingNames::DetailStats, true);
    s.actionWords = on(SettingNames::ActionWordTest, false);
    s.criticality = on(SettingNames::CriticalityWordTest, false);
    s.quantification = on(SettingNames::QuantificationTest, false);
    s.positions = on(SettingNames::PositionCorrelation, false);
    s.occupations = on(SettingNames::OccupationTest, false);
    const double threshold =
        SettingValues::leadingNumber(db.getStatusValue(SettingNames::PositionThreshold, false));
    // A value that reads as 0 counts as not set, so a threshold of 0 cannot be chosen: the default
    // takes its place.
    s.positionThreshold = threshold == 0 ? kDefaultPositionThreshold : threshold;
    return s;
}

// Returns false only when there are no rows to compare, which lets run tell the user. With
// positions but no match it returns true, and the report keeps the bare heading.
bool ProfileEvaluation::correlatePositions(dataZQ& db, WordStat& stat, const QStringList& words,
                                           double threshold, QList<PositionMatch>& matches, QString& report) {
    // One statement for every position, in stored order; the words of each are those the gateway's
    // parsePositionText gives for its whole text.
    const RecordsetPtr rows = db.getExecQueryRecords(QStringLiteral(
        "Select PositionKey, Keyword, Title, Responsibilities, Qualifications, Notes from Position"));
    if (!rows || rows->isEmpty()) return false;
    report += QStringLiteral("POSITION MATCHES:") + kCrLf;
    // The columns are looked up once, before the loop, and not again for each row.
    const int key = rows->fieldIndex(QStringLiteral("PositionKey"));
    const int keyword = rows->fieldIndex(QStringLiteral("Keyword"));
    const int title = rows->fieldIndex(QStringLiteral("Title"));
    const int responsibilities = rows->fieldIndex(QStringLiteral("Responsibilities"));
    const int qualifications = rows->fieldIndex(QStringLiteral("Qualifications"));
    const int notes = rows->fieldIndex(QStringLiteral("Notes"));
    const QChar blank(u' ');
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
        const auto text = [&rows](int field) { return dataZQ::nzString(rows->value(field)); };
        const QString positionTitle = text(title);
        // The blanks keep the last word of one field apart from the first of the next: "sales" and
        // "Manager" would otherwise join into one word.
        const QStringList positionWords =
            dataZQ::splitWords(text(keyword) + blank + positionTitle + blank + text(responsibilities) +
                               blank + text(qualifications) + blank + text(notes));
        stat.evaluate(positionWords, words);
        // The index must exceed the threshold: with a threshold of 20 an index of 20 is passed
        // over and 20.5 is a match.
        if (stat.wordMatchIndex() <= threshold) continue;
        matches.append({rows->value(key).toInt(), positionTitle});
        report += positionTitle + kCrLf + QStringLiteral("Word Match Index:") + num(stat.wordMatchIndex()) +
                  kCrLf + QStringLiteral("Sentence Match Index:") + num(stat.sentenceMatchIndex()) + kCrLf +
                  QStringLiteral("---") + kCrLf;
    }
    return true;
}

ProfileEvaluation::Result ProfileEvaluation::run(dataZQ& db, const Settings& settings,
                                                 const QStringList& words, const QString& report,
                                                 const Display& display) {
    Result r;
    r.report = report;
    WordStat stat;
    const auto status = [&display](const QString& text) {
        // Both callbacks of display are optional, so each is tested before it is called.
        if (display.status) display.status(text);
    };
    // A word list test: false when its file is missing, which skips the test.
    const auto measure = [&](const QString& fileName) {
        bool found = false;
        const QStringList terms = WordLists::loadDictionary(fileName, &found);
        if (!found) {
            // The name is noted for the caller and the report stays untouched; the tests that
            // follow still run.
            r.missingFiles << fileName;
            return false;
        }
        stat.evaluate(terms, words);
        return true;
    };

    if (settings.actionWords) {
        status(QStringLiteral("Evaluating Action Words"));
        // This test sets the report where the later ones append to it, so its text replaces the
        // one passed in. It has to stay first, or it would wipe out their sections.
        if (measure(QStringLiteral("R-AC.zqd")))
            r.report = settings.detail ? stat.displayStat() : stat.displaySimpleStat(0, 0, 0);
    }
    if (settings.criticality) {
        status(QStringLiteral("Evaluating Criticality"));
        if (measure(QStringLiteral("R-CR.zqd")))
            r.report += kCrLf + QStringLiteral("CRITICALITY TEST") + kCrLf +
                        (settings.detail ? stat.displaySubStat() : stat.displaySimpleStat(0, 0, 0));
    }
    if (settings.quantification) {
        status(QStringLiteral("Evaluating Quantification"));
        // Numbers in the profile and matched list words are added up: 3 numbers and 2 matches are
        // reported as 5.
        if (measure(QStringLiteral("R-QN.zqd")))
            r.report += kCrLf + QStringLiteral("QUANTIFICATION TEST") + kCrLf +
                        QStringLiteral("Quantifications: ") + num(stat.numberCount() + stat.matchCount()) +
                        kCrLf;
    }
    if (settings.positions) {
        status(QStringLiteral("Evaluating Position Correlations"));
        // Matches and their text go straight into the result; the message is shown only when there
        // was nothing to compare.
        if (!correlatePositions(db, stat, words, settings.positionThreshold, r.positions, r.report) &&
            display.message)
            display.message(QStringLiteral("No positions in database for comparison."));
    }
    if (settings.occupations) {
        status(QStringLiteral("Evaluating Occupation Correlation"));
        // Must come before the loop, which relies on the shared list and its count.
        WordLists::loadOccupations();
        // The list is counted from 1, and the numbers put in r.occupations are these same
        // positions, not offsets from 0.
        for (int i = 1; i <= globalZQ::occCount; ++i) {
            // A reference, so that setNotes changes the shared occupation itself and not a copy.
            Occupation& o = *globalZQ::occupationList[i];
            stat.evaluate(o.terms(), words);
            // Each occupation brings its own threshold. One that does not exceed it is skipped
            // before setNotes, so this run leaves its notes as they were.
            if (stat.wordMatchIndex() <= o.indexThreshold()) continue;
            r.occupations << i;
            o.setNotes(settings.detail ? stat.displayStat() : stat.displaySimpleStat(0, 0, 0));
        }
    }
    // Sent at the end of every run, even when tests were switched off or skipped for a missing
    // file.
    status(QStringLiteral("Complete."));
    return r;
}
