// The goals window as a user drives it: its controls, choosing goals, the refresh with its counts, bars
// and totals, the auto interval, the coupled date pickers and the percentage shown while a count is pressed.
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "planning/GoalRules.h"
#include "planning/frmStats.h"
#include "shell/ImageButton.h"
#include "shell/Twips.h"
#include "tests/planning/GoalsFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {
// Bar fills: green for a goal that is met, orange for one that falls short of its target.
const QColor kGreen(128, 255, 128);
const QColor kOrange(255, 192, 128);

// Gives an invalid colour when the bar paints no background, so a test can tell a bar that was
// never rated from one filled with either colour.
QColor fill(const QFrame* bar) {
    return bar->autoFillBackground() ? bar->palette().color(QPalette::Window) : QColor();
}

// Sends the focus-out event straight to the picker, so the coupling of the two dates is tested
// without depending on which widget really holds the focus.
void leave(QDateEdit* picker) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(picker, &out);
}

// Null means that no interval is chosen, which is the state of a freshly opened window.
QRadioButton* checkedOption(frmGoals& w) {
    for (QRadioButton* o : {w.optDaily, w.optWeekly, w.optBiWeekly, w.optMonthly, w.optCustom})
        if (o->isChecked()) return o;
    return nullptr;
}
} // namespace

using GoalsWindow = GoalsFixture;

// The alias makes these tests report under the suite name GoalsWindow while they share the
// fixture's SetUp and helpers.
TEST_F(GoalsWindow, OpensWithItsControlsListsAndEmptyRows) {
    EXPECT_EQ(w->windowTitle(), "Performance");
    EXPECT_EQ(w->size(), QSize(473, 392));
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(183, 187, 198));
    EXPECT_EQ(w->dtpStart->date(), kToday);
    EXPECT_EQ(w->dtpEnd->date(), kToday);
    EXPECT_EQ(w->dtpStart->displayFormat(), "M/d/yyyy");
    EXPECT_EQ(w->Label47->text(), "Start Date:");
    EXPECT_EQ(w->Label50->text(), "goals met.");
    EXPECT_EQ(w->frmeOptx->title(), "Auto Date Interval");
    EXPECT_EQ(w->cmdRefresh1->toolTip(), "Refresh Pipeline");
    EXPECT_EQ(w->cmdRefresh1->pictureName(), "refresh");
    EXPECT_EQ(w->imgSaveUp->pictureName(), "save");
    EXPECT_EQ(w->imgChart->frameShape(), QFrame::Box);
    EXPECT_EQ(w->frmeGoalSet->geometry(), Twips::rect(120, 1320, 5295, 4215));
    // Rows lie 360 twips apart, so the tenth starts at 120 + 3240 = 3360. Only the corner is
    // compared, which is why the size given here is a dummy 1 by 1.
    EXPECT_EQ(w->cmbPeriod[9]->geometry().topLeft(), Twips::rect(3960, 120 + 360 * 9, 1, 1).topLeft());
    // No interval is preselected: the period stays empty until an option is clicked or a refresh
    // derives one from the dates.
    EXPECT_TRUE(w->viewPeriod.isEmpty());
    EXPECT_EQ(checkedOption(*w), nullptr);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(items(w->cmbGoal[i]), GoalRules::goalList());
        EXPECT_EQ(items(w->cmbFormat[i]), QStringList({"All", "Internet", "Phone", "Fax", "Post", "Other"}));
        EXPECT_EQ(items(w->cmbPeriod[i]), QStringList({"Daily", "Weekly", "Biweekly", "Monthly", "Bimonthly",
                                                       "Quarterly", "Annually", "Custom"}));
        for (const QComboBox* box : {w->cmbGoal[i], w->cmbFormat[i], w->cmbPeriod[i]})
            EXPECT_TRUE(box->currentText().isEmpty()) << box->objectName().toStdString();
        EXPECT_TRUE(w->txtPercent[i]->text().isEmpty());
        // Full width and no fill is the unrated state. The refresh test relies on it to recognise
        // bars that a refresh left alone.
        EXPECT_EQ(w->shpGoal[i]->width(), 65);
        EXPECT_EQ(w->shpGoal[i]->height(), 9);
        EXPECT_FALSE(fill(w->shpGoal[i]).isValid());
    }
    EXPECT_EQ(items(w->cmbGoal[0]).first(), "CompanyResearch");
    EXPECT_EQ(w->cmbGoal[3]->palette().color(QPalette::Base), QColor(66, 111, 176));
    // The opening is logged even with operation logging off.
    EXPECT_FALSE(globalZQ::opLogging);
    EXPECT_TRUE(env.readFile("OpLog.txt").contains("frmGoals - Form_Load : "))
        << env.readFile("OpLog.txt").toStdString();
}

