// The calendar window: its controls, the month grid and its navigation, the events of the month and
// their statistics.
#include "calendar/PictureBox.h"
#include "data/SettingNames.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "shell/KeyedTree.h"
#include "shell/Twips.h"
#include "tests/calendar/CalendarFixture.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// The colour is read from the Base role of the cell's palette, so a cell coloured by other means,
// such as a style sheet, would not be seen here.
QColor colourOf(const frmEvCal& w, int cell) {
    return w.lvwDay.at(cell)->palette().color(QPalette::Base);
}
// The three colours tell the states of a cell apart: outside the shown month, a day of it, and
// today.
const QColor kGrey(224, 224, 224);
const QColor kDay(171, 200, 248);
const QColor kToday(255, 128, 0);

// Cells of the grid that hold a day, by their day items.
QList<int> filledCells(const frmEvCal& w) {
    QList<int> cells;
    for (int i = 0; i < frmEvCal::kCells; ++i)
        if (w.lvwDay.at(i)->topLevelItemCount() > 0) cells << i;
    // The cells come in ascending order, so the first one is the cell of day 1.
    return cells;
}

// The point of an item of a cell, in its viewport.
QPoint itemPoint(const frmEvCal& w, int cell, const QString& key) {
    const KeyedTree* list = w.lvwDay.at(cell);
    // Clicks at this point must be sent to the list's viewport. Sent to the tree widget itself
    // they would be off by the height of the header.
    return list->visualItemRect(list->node(key)).center();
}
} // namespace

