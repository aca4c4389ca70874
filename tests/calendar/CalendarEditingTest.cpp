// The editor's handlers (durations, drop-down lists, a task's date, the complete box) and the task list's
// clicks, driven as a user does.
#include "calendar/PictureBox.h"
#include "data/dataZQ.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/Twips.h"
#include "tests/calendar/CalendarFixture.h"
#include "tests/shell/MainWindowFixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
// One row of DurationBoxesSetTheEndTime: the start time and half-day to enter, the boxes to click,
// and the end time, end half-day and ticks expected after the clicks.
struct DurationCase {
    const char* what;
    const char* start;
    int half;           // 0 none, 1 AM, 2 PM
    const char* boxes;  // boxes clicked in order: h(alf), o(ne), 1(.5), t(wo)
    const char* end;    // end time afterwards
    int endHalf;        // 0 none, 1 AM, 2 PM
    const char* ticked; // boxes ticked afterwards
};

// Any letter other than h, o and 1 gives the two-hour box, so a mistyped letter in a row clicks
// chkTwo instead of failing.
QCheckBox* box(frmEvCal& w, char c) {
    return c == 'h' ? w.chkhalf : c == 'o' ? w.chkOne : c == '1' ? w.chkOnehalf : w.chkTwo;
}

// The pixel top of a dropped list whose top lies at the given twips.
int pixelTop(int twips) {
    return Twips::px(twips);
}
} // namespace

TEST_F(CalendarTest, DurationBoxesSetTheEndTime) {
    // 11:30 AM plus one hour crosses noon to 12:30 PM, and 11:00 PM plus 1.5 hours crosses
    // midnight to 12:30 AM. "ot" ends at 9:00 + 2 = 11:00, not 12:00: a second box replaces the
    // first and does not add to it. "hh" ends with no tick, but the end time stays at 9:30. The
    // last three rows have no usable start, so the end time is left alone.
    const DurationCase cases[] = {
        {"one hour past noon", "11:30", 1, "o", "12:30", 2, "o"},
        {"two after one", "9:00", 1, "ot", "11:00", 1, "t"},
        {"half an hour, unticked", "9:00", 2, "hh", "9:30", 2, ""},
        {"one and a half", "11:00", 2, "1", "12:30", 1, "1"},
        {"no start time", "", 1, "ot", "8:15", 1, "t"}, // the end half-day follows the start
        {"no start half-day", "9:00", 0, "o", "8:15", 0, "o"},
        {"start without a colon", "900", 1, "o", "8:15", 1, "o"},
    };
    auto w = open();
    for (const DurationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one window, so this double-click has to give a fresh editor: the "hh" row
        // expects no tick although the row before it leaves t ticked, and the "no start half-day"
        // row expects no end half-day although the row before it ends on AM.
        w->lvwDay_DblClick(8);
        w->txtEvTimeS->setText(c.start);
        if (c.half) QTest::mouseClick(c.half == 1 ? w->optStAM : w->optStPM, Qt::LeftButton);
        // 8:15 is the result of no calculation in the table, so a row that still shows it
        // afterwards proves that the box clicks did not write an end time.
        w->txtEvTimeN->setText("8:15");
        // Walks the letters up to the closing zero; a letter given twice clicks its box twice,
        // which ticks and unticks it.
        for (const char* b = c.boxes; *b; ++b)
            QTest::mouseClick(box(*w, *b), Qt::LeftButton);
        EXPECT_EQ(w->txtEvTimeN->text(), QLatin1String(c.end));
        EXPECT_EQ(w->optEnAM->isChecked(), c.endHalf == 1);
        EXPECT_EQ(w->optEnPM->isChecked(), c.endHalf == 2);
        QString ticked;
        // The letters are collected in the fixed order h, o, 1, t, not in the order of the clicks,
        // so the ticked column of a row has to use this order too.
        for (char b : {'h', 'o', '1', 't'})
            if (box(*w, b)->isChecked()) ticked += b;
        EXPECT_EQ(ticked, QLatin1String(c.ticked));
    }
}