// Choosing an entry from the list rebuilds the medium list, but typing the same words does not.
// Tests that fill rows with setRow therefore keep all six media and must type "Status" themselves.
TEST_F(GoalsWindow, ChoosingAGoalResetsTheRowsMediumListTypingDoesNot) {
    pick(w->cmbGoal[0], "New Companies");
    // Goals that count new records or hours have no medium, so the list shrinks to one entry,
    // which is selected at once.
    EXPECT_EQ(items(w->cmbFormat[0]), QStringList{"Status"});
    EXPECT_EQ(w->cmbFormat[0]->currentText(), "Status");
    pick(w->cmbGoal[0], "Interview");
    // Going back to a step goal restores the full list and clears the choice, so "Status" does not
    // linger as the medium of a step.
    EXPECT_EQ(items(w->cmbFormat[0]).size(), 6);
    EXPECT_TRUE(w->cmbFormat[0]->currentText().isEmpty());
    pick(w->cmbGoal[1], "Hours Working");
    EXPECT_EQ(items(w->cmbFormat[1]), QStringList{"Status"});
    type(w->cmbGoal[2], "New Positions");
    EXPECT_EQ(items(w->cmbFormat[2]).size(), 6);
    EXPECT_EQ(items(w->cmbFormat[0]).size(), 6); // other rows keep theirs
}

