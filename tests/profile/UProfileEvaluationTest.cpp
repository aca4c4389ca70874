/*
 * Drives the profile editor's Evaluate button over known text and checks the reports, lists and
 * messages that come of it. The fixture puts small word lists and an occupation list into the
 * program folder, and status rows in the database switch the single tests on or off. Settings have
 * to be written before the run they are meant to affect, and one editor is often run several
 * times, so text left from an earlier run matters. The expected figures follow from word counts;
 * changing a word list, the sample sentence or a position's text shifts them.
 */
#include "data/SettingNames.h"
#include "data/globalZQ.h"
#include "pipeline/frmePipeline.h"
#include "profile/Occupation.h"
#include "records/frmePosition.h"
#include "shell/TabStrip.h"
#include "tests/profile/UProfileFixture.h"
#include "tests/shell/MainWindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The report boxes show each CR LF as a line break.
QString shown(QString text) {
    return text.replace(kCrLf, QStringLiteral("\n"));
}

// The editor with its own word lists and occupations in the program folder, and a position table.
struct Evaluation : UProfileEditor {
    // The base constructor has already shown the main window; these files are in place before
    // open() makes an editor.
    Evaluation() {
        words(QStringLiteral("R-AC.zqd"), {"managed", "launched"});
        words(QStringLiteral("R-CR.zqd"), {"critical"});
        words(QStringLiteral("R-QN.zqd"), {"percent", "million"});
        words(QStringLiteral("occupations/launch.zqd"), {"critical", "managed"});
        // Three lines make one occupation: name, threshold, word file. Both share a word file, so
        // only the thresholds 0.1 and 0.5 tell them apart.
        writeTextFile(
            env.file(QStringLiteral("OccList.zqd")),
            "Launcher\r\n0.1\r\noccupations/launch.zqd\r\nBaker\r\n0.5\r\noccupations/launch.zqd\r\n");
        settings({});
    }
    // The last term is ended by CR LF too. Tests call this again to swap a list under an open
    // editor.
    void words(const QString& file, const QStringList& terms) {
        writeTextFile(env.file(file), terms.join(kCrLf) + kCrLf);
    }
    // Every test off but those named; "DetailStats" and "PositionThreshold" as given (null: no row).
    void settings(const QStringList& on, const QString& detail = QStringLiteral("0"),
                  const QString& threshold = QStringLiteral("0.05")) {
        // Every switch is written on each call, so a test left out of the list goes off even if an
        // earlier call turned it on.
        for (const QString& name : {SettingNames::ActionWordTest, SettingNames::CriticalityWordTest,
                                    SettingNames::QuantificationTest, SettingNames::PositionCorrelation,
                                    SettingNames::OccupationTest})
            db.writeStatus(name, on.contains(name) ? QStringLiteral("1") : QStringLiteral("0"), true);
        for (const auto& [name, value] : {std::pair{SettingNames::DetailStats, detail},
                                          std::pair{SettingNames::PositionThreshold, threshold}}) {
            // An empty string is still written as a row; only a null one removes the row an
            // earlier call left.
            if (value.isNull())
                db.delStatus(name);
            else
                db.writeStatus(name, value, true);
        }
    }
    int company(const QString& name) {
        return db.insertRow(QStringLiteral("Company"), {{QStringLiteral("Name"), name}});
    }
    // The expiry date lies before the fixture's clock, set in March 2024, yet the tests expect
    // these positions to be compared.
    int position(int companyKey, const QString& title, const QString& responsibilities) {
        return db.insertRow(QStringLiteral("Position"),
                            {{QStringLiteral("CompanyKey"), companyKey},
                             {QStringLiteral("Title"), title},
                             {QStringLiteral("Responsibilities"), responsibilities},
                             {QStringLiteral("Expires"), QStringLiteral("12/31/1999")}});
    }
    // Types the PAR boxes' texts and presses Evaluate; the messages shown meanwhile.
    QStringList evaluate(frmUProfile* w, const QString& p, const QString& a = QString(),
                         const QString& r = QString()) {
        // All three boxes are set each time, so a box left out of the call is emptied and no older
        // text is counted.
        w->txtP->setPlainText(p);
        w->txtA->setPlainText(a);
        w->txtR->setPlainText(r);
        // Must exist before the click, because its timer answers the modal messages that come up
        // while the click is being handled.
        MessageAnswers shown;
        QTest::mouseClick(w->cmdEvaluate, Qt::LeftButton);
        EXPECT_EQ(w->lblEvalStatus->text(), "Complete.");
        return shown.texts;
    }
    static QStringList items(const QTreeWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1);
        return texts;
    }
    // The ASSERT returns from this helper only: a missing row fails the test, but the caller
    // carries on.
    static void click(QTreeWidget* list, int row, bool twice = false) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};