// The window is built twice, without and with Outlook present, because the state of its two
// Outlook buttons is settled while it is constructed. The flag therefore has to be set before each
// construction.
TEST_F(CalendarTest, WindowHoldsItsControlsAtTheirPlaces) {
    globalZQ::outlookPresent = false;
    // The window raises this flag while it lives. The inner block ends its life, so that the check
    // after the block can see the earlier value put back.
    const bool busyBefore = globalZQ::modalBusy;
    {
        auto w = std::make_unique<frmEvCal>();
        EXPECT_TRUE(globalZQ::modalBusy); // from the load on
        EXPECT_EQ(w->windowTitle(), QLatin1String("Calendar"));
        EXPECT_TRUE(w->isModal());
        EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);

        const QStringList names{"txtMonth",
                                "lblYear",
                                "mnthvwlast",
                                "mnthvw",
                                "mnthvwnext",
                                "cmdLast",
                                "cmdNext",
                                "cmdGoToday",
                                "frmeStats",
                                "Label8",
                                "lblEvents",
                                "lblBusy",
                                "lblBusiest",
                                "frmeTasks",
                                "lvwAct",
                                "cmdNewTask",
                                "frmeTaskStat",
                                "txtTotals",
                                "txtMonthly",
                                "txtNoDate",
                                "Label10",
                                "Label11",
                                "Label12",
                                "Label13",
                                "Label14",
                                "Label15",
                                "cmdExport2Outlook",
                                "cmdImportFromOutlook",
                                "pbarCalImport",
                                "Label16",
                                "Label17",
                                "Label18",
                                "Image8",
                                "TimerCal",
                                "lstTime",
                                "lstRemind",
                                "frmeImg",
                                "lblPct",
                                "frmeEventData",
                                "txtEvName",
                                "txtEvDescription",
                                "txtEvTimeS",
                                "optStAM",
                                "optStPM",
                                "Label9",
                                "txtEvTimeN",
                                "Frame3",
                                "optEnAM",
                                "optEnPM",
                                "cmdDropDwn",
                                "cmdDropDwnEnd",
                                "chkhalf",
                                "chkOne",
                                "chkOnehalf",
                                "chkTwo",
                                "txtRemind",
                                "cmdRemindList",
                                "imgReminder",
                                "imgEventType",
                                "imgFormat",
                                "imgPriority",
                                "imgOther1",
                                "imgOther2",
                                "lblCompany",
                                "lblContact",
                                "lblPosition",
                                "Image1",
                                "chkTask",
                                "chkNoDate",
                                "dtEvTsk",
                                "chkComplete",
                                "cmdAdd1",
                                "cmdRemove1",
                                "cmdReturn",
                                "imgTask",
                                "imgComplete"};
        // Asking for exactly one child also catches a name given to two controls, which a plain
        // findChild would let pass.
        for (const QString& name : names)
            EXPECT_EQ(w->findChildren<QObject*>(name).size(), 1) << name.toStdString();
        // 37 cells are just enough for the longest case, six blank cells before a Saturday the 1st
        // and then 31 days.
        EXPECT_EQ(w->findChildren<KeyedTree*>(QStringLiteral("lvwDay")).size(), 37);
        EXPECT_EQ(w->findChildren<PictureBox*>(QStringLiteral("imgMedium")).size(), 8);

        // Cell i: column i mod 7 from Sunday, row i div 7.
        EXPECT_EQ(w->lvwDay[8]->property("index").toInt(), 8);
        // The step from cell to cell is 1800 by 1560 twips but a cell measures 1815 by 1455, so
        // neighbours in a row overlap by 15 twips and rows stand 105 apart.
        EXPECT_EQ(w->lvwDay[8]->geometry(), Twips::rect(2520 + 1800, 1200 + 1560, 1815, 1455));
        EXPECT_EQ(w->lvwDay[36]->geometry(), Twips::rect(2520 + 1800, 1200 + 5 * 1560, 1815, 1455));
        const QTreeWidgetItem* header = w->lvwDay[0]->headerItem();
        EXPECT_EQ(QStringList({header->text(0), header->text(1), header->text(2)}),
                  QStringList({"Time", "Medium", "Reminder"}));
        EXPECT_EQ(w->lvwDay[0]->columnWidth(0), Twips::px(1000));
        // The numbers of the head labels do not follow the columns: Label2 stands over column 0
        // and Label1 names Monday. Their x is compared with that of a cell for this reason.
        EXPECT_EQ(w->Label2->text(), QLatin1String("Sunday"));
        EXPECT_EQ(w->Label2->x(), w->lvwDay[0]->x());
        EXPECT_EQ(w->Label1->text(), QLatin1String("Monday"));
        EXPECT_EQ(w->Label7->text(), QLatin1String("Saturday"));
        EXPECT_EQ(w->Label7->x(), w->lvwDay[6]->x());
        EXPECT_EQ(w->cmdNext->toolTip(), QLatin1String("Drag event over to scroll months"));
        EXPECT_EQ(w->Label18->geometry(), Twips::rect(2400, 8880, 12855, 2175));
        // Only the size counts here; the zeros merely fill the place of a position.
        EXPECT_EQ(w->frmeImg->size(), Twips::rect(0, 0, 1335, 3015).size());
        EXPECT_EQ(w->imgMedium[3]->geometry(), Twips::rect(720, 840, 495, 495));
        EXPECT_EQ(w->imgMedium[7]->toolTip(), QLatin1String("Clear Setting"));
        EXPECT_EQ(w->frmeEventData->title(), QLatin1String("DATE"));
        // The test has not shown the window, and isVisible() is false for the children of a hidden
        // window. isVisibleTo() asks instead whether the child would appear together with it.
        EXPECT_FALSE(w->frmeEventData->isVisibleTo(w.get()));
        EXPECT_FALSE(w->imgTask->isVisibleTo(w.get()));
        EXPECT_EQ(w->imgTask->pictureKey(), QLatin1String("Task"));
        EXPECT_EQ(w->imgComplete->pictureKey(), QLatin1String("Complete"));

        EXPECT_FALSE(w->cmdExport2Outlook->isEnabled());
        EXPECT_FALSE(w->cmdImportFromOutlook->isEnabled());
        EXPECT_EQ(w->TimerCal->interval(), 1500);
        EXPECT_FALSE(w->TimerCal->isActive());
        // Two entries for each of twelve hours, from 1:00 to 12:30. The texts carry no AM or PM.
        ASSERT_EQ(w->lstTime->count(), 24);
        EXPECT_EQ(w->lstTime->item(0)->text(), QLatin1String("1:00"));
        EXPECT_EQ(w->lstTime->item(1)->text(), QLatin1String("1:30"));
        EXPECT_EQ(w->lstTime->item(23)->text(), QLatin1String("12:30"));
        ASSERT_EQ(w->lstRemind->count(), 26);
        // The twelve hour entries take places 0 to 11, so the first entry in days follows at place
        // 12.
        EXPECT_EQ(w->lstRemind->item(11)->text(), QLatin1String("12 hrs"));
        EXPECT_EQ(w->lstRemind->item(12)->text(), QLatin1String("1 dys"));
        EXPECT_EQ(w->lstRemind->item(25)->text(), QLatin1String("4 wks"));
    }
    EXPECT_EQ(globalZQ::modalBusy, busyBefore);

    globalZQ::outlookPresent = true;
    frmEvCal withPim;
    EXPECT_TRUE(withPim.cmdExport2Outlook->isEnabled());
    EXPECT_TRUE(withPim.cmdImportFromOutlook->isEnabled());
}