// Fixed rows over 3/1/2026 to 3/8/2026 (7 days).
TEST_F(GoalsWindow, RefreshCountsStrictlyInsideTheRangeAndRatesEachRow) {
    // Rows on both edges of the range show that the comparison is strict at either end. Of the
    // four resumes, only those of 3/2 and 3/3 count.
    position("SentResume", "3/1/2026", 1); // on the start day: not counted
    position("SentResume", "3/8/2026", 1); // on the end day: not counted
    position("SentResume", "3/2/2026", 1); // the day after the start, by internet
    position("SentResume", "3/3/2026", 3); // by phone
    // This row is what the Offers goal below counts: the goal's name differs from the column it
    // reads.
    position("Hired", "3/4/2026", 6);
    ASSERT_TRUE(
        db->execQuery("INSERT INTO History (HistoryKey, ContactKey, ContactCount, ContactDate) VALUES "
                      "('1-1', 1, 1, '3/5/2026'), ('1-2', 1, 2, '3/6/2026'), ('2-1', 2, 1, '3/9/2026')"));
    setRange({2026, 3, 1}, {2026, 3, 8});
    // The target is turned into a daily rate, 14 / 7 = 2, and compared with the daily rate
    // reached, 2 / 7. That is about 14.3 percent, so the goal is not met.
    setRow(0, "SentResume", "All", "14", "Weekly");     // 2 of a target of 2 a day
    setRow(1, "SentResume", "Internet", "1", "Weekly"); // 1 a week of 1 a week: met, equality included
    setRow(2, "Offers", "All", "0", "Weekly");          // target 0: counted, never met
    // Of the three conversations, 1-2 is a second contact and 2-1 falls after the range, which
    // leaves a count of 1.
    setRow(3, "New Contacts", "Status", "1", "Daily");  // first conversations only
    // Two rows name the same unknown goal, so the check on the recorder below also shows that the
    // message is not repeated for each row.
    setRow(5, "Title", "All", "5", "Daily");            // names no step
    setRow(6, "Title", "Phone", "2", "Weekly");
    refresh();

    EXPECT_EQ(w->txtDelta->text(), "7");
    EXPECT_EQ(w->txtPercent[0]->text(), "2");
    EXPECT_EQ(w->txtPercent[1]->text(), "1");
    EXPECT_EQ(w->txtPercent[2]->text(), "1");
    EXPECT_EQ(w->txtPercent[3]->text(), "1");
    EXPECT_EQ(w->txtPercent[4]->text(), "0"); // empty row
    EXPECT_EQ(w->txtPercent[5]->text(), "0");
    // Rows 0, 1, 2, 3, 5 and 6 hold a goal and enter the total, even with a target of 0 or an
    // unknown name. Row 4 is empty and does not.
    EXPECT_EQ(w->txtGoals->text(), "6");
    EXPECT_EQ(w->txtComplete->text(), "1");

    EXPECT_EQ(fill(w->shpGoal[0]), kOrange);
    // A full bar is 975 twips, or 65 pixels at 15 twips each. Here 975 * (2 / 7) / 2 / 15 is about
    // 9.29, which rounds to 9 pixels.
    EXPECT_EQ(w->shpGoal[0]->width(), qRound(975.0 * (2.0 / 7) / 2 / 15));
    EXPECT_EQ(fill(w->shpGoal[1]), kGreen);
    EXPECT_EQ(w->shpGoal[1]->width(), 65);
    // Row 2 has a target of 0 and row 4 has no goal. Neither can be rated, so their bars keep the
    // opening look, unlike row 5, whose real target with nothing counted gives an orange bar of
    // width 0.
    for (int unchanged : {2, 4}) {
        EXPECT_FALSE(fill(w->shpGoal[unchanged]).isValid()) << unchanged;
        EXPECT_EQ(w->shpGoal[unchanged]->width(), 65) << unchanged;
    }
    EXPECT_EQ(fill(w->shpGoal[3]), kOrange);
    EXPECT_EQ(fill(w->shpGoal[5]), kOrange); // nothing counted against a target
    EXPECT_EQ(w->shpGoal[5]->width(), 0);

    // The unknown goal is reported once and no statement is built from it.
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_TRUE(recorder.shown[0].text.contains("frmGoals - Unknown goal: Title"))
        << recorder.shown[0].text.toStdString();
    EXPECT_FALSE(env.readFile("ErrorLog.txt").contains("GetProgressDateCount"));

    const GoalChart& chart = w->goalChart();
    // The chart has an entry for each of the ten rows, empty ones included, so an index in it is
    // also the row number.
    ASSERT_EQ(chart.size(), 10);
    EXPECT_EQ(chart[0].goal, "SentResume");
    EXPECT_EQ(chart[0].period, "Weekly");
    EXPECT_DOUBLE_EQ(chart[0].percent, 100 * (2.0 / 7) / 2);
    EXPECT_DOUBLE_EQ(chart[1].percent, 100);
    EXPECT_DOUBLE_EQ(chart[2].percent, 100 * (1.0 / 7)); // a target of 0 charts against 1 a day
    EXPECT_DOUBLE_EQ(chart[4].percent, 0);
    EXPECT_TRUE(chart[4].goal.isEmpty());
}

// The Interview rows share their dates but differ in medium, so differing counts can only come
// from the medium filter. Medium 7 is the one that falls under Other.
TEST_F(GoalsWindow, MediumAndNewRecordKindsCountTheirOwnRows) {
    position("Interview", "3/5/2026", 1);
    position("Interview", "3/5/2026", 3);
    position("Interview", "3/6/2026", 7);
    ASSERT_TRUE(
        db->execQuery("INSERT INTO Company (Name, EntryDate) VALUES ('A', '3/4/2026'), ('B', '3/1/2026')"));
    // Minutes are summed before they become hours: 100 + 30 = 130 minutes, shown as 2. If the end
    // day counted as well, the sum would be 730 minutes and the count would no longer be 2.
    usage("3/2/2026", 100);
    usage("3/3/2026", 30);
    usage("3/8/2026", 600); // the end day
    setRange({2026, 3, 1}, {2026, 3, 8});
    setRow(0, "Interview", "All", "1", "Daily");
    setRow(1, "Interview", "Internet", "1", "Daily");
    setRow(2, "Interview", "Other", "1", "Daily");
    setRow(3, "Interview", "Meeting", "1", "Daily"); // not a medium of the list: every medium
    // Of the two companies, the one entered on 3/1 lies on the start day and drops out.
    setRow(4, "New Companies", "Status", "1", "Daily");
    setRow(5, "Hours Working", "Status", "1", "Daily");
    setRow(6, "interview", "All", "1", "Daily"); // step names compare ignoring case
    refresh();
    const QStringList counts{"3", "1", "1", "3", "1", "2", "3"};
    for (int i = 0; i < counts.size(); ++i)
        EXPECT_EQ(w->txtPercent[i]->text(), counts[i]) << i;
    EXPECT_TRUE(recorder.shown.isEmpty());
}