// "Managed critical launch." and two empty boxes: five words (two empty), one sentence, 22 characters.
const QString kPar = QStringLiteral("Managed critical launch.");

} // namespace

// Runs one editor three times: full reports, short reports, then a changed occupation list. One
// match in five words gives a word match index of 1/5 = 0.2; one match in one sentence gives a
// sentence match index of 1.
TEST(UProfileEvaluation, DetailStatsChoosesTheFullOrTheShortReports) {
    Evaluation e;
    frmUProfile* w = e.open();
    const QString head = "Length:22\r\nMatches:1\r\nTotal Words:5\r\nTotal Sentences:1\r\n";
    const QString passed = "Low Threshold passed\r\nMid Threshold passed\r\nHigh Threshold passed\r\n";

    e.settings(
        {SettingNames::ActionWordTest, SettingNames::CriticalityWordTest, SettingNames::OccupationTest},
        QStringLiteral("1"));
    EXPECT_EQ(e.evaluate(w, kPar), QStringList());
    EXPECT_EQ(
        w->txtExample->toPlainText(),
        shown(head +
              "Sentence Match Index:1\r\nWord Match Index:0.2\r\nFrequency:0\r\nSpecial Words: Managed\r\n"
              "---\r\nMatches: Managed\r\nCRITICALITY TEST\r\nMatches:1\r\nSentence Match Index:1\r\n"
              "Word Match Index:0.2\r\nFrequency:0\r\n---\r\nMatch List: critical"));
    // Two matches in five words: 0.4 passes the first occupation's 0.1, not the second's 0.5.
    EXPECT_EQ(Evaluation::items(w->lvwOccupations), QStringList({"Launcher|"}));
    // Clicking the row brings up that occupation's report. Managed and critical both count: 2 / 1
    // sentence = 2 and 2 / 5 words = 0.4.
    Evaluation::click(w->lvwOccupations, 0);
    EXPECT_EQ(
        w->rtf->toPlainText(),
        shown("Length:22\r\nMatches:2\r\nTotal Words:5\r\nTotal Sentences:1\r\nSentence Match Index:2\r\n"
              "Word Match Index:0.4\r\nFrequency:0\r\nSpecial Words: Managed\r\n---\r\nMatches: "
              "Managed,critical"));

    // With "DetailStats" at 0, three threshold lines replace the indices and match lists, and the
    // criticality part repeats the totals.
    e.settings(
        {SettingNames::ActionWordTest, SettingNames::CriticalityWordTest, SettingNames::OccupationTest},
        QStringLiteral("0"));
    e.evaluate(w, kPar);
    EXPECT_EQ(w->rtf->toPlainText(), QString()); // emptied by the run
    EXPECT_EQ(w->txtExample->toPlainText(),
              shown(head + passed + "\r\nCRITICALITY TEST\r\n" + head + passed));
    Evaluation::click(w->lvwOccupations, 0);
    EXPECT_EQ(w->rtf->toPlainText(),
              shown("Length:22\r\nMatches:2\r\nTotal Words:5\r\nTotal Sentences:1\r\n" + passed));

    // An occupation that no longer passes leaves the list; its last report stays with it.
    e.words(QStringLiteral("occupations/launch.zqd"), {"nothing"});
    e.evaluate(w, kPar);
    EXPECT_EQ(Evaluation::items(w->lvwOccupations), QStringList());
    // Matches:2 comes from the second run; a report on the third, with no matching word, could not
    // start this way.
    EXPECT_TRUE(globalZQ::occupationList.at(1)->Notes().startsWith("Length:22\r\nMatches:2"));
}

