// The reminder window's buttons, its double-click into the calendar and the interval it stores at exit,
// over a real database with the clock set by the test.
#include "calendar/frmEvCal.h"
#include "calendar/frmReminder.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "shell/frmData.h"
#include "shell/frmOptions.h"
#include "tests/calendar/CalendarFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TextBoxKeys.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {
// The clock reads Wednesday 14 July 2004, 10:50.
class ReminderWindowTest : public CalendarTest {
protected:
    // Set in the constructor, so that whatever a test stores or opens already sees this time.
    ReminderWindowTest() { fake.clock.set(QDateTime(QDate(2004, 7, 14), QTime(10, 50))); }
    // An event of today at 9:00 AM, overdue, with its reminder off.
    int overdue(const QString& name, int positionKey = 0, const QString& medium = QString()) {
        return storeEvent(db,
                          {.name = name, .date = "7/14/2004", .medium = medium, .positionKey = positionKey});
    }
    // Counts completed events too, so a drop means that a row was really deleted.
    int eventCount() { return firstValue(db, QStringLiteral("SELECT count(*) FROM Event")).toInt(); }
};

// Returns the first line with this title, or null if there is none, which the tests also use to
// show that a line has gone. Titles within one test should therefore differ.
QTreeWidgetItem* lineNamed(const frmReminder& w, const QString& title) {
    for (int i = 0; i < w.lvwRemind->topLevelItemCount(); ++i)
        if (w.lvwRemind->topLevelItem(i)->text(0) == title) return w.lvwRemind->topLevelItem(i);
    return nullptr;
}

// Clicks the middle of the line with a real mouse event, sent to the viewport because that is the
// widget which receives the mouse in an item view. A missing line fails the test but only leaves
// this function, so the caller runs on.
void clickLine(frmReminder& w, const QString& title) {
    QTreeWidgetItem* line = lineNamed(w, title);
    ASSERT_TRUE(line) << title.toStdString();
    QTest::mouseClick(w.lvwRemind->viewport(), Qt::LeftButton, {},
                      w.lvwRemind->visualItemRect(line).center());
}

// The window as the main window sets it up at start-up: hidden, its timer armed every 64 seconds.
void armAsAtStartUp(frmReminder& w) {
    w.Timer1->setInterval(64000);
    w.Timer1->start();
}
} // namespace

// The selected event disappears from the list between two scans. If its key stayed behind, Dismiss
// would delete a row the user can no longer see.
TEST_F(ReminderWindowTest, ARescanDropsTheSelectionSoDismissDeletesNothingUnseen) {
    const int call = overdue(QStringLiteral("Call back"));
    overdue(QStringLiteral("Send thanks"));
    frmData main;
    ASSERT_TRUE(startMainWindow(main));
    frmReminder& w = *main.reminderForm;

    main.menuEntry(QStringLiteral("Reminder"))->trigger();
    EXPECT_EQ(globalZQ::lastReminderCheck, fake.clock.now()); // the menu's scan reads the set clock
    ASSERT_TRUE(w.isVisible());
    ASSERT_EQ(w.lvwRemind->topLevelItemCount(), 2);
    clickLine(w, QStringLiteral("Call back"));
    EXPECT_EQ(w.reminderKey(), call);

    // The event is completed elsewhere; the next scan no longer lists it, and nothing stays selected.
    ASSERT_TRUE(db.execQuery(QStringLiteral("Update Event set Complete='OkEvent' where EventKey=?"), {call}));
    // From 10:50:00 this leads to 10:51:30, which tells the second scan from the first.
    fake.clock.advanceSecs(90);
    main.menuEntry(QStringLiteral("Reminder"))->trigger();
    EXPECT_EQ(globalZQ::lastReminderCheck, QDateTime(QDate(2004, 7, 14), QTime(10, 51, 30)));
    ASSERT_EQ(w.lvwRemind->topLevelItemCount(), 1);
    // 0 stands for no selection.
    EXPECT_EQ(w.reminderKey(), 0);

    // Dismiss without a selection puts the list away, as Postpone does, and deletes nothing.
    QTest::mouseClick(w.cmdDismiss, Qt::LeftButton);
    // Both rows are still there, the completed one included.
    EXPECT_EQ(eventCount(), 2);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.Timer1->isActive());
    // Putting the window away hides it without emptying the list.
    EXPECT_EQ(w.lvwRemind->topLevelItemCount(), 1);
    main.close();
}