// The cases run in one window, so each refresh must also replace the option left by the one
// before. They pin the steps from 9 to 10 days (Weekly to Biweekly) and from 39 to 40 (Monthly to
// Custom).
TEST_F(GoalsWindow, TheDaySpanChoosesTheAutoInterval) {
    const struct {
        // Days from start to end. An offset of 0 or a negative one gives a span of 1, which keeps
        // the daily rates free of a division by zero.
        int offset;
        const char* delta;
        // A pointer to member, because the table names a button of the window without holding one;
        // it is applied to the window in the loop.
        QRadioButton* frmGoals::*option;
        const char* period;
    } cases[] = {
        {0, "1", &frmGoals::optDaily, "Daily"},       {-3, "1", &frmGoals::optDaily, "Daily"},
        {4, "4", &frmGoals::optDaily, "Daily"},       {7, "7", &frmGoals::optWeekly, "Weekly"},
        {9, "9", &frmGoals::optWeekly, "Weekly"},     {10, "10", &frmGoals::optBiWeekly, "Biweekly"},
        {20, "20", &frmGoals::optMonthly, "Monthly"}, {39, "39", &frmGoals::optMonthly, "Monthly"},
        {40, "40", &frmGoals::optCustom, "Custom"},   {400, "400", &frmGoals::optCustom, "Custom"},
    };
    // Dated on the start day of each range, so it is never strictly inside and the count stays 0
    // however long the span is.
    position("Response", "3/10/2026", 1);
    setRow(0, "Response", "All", "1", "Daily");
    for (const auto& c : cases) {
        setRange(kToday, kToday.addDays(c.offset));
        refresh();
        EXPECT_EQ(w->txtDelta->text(), c.delta) << c.offset;
        // The window is dereferenced first because unique_ptr has no operator for member pointers.
        EXPECT_EQ(checkedOption(*w), (*w).*c.option) << c.offset;
        EXPECT_EQ(w->viewPeriod, c.period) << c.offset;
        EXPECT_EQ(w->txtPercent[0]->text(), "0") << c.offset; // dated on the start day
    }
}

TEST_F(GoalsWindow, LeavingAPickerMovesTheOtherByTheInterval) {
    w->dtpStart->setDate({2026, 3, 1});
    leave(w->dtpStart);
    EXPECT_EQ(w->dtpEnd->date(), kToday); // no interval chosen yet
    QTest::mouseClick(w->optBiWeekly, Qt::LeftButton);
    EXPECT_EQ(w->viewPeriod, "Biweekly");
    leave(w->dtpStart);
    // Biweekly moves the other date by 14 days: 3/1 becomes 3/15.
    EXPECT_EQ(w->dtpEnd->date(), QDate(2026, 3, 15));
    QTest::mouseClick(w->optMonthly, Qt::LeftButton);
    w->dtpEnd->setDate({2026, 5, 1});
    leave(w->dtpEnd);
    // Coupling works backwards too: leaving the end picker moves the start, here from 5/1 to 4/1.
    EXPECT_EQ(w->dtpStart->date(), QDate(2026, 4, 1));
    QTest::mouseClick(w->optCustom, Qt::LeftButton);
    w->dtpStart->setDate({2026, 1, 1});
    leave(w->dtpStart);
    // Custom couples nothing, so the end keeps the date set in the monthly step.
    EXPECT_EQ(w->dtpEnd->date(), QDate(2026, 5, 1));
}