// Day d stands in cell d + startDay - 2, with startDay counted from 1 for Sunday. July 2004 starts
// on a Thursday, 5, which puts the 1st in cell 4 and the 31st in cell 34.
TEST_F(CalendarTest, MonthGridAndTurningTheMonth) {
    auto w = open(); // today is Wednesday 14 July 2004; 1 July 2004 is a Thursday
    EXPECT_EQ(w->shownMonth, 7);
    EXPECT_EQ(w->shownYear, 2004);
    EXPECT_EQ(w->monthCalc.startDay, 5);
    EXPECT_EQ(w->txtMonth->text(), QLatin1String("July"));
    EXPECT_EQ(w->lblYear->text(), QLatin1String("2004"));
    EXPECT_EQ(w->monthStartText, QLatin1String("7/1/2004"));
    // The first item of a day's cell is the day number, with its other columns empty. Its key is
    // "Ldate" and the day, which the click tests use to find it.
    EXPECT_EQ(cellItems(*w, 4), QStringList{"1|||"});
    EXPECT_EQ(w->lvwDay[4]->topLevelItem(0)->data(0, KeyedTree::KeyRole).toString(), QLatin1String("Ldate1"));
    EXPECT_EQ(colourOf(*w, 3), kGrey);
    EXPECT_EQ(colourOf(*w, 4), kDay);
    EXPECT_EQ(colourOf(*w, 17), kToday); // 14 + 5 - 2
    EXPECT_EQ(colourOf(*w, 34), kDay);   // the 31st
    EXPECT_EQ(colourOf(*w, 35), kGrey);
    EXPECT_EQ(w->mnthvw->selectedDate(), QDate(2004, 7, 1));
    EXPECT_EQ(w->mnthvwlast->monthShown(), 6);
    EXPECT_EQ(w->mnthvwnext->monthShown(), 8);

    QTest::mouseClick(w->cmdNext, Qt::LeftButton);
    EXPECT_EQ(w->txtMonth->text(), QLatin1String("August"));
    // August 2004 starts on a Sunday, so cell 17 now holds the 18th. It must lose the mark that it
    // had as 14 July.
    EXPECT_EQ(colourOf(*w, 17), kDay);
    w->goToMonth(QDate(2003, 7, 9)); // the same month a year before: no today's mark
    EXPECT_EQ(w->lblYear->text(), QLatin1String("2003"));
    for (int cell : filledCells(*w))
        EXPECT_EQ(colourOf(*w, cell), kDay) << cell;

    // The step back from January and the step on from December must change the year along with the
    // month.
    w->goToMonth(QDate(2004, 1, 5));
    QTest::mouseClick(w->cmdLast, Qt::LeftButton);
    EXPECT_EQ(w->shownMonth, 12);
    EXPECT_EQ(w->shownYear, 2003);
    EXPECT_EQ(w->mnthvwlast->monthShown(), 11);
    EXPECT_EQ(w->mnthvwnext->yearShown(), 2004); // the neighbours show their own year
    EXPECT_EQ(w->mnthvwnext->monthShown(), 1);
    w->goToMonth(QDate(2004, 12, 1));
    w->cmdNext_Click();
    EXPECT_EQ(w->shownMonth, 1);
    EXPECT_EQ(w->shownYear, 2005);
    EXPECT_EQ(w->txtMonth->text(), QLatin1String("January"));

    // The window stands at January 2005 here, so the button has to bring back both the month and
    // the year, and today's mark with them.
    QTest::mouseClick(w->cmdGoToday, Qt::LeftButton);
    EXPECT_EQ(w->monthStartText, QLatin1String("7/1/2004"));
    EXPECT_EQ(colourOf(*w, 17), kToday);
}