// The time of each line is shown whole, also on the line the user clicked, which turns bold.
TEST_F(ReminderWindowTest, TheScheduleTimeIsShownWhole) {
    // Both dates lie months before the set clock, so the events are overdue and get listed.
    // Two-digit months, days and hours make for long texts in the time column.
    storeEvent(db, {.name = "Interview", .date = "12/15/2003", .time = "11:00"});
    storeEvent(db, {.name = "Lunch", .date = "12/31/2003", .time = "12:00", .ampm = "PM"});
    frmReminder w(nullptr);
    w.checkEvents();
    ASSERT_EQ(w.lvwRemind->topLevelItemCount(), 2);
    ASSERT_EQ(lineNamed(w, "Interview")->text(2), QLatin1String("12/15/2003 11:00:00 AM"));
    // The width each line's time needs in its own font, margins and all, against the column's.
    const auto cut = [&w] {
        // Returns one message for each line that does not fit, so an empty list is a pass and a
        // failure prints the widths.
        QStringList out;
        QStyleOptionViewItem option;
        option.initFrom(w.lvwRemind);
        option.widget = w.lvwRemind;
        for (int row = 0; row < w.lvwRemind->topLevelItemCount(); ++row) {
            const QModelIndex time = w.lvwRemind->model()->index(row, 2);
            // The delegate applies the font of the line itself, so a bold line is measured as
            // bold.
            const int needed = w.lvwRemind->itemDelegate()->sizeHint(option, time).width();
            if (needed > w.lvwRemind->columnWidth(2))
                out << QStringLiteral("%1 needs %2 of %3")
                           .arg(time.data().toString())
                           .arg(needed)
                           .arg(w.lvwRemind->columnWidth(2));
        }
        return out;
    };
    EXPECT_EQ(cut(), QStringList());
    // The click turns the line bold and so wider; the same column must still hold it when it is
    // measured again.
    clickLine(w, QStringLiteral("Interview"));
    ASSERT_TRUE(lineNamed(w, "Interview")->font(2).bold());
    EXPECT_EQ(cut(), QStringList());
}

TEST_F(ReminderWindowTest, OkWithoutASelectionPostponesAndWritesNothing) {
    // The event has a medium but no position. It is listed and never clicked, so OK has no event
    // to work on.
    const int key = overdue(QStringLiteral("Interview"), 0, QStringLiteral("Phone"));
    frmReminder w(nullptr);
    w.checkEvents();
    ASSERT_EQ(w.lvwRemind->topLevelItemCount(), 1);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.Timer1->isActive());
    // An empty Complete shows that the event was not acknowledged and will be found by a later
    // scan.
    EXPECT_EQ(firstValue(db, QStringLiteral("SELECT Complete FROM Event WHERE EventKey=?"), {key}), "");
}

// Follows one event through both buttons: Remind Later takes only the line away and keeps the row,
// while Dismiss deletes the row itself.
TEST_F(ReminderWindowTest, RemindLaterDropsTheLineUntilTheNextScanAndDismissDeletesTheRow) {
    const int call = overdue(QStringLiteral("Call back"));
    frmReminder w(nullptr);
    armAsAtStartUp(w);
    w.checkEvents();
    clickLine(w, QStringLiteral("Call back"));
    QTest::mouseClick(w.cmdSnooze, Qt::LeftButton);
    // The only line is gone, so the window hides and its timer runs on.
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.reminderKey(), 0);
    EXPECT_EQ(eventCount(), 1);

    // The event is still stored and still overdue, so the next scan brings it back.
    w.checkEvents();
    ASSERT_TRUE(w.isVisible());
    ASSERT_TRUE(lineNamed(w, QStringLiteral("Call back")));

    // With a second event in the list, Dismiss leaves a line over and the window has to stay open.
    const int other = overdue(QStringLiteral("Send thanks"));
    w.checkEvents();
    clickLine(w, QStringLiteral("Call back"));
    QTest::mouseClick(w.cmdDismiss, Qt::LeftButton);
    EXPECT_EQ(columnValues(db, QStringLiteral("SELECT EventKey FROM Event")),
              QStringList{QString::number(other)});
    EXPECT_FALSE(lineNamed(w, QStringLiteral("Call back")));
    EXPECT_TRUE(w.isVisible()); // a line is left
    EXPECT_EQ(w.reminderKey(), 0);
    EXPECT_NE(call, other);
}