TEST_F(GoalsWindow, PressingACountShowsItsPercentage) {
    // Before the first refresh there is no count, so a press shows 0 and the release must bring
    // back the empty text, not a 0.
    QTest::mousePress(w->txtPercent[0], Qt::LeftButton);
    EXPECT_EQ(w->txtPercent[0]->text(), "0");
    QTest::mouseRelease(w->txtPercent[0], Qt::LeftButton);
    EXPECT_TRUE(w->txtPercent[0]->text().isEmpty());

    position("FollowUp", "3/4/2026", 4);
    position("FollowUp", "3/5/2026", 4);
    setRange({2026, 3, 1}, {2026, 3, 9});
    setRow(0, "FollowUp", "Post", "3", "Weekly");
    refresh();
    EXPECT_EQ(w->txtPercent[0]->text(), "2");
    QTest::mousePress(w->txtPercent[0], Qt::LeftButton);
    // The rate is 2 / 8 = 0.25 a day against 3 / 7 a day, so 0.25 * 7 / 3 gives 58.33 percent,
    // shown with 15 significant digits.
    EXPECT_EQ(w->txtPercent[0]->text(), "58.3333333333333"); // 2 in 8 days against 3 in 7
    QTest::mouseRelease(w->txtPercent[0], Qt::LeftButton);
    EXPECT_EQ(w->txtPercent[0]->text(), "2");
    // The press reads the boxes as they stand now; the count stays the last refresh's.
    type(w->txtNewGoal[0], "abc");
    QTest::mousePress(w->txtPercent[0], Qt::LeftButton);
    // A target that is not a number is measured against 1 a day, as a target of 0 is in the chart:
    // 0.25 / 1 gives 25 percent.
    EXPECT_EQ(w->txtPercent[0]->text(), "25");
    QTest::mouseRelease(w->txtPercent[0], Qt::LeftButton);
}

TEST_F(GoalsWindow, TheChartButtonOpensStatisticsOverACopyOfTheChart) {
    position("InfoContact", "3/5/2026", 3);
    setRange({2026, 3, 1}, {2026, 3, 8});
    setRow(0, "InfoContact", "All", "1", "Weekly");
    refresh();
    QTest::mouseClick(w->imgChart, Qt::LeftButton);
    // The statistics window is found through its parent, so this look-up works only while it is a
    // child of the goals window.
    auto* stats = w->findChild<frmStats*>();
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->isVisible());
    // It must not be modal, because the test goes on to edit and refresh the goals window while it
    // stays open.
    EXPECT_FALSE(stats->isModal());
    EXPECT_EQ(stats->parentWidget(), w.get());
    EXPECT_EQ(w->imgChart->frameShape(), QFrame::Box);
    ASSERT_EQ(stats->goalsChartData.size(), 10);
    EXPECT_DOUBLE_EQ(stats->goalsChartData[0].percent, 100);
    setRow(0, "InfoContact", "All", "10", "Weekly");
    refresh();
    EXPECT_DOUBLE_EQ(stats->goalsChartData[0].percent, 100); // the open window keeps its copy
    // One contact in 7 days against 10 a week is 10 percent, so the live chart did change while
    // the copy stayed at 100.
    EXPECT_DOUBLE_EQ(w->goalChart()[0].percent, 10);
}

// A picture of the goals window with a range and two goals refreshed, saved under the build folder
// (screenshots/), so the window can be looked at without a display.
TEST_F(GoalsFixture, Screenshot) {
    setRow(0, "New Companies", "All", "5", "Weekly");
    setRow(1, "Hours Working", "All", "10", "Monthly");
    setRange(QDate(2024, 12, 14), QDate(2024, 12, 28));
    w->optWeekly->setChecked(true);
    refresh();
    w->show();
    // Lets the event loop run so that pending layout and paint events are handled before the
    // picture is taken.
    QTest::qWait(50);
    // Saving a picture does not create missing folders, so the folder has to exist first.
    QDir().mkpath(QStringLiteral(ZQ_SCREENSHOT_DIR));
    EXPECT_TRUE(w->grab().save(QStringLiteral(ZQ_SCREENSHOT_DIR "/14-goals.png")));
}