// The two months are the ends of the grid's range: one starts in the first cell and leaves no
// blank before it, the other ends in the last cell.
TEST_F(CalendarTest, MonthsFillTheirCells) {
    auto w = open();
    // February 2015: 28 days from a Sunday fill cells 0 to 27 exactly.
    w->goToMonth(QDate(2015, 2, 10));
    QList<int> all;
    for (int i = 0; i < 28; ++i)
        all << i;
    // The whole list is compared, so day items left over from July 2004, which reached cell 34,
    // would fail here.
    EXPECT_EQ(filledCells(*w), all);
    // This cell held 25 July before, so its colour has to be set back and not just left alone.
    EXPECT_EQ(colourOf(*w, 28), kGrey);
    // July 2006: 31 days from a Saturday put day 1 in cell 6 and day 31 in cell 36.
    w->goToMonth(QDate(2006, 7, 1));
    EXPECT_EQ(cellItems(*w, 6), QStringList{"1|||"});
    EXPECT_EQ(cellItems(*w, 36), QStringList{"31|||"});
    EXPECT_EQ(filledCells(*w).first(), 6);
}

namespace {
// July 2004: Monday 5th 9:00 AM, Wednesday 7th 10:00 AM, Monday 12th 2:00 PM; a done event on Tuesday
// 13th 3:00 PM; a task of the month and an event of July 2003 stay out of the grid.
struct July {
    // Each member holds the key that storeEvent returned, by which a test finds the event again
    // whatever place it takes in the window's lists.
    int monday5, wednesday7, monday12, done13, task, lastYear;
};
// The rows go in out of date order, the 12th before the 5th, so the stored order cannot pass for
// the order by date. Values not named here come from the defaults of storeEvent, such as 9:00 AM
// for the 5th.
July storeJuly(dataZQ& db) {
    July j{};
    j.monday12 = storeEvent(db, {.name = "Status Inquiry",
                                 .date = "7/12/2004",
                                 .time = "2:00",
                                 .ampm = "PM",
                                 .reminder = "24",
                                 .medium = "Phone"});
    j.monday5 =
        storeEvent(db, {.name = "Interview", .date = "7/5/2004", .reminder = "48", .medium = "Meeting"});
    j.task = storeEvent(db, {.name = "Send thanks", .date = "7/6/2004", .type = "Task"});
    j.wednesday7 = storeEvent(
        db, {.name = "Referral", .date = "7/7/2004", .time = "10:00", .medium = "Conference Call"});
    j.done13 = storeEvent(db, {.name = "Networking Event",
                               .date = "7/13/2004",
                               .time = "3:00",
                               .ampm = "PM",
                               .complete = "OkEvent"});
    j.lastYear = storeEvent(db, {.name = "Interview", .date = "7/5/2003"});
    return j;
}
} // namespace