TEST_F(ReminderWindowTest, AClickOnAnEmptyListLeavesTheWindowLoadedAndItsTimerArmed) {
    frmReminder w(nullptr);
    armAsAtStartUp(w);
    // Shown without a scan, so the list has no lines and the click below lands on empty space.
    w.show();
    QTest::mouseClick(w.lvwRemind->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.reminderKey(), 0);
    // A later scan still works in the same window.
    overdue(QStringLiteral("Call back"));
    w.checkEvents();
    EXPECT_EQ(w.lvwRemind->topLevelItemCount(), 1);
}

TEST_F(ReminderWindowTest, DoubleClickOpensTheCalendarOnTheEvent) {
    // Just after midnight on 1 August: the event of the evening before is in July.
    fake.clock.set(QDateTime(QDate(2004, 8, 1), QTime(0, 30)));
    // Due at 11 PM on the last day of July, while the clock already stands in August. A calendar
    // that opened on the current month would show 8 instead of 7.
    const int key = storeEvent(db, {.name = "Interview",
                                    .date = "7/31/2004",
                                    .time = "11:00",
                                    .ampm = "PM",
                                    .description = "Second round"});
    // Turned on so that opening the calendar leaves the entry that is looked for in the log file
    // at the end.
    globalZQ::opLogging = true;
    frmReminder w(nullptr);
    w.checkEvents();
    QTreeWidgetItem* line = lineNamed(w, QStringLiteral("Interview"));
    ASSERT_TRUE(line);
    // Only the hour boundary at midnight lies between 11 PM and 0:30, so the count is -1 although
    // an hour and a half has passed.
    EXPECT_EQ(line->text(6), "-1 hrs");

    int month = 0;
    QString title;
    bool busyWhileOpen = false;
    // Has to be set up before the double click, because the calendar is modal and the click does
    // not return until it is closed. What the calendar shows is copied into the variables outside,
    // since it can be checked only afterwards.
    ModalAnswerer::whenShown(QStringLiteral("frmEvCal"), [&](QWidget* shown) {
        auto* cal = static_cast<frmEvCal*>(shown);
        // The calendar opens its event at its first activation, just after it is shown.
        EXPECT_TRUE(QTest::qWaitFor([cal] { return cal->frmeEventData->isVisible(); }));
        month = cal->shownMonth;
        title = cal->txtEvName->text();
        // Read while the calendar is open: the flag that keeps reminder scans away must be set now
        // and cleared again after closing.
        busyWhileOpen = globalZQ::modalBusy;
        EXPECT_FALSE(cal->parentWidget());
        // Ends the modal window, and with it the double click that opened it.
        cal->close();
    });
    // A double click is a click followed by the second press.
    QTest::mouseClick(w.lvwRemind->viewport(), Qt::LeftButton, {},
                      w.lvwRemind->visualItemRect(line).center());
    QTest::mouseDClick(w.lvwRemind->viewport(), Qt::LeftButton, {},
                       w.lvwRemind->visualItemRect(line).center());
    EXPECT_EQ(month, 7);
    EXPECT_EQ(title, "Interview");
    EXPECT_TRUE(busyWhileOpen);
    EXPECT_FALSE(globalZQ::modalBusy);
    // The first click of the pair selected the event, and the selection outlives the visit to the
    // calendar.
    EXPECT_EQ(w.reminderKey(), key);
    EXPECT_TRUE(line->font(0).bold());
    EXPECT_TRUE(line->font(6).bold());
    EXPECT_EQ(w.lvwRemind->topLevelItemCount(), 1); // nothing refreshed
    EXPECT_TRUE(env.readFile(QStringLiteral("OpLog.txt")).contains(QStringLiteral("Open Calendar Screen")));
}

