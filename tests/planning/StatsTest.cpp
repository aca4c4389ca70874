// The statistics window: the usage summary over the database, the goals chart and its read-out.
#include "data/dataZQ.h"
#include "planning/StatsSummary.h"
#include "planning/frmStats.h"
#include "tests/planning/GoalsFixture.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {
// The text box hands back its lines with LF alone, while the summary text uses CR LF; this makes
// the two comparable.
QString shownText(const frmStats& s) {
    return s.txtStats->toPlainText().replace("\n", "\r\n");
}
} // namespace

using Statistics = GoalsFixture;

// Without entries the first date falls back to 12/30/1899, and the 46091 days run from there to
// 3/10/2026. The 130 minutes of 3/9 are 2.17 hours, shown as 2. Both ratios have a divisor of 0
// here and come out as 0.
TEST_F(Statistics, AnEmptyDatabaseCountsFromTheZeroDate) {
    usage("3/9/2026", 130);
    usage("3/10/2026", 600); // today: not in the total
    // The window stands on the stack with w as its parent. It is destroyed at the end of the test,
    // before w, and so leaves the parent's list of children before w could delete it.
    frmStats s(GoalChart{}, w.get());
    EXPECT_EQ(s.windowTitle(), "Statistics");
    EXPECT_EQ(s.size(), QSize(813, 723));
    const QString expected = "Addresses: 0  <>  Contacts: 0  <>  Companies: 0  <>  Positions: 0\r\n"
                             "History: 0  <>  Events: 0  <>  User Profiles: 0  <>  Documents: 0\r\n"
                             "History to Contact Ratio: 0\r\n"
                             "Average Positions/Company: 0\r\n"
                             "First Entry Date: 12/30/1899\r\n"
                             "Days in Use: 46091\r\n"
                             "Frequency of Use (hours/day): 0\r\n"
                             "Total Hours Used: 2\r\n";
    EXPECT_EQ(StatsSummary::text(StatsSummary::gather(*db, kToday)), expected);
    EXPECT_EQ(shownText(s), expected);
    EXPECT_TRUE(recorder.shown.isEmpty());
}

// The ratios are 1 history row / 3 contacts = 0.3333 and 3 positions / 2 companies = 1.5. From
// 2/28 to 3/10 are 10 days. Only 90 and 100 minutes count, as the first day and today are left
// out: 190 minutes are 3.17 hours, shown as 3, and 3.17 / 10 gives 0.3 hours a day.
TEST_F(Statistics, KnownRowsGiveTheExactSummary) {
    ASSERT_TRUE(
        db->execQuery("INSERT INTO Company (Name, EntryDate) VALUES ('A', '3/1/2026'), ('B', '2/28/2026')"));
    ASSERT_TRUE(db->execQuery("INSERT INTO Position (Title) VALUES ('P1'), ('P2'), ('P3')"));
    ASSERT_TRUE(db->execQuery("INSERT INTO Contact (FirstName) VALUES ('C1'), ('C2'), ('C3')"));
    ASSERT_TRUE(
        db->execQuery("INSERT INTO History (HistoryKey, ContactKey, ContactCount) VALUES ('1-1', 1, 1)"));
    ASSERT_TRUE(db->execQuery("INSERT INTO Address (City) VALUES ('Boston')"));
    ASSERT_TRUE(db->execQuery("INSERT INTO Event (Event) VALUES ('E1'), ('E2')"));
    ASSERT_TRUE(db->execQuery("INSERT INTO UProfile (Title) VALUES ('U1')"));
    ASSERT_TRUE(db->execQuery("INSERT INTO Document (Document) VALUES ('D1'), ('D2'), ('D3'), ('D4')"));
    usage("2/28/2026", 60); // the first entry day: not in the total
    usage("3/1/2026", 90);
    usage("3/5/2026", 100);
    usage("3/10/2026", 60);
    frmStats s(GoalChart{}, w.get());
    const QString expected = "Addresses: 1  <>  Contacts: 3  <>  Companies: 2  <>  Positions: 3\r\n"
                             "History: 1  <>  Events: 2  <>  User Profiles: 1  <>  Documents: 4\r\n"
                             "History to Contact Ratio: 0.3333\r\n"
                             "Average Positions/Company: 1.5\r\n"
                             "First Entry Date: 2/28/2026\r\n"
                             "Days in Use: 10\r\n"
                             "Frequency of Use (hours/day): 0.3\r\n"
                             "Total Hours Used: 3\r\n";
    EXPECT_EQ(shownText(s), expected);
}