TEST_F(CalendarTest, EventsOfTheMonthAndTheirStatistics) {
    const July j = storeJuly(db);
    // The flag is set against the stored setting, so it can only end up false if opening the
    // window reads the setting.
    db.writeStatus(SettingNames::ShowComplete, QStringLiteral("0"), true);
    globalZQ::showComplete = true;
    auto w = open();
    EXPECT_FALSE(globalZQ::showComplete);
    // All six rows are held, the task, the done event and last year's among them. They are left
    // out only when the month is filled.
    ASSERT_EQ(w->eventCount, 6);
    // Two events before noon, 9:00 and 10:00, against one at 2:00 PM.
    EXPECT_EQ(w->lblEvents->text(), QLatin1String("Events: 3 mostly mornings"));
    EXPECT_EQ(w->lblBusy->text(), QLatin1String("7/5 , 7/7 , 7/12 "));
    // Mondays have two events, on the 5th and the 12th, and Wednesdays one.
    EXPECT_EQ(w->lblBusiest->text(), QLatin1String("Busiest on Mondays"));

    // Monday 5th: cell 5 + 5 - 2; the event's key names its place in calEvents.
    int index5 = 0;
    for (int i = 1; i <= w->eventCount; ++i)
        if (w->calEvents[i].eventKey == j.monday5) index5 = i;
    // After the time come the pictures of the title, the medium and the reminder: "Interview" and
    // "Meeting" both give Meeting, and 48 hours give Reminder. The event of 7/5/2003 would appear
    // here too if the year were ignored.
    EXPECT_EQ(cellItems(*w, 8), QStringList({"5|||", "9:00AM|Meeting|Meeting|Reminder"}));
    const QTreeWidgetItem* item = cellItem(*w, 8, QStringLiteral("EV%1").arg(index5));
    ASSERT_NE(item, nullptr);
    // Each column has a key of its own with the same index, so the event can be told from
    // whichever part of its row is used.
    EXPECT_EQ(item->data(1, KeyedTree::KeyRole).toString(), QStringLiteral("EVType%1").arg(index5));
    EXPECT_EQ(item->data(2, KeyedTree::KeyRole).toString(), QStringLiteral("EVAlarm%1").arg(index5));
    EXPECT_EQ(cellItems(*w, 10), QStringList({"7|||", "10:00AM|Referral|Conference|Nobell"}));
    EXPECT_EQ(cellItems(*w, 15), QStringList({"12|||", "2:00PM|Status|Phone|Reminder"}));
    EXPECT_EQ(cellItems(*w, 9), QStringList{"6|||"});   // the task
    EXPECT_EQ(cellItems(*w, 16), QStringList{"13|||"}); // the done event
    ASSERT_EQ(w->monthEventCount, 3);
    // monthEvents also counts from 1 and runs by date, so the 5th comes first although it was
    // stored after the 12th.
    EXPECT_EQ(w->monthEvents[1].eventKey, j.monday5);
    EXPECT_EQ(w->monthEvents[3].eventKey, j.monday12);

    // Shown while "ShowComplete" is set: grey, and counted.
    db.writeStatus(SettingNames::ShowComplete, QStringLiteral("1"), true);
    // A second window is needed, since the setting is read on opening; the first one stays as it
    // was.
    auto shown = open();
    EXPECT_TRUE(globalZQ::showComplete);
    // The done event at 3:00 PM makes it two against two, and a tie reads as afternoon/evenings.
    EXPECT_EQ(shown->lblEvents->text(), QLatin1String("Events: 4 mostly afternoon/evenings"));
    ASSERT_EQ(cellItems(*shown, 16), QStringList({"13|||", "3:00PM|Networking|Other|Nobell"}));
    // Item 0 is the day number, so the event is item 1. The ASSERT before this line makes sure
    // that it exists.
    EXPECT_EQ(shown->lvwDay[16]->topLevelItem(1)->foreground(0).color(), QColor(128, 128, 128));

    // An empty setting leaves the flag as it was.
    db.writeStatus(SettingNames::ShowComplete, QString(), true);
    globalZQ::showComplete = true;
    // Four events show that the flag stayed true. Had the empty text been read as "0", the done
    // event would be missing and the count would be 3.
    auto kept = open();
    EXPECT_EQ(kept->monthEventCount, 4);

    // Another month: two weekdays tie; a month without events.
    storeEvent(db, {.name = "Other Event", .date = "8/3/2004"});
    storeEvent(db, {.name = "Other Event", .date = "8/6/2004", .time = "1:00", .ampm = "PM"});
    auto august = open();
    august->cmdNext_Click();
    EXPECT_EQ(august->lblEvents->text(), QLatin1String("Events: 2 mostly afternoon/evenings"));
    EXPECT_EQ(august->lblBusiest->text(), QLatin1String("Busiest on Tuesdays & Fridays"));
    august->cmdNext_Click();
    // With no events the halves of the day tie at zero, so the text is the same as for any tie,
    // and the weekday text keeps its opening words with no name behind them.
    EXPECT_EQ(august->lblEvents->text(), QLatin1String("Events: 0 mostly afternoon/evenings"));
    EXPECT_TRUE(august->lblBusy->text().isEmpty());
    EXPECT_EQ(august->lblBusiest->text(), QLatin1String("Busiest on "));
}