// Acknowledging writes to the position and to the event. The trigger refuses the event, so the
// position must come out unchanged too, and the line stays for another try.
TEST_F(ReminderWindowTest, AFailedAcknowledgementChangesNothingAndKeepsTheLine) {
    MessageRecorder messages;
    ASSERT_TRUE(
        db.execQuery(QStringLiteral("INSERT INTO Position (Title, CompanyKey) VALUES ('Analyst', 1)")));
    const int position = firstValue(db, QStringLiteral("SELECT max(PositionKey) FROM Position")).toInt();
    const int key = overdue(QStringLiteral("Interview"), position, QStringLiteral("Meeting"));
    ASSERT_TRUE(db.execQuery(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Event BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    frmReminder w(nullptr);
    w.checkEvents();
    clickLine(w, QStringLiteral("Interview"));
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);

    // Two dashes mean that neither the date nor the medium of the interview was kept.
    EXPECT_EQ(firstValue(db,
                         QStringLiteral("SELECT ifnull(Interview,'-')||'|'||ifnull(InterviewMedium,'-') FROM "
                                        "Position WHERE PositionKey=?"),
                         {position}),
              "-|-");
    EXPECT_EQ(firstValue(db, QStringLiteral("SELECT Complete FROM Event WHERE EventKey=?"), {key}), "");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(lineNamed(w, QStringLiteral("Interview")));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("refused")));

    // Once the update goes through, the same press records the step and the line goes.
    ASSERT_TRUE(db.execQuery(QStringLiteral("DROP TRIGGER refuse")));
    // No new click on the line is needed, as the failed attempt left it selected.
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_EQ(
        firstValue(db,
                   QStringLiteral("SELECT Interview||'|'||InterviewMedium FROM Position WHERE PositionKey=?"),
                   {position}),
        "7/14/2004|6");
    EXPECT_EQ(firstValue(db, QStringLiteral("SELECT Complete FROM Event WHERE EventKey=?"), {key}),
              "OkEvent");
    // The only line has been dealt with, so the window goes away.
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ReminderWindowTest, TheIntervalIsStoredAtExitOnlyWhenTheUserTypedOne) {
    // The stored value starts at 10, is changed to 20 in the options and may then be replaced from
    // the box. Only 15 gets through; for 0, abc and 40000 the 20 from the options stays.
    const struct {
        const char* typed; // nullptr: the box untouched
        const char* stored;
    } cases[] = {{nullptr, "20"}, {"15", "15"}, {"0", "20"}, {"abc", "20"}, {"40000", "20"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "untouched");
        db.writeStatus(QStringLiteral("TimeDelta"), QStringLiteral("10"), true);
        // The order matters: the window is created before the options change the setting, so its
        // box holds an outdated 10. Writing an untouched box back at exit would undo the user's
        // choice of 20.
        frmReminder w(nullptr); // created at start-up, the box holds 10
        ASSERT_EQ(w.txtInterval->text(), "10");
        {
            frmOptions options;
            options.show();
            options.txtTimeDelta->setText(QStringLiteral("20"));
            QTest::mouseClick(options.cmdAccept, Qt::LeftButton);
        }
        ASSERT_EQ(db.getStatusValue(QStringLiteral("TimeDelta"), true), "20");
        if (c.typed) {
            w.show(); // reminders are listed
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            QTest::mouseClick(w.txtInterval, Qt::LeftButton);
            // Selecting the old 10 first makes the keys replace it instead of adding digits to it.
            selectWholeText(w.txtInterval);
            QTest::keyClicks(w.txtInterval, QString::fromLatin1(c.typed));
        }
        w.close(); // the program ends
        // Comparing the whole column also shows that no second TimeDelta row was added.
        EXPECT_EQ(columnValues(db, QStringLiteral("SELECT StatusValue FROM Status WHERE StatusDescription "
                                                  "LIKE 'TimeDelta'")),
                  QStringList{QString::fromLatin1(c.stored)});
    }
}

TEST_F(ReminderWindowTest, TheAlarmPlaysWhenTheListedWindowBecomesActive) {
    // Stored before the window is created, because creation reads the multimedia setting.
    db.writeStatus(QStringLiteral("Multimedia"), QStringLiteral("Yes"), true);
    db.writeStatus(QStringLiteral("AlarmFile"), env.file(QStringLiteral("alarm.wav")), true);
    overdue(QStringLiteral("Call back"));
    frmReminder w(nullptr);
    w.checkEvents();
    // The sound belongs to the activation of the window and not to the scan, so the test waits
    // until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(fake.soundCalls.contains(QStringLiteral("play ") + env.file(QStringLiteral("alarm.wav"))))
        << fake.soundCalls.join(QLatin1Char(',')).toStdString();
}
