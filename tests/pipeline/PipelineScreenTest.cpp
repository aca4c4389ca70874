// The pipeline screen's step editors, offer status, next step, hire tree and save, driven as a user
// drives them on the sample database.
#include "data/DateText.h"
#include "data/globalZQ.h"
#include "pipeline/frmePipeline.h"
#include "records/frmeCompany.h"
#include "records/frmePosition.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/TabStrip.h"
#include "tests/data/DatabaseContent.h"
#include "tests/pipeline/PipelineFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/TextBoxKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The sample database's positions.
constexpr int kBrightwaterEngineer = 1; // "Senior Software Engineer", steps 0-6 done
// Tests compare this key with globalZQ::currentPositionKey and use it to read rows back, so it has
// to match the key under which the sample database stores the position.
constexpr int kArchitect = 4;           // Northfield's "Data Architect", no step done
const QString kNorthfield = QStringLiteral("Northfield Analytics");
const QString kArchitectTitle = QStringLiteral("Data Architect");
const QString kToday = QStringLiteral("3/5/2024");
const QString kMustSelect = QStringLiteral("Must select a position to modify progress data.");

// The click goes through the check box's own event handling, so the tests exercise the same path
// as a user's tick; setChecked would skip the mouse handling.
void pressBox(PipelineScreen& s, int i) {
    QTest::mouseClick(s.p->chkP[i], Qt::LeftButton);
}
void clickIcon(PipelineScreen& s, int i) {
    QTest::mouseClick(s.p->Image1[i], Qt::LeftButton);
}
// A press on a picker that shows no date fills in today's date but leaves the step unticked and
// writes nothing. Tests use it to give a picker a date before its box is touched.
void pressPicker(PipelineScreen& s, int i) {
    QTest::mouseClick(s.p->dtpProg[i], Qt::LeftButton);
}
// The icon's "tag" property holds the word for its medium and is empty when no picture is shown.
QString iconWord(PipelineScreen& s, int i) {
    return s.p->Image1[i]->property("tag").toString();
}
} // namespace