// The days repeat every 31 events, so 150 events make four full rounds and 26 more: days 1 to 26
// get five events each and the last five days get four.
TEST_F(CalendarTest, EveryEventOfABusyMonthIsShown) {
    for (int i = 0; i < 150; ++i)
        storeEvent(db, {.name = "Interview",
                        .date = QStringLiteral("3/%1/2004").arg(i % 31 + 1),
                        .time = QStringLiteral("%1:00").arg(i % 12 + 1)});
    auto w = open();
    w->goToMonth(QDate(2004, 3, 1));
    int items = 0;
    // Every filled cell has one item for the day number, which is taken off to leave the events.
    for (int cell : filledCells(*w))
        items += w->lvwDay[cell]->topLevelItemCount() - 1;
    EXPECT_EQ(items, 150);
    EXPECT_EQ(w->monthEventCount, 150);
    EXPECT_TRUE(w->lblEvents->text().startsWith(QLatin1String("Events: 150 mostly")));
}

TEST_F(CalendarTest, RowsWithMissingValuesLoad) {
    // With no events at all the statistics stay empty. This differs from a month without events in
    // a filled calendar, which reads "Events: 0 ...".
    auto empty = open();
    EXPECT_EQ(empty->eventCount, 0);
    EXPECT_TRUE(empty->lblEvents->text().isEmpty());
    EXPECT_TRUE(empty->lblBusiest->text().isEmpty());

    // This row leaves its date, time and other columns Null, and the next one has a text that is
    // no date. Neither may stop the loading or drop the row.
    db.execQuery(QStringLiteral("INSERT INTO Event (Event, EventType) VALUES ('Call', 'Event')"));
    db.execQuery(
        QStringLiteral("INSERT INTO Event (Event, EventDate, EventType) VALUES ('Lunch', 'soon', 'Event')"));
    storeEvent(db, {.name = "Interview", .date = "7/20/2004"});
    auto w = open();
    ASSERT_EQ(w->eventCount, 3);
    int zeroDates = 0;
    for (int i = 1; i <= 3; ++i)
        if (w->calEvents[i].eventDate == DateText::kZeroDate) {
            // Null columns arrive as empty texts and not as some placeholder.
            ++zeroDates;
            EXPECT_TRUE(w->calEvents[i].complete.isEmpty());
            EXPECT_TRUE(w->calEvents[i].eventDuration.isEmpty());
        }
    EXPECT_EQ(zeroDates, 2);
    // Events with the zero date are held in calEvents but belong to no shown month, so only the
    // one of 20 July counts.
    EXPECT_EQ(w->monthEventCount, 1);
}

// A click only records what was hit, in dayItemSelected, selectedEvent, selectedDay and
// dragSourceCell. A double-click then acts on that record, so the order of the clicks matters
// here.
TEST_F(CalendarTest, ClicksAndDoubleClicksOnDayCells) {
    const July j = storeJuly(db);
    auto w = open();
    // A click on an event item records it; a click on a day item records the day.
    KeyedTree* cell15 = w->lvwDay[15];
    int index12 = 0;
    for (int i = 1; i <= w->eventCount; ++i)
        if (w->calEvents[i].eventKey == j.monday12) index12 = i;
    const QString eventKey = QStringLiteral("EV%1").arg(index12);
    QTest::mouseClick(cell15->viewport(), Qt::LeftButton, {}, itemPoint(*w, 15, eventKey));
    EXPECT_FALSE(w->dayItemSelected);
    EXPECT_EQ(w->selectedEvent, index12);
    EXPECT_EQ(w->selectedDay, 12);
    EXPECT_EQ(w->dragSourceCell, 15);
    QTest::mouseClick(cell15->viewport(), Qt::LeftButton, {}, itemPoint(*w, 15, QStringLiteral("Ldate12")));
    EXPECT_TRUE(w->dayItemSelected);
    // Events count from 1, so 0 is free to mean that none is selected.
    EXPECT_EQ(w->selectedEvent, 0);

    // A double-click on a grey cell does nothing; on a day item it starts a new event that day.
    QTest::mouseDClick(w->lvwDay[0]->viewport(), Qt::LeftButton, {}, QPoint(20, 40));
    EXPECT_FALSE(w->frmeEventData->isVisible());
    KeyedTree* cell5 = w->lvwDay[5]; // Friday 2nd
    QTest::mouseDClick(cell5->viewport(), Qt::LeftButton, {}, itemPoint(*w, 5, QStringLiteral("Ldate2")));
    EXPECT_TRUE(w->frmeEventData->isVisible());
    // The date follows from the cell: 5 - 5 + 2 is the 2nd of the shown month.
    EXPECT_EQ(w->frmeEventData->title(), QLatin1String("7/2/2004"));
    EXPECT_TRUE(w->newEntry);
    // A new event has no row in the database yet, so its key is 0.
    EXPECT_EQ(w->openItemKey, 0);

    // With an event item selected, it opens that event.
    QTest::mouseClick(cell15->viewport(), Qt::LeftButton, {}, itemPoint(*w, 15, eventKey));
    QTest::mouseDClick(cell15->viewport(), Qt::LeftButton, {}, itemPoint(*w, 15, eventKey));
    EXPECT_FALSE(w->newEntry);
    // This is the key in the database, not the event's place in calEvents as selectedEvent holds.
    EXPECT_EQ(w->openItemKey, j.monday12);
    EXPECT_EQ(w->txtEvName->text(), QLatin1String("Status Inquiry"));
    EXPECT_EQ(w->frmeEventData->title(), QLatin1String("7/12/2004"));
}