TEST_F(CalendarTest, DropDownListsFillTheirBoxes) {
    auto w = open();
    w->lvwDay_DblClick(8); // an editor in the second row: the lists drop below their boxes
    QTest::mouseClick(w->cmdDropDwn, Qt::LeftButton);
    ASSERT_TRUE(w->lstTime->isVisible());
    // timeTarget tells which box a choice from the shared lstTime goes to: 1 for the start time, 0
    // for the end time.
    EXPECT_EQ(w->timeTarget, 1);
    // editorTop() counts in twips while y() and height() of a widget are pixels, so these are
    // converted before the sum and the sum goes back to pixels once.
    const int startTop = w->editorTop() + Twips::twips(w->txtEvTimeS->y());
    EXPECT_EQ(w->lstTime->y(), pixelTop(startTop + Twips::twips(w->txtEvTimeS->height())));
    EXPECT_EQ(w->lstTime->x(), Twips::px(w->editorLeft() + Twips::twips(w->txtEvTimeS->x())));
    // PM is set before a time is chosen so that the check below can show that the choice leaves
    // the half-day alone.
    w->optStPM->setChecked(true);
    QListWidgetItem* item = w->lstTime->item(5); // "3:30"
    // An item view gets its mouse events through its viewport, and visualItemRect is given in the
    // viewport's coordinates.
    QTest::mouseClick(w->lstTime->viewport(), Qt::LeftButton, {}, w->lstTime->visualItemRect(item).center());
    EXPECT_EQ(w->txtEvTimeS->text(), "3:30");
    EXPECT_FALSE(w->lstTime->isVisible());
    EXPECT_TRUE(w->optStPM->isChecked()); // nothing else changes
    EXPECT_TRUE(w->txtEvTimeN->text().isEmpty());

    QTest::mouseClick(w->cmdDropDwnEnd, Qt::LeftButton);
    EXPECT_EQ(w->timeTarget, 0);
    EXPECT_EQ(w->lstTime->x(), Twips::px(w->editorLeft() + Twips::twips(w->txtEvTimeN->x())));
    item = w->lstTime->item(7); // "4:30"
    QTest::mouseClick(w->lstTime->viewport(), Qt::LeftButton, {}, w->lstTime->visualItemRect(item).center());
    EXPECT_EQ(w->txtEvTimeN->text(), "4:30");
    // The list now serves the end box, so the start time chosen before must still stand.
    EXPECT_EQ(w->txtEvTimeS->text(), "3:30");

    // A task's editor lies low: the lists open upwards and end at their box's top.
    QTest::mouseClick(w->cmdNewTask, Qt::LeftButton);
    // The upward opening tested next depends on this low place, so the test stops here if the
    // editor lies elsewhere.
    ASSERT_EQ(w->editorTop(), 8400);
    QTest::mouseClick(w->cmdDropDwn, Qt::LeftButton);
    // Opening upwards, the list starts its own height above the box, so that its lower edge meets
    // the top of the box.
    EXPECT_EQ(w->lstTime->y(), pixelTop(w->editorTop() + Twips::twips(w->txtEvTimeS->y()) -
                                        Twips::twips(w->lstTime->height())));
    // The reminder is switched on first, because its list button is disabled while the reminder is
    // off and a click on it would open nothing.
    w->imgReminder_Click();
    QTest::mouseClick(w->cmdRemindList, Qt::LeftButton);
    ASSERT_TRUE(w->lstRemind->isVisible());
    EXPECT_EQ(w->lstRemind->y(), pixelTop(w->editorTop() + Twips::twips(w->txtRemind->y()) -
                                          Twips::twips(w->lstRemind->height())));
    item = w->lstRemind->item(12); // "1 dys"
    QTest::mouseClick(w->lstRemind->viewport(), Qt::LeftButton, {},
                      w->lstRemind->visualItemRect(item).center());
    EXPECT_EQ(w->txtRemind->text(), "1 dys");
    EXPECT_FALSE(w->lstRemind->isVisible());
}

