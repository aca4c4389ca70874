// The task list: states, tick boxes and the three totals.
#include "data/dataZQ.h"
#include "shell/KeyedTree.h"
#include "tests/calendar/CalendarFixture.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {
// Stores tasks and events around a fixed today, opens the calendar and checks what its task list
// and totals show. Each list row is read into a plain value, so that one comparison covers its
// date, picture, tick and title and a failure prints all four. The date is set before the window
// opens, because due and overdue depend on it.
struct Row {
    QString date;
    QString picture;
    bool ticked;
    QString title;
};
// An unknown key gives a "(none)" row, so the comparison fails readably instead of following a
// null pointer. The second column carries the same number under S: A12 goes with S12.
Row rowOf(const KeyedTree* list, const QString& key) {
    const QTreeWidgetItem* item = list->node(key);
    if (!item) return {QStringLiteral("(none)"), {}, false, {}};
    EXPECT_EQ(item->data(1, KeyedTree::KeyRole).toString(), QStringLiteral("S") + key.mid(1));
    return {item->text(0), item->data(0, KeyedTree::ImageKeyRole).toString(),
            item->checkState(0) == Qt::Checked, item->text(1)};
}
bool operator==(const Row& a, const Row& b) {
    return a.date == b.date && a.picture == b.picture && a.ticked == b.ticked && a.title == b.title;
}
// GoogleTest prints a failed comparison through this operator; the tick appears as 1 or 0.
std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << r.date.toStdString() << "|" << r.picture.toStdString() << "|" << r.ticked << "|"
              << r.title.toStdString();
}
QString lines(const QStringList& l) {
    return l.join(QLatin1Char('\n'));
}
} // namespace

TEST_F(CalendarTest, TaskListStatesAndTotals) {
    setToday(QDate(2005, 3, 15));
    auto task = [this](const char* title, const char* date, const char* complete = "") {
        // Time and half-day are emptied explicitly, because storeEvent otherwise fills in 9:00 AM.
        return storeEvent(
            db, {.name = title, .date = date, .time = "", .ampm = "", .type = "Task", .complete = complete});
    };
    const int today = task("Call Ann", "3/15/2005");
    const int yesterday = task("Mail Raj", "3/14/2005");
    task("Old February", "2/10/2004");
    task("Old April", "4/20/2004"); // earlier than today, year included: overdue
    const int done = task("Thank-you note", "3/1/2005", "Complete");
    const int undated = task("Update resume", "12/31/1999");
    const int undatedDone = task("Buy folder", "12/31/1999", "Complete");
    task("Next month", "4/20/2005");
    storeEvent(db, {.name = "Interview", .date = "3/10/2004"}); // March of the year before
    storeEvent(db, {.name = "Interview", .date = "3/20/2005"});

    auto w = open();
    const KeyedTree* list = w->lvwAct;
    EXPECT_EQ(list->topLevelItemCount(), 5);
    const auto key = [](int k) { return QStringLiteral("A%1").arg(k); };
    // The parentheses around Row keep the macro from splitting its arguments at the commas inside
    // the braces.
    EXPECT_EQ(rowOf(list, key(today)), (Row{"3/15", "due", false, "Call Ann"}));
    EXPECT_EQ(rowOf(list, key(yesterday)), (Row{"3/14", "overdue", false, "Mail Raj"}));
    EXPECT_EQ(rowOf(list, key(done)), (Row{"3/1", "completed", true, "Thank-you note"}));
    EXPECT_EQ(rowOf(list, key(undated)), (Row{"", "due", false, "Update resume"}));
    // Picture and tick are separate: this finished task has the completed picture but no tick.
    EXPECT_EQ(rowOf(list, key(undatedDone)), (Row{"", "completed", false, "Buy folder"}));

    // Overdue are yesterday's task and the two of 2004; due are today's, the open undated one and
    // that of April 2005. With two completed, 3 + 3 + 2 = 8.
    EXPECT_EQ(w->txtTotals->toPlainText(),
              lines({"Tasks:  8", "--Overdue:  3", "--Due:  3", "--Completed:  2", "Events:  2"}));
    EXPECT_EQ(w->Label11->text(), QLatin1String("Month of March"));
    // Counts March 2005 alone, so the undated tasks and the event of 3/10/2004 stay out.
    EXPECT_EQ(w->txtMonthly->toPlainText(),
              lines({"Tasks:  3", "--Overdue:  1", "--Due:  1", "--Completed:  1", "Events:  1"}));
    EXPECT_EQ(w->txtNoDate->toPlainText(), lines({"Tasks:  2", "--Due:  1", "--Completed:  1"}));
    EXPECT_EQ(w->txtNoDate->document()->blockCount(), 3); // no line break after the last line

    // The task used last is selected again after a refill; undated tasks show in every month.
    w->selectedTaskKey = yesterday;
    w->fillTasks();
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(KeyedTree::key(list->currentItem()), key(yesterday));
    w->cmdNext_Click();
    EXPECT_EQ(w->selectedTaskKey, 0);
    // April 2005 shows its own task and the two undated ones; the task of 4/20/2004 is left out by
    // its year.
    EXPECT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(rowOf(list, key(undated)).picture, QLatin1String("due"));
    EXPECT_EQ(w->Label11->text(), QLatin1String("Month of April"));
}