// Numbers such as 0.12345 have no exact binary form, yet they must count as halves of the decimal
// number as written. 99.995 lies between 99.99 and 100.00 and goes to the even last digit, 100.00,
// while 99.985 goes down to 99.98.
TEST_F(Statistics, RoundingTakesHalvesToTheEvenNeighbour) {
    const struct {
        double value;
        int decimals;
        double rounded;
    } cases[] = {
        {0.12345, 4, 0.1234}, {0.12355, 4, 0.1236}, {2.5, 0, 2},          {3.5, 0, 4},
        {99.995, 2, 100},     {99.985, 2, 99.98},   {99.996, 2, 100},     {-1.25, 1, -1.2},
        {1.0 / 3, 4, 0.3333}, {2.0 / 3, 4, 0.6667}, {12.34567, 2, 12.35}, {0, 4, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StatsSummary::roundHalfEven(c.value, c.decimals), c.rounded) << c.value;
}

TEST_F(Statistics, TheChartCapsBarsAndTheReadOutDoesNot) {
    // Slot 2 and those after 3 are left as they are made, to show that an unset goal still gets a
    // bar of 0 and its number as label. Labels count from 1, the slots from 0.
    GoalChart chart(10);
    chart[0] = {"SentResume", 99.996, "Weekly"};
    chart[1] = {"Interview", 250, "Monthly"};
    chart[3] = {"Hours Working", 12.345, "Daily"};
    const QList<StatsSummary::ChartPoint> points = StatsSummary::chartPoints(chart);
    ASSERT_EQ(points.size(), 10);
    EXPECT_EQ(points[0].label, "1 SentResume");
    EXPECT_DOUBLE_EQ(points[0].value, 100);
    EXPECT_DOUBLE_EQ(points[1].value, 100);
    EXPECT_EQ(points[2].label, "3");
    EXPECT_DOUBLE_EQ(points[2].value, 0);
    // 12.345 is a half and goes to the even 12.34.
    EXPECT_DOUBLE_EQ(points[3].value, 12.34);
    EXPECT_EQ(points[9].label, "10");
    EXPECT_EQ(StatsSummary::readout(chart, 0), "100 %  SentResume Weekly");
    EXPECT_EQ(StatsSummary::readout(chart, 1), "250 %  Interview Monthly");
    // The blanks at the end are the separators around an empty name and an empty period.
    EXPECT_EQ(StatsSummary::readout(chart, 2), "0 %   ");

    // The window draws the same bars; a click on a bar reads it out.
    auto* s = new frmStats(chart, w.get());
    s->setAttribute(Qt::WA_DeleteOnClose);
    s->show();
    // The chart has to be laid out on the screen before a bar's position can be worked out for the
    // click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s));
    QChart* c = s->mscGoals->chart();
    EXPECT_EQ(c->title(), "Goals");
    EXPECT_EQ(s->mscGoals->toolTip(), "Click a bar to read its value");
    auto* series = qobject_cast<QBarSeries*>(c->series().value(0));
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->count(), 1);
    QBarSet* bars = series->barSets().first();
    ASSERT_EQ(bars->count(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(bars->at(i), points[i].value) << i;
    const auto axes = c->axes(Qt::Horizontal);
    ASSERT_EQ(axes.size(), 1);
    auto* categories = qobject_cast<QBarCategoryAxis*>(axes.first());
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->titleText(), "Goals");
    EXPECT_EQ(categories->categories().first(), "1 SentResume");
    EXPECT_EQ(c->axes(Qt::Vertical).first()->titleText(), "Percent");
    EXPECT_TRUE(s->txtValue->text().isEmpty());

    // Bar 1 is centred on x = 1 and drawn up to 100, so the point at height 50 is well inside it.
    // The point goes from series values to the chart, the scene and then the viewport, which is
    // where the view takes its mouse events.
    const QPointF onBar = c->mapToScene(c->mapToPosition(QPointF(1, 50), series));
    QTest::mouseClick(s->mscGoals->viewport(), Qt::LeftButton, {}, s->mscGoals->mapFromScene(onBar));
    // The read-out gives the true 250, though the bar that was clicked is capped at 100.
    EXPECT_EQ(s->txtValue->text(), "250 %  Interview Monthly");
    s->close();
}