TEST_F(CalendarTest, TaskDateIsChosenOrTakenAway) {
    // Not used until the end of the test, where a task with a date is needed beside the new one
    // without.
    const int key = storeEvent(db, {.name = "Call back", .date = "7/22/2004", .time = "", .type = "Task"});
    auto w = open();
    QTest::mouseClick(w->cmdNewTask, Qt::LeftButton);
    EXPECT_TRUE(w->chkTask->isChecked());
    EXPECT_EQ(w->frmeEventData->title(), "No Date");
    EXPECT_EQ(w->editorLeft(), 2520);
    EXPECT_EQ(w->editorTop(), 8400);
    EXPECT_TRUE(w->newEntry);
    EXPECT_EQ(w->openItemKey, 0);

    // A double-click on the frame (not on a control) shows the picker and, for a task, "No Date".
    const QPoint free(300, w->frmeEventData->height() - 4);
    // A control under this point would receive the double-click in place of the frame, so the test
    // stops if there is one.
    ASSERT_EQ(w->frmeEventData->childAt(free), nullptr);
    QTest::mouseDClick(w->frmeEventData, Qt::LeftButton, {}, free);
    EXPECT_TRUE(w->dtEvTsk->isVisible());
    EXPECT_TRUE(w->chkNoDate->isVisible());
    // Stands for the user's choice: a date set in the open picker goes to the frame's caption and
    // hides the picker.
    w->dtEvTsk->setDate(QDate(2004, 7, 30));
    EXPECT_EQ(w->frmeEventData->title(), "7/30/2004");
    EXPECT_FALSE(w->dtEvTsk->isVisible());
    QTest::mouseDClick(w->frmeEventData, Qt::LeftButton, {}, free);
    QTest::mouseClick(w->chkNoDate, Qt::LeftButton);
    EXPECT_EQ(w->frmeEventData->title(), "No Date");
    // 31 December 1999 is the date the picker is put on when the task's date is taken away.
    EXPECT_EQ(w->dtEvTsk->date(), QDate(1999, 12, 31));
    EXPECT_FALSE(w->dtEvTsk->isVisible());
    EXPECT_FALSE(w->chkNoDate->isVisible());
    EXPECT_EQ(w->shownMonth, 7); // the chosen date was taken away, the month stays
    // Afterwards the picker takes no date from the caption.
    QTest::mouseDClick(w->frmeEventData, Qt::LeftButton, {}, free);
    EXPECT_EQ(w->dtEvTsk->date(), QDate(1999, 12, 31));
    EXPECT_EQ(w->frmeEventData->title(), "No Date");

    // A dated task: the picker shows its date, and showing it chooses nothing.
    w->selectedTaskKey = key;
    w->fillTasks();
    w->lvwAct_MouseUp(Qt::LeftButton);
    ASSERT_EQ(w->frmeEventData->title(), "7/22/2004");
    QTest::mouseDClick(w->frmeEventData, Qt::LeftButton, {}, free);
    EXPECT_EQ(w->dtEvTsk->date(), QDate(2004, 7, 22));
    // Choosing a date hides the picker, as seen above. That it is still visible shows that loading
    // 7/22/2004 into it was not taken for a choice.
    EXPECT_TRUE(w->dtEvTsk->isVisible());

    // The complete box's caption follows it; the task box does nothing.
    QTest::mouseClick(w->chkComplete, Qt::LeftButton);
    EXPECT_EQ(w->chkComplete->text(), "Complete");
    QTest::mouseClick(w->chkComplete, Qt::LeftButton);
    EXPECT_EQ(w->chkComplete->text(), "Incomplete");
    QTest::mouseClick(w->chkTask, Qt::LeftButton);
    EXPECT_EQ(w->frmeEventData->title(), "7/22/2004");
    EXPECT_TRUE(w->frmeEventData->isVisible());
}

