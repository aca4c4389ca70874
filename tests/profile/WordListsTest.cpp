/*
 * Writes small word files into a test's own folder, runs the WordLists functions on them and
 * compares the lists that come out. The parsing and dictionary tests look at returned lists, with
 * a flag that tells a missing dictionary from an empty one. Occupations take another path: loading
 * fills globalZQ::occupationList and globalZQ::occCount, and the tests read the result there. The
 * files must therefore be written before each load, and a second load works on the entries the
 * first one left. Bad input is followed through ErrorLog.txt and OpLog.txt.
 */
#include "profile/WordLists.h"
#include "data/globalZQ.h"
#include "profile/Occupation.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Joins the test's folder with helpers to fill it and read its log. The TestEnvironment is a
// member, so an object of this type must exist before a WordLists function that reads files is
// called.
struct WordListFiles {
    // Creates missing parent folders first, because opening a file for writing does not create
    // them; "occupations/a.zqd" depends on this. A failed open ends only this helper, not the test
    // that called it.
    void write(const QString& name, const QByteArray& bytes) {
        const QString path = env.file(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString errorLog() const { return env.readFile(QStringLiteral("ErrorLog.txt")); }
    // Occupations are numbered from 1, so the loop runs from 1 through occCount. Entries above the
    // count may still hold data from a longer list and are left out.
    static QStringList titles() {
        QStringList t;
        for (int i = 1; i <= globalZQ::occCount; ++i)
            t << globalZQ::occupationList.at(i)->Title();
        return t;
    }
    TestEnvironment env;
};

} // namespace

// A hyphenated word yields itself and then its second part, a comma or full stop stays on its
// word, and a semicolon or colon is dropped. Two blanks in a row, or one at the end, give an empty
// word, and empty text gives one empty word, not an empty list.
TEST(WordLists, ParseWords) {
    const struct {
        const char* text;
        QStringList words;
    } cases[] = {
        {"Self-motivated leader", {"Self-motivated", "motivated", "leader"}},
        {"Managed, led teams", {"Managed,", "led", "teams"}},
        {"Cut costs; grew: sales", {"Cut", "costs", "grew", "sales"}},
        {"A B", {"A", "B"}},
        {"A  B", {"A", "", "B"}},
        {"A B ", {"A", "B", ""}},
        {"single", {"single"}},
        {"", {""}},
        {"sales grew sales", {"sales", "grew", "sales"}},
        {"Ended. Why?", {"Ended.", "Why?"}},
        // A line break parts words as a blank does.
        {"Managed staff\r\nCut costs\nGrew", {"Managed", "staff", "Cut", "costs", "Grew"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WordLists::parseWords(QString::fromUtf8(c.text)), c.words) << c.text;
}

// Only the line break is removed from a dictionary line: "led " keeps its blank, the empty line
// stays as a term, and "grew" counts although no break follows it.
TEST(WordLists, DictionaryLinesAreTakenExactly) {
    WordListFiles f;
    f.write("R-AC.zqd", "managed\r\nled \r\n\r\nlaunched\ngrew");
    bool found = false;
    EXPECT_EQ(WordLists::loadDictionary("R-AC.zqd", &found),
              QStringList({"managed", "led ", "", "launched", "grew"}));
    EXPECT_TRUE(found);
    f.write("R-QN.zqd", "");
    EXPECT_EQ(WordLists::loadDictionary("R-QN.zqd", &found), QStringList());
    EXPECT_TRUE(found);
    EXPECT_EQ(f.errorLog(), QString());

    EXPECT_EQ(WordLists::loadDictionary("R-CR.zqd", &found), QStringList());
    EXPECT_FALSE(found);
    EXPECT_TRUE(f.errorLog().contains("frmUProfile - loadDictionary - R-CR.zqd not found."));
}

TEST(WordLists, OccupationsAreUpdatedInPlace) {
    WordListFiles f;
    f.write("occupations/a.zqd", "alpha\r\nbeta\r\n");
    f.write("occupations/b.zqd", "gamma\r\n");
    // Five groups of three lines each: title, threshold, name of the terms file. All of them point
    // to the same terms.
    QByteArray five;
    for (int i = 1; i <= 5; ++i)
        five +=
            "Job " + QByteArray::number(i) + "\r\n0.0" + QByteArray::number(i) + "\r\noccupations/a.zqd\r\n";
    f.write("OccList.zqd", five);
    WordLists::loadOccupations();
    ASSERT_EQ(globalZQ::occCount, 5);
    for (int i = 1; i <= 5; ++i)
        globalZQ::occupationList[i]->setNotes("report " + QString::number(i));

    // A Windows path and an empty name (no terms) in a shorter list.
    f.write("OccList.zqd", "Welder\r\n0.04\r\noccupations\\b.zqd\r\nNurse\r\n.5\r\n\r\n");
    // The second load has two groups, so occCount falls to 2 while entries 3 to 5 keep their
    // titles and terms. The notes survive in all five, which shows that entries 1 and 2 were
    // changed and not replaced by new objects.
    WordLists::loadOccupations();
    ASSERT_EQ(globalZQ::occCount, 2);
    const auto& list = globalZQ::occupationList;
    EXPECT_EQ(list.at(1)->Title(), "Welder");
    EXPECT_DOUBLE_EQ(list.at(1)->indexThreshold(), 0.04);
    EXPECT_EQ(list.at(1)->terms(), QStringList({"gamma"}));
    EXPECT_EQ(list.at(2)->Title(), "Nurse");
    EXPECT_DOUBLE_EQ(list.at(2)->indexThreshold(), 0.5);
    EXPECT_EQ(list.at(2)->terms(), QStringList());
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(list.at(i)->Notes(), "report " + QString::number(i));
    EXPECT_EQ(list.at(4)->Title(), "Job 4");
    EXPECT_EQ(list.at(5)->terms(), QStringList({"alpha", "beta"}));
    EXPECT_EQ(f.errorLog(), QString());

    // A missing list changes nothing; with operation logging on it is logged.
    QFile::remove(f.env.file("OccList.zqd"));
    globalZQ::opLogging = true;
    WordLists::loadOccupations();
    globalZQ::opLogging = false;
    EXPECT_EQ(globalZQ::occCount, 2);
    EXPECT_EQ(list.at(1)->Title(), "Welder");
    EXPECT_TRUE(f.env.readFile("OpLog.txt").contains("frmUProfile - Occupation List NOT found."));
}

TEST(WordLists, InvalidOccupationGroupsAreSkippedWithAnEntry) {
    WordListFiles f;
    f.write("occupations/a.zqd", "alpha\r\n");
    f.write("outside.zqd", "secret\r\n");
    f.write("OccList.zqd", "Good\r\n0.02\r\noccupations/a.zqd\r\n"
                           "Bad threshold\r\nabout 5%\r\noccupations/a.zqd\r\n"
                           "Escapes\r\n0.03\r\n../x.zqd\r\n"
                           "Absolute\r\n0.03\r\n" +
                               f.env.file("outside.zqd").toUtf8() +
                               "\r\n"
                               "Also good\r\n1e-2\r\noccupations/a.zqd\r\n"
                               "Short\r\n0.05\r\n");
    WordLists::loadOccupations();
    EXPECT_EQ(WordListFiles::titles(), QStringList({"Good", "Escapes", "Absolute", "Also good"}));
    EXPECT_EQ(globalZQ::occupationList.at(2)->terms(), QStringList());
    EXPECT_EQ(globalZQ::occupationList.at(3)->terms(), QStringList());
    EXPECT_EQ(globalZQ::occupationList.at(4)->terms(), QStringList({"alpha"}));
    const QString log = f.errorLog();
    for (const int line : {5, 9, 12, 16})
        EXPECT_TRUE(log.contains(
            QString("frmUProfile - loadOccupations - OccList.zqd line %1 is not valid.").arg(line)))
            << line;
    EXPECT_EQ(log.count("is not valid."), 4);
}