// The rows share one screen and run in order, each building on the one before: step 3 is ticked,
// then given a medium, then unticked. Reordering them changes the expected values.
TEST(PipelineSteps, EachStepEditorWritesItsStepAtOnce) {
    PipelineScreen s;
    s.showPosition(kNorthfield, kArchitectTitle);
    ASSERT_EQ(globalZQ::currentPositionKey, kArchitect);
    const struct {
        const char* what;
        std::function<void()> edit;
        int step;
        const char* date;
        const char* medium;
        bool ticked;
    } rows[] = {
        {"ticking a step whose picker shows no date stores today", [&] { pressBox(s, 3); }, 3, "3/5/2024",
         "0", true},
        {"ticking a step whose picker was set earlier stores that date",
         [&] {
             // The press puts 3/5/2024 in the picker, and only then does the clock move to 3/9.
             // Storing 3/5 therefore proves that the tick takes the picker's date and not the
             // clock's.
             pressPicker(s, 5);
             s.fake.clock.set(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
             pressBox(s, 5);
         },
         5, "3/5/2024", "0", true},
        {"an icon click on a ticked step stores its medium", [&] { clickIcon(s, 3); }, 3, "3/5/2024", "1",
         true},
        {"unticking stores the no-date value and no medium", [&] { pressBox(s, 3); }, 3, "12/31/1999", "0",
         false},
        {"the space bar ticks as the mouse does",
         [&] {
             // The clock still stands at 3/9/2024 from the earlier row, so a step ticked here for
             // the first time stores that day.
             s.p->chkP[4]->setFocus();
             QTest::keyClick(s.p->chkP[4], Qt::Key_Space);
         },
         4, "3/9/2024", "0", true},
        {"and unticks", [&] { QTest::keyClick(s.p->chkP[4], Qt::Key_Space); }, 4, "12/31/1999", "0", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.edit();
        // A step's medium column is its date column's name with "Medium" added, so step 4 uses
        // PrepareCover and PrepareCoverMedium.
        const QString column = frmePipeline::getIndexTitle(row.step);
        EXPECT_EQ(s.stored(column, kArchitect), row.date);
        EXPECT_EQ(s.stored(column + "Medium", kArchitect), row.medium);
        EXPECT_EQ(s.p->chkP[row.step]->isChecked(), row.ticked);
        // The picker must agree with the stored text after every edit; after an unticking it has
        // to show 12/31/1999 again instead of the date it held.
        EXPECT_EQ(s.p->dtpProg[row.step]->date(), DateText::parseDate(QString::fromLatin1(row.date)));
    }
    // Step 3 had medium 1 before it was unticked, so an empty word shows that unticking clears the
    // icon along with the column.
    EXPECT_EQ(iconWord(s, 3), "");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(PipelineSteps, WithNoPositionShownTheEditorsRefuseAndWriteNothing) {
    PipelineScreen s;
    s.showPosition(kNorthfield, kArchitectTitle);
    // A click on a company node empties the position box and the steps.
    s.clickNode(s.hireNode(kNorthfield));
    EXPECT_EQ(s.p->txtPosition->text(), "");
    EXPECT_FALSE(s.p->chkP[0]->isChecked());
    // Taken after the company click, so the comparison at the end covers the refused edits and
    // nothing that choosing a node may do.
    const auto before = DatabaseContent::snapshot(s.db);
    EXPECT_EQ(s.answered([&] { pressBox(s, 2); }), kMustSelect);
    // The click ticks the box before the refusal comes, so the refusal has to untick it again.
    EXPECT_FALSE(s.p->chkP[2]->isChecked());
    EXPECT_EQ(s.answered([&] { clickIcon(s, 2); }), kMustSelect);
    EXPECT_EQ(iconWord(s, 2), "");
    // Setting the date stands for a choice in the calendar, which counts as an edit and is
    // refused, while a mere press on the picker writes nothing.
    EXPECT_EQ(s.answered([&] { s.p->dtpProg[6]->setDate(QDate(2024, 2, 1)); }), kMustSelect);
    EXPECT_EQ(s.answered([&] { QTest::mouseClick(s.p->optProg2, Qt::LeftButton); }),
              "Please select a position to save from the company/position box.");
    // A clicked radio button checks itself, so the refusal must also clear optProg2 and leave the
    // whole group without a choice.
    for (QRadioButton* o : {s.p->optProg1, s.p->optProg2, s.p->optProg3})
        EXPECT_FALSE(o->isChecked());
    EXPECT_EQ(s.answered([&] { QTest::mouseClick(s.p->cmdUpdateTrack1, Qt::LeftButton); }),
              "Please select a position to save from the company/position box.");
    EXPECT_EQ(DatabaseContent::snapshot(s.db), before);
}

TEST(PipelineSteps, IconClicksCycleTheMediumAndTheResearchStepsKeepTheirOwnCodes) {
    PipelineScreen s;
    s.showPosition(kNorthfield, kArchitectTitle);
    // Step 4: Internet 1 to Other 7, each written; the next click clears the icon and writes nothing.
    const QStringList words{"Internet", "Fax", "Phone", "Post", "Research", "Meeting", "Other"};
    // Click n stores code n and shows the word at place n - 1: the third click stores 3 and shows
    // Phone.
    for (int n = 1; n <= 7; ++n) {
        clickIcon(s, 4);
        EXPECT_EQ(s.stored("PrepareCoverMedium", kArchitect), QString::number(n));
        EXPECT_EQ(iconWord(s, 4), words[n - 1]);
        EXPECT_FALSE(s.p->Image1[4]->pixmap().isNull());
    }
    // The box was never clicked: the first icon click on an open step also ticks it and stores
    // today's date.
    EXPECT_TRUE(s.p->chkP[4]->isChecked());
    EXPECT_EQ(s.stored("PrepareCover", kArchitect), kToday);
    // The eighth click only empties the icon. The column keeps the 7 of the click before, so here
    // the screen and the row differ on purpose.
    clickIcon(s, 4);
    EXPECT_EQ(iconWord(s, 4), "");
    EXPECT_TRUE(s.p->Image1[4]->pixmap().isNull());
    EXPECT_EQ(s.stored("PrepareCoverMedium", kArchitect), "7");

    // Step 0: Internet 4, Research 5, Meeting 6, Other 0, Internet 4 again; never back to none.
    const struct {
        // On a research step a click writes a code of its own instead of the word's place in the
        // list above, so Internet is stored as 4 and Other as 0. The fifth row shows the cycle
        // closing without an empty icon.
        const char* word;
        const char* code;
    } research[] = {
        {"Internet", "4"}, {"Research", "5"}, {"Meeting", "6"}, {"Other", "0"}, {"Internet", "4"}};
    for (const auto& r : research) {
        clickIcon(s, 0);
        EXPECT_EQ(iconWord(s, 0), r.word);
        EXPECT_EQ(s.stored("CompanyResearchMedium", kArchitect), r.code);
    }
    // The window reports the research code for the icon, 4, and not the 1 that Internet has on the
    // other steps.
    EXPECT_EQ(s.window.getIndexMedium(0), 4);

    // A double click advances two places.
    QTest::mouseClick(s.p->Image1[6], Qt::LeftButton);
    // Starting from an empty icon, the single click and the double click that follows it go past
    // Internet to Fax, and the stored code keeps up with the picture.
    QTest::mouseDClick(s.p->Image1[6], Qt::LeftButton);
    EXPECT_EQ(iconWord(s, 6), "Fax");
    EXPECT_EQ(s.stored("SentResumeMedium", kArchitect), "2");

    // A stored 4 on a research step is the Post picture.
    ASSERT_TRUE(s.db.execQuery("UPDATE Position SET CompanyResearchMedium=4, PositionResearchMedium=7 "
                               "WHERE PositionKey=?",
                               {kBrightwaterEngineer}));
    s.showPosition("Brightwater Systems", "Senior Software Engineer");
    EXPECT_EQ(iconWord(s, 0), "Post");
    // Loading reads a research code by the plain list, where 7 is Other.
    EXPECT_EQ(iconWord(s, 1), "Other");
    EXPECT_EQ(s.window.getIndexMedium(0), 0 + 4);
    // The row holds 7, but the window derives the medium from the icon, and Other on a research
    // step gives 0.
    EXPECT_EQ(s.window.getIndexMedium(1), 0);
    EXPECT_EQ(s.window.getIndexTitle(10), "Hired");
    // Steps are numbered 0 to 10; an index past the last one gives an empty name.
    EXPECT_EQ(s.window.getIndexTitle(11), "");
}

TEST(PipelineSteps, OnlyDatesTheUserGivesAreWritten) {
    PipelineScreen s;
    // Taken before any position is shown, so that a write caused by loading alone would also show
    // up as a difference.
    const auto sample = DatabaseContent::snapshot(s.db);
    s.showPosition(kNorthfield, kArchitectTitle);
    // Loading, loading another position, clearing and a press on a picker write nothing.
    s.showPosition("Brightwater Systems", "Senior Software Engineer");
    s.showPosition(kNorthfield, kArchitectTitle);
    pressPicker(s, 7);
    EXPECT_EQ(s.p->dtpProg[7]->date(), QDate(2024, 3, 5));
    EXPECT_FALSE(s.p->chkP[7]->isChecked());
    // Clearing changes boxes, pickers and icons from code, and those changes must not be taken for
    // a user's edits, or the shown position would lose its dates.
    s.window.clearPipeBoxes();
    EXPECT_EQ(DatabaseContent::snapshot(s.db), sample);

    // A date chosen in the picker's calendar ticks the step and stores the date with the icon's medium.
    s.showPosition(kNorthfield, kArchitectTitle);
    // The icon click already ticks step 8 and stores today with medium 1. The date set next must
    // replace only the date, leaving 2/29/2024 with medium 1.
    clickIcon(s, 8);
    s.p->dtpProg[8]->setDate(QDate(2024, 2, 29));
    EXPECT_TRUE(s.p->chkP[8]->isChecked());
    EXPECT_EQ(s.stored("Interview", kArchitect), "2/29/2024");
    EXPECT_EQ(s.stored("InterviewMedium", kArchitect), "1");
}

TEST(PipelineSteps, AStepWriteThatFailsChangesNothing) {
    PipelineScreen s;
    // The trigger refuses an update that sets the medium column. If the date were written by a
    // statement of its own, it would remain in the row; the unchanged date below shows that the
    // two are stored together or not at all.
    ASSERT_TRUE(s.db.execQuery("CREATE TRIGGER refuse BEFORE UPDATE OF InfoContactMedium ON Position "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    s.showPosition(kNorthfield, kArchitectTitle);
    pressBox(s, 2);
    // One failed write gives exactly one message, not one for the date and another for the medium.
    EXPECT_EQ(s.errors.shown.size(), 1);
    EXPECT_EQ(s.stored("InfoContact", kArchitect), "12/31/1999");
    // The screen keeps what the user gave it.
    EXPECT_TRUE(s.p->chkP[2]->isChecked());
}

TEST(PipelineSteps, StoredStepsLoadAsDoneOnlyWhenTheyReadAsALaterDate) {
    PipelineScreen s;
    // The four values are an empty text, a text that is no date, the first day after the no-date
    // value, and the no-date value itself.
    ASSERT_TRUE(s.db.execQuery("UPDATE Position SET CompanyResearch='', PositionResearch='soon', "
                               "InfoContact='1/1/2000', InfoFollow='12/31/1999' WHERE PositionKey=?",
                               {kArchitect}));
    s.showPosition(kNorthfield, kArchitectTitle);
    EXPECT_FALSE(s.p->chkP[0]->isChecked());
    EXPECT_EQ(s.p->dtpProg[0]->date(), QDate(2024, 3, 5)); // an empty first step shows today
    EXPECT_FALSE(s.p->chkP[1]->isChecked());
    // Text that cannot be read as a date shows the no-date value in the picker, unlike the empty
    // first step, which shows today.
    EXPECT_EQ(s.p->dtpProg[1]->date(), QDate(1999, 12, 31));
    // 1/1/2000 is one day after 12/31/1999 and so the earliest date that counts as done.
    EXPECT_TRUE(s.p->chkP[2]->isChecked());
    EXPECT_FALSE(s.p->chkP[3]->isChecked());
    // The unreadable text stays until the step is written.
    EXPECT_EQ(s.stored("PositionResearch", kArchitect), "soon");
}

TEST(PipelineSteps, OfferStatusOptionsWriteTheirWord) {
    PipelineScreen s;
    s.showPosition(kNorthfield, kArchitectTitle);
    for (QRadioButton* o : {s.p->optProg1, s.p->optProg2, s.p->optProg3}) {
        QTest::mouseClick(o, Qt::LeftButton);
        // The stored word is the option's own caption, so changing a caption also changes what is
        // written to the database.
        EXPECT_EQ(s.stored("OfferStatus", kArchitect), o->text());
    }
    EXPECT_EQ(s.stored("OfferStatus", kArchitect), "Open");
}

// Gaps do not matter: with 0, 1 and 3 ticked the highest is 3, so step 4 comes next although step
// 2 is open. After step 9 or 10 the name is empty.
TEST(PipelineSteps, TheNextStepFollowsTheHighestTickedBox) {
    PipelineScreen s;
    const struct {
        QList<int> ticked;
        const char* next;
    } rows[] = {
        {{}, "Research Company & Profile"},
        {{0, 1, 3}, "Prepare Cover Letter for Position"},
        {{0, 1, 2, 3, 4, 5, 6}, "Received response, Follow-up again"},
        {{9}, ""},
        {{10}, ""},
    };
    for (const auto& row : rows) {
        // Ticks would otherwise add up from row to row and the highest box of an earlier row could
        // decide the result.
        s.window.clearPipeBoxes();
        for (int i : row.ticked)
            s.p->chkP[i]->setChecked(true);
        EXPECT_EQ(s.p->stepName(), row.next);
    }
}

TEST(PipelineHire, ADoubleClickOpensThePositionAndThePipelineKeepsIt) {
    PipelineScreen s;
    s.clickTab("Pipeline");
    s.doubleClickNode(s.hireNode(kNorthfield, kArchitectTitle));
    EXPECT_EQ(s.window.TabStrip1->selectedKey(), "Position");
    frmePosition* position = s.window.positionScreen();
    EXPECT_FALSE(position->isHidden());
    EXPECT_TRUE(s.p->isHidden());
    EXPECT_EQ(position->txtPosTitle->text(), kArchitectTitle);
    EXPECT_EQ(position->cmbPosSelection->currentText(), kArchitectTitle);
    EXPECT_EQ(globalZQ::currentPositionKey, kArchitect);
    EXPECT_EQ(globalZQ::currentCompany, kNorthfield);

    // Coming back must show the position opened by the double click, with the same node current in
    // the tree, without a new choice by the user.
    s.clickTab("Pipeline");
    EXPECT_EQ(s.p->txtPosition->text(), kArchitectTitle);
    EXPECT_EQ(s.p->txtCCompany->text(), kNorthfield);
    EXPECT_EQ(s.p->tvwHire->currentItem(), s.hireNode(kNorthfield, kArchitectTitle));
}

TEST(PipelineHire, AClickMakesTheNodesCompanyTheOneThatKeyedWritesReach) {
    PipelineScreen s;
    s.clickTab("Company");
    // Another company is made current first, so the checks below can only pass if the click in the
    // tree replaces it.
    pickEntry(s.window.cmbSelection, "Brightwater Systems");
    s.clickTab("Pipeline");
    s.clickNode(s.hireNode("Quarry Lane Partners", "Systems Analyst"));
    const int quarry = s.db.getCompanyKey("Quarry Lane Partners", true);
    EXPECT_EQ(globalZQ::currentCompanyKey, quarry);
    EXPECT_EQ(s.window.cmbSelection->currentText(), "Quarry Lane Partners");

    // The company screen's field editor now writes Quarry's row, not Brightwater's.
    s.window.clearStrip();
    // The screen is shown directly instead of through its tab, so the tree click is the last
    // choice of a company before the typing.
    frmeCompany* company = s.window.companyScreen();
    company->show();
    QTest::mouseClick(company->txtIndustry, Qt::LeftButton);
    selectWholeText(company->txtIndustry);
    QTest::keyClicks(company->txtIndustry, "Mining");
    // Clicking another box takes the focus away from the industry box and so ends the edit before
    // the row is read.
    QTest::mouseClick(company->txtShort, Qt::LeftButton);
    EXPECT_EQ(firstValue(s.db, "SELECT Industry FROM Company WHERE CompanyKey=?", {quarry}), "Mining");
    EXPECT_EQ(firstValue(s.db, "SELECT Industry FROM Company WHERE Name='Brightwater Systems'"), "Software");
}

TEST(PipelineSave, TheSaveStoresWhatThePickersAndIconsShow) {
    PipelineScreen s;
    s.showPosition(kNorthfield, kArchitectTitle);
    clickIcon(s, 0); // Internet, written as 4 by the single-step write
    for (int n = 0; n < 3; ++n)
        clickIcon(s, 2); // Phone
    pressPicker(s, 5);   // today, box left unticked
    EXPECT_FALSE(s.p->chkP[5]->isChecked());
    EXPECT_EQ(s.stored("CompanyResearchMedium", kArchitect), "4");

    // The save puts the position under a new key and the old row disappears, so the key must be
    // read again afterwards from globalZQ.
    QTest::mouseClick(s.p->cmdUpdateTrack1, Qt::LeftButton);
    const int key = globalZQ::currentPositionKey;
    EXPECT_NE(key, kArchitect);
    EXPECT_EQ(s.stored("Title", kArchitect), "<no row>");
    // Date and medium alternate for steps 0 to 6. The save takes the icon's place in the list, so
    // step 0 now holds 1 where the single click had stored 4, and step 5 gets its picker's date
    // although its box is unticked.
    const QStringList expected{kToday, "1",          "12/31/1999", "0",    kToday, "3",          "12/31/1999",
                               "0",    "12/31/1999", "0",          kToday, "0",    "12/31/1999", "0"};
    QStringList steps;
    for (int i = 0; i < 7; ++i)
        steps << s.stored(frmePipeline::getIndexTitle(i), key)
              << s.stored(frmePipeline::getIndexTitle(i) + "Medium", key);
    EXPECT_EQ(steps, expected);
    // With no option selected the status is saved as empty text.
    EXPECT_EQ(s.stored("OfferStatus", key), "");
    EXPECT_EQ(s.stored("Title", key), kArchitectTitle);
    EXPECT_EQ(s.stored("CompanyKey", key), QString::number(s.db.getCompanyKey(kNorthfield, true)));
    EXPECT_TRUE(s.window.statusPanel(2)->isHidden());

    // A selected option is saved as the status.
    s.p->optProg2->setChecked(true);
    QTest::mouseClick(s.p->cmdUpdateTrack1, Qt::LeftButton);
    // The second save is looked up through the current key, not through the one read after the
    // first save.
    EXPECT_EQ(s.stored("OfferStatus", globalZQ::currentPositionKey), "Reject");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(PipelineSave, TheNextStepFollowsTheTickedStepsAfterUpdate) {
    PipelineScreen s;
    s.showPosition(kNorthfield, kArchitectTitle);
    EXPECT_EQ(s.p->txtNext->text(), "Research Company & Profile");
    // The ticks add up over the rows: 0, then 0 and 2, then 0 alone again, then 0 and 10.
    // Unticking 2 therefore brings back the step after 0.
    const struct {
        int box;
        const char* next;
    } rows[] = {
        {0, "Research Position & Profile"},
        {2, "Follow up with Contact"},
        {2, "Research Position & Profile"}, // unticked again
        {10, ""},
    };
    for (const auto& row : rows) {
        // Each save replaces the row, so the following press works only if the screen has gone
        // over to the new key.
        pressBox(s, row.box);
        QTest::mouseClick(s.p->cmdUpdateTrack1, Qt::LeftButton);
        EXPECT_EQ(s.p->txtNext->text(), row.next) << row.box;
    }
    // Chosen again, the position shows the same next step.
    s.clickNode(s.hireNode(kNorthfield, kArchitectTitle));
    EXPECT_EQ(s.p->txtNext->text(), "");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(PipelineSave, RefreshRebuildsTheTreeWithTheBarRunningToTheCompanyCount) {
    // A fill function takes the place of the default sample data, so the sample is filled in
    // explicitly; its four companies and the 21 added here make the 25 expected below.
    PipelineScreen s([](dataZQ& db) {
        fillSampleDatabase(db);
        for (int i = 1; i <= 21; ++i)
            addCompany(db, QStringLiteral("Company %1").arg(i, 2, 10, QLatin1Char('0')));
    });
    s.showPosition(kNorthfield, kArchitectTitle);
    // Kept only to compare its address with that of the node built by the refresh.
    QTreeWidgetItem* before = s.hireNode(kNorthfield);
    // Added after the tree was built, so the new node can only come from the refresh.
    addPosition(s.db, s.db.getCompanyKey("Company 07", true), "Welder");
    int highest = 0;
    // The bar is hidden again by the time the click returns, so its progress has to be watched
    // while it runs.
    QObject::connect(s.window.pbarLoad, &QProgressBar::valueChanged, [&](int v) {
        // Zero is left out because the bar may be set back to its start while it is hidden.
        if (v > 0) {
            EXPECT_FALSE(s.window.pbarLoad->isHidden());
        }
        highest = qMax(highest, v);
    });
    QTest::mouseClick(s.p->cmdRefresh1, Qt::LeftButton);
    EXPECT_EQ(s.window.pbarLoad->maximum(), 25);
    EXPECT_EQ(highest, 25);
    EXPECT_TRUE(s.window.pbarLoad->isHidden());
    EXPECT_EQ(s.p->tvwHire->topLevelItem(0)->childCount(), 25);
    EXPECT_NE(s.hireNode(kNorthfield), before);
    EXPECT_TRUE(s.hireNode("Company 07", "Welder"));
    // Rebuilding the tree drops the chosen position, so the boxes that show it are emptied as
    // well.
    EXPECT_EQ(s.p->txtCCompany->text(), "");
    EXPECT_EQ(s.p->txtPosition->text(), "");
    EXPECT_EQ(s.p->frmeVisualStat->title(), "Visual - 0 - 10");
}