TEST_F(CalendarTest, TaskListOpensTasksAndMarksThemDone) {
    // Today is 14 July 2004.
    const int done =
        storeEvent(db, {.name = "Send thanks", .date = "7/20/2004", .type = "Task", .complete = "Complete"});
    const int due = storeEvent(db, {.name = "Call back", .date = "7/22/2004", .time = "", .type = "Task"});
    // Dated before today, so it is overdue, while the task of 22 July is still due. Its 2:00 PM
    // start and half-hour duration give the 2:30 end checked below.
    const int overdue = storeEvent(db, {.name = "Write Ann",
                                        .date = "7/2/2004",
                                        .time = "2:00",
                                        .ampm = "PM",
                                        .type = "Task",
                                        .reminder = "24",
                                        .medium = "Post",
                                        .duration = "0.5",
                                        .description = "About the offer"});
    auto w = open();
    // Reads the picture from the row in the list, whose node key is "A" followed by the event's
    // key.
    const auto picture = [&w](int key) {
        return KeyedTree::imageKey(w->lvwAct->node(QString("A%1").arg(key)));
    };
    // The row is looked up at every call, as the list may have been filled anew since the last
    // click. ASSERT_TRUE needs a function returning void and leaves just this lambda, so the test
    // goes on after a missing row.
    const auto release = [&w](int key, Qt::MouseButton button) {
        QTreeWidgetItem* row = w->lvwAct->node(QString("A%1").arg(key));
        ASSERT_TRUE(row);
        QTest::mouseClick(w->lvwAct->viewport(), button, {}, w->lvwAct->visualItemRect(row).center());
    };
    // Reads the stored column, so that the checks compare the database with the picture in the
    // list.
    const auto complete = [this](int key) {
        return columnValues(db, "SELECT Complete FROM Event WHERE EventKey=?", {key}).value(0);
    };
    ASSERT_EQ(picture(done), "completed");
    ASSERT_EQ(picture(overdue), "overdue");

    release(done, Qt::RightButton);
    // A right click takes the completion back, and the picture then follows the date: 20 July is
    // after today, so "due".
    EXPECT_EQ(picture(done), "due");
    EXPECT_EQ(complete(done), "");
    release(due, Qt::RightButton);
    EXPECT_EQ(picture(due), "completed");
    EXPECT_EQ(complete(due), "Complete");
    release(overdue, Qt::RightButton);
    EXPECT_EQ(picture(overdue), "completed");
    EXPECT_EQ(complete(overdue), "Complete");
    // The right button selects the task as well, but opens no editor.
    EXPECT_EQ(w->selectedTaskKey, overdue);
    EXPECT_FALSE(w->frmeEventData->isVisible());
    release(overdue, Qt::RightButton);
    // Dated 2 July, the same task goes back to "overdue" and not to "due".
    EXPECT_EQ(picture(overdue), "overdue");

    // The left button opens the task at its fixed place.
    release(overdue, Qt::LeftButton);
    ASSERT_TRUE(w->frmeEventData->isVisible());
    EXPECT_EQ(w->editorLeft(), 2520);
    EXPECT_EQ(w->editorTop(), 8400);
    EXPECT_TRUE(w->chkTask->isChecked());
    EXPECT_EQ(w->openItemKey, overdue);
    EXPECT_FALSE(w->newEntry);
    EXPECT_EQ(w->frmeEventData->title(), "7/2/2004");
    EXPECT_EQ(w->txtEvName->text(), "Write Ann");
    EXPECT_EQ(w->txtEvDescription->text(), "About the offer");
    EXPECT_EQ(w->txtEvTimeS->text(), "2:00");
    EXPECT_EQ(w->txtEvTimeN->text(), "2:30");
    EXPECT_TRUE(w->optStPM->isChecked());
    EXPECT_EQ(w->txtRemind->text(), "24 hrs");
    EXPECT_EQ(w->eventMedium, "Post");
    EXPECT_EQ(w->imgFormat->pictureKey(), "Post");
    EXPECT_EQ(w->imgEventType->pictureKey(), "Task");

    // A task without a time leaves the times empty; a completed one shows so.
    release(due, Qt::LeftButton);
    EXPECT_EQ(w->openItemKey, due);
    EXPECT_TRUE(w->txtEvTimeS->text().isEmpty());
    EXPECT_TRUE(w->txtEvTimeN->text().isEmpty());
    EXPECT_FALSE(w->optStAM->isChecked() || w->optStPM->isChecked());
    // This task was completed by the right click above, which is why its type picture is
    // "Complete" and not "Task".
    EXPECT_EQ(w->imgEventType->pictureKey(), "Complete");
    EXPECT_TRUE(w->chkComplete->isChecked());
    EXPECT_EQ(w->chkComplete->text(), "Complete");

    // A row whose task is no longer loaded opens nothing.
    w->closeEvent();
    db.execQuery("DELETE FROM Event WHERE EventKey=?", {done});
    // The events are loaded again without a call of fillTasks, so the row of the deleted task is
    // still in the list to be clicked.
    w->loadEvents();
    release(done, Qt::LeftButton);
    EXPECT_FALSE(w->frmeEventData->isVisible());
}
