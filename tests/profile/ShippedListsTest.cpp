/*
 * Checks the resource files under resources/profile against the format rules their readers rely
 * on, then runs a profile evaluation over them. The first test reads the source tree directly:
 * each list goes through crlfLines for encoding and line ends, and checkTerms adds the rules for
 * word lists. The other two open a database in a temporary environment, put list files in its
 * folder first and only then call ProfileEvaluation::run. What they compare is the result's
 * occupations, report text and status messages.
 */
#include "data/globalZQ.h"
#include "profile/Occupation.h"
#include "profile/ProfileEvaluation.h"
#include "profile/WordLists.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The trailing slash matters, because file names are appended without a separator.
const QString kLists = QStringLiteral(ZQ_SOURCE_DIR "/resources/profile/");

// A shipped file's lines; the file must be UTF-8 with every line ended by CR LF.
QStringList crlfLines(const QString& name) {
    QFile f(kLists + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray bytes = f.readAll();
    const QString text = QString::fromUtf8(bytes);
    // Bytes that are not valid UTF-8 decode to a replacement character, so encoding the text again
    // would not give back the same bytes.
    EXPECT_EQ(text.toUtf8(), bytes) << name.toStdString();
    EXPECT_TRUE(text.endsWith("\r\n")) << name.toStdString();
    // Each CR LF holds one LF, so the two counts differ as soon as a line ends in a bare LF.
    EXPECT_EQ(text.count('\n'), text.count("\r\n")) << name.toStdString();
    QStringList lines = text.split("\r\n");
    // The final CR LF leaves an empty item after the split: "a\r\nb\r\n" gives "a", "b" and "".
    lines.removeLast();
    return lines;
}

// One lower-case word of more than three letters per line, none twice; the number of terms.
qsizetype checkTerms(const QString& name) {
    static const QRegularExpression term(QStringLiteral("^[a-z]{4,}$"));
    const QStringList terms = crlfLines(name);
    for (const QString& t : terms)
        EXPECT_TRUE(term.match(t).hasMatch()) << name.toStdString() << ": '" << t.toStdString() << "'";
    // A set drops repeats, so its size equals the list's only when no term occurs twice.
    EXPECT_EQ(QSet<QString>(terms.begin(), terms.end()).size(), terms.size()) << name.toStdString();
    return terms.size();
}

} // namespace

TEST(ShippedLists, WordListsAndOccupationsFollowTheirRules) {
    EXPECT_GE(checkTerms("R-AC.zqd"), 150);
    EXPECT_GE(checkTerms("R-CR.zqd"), 60);
    EXPECT_GE(checkTerms("R-QN.zqd"), 40);

    const QStringList occupations = crlfLines("OccList.zqd");
    // Records are three lines long: title, threshold, term file. The loop below reads i + 1 and i
    // + 2, so a partial record has to stop the test here.
    ASSERT_EQ(occupations.size() % 3, 0);
    EXPECT_GE(occupations.size() / 3, 30);
    // Accepts 0.02 to 0.08 with exactly two decimals.
    static const QRegularExpression threshold(QStringLiteral("^0\\.0[2-8]$"));
    static const QRegularExpression termFile(QStringLiteral("^occupations/[a-z-]+\\.zqd$"));
    QSet<QString> named;
    for (qsizetype i = 0; i < occupations.size(); i += 3) {
        EXPECT_FALSE(occupations[i].trimmed().isEmpty());
        EXPECT_TRUE(threshold.match(occupations[i + 1]).hasMatch()) << occupations[i + 1].toStdString();
        EXPECT_TRUE(termFile.match(occupations[i + 2]).hasMatch()) << occupations[i + 2].toStdString();
        ASSERT_TRUE(QFile::exists(kLists + occupations[i + 2])) << occupations[i + 2].toStdString();
        const qsizetype terms = checkTerms(occupations[i + 2]);
        EXPECT_GE(terms, 30) << occupations[i + 2].toStdString();
        EXPECT_LE(terms, 60) << occupations[i + 2].toStdString();
        // Each name added here was found on disk, so an equal count below means that the folder
        // holds no other file.
        named << occupations[i + 2];
    }
    // No term file lies unused.
    EXPECT_EQ(QDir(kLists + "occupations").entryList(QDir::Files).size(), named.size());
}

TEST(ShippedLists, AProfileWrittenFromAnOccupationsTermsListsIt) {
    TestEnvironment env;
    dataZQ& db = env.openDatabase();
    // QFile::copy does not create folders, so the target must exist before the loop.
    QDir().mkpath(env.file("occupations"));
    for (const QString& name : QDir(kLists + "occupations").entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(kLists + "occupations/" + name, env.file("occupations/" + name)));
    ASSERT_TRUE(QFile::copy(kLists + "OccList.zqd", env.file("OccList.zqd")));

    const QStringList nursing = WordLists::loadDictionary("occupations/registered-nurse.zqd");
    // The paragraph takes terms 0 to 5 and 6 to 11, hence at least twelve.
    ASSERT_GE(nursing.size(), 12);
    const QString par = "Provided " + nursing.mid(0, 6).join(' ') + " on a busy ward and took " +
                        nursing.mid(6, 6).join(", ") + " in hand.";
    ProfileEvaluation::Settings settings;
    settings.occupations = true;
    const ProfileEvaluation::Result r =
        ProfileEvaluation::run(db, settings, WordLists::parseWords(par), QString(), {});
    QStringList listed;
    // The result holds positions in globalZQ::occupationList, not titles.
    for (const int i : r.occupations)
        listed << globalZQ::occupationList.at(i)->Title();
    EXPECT_TRUE(listed.contains("Registered Nurse")) << listed.join(", ").toStdString();
    EXPECT_FALSE(listed.contains("Welder")) << listed.join(", ").toStdString();
    EXPECT_FALSE(listed.contains("Software Developer")) << listed.join(", ").toStdString();
}

TEST(ProfileEvaluationRun, SectionsEndInCrLfAndAreAppendedToTheEarlierReport) {
    TestEnvironment env;
    dataZQ& db = env.openDatabase();
    QFile f(env.file("R-QN.zqd"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A one-word list keeps the expected count independent of the shipped file.
    f.write("percent\r\n");
    f.close();
    ProfileEvaluation::Settings settings;
    settings.quantification = true;
    QStringList statuses;
    ProfileEvaluation::Display display;
    display.status = [&statuses](const QString& s) { statuses << s; };
    const ProfileEvaluation::Result r = ProfileEvaluation::run(
        db, settings, WordLists::parseWords("Grew 40 percent in 2 years"), "Earlier\r\nreport", display);
    // The earlier report has no final line end, so a CR LF has to come between it and the new
    // section.
    EXPECT_EQ(r.report, "Earlier\r\nreport\r\nQUANTIFICATION TEST\r\nQuantifications: 3\r\n");
    EXPECT_EQ(statuses, QStringList({"Evaluating Quantification", "Complete."}));
}