TEST(UProfileEvaluation, QuantificationAloneAppendsToTheEarlierReport) {
    Evaluation e;
    frmUProfile* w = e.open();
    e.settings({SettingNames::ActionWordTest});
    e.evaluate(w, kPar);
    const QString earlier = w->txtExample->toPlainText();
    ASSERT_TRUE(earlier.startsWith("Length:22\nMatches:1"));

    // The action test goes off here, so the second run cannot rebuild the earlier report: if the
    // text is there, it was kept.
    e.settings({SettingNames::QuantificationTest});
    // Numbers "20" and "3", matches "percent" and "million": 4.
    e.evaluate(w, "Cut costs 20 percent,", "saved 3 million", "Led none.");
    EXPECT_EQ(w->txtExample->toPlainText(),
              earlier + shown("\r\nQUANTIFICATION TEST\r\nQuantifications: 4\r\n"));
    EXPECT_EQ(Evaluation::items(w->lvwPositions), QStringList());
}

// Zeta is inserted before Alpha, so an alphabetical list would fail. Zeta scores 2/20 = 0.1 and
// Alpha 3/20 = 0.15; Term06 counts despite its capital.
TEST(UProfileEvaluation, PositionsAboveTheThresholdInKeyOrder) {
    Evaluation e;
    const int acme = e.company("Acme");
    // Twenty profile words: each matching word adds 0.05 to the word match index.
    QStringList par;
    for (int i = 1; i <= 20; ++i)
        par << QStringLiteral("term%1").arg(i, 2, 10, QLatin1Char('0'));
    e.position(acme, "Zeta", "term01 term02");         // 0.1
    e.position(acme, "Beta", "term03");                // 0.05: never above 0.05
    e.position(acme, "Alpha", "term04 term05 Term06"); // 0.15
    frmUProfile* w = e.open();
    // Splits the words 10, 5 and 5. An empty box would count as a word and push the divisor above
    // 20.
    const auto run = [&] {
        return e.evaluate(w, par.mid(0, 10).join(' '), par.mid(10, 5).join(' '), par.mid(15).join(' '));
    };
    const QString both =
        "POSITION MATCHES:\r\nZeta\r\nWord Match Index:0.1\r\nSentence Match Index:2\r\n---\r\n"
        "Alpha\r\nWord Match Index:0.15\r\nSentence Match Index:3\r\n---\r\n";
    // The comparison is strict: 0.1 drops Zeta and 0.15 drops Alpha as well. A threshold of 0 or a
    // missing row lists the same two as 0.05, so Beta stays out there too.
    const struct {
        QString threshold;
        QStringList listed;
    } cases[] = {{"0.05", {"Zeta|", "Alpha|"}},    {"0", {"Zeta|", "Alpha|"}}, {"", {"Zeta|", "Alpha|"}},
                 {QString(), {"Zeta|", "Alpha|"}}, {"0.1", {"Alpha|"}},        {"0.15", {}}};
    for (const auto& c : cases) {
        e.settings({SettingNames::PositionCorrelation}, QStringLiteral("0"), c.threshold);
        // Emptied so that the exact comparison below sees this run's text alone.
        w->txtExample->clear();
        EXPECT_EQ(run(), QStringList()) << c.threshold.toStdString();
        EXPECT_EQ(Evaluation::items(w->lvwPositions), c.listed) << c.threshold.toStdString();
        if (c.listed.size() == 2) {
            EXPECT_EQ(w->txtExample->toPlainText(), shown(both));
        }
    }
    EXPECT_EQ(w->lvwPositions->toolTip(), "Positions in Database that meet threshold");
    EXPECT_EQ(w->lvwPositions->headerItem()->text(0), "Position");
}