TEST_F(CalendarTest, EventsAreHeldInTheOrderOfTheirDatesAsSQLiteSortsThem) {
    // Many rows on few dates, every form a stored date may take, texts that are no date (Null and empty
    // among them, which come first), tasks and events mixed.
    const QVariantList dates{QVariant(),   "",          "12/31/1999", "3/4/2025", "03/04/2025", "3/4/25",
                             "2025-03-04", "2/29/2024", "2/30/2024",  "no date",  "7/1/2024",   20240701,
                             "1/1/0001",   "5/5/5",     "7/01/2024",  " 3/4/2025"};
    // One transaction around the inserts spares SQLite a commit for each of the 400 rows.
    db.execQuery(QStringLiteral("BEGIN"));
    // The term i / 5 shifts the pattern every five rows, so the dates do not simply repeat in one
    // fixed cycle. Every third row, from the first on, is a task.
    for (int i = 0; i < 400; ++i)
        db.execQuery(
            QStringLiteral("INSERT INTO Event (Event, EventDate, EventType, Medium) VALUES (?,?,?,?)"),
            {QStringLiteral("E%1").arg(i), dates[(i * 7 + i / 5) % dates.size()],
             i % 3 ? QStringLiteral("Event") : QStringLiteral("Task"), QStringLiteral("Phone")});
    db.execQuery(QStringLiteral("COMMIT"));
    // The query gives no second sort key, so rows of the same date come in the order SQLite leaves
    // them in. The window must match that order row by row, not just date by date.
    const RecordsetPtr sorted = db.getExecQueryRecords(
        QStringLiteral("Select EventKey, Event from Event Order by zqdate(EventDate)"));
    ASSERT_TRUE(sorted);
    auto w = open();
    for (int pass = 0; pass < 2; ++pass) { // a refresh reads them again into the same list
        SCOPED_TRACE(pass);
        // Loading again must replace the list and not add to it: the count has to stay 400, not
        // become 800, and the order has to be the same.
        if (pass) w->loadEvents();
        ASSERT_EQ(w->eventCount, 400);
        QStringList held, expected;
        // The window's list counts from 1 and the rows of the recordset from 0, which is why the
        // two loops have different bounds.
        for (int i = 1; i <= w->eventCount; ++i)
            held << QStringLiteral("%1 %2 %3")
                        .arg(w->calEvents[i].eventKey)
                        .arg(w->calEvents[i].eventName, w->calEvents[i].medium);
        for (int row = 0; row < sorted->recordCount(); ++row)
            expected << QStringLiteral("%1 %2 Phone")
                            .arg(sorted->at(row, 0).toInt())
                            .arg(sorted->at(row, 1).toString());
        // Both lists are joined texts of key, name and medium, so a row whose values were mixed
        // with those of another fails just as a wrong order does.
        EXPECT_EQ(held, expected);
    }
}