// Neither problem ends the run early: evaluate() also expects the status "Complete." after each
// message.
TEST(UProfileEvaluation, NoPositionsOrAMissingListIsReportedAndTheOtherTestsRun) {
    Evaluation e;
    frmUProfile* w = e.open();
    e.settings({SettingNames::PositionCorrelation, SettingNames::OccupationTest});
    EXPECT_EQ(e.evaluate(w, kPar), QStringList({"No positions in database for comparison."}));
    EXPECT_EQ(Evaluation::items(w->lvwOccupations), QStringList({"Launcher|"}));
    EXPECT_EQ(w->txtExample->toPlainText(), QString());

    // Removed while the editor is open, so the run itself has to notice. The settings below turn
    // position correlation off, which keeps the earlier message from coming back.
    QFile::remove(e.env.file("R-CR.zqd"));
    e.settings(
        {SettingNames::ActionWordTest, SettingNames::CriticalityWordTest, SettingNames::QuantificationTest});
    EXPECT_EQ(e.evaluate(w, kPar),
              QStringList({"R-CR.zqd was not found in the program folder; its test was skipped."}));
    EXPECT_TRUE(w->txtExample->toPlainText().startsWith("Length:22\nMatches:1"));
    EXPECT_FALSE(w->txtExample->toPlainText().contains("CRITICALITY"));
    EXPECT_TRUE(w->txtExample->toPlainText().endsWith("\nQUANTIFICATION TEST\nQuantifications: 0\n"));
}

// Both positions are titled Analyst, so the title cannot identify the row. The first shares no
// word with the profile; the second has managed and critical, 2/5 = 0.4, and is the one listed.
TEST(UProfileEvaluation, DoubleClickOpensTheChosenPositionOfTwoWithOneTitle) {
    Evaluation e;
    // Takes a row ahead of Acme, so the first company's key cannot pass for Acme's.
    e.company("Other");
    const int acme = e.company("Acme");
    e.position(acme, "Analyst", "Spreadsheets and filing");
    const int chosen = e.position(acme, "Analyst", "Managed critical launches");
    e.settings({SettingNames::PositionCorrelation});
    // Opened as the main window's command opens it.
    e.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
    QAction* command = e.window.menuEntry(QStringLiteral("Uprofile"));
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    // The command makes this editor itself, so it is looked up among the window's children instead
    // of coming from open().
    frmUProfile* w = e.window.findChild<frmUProfile*>();
    ASSERT_NE(w, nullptr);
    e.evaluate(w, kPar);
    ASSERT_EQ(Evaluation::items(w->lvwPositions), QStringList({"Analyst|"}));

    // Answers any message the double click raises, so that it shows as a failed check instead of
    // holding up the test.
    MessageAnswers shown;
    Evaluation::click(w->lvwPositions, 0, true);
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ(e.window.TabStrip1->selectedKey(), "Position");
    EXPECT_TRUE(e.window.positionScreen()->isVisible());
    EXPECT_EQ(globalZQ::currentPositionKey, chosen);
    EXPECT_EQ(globalZQ::currentCompanyKey, acme);
    EXPECT_EQ(globalZQ::currentCompany, "Acme");
    EXPECT_EQ(e.window.positionScreen()->txtResponsibilities->toPlainText(), "Managed critical launches");
    EXPECT_EQ(e.window.pipelineScreen()->txtPosition->text(), "Analyst");
    EXPECT_EQ(e.window.pipelineScreen()->txtCCompany->text(), "Acme");
    EXPECT_TRUE(w->isMinimized());
}
