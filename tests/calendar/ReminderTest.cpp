/*
 * Checks the reminder window against a database with a clock set by hand: stored events are picked
 * up by a scan, and the resulting lines are compared as text. A scan starts directly through
 * checkEvents or through a timer tick, which first decides whether it is time. Both depend on
 * shared state in globalZQ: the busy flag blocks a scan, and the interval and the time of the last
 * check decide about a tick. The environment and its database have to exist before the window,
 * which reads its settings when created.
 */
#include "calendar/frmReminder.h"
#include "data/DateText.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/Environment.h"
#include "tests/calendar/CalendarFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <time.h>

namespace {
// An event due the given number of whole hours from the start of the clock's current hour.
int addEvent(dataZQ& db, const QString& title, int hoursFromNow, const QString& reminder,
             const QString& type = "Event", const QString& complete = QString(), int positionKey = 0,
             const QString& medium = QString()) {
    // The minutes are dropped before the hours are added. At 10:50, an offset of 1 gives 11:00 AM,
    // -3 gives 7:00 AM, and 20 gives 6:00 AM of the next day.
    QDateTime due = platform::now();
    due.setTime(QTime(due.time().hour(), 0));
    due = due.addSecs(qint64(hoursFromNow) * 3600);
    // Converts to the twelve-hour clock: hours 0 and 12 both become 12, 13 becomes 1, and the AM
    // or PM below tells them apart.
    const int hour12 = due.time().hour() % 12 == 0 ? 12 : due.time().hour() % 12;
    db.execQuery(
        QStringLiteral(
            "INSERT INTO Event (Event, EventDate, EventTime, AMPM, Reminder1, Description, PositionKey, "
            "ContactKey, CompanyKey, Medium, EventType, Complete) VALUES (?,?,?,?,?,?,?,0,0,?,?,?)"),
        {title, DateText::shortDate(due.date()), QStringLiteral("%1:00").arg(hour12),
         due.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), reminder,
         QStringLiteral("Room 4"), positionKey, medium, type, complete});
    // Gives the key of the latest insert on this connection, so no other insert may come between.
    return db.getExecQueryRecords(QStringLiteral("SELECT last_insert_rowid()"))->rows().at(0).at(0).toInt();
}

// Writes each line as title, icon name and time left. The icon name comes from the data kept under
// Qt::UserRole + 1 in the first column, as an icon itself could not be compared as text.
QStringList lines(const frmReminder& w) {
    QStringList out;
    for (int i = 0; i < w.lvwRemind->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* line = w.lvwRemind->topLevelItem(i);
        out << line->text(0) + QLatin1Char('|') + line->data(0, Qt::UserRole + 1).toString() +
                   QLatin1Char('|') + line->text(6);
    }
    return out;
}

// Sets the process's local zone for the object's life; the previous one comes back afterwards.
class LocalZone {
public:
    // The old value is saved by the member initialisers, which run before the body changes the
    // variable. A null zone leaves TZ as it is.
    explicit LocalZone(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_previous(qgetenv("TZ")) {
        if (zone) qputenv("TZ", zone);
        // Makes the C library read TZ again; changing the variable alone need not have an effect
        // on local time.
        tzset();
    }
    ~LocalZone() {
        if (m_had)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    // A copy would restore the variable a second time, when its own life ends.
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    // Tells an unset TZ from an empty one, since qgetenv returns an empty array for both.
    bool m_had;
    QByteArray m_previous;
};
} // namespace

TEST(Reminder, ScanListsTheDueEventsWithTheirIconsAndTimes) {
    TestEnvironment env;
    FakePlatform fake;
    fake.clock.set(QDateTime(QDate(2004, 7, 14), QTime(10, 50)));
    dataZQ& db = env.openDatabase();
    // With a reminder of 48 hours, the events 30 and 20 hours ahead are listed and the one 60
    // hours ahead is not. The overdue note appears even though its reminder is 0, while the
    // acknowledged event and the task stay out although they are overdue.
    addEvent(db, QStringLiteral("Call back"), 30, QStringLiteral("48"));
    addEvent(db, QStringLiteral("Interview"), 20, QStringLiteral("48"));
    addEvent(db, QStringLiteral("Thank-you note"), -3, QStringLiteral("0"));
    addEvent(db, QStringLiteral("Later"), 60, QStringLiteral("48"));
    addEvent(db, QStringLiteral("Done"), -5, QStringLiteral("48"), QStringLiteral("Event"),
             QStringLiteral("OkEvent"));
    addEvent(db, QStringLiteral("Task"), -5, QStringLiteral("48"), QStringLiteral("Task"));
    frmReminder window(nullptr);
    EXPECT_FALSE(window.isVisible());

    // Nothing at all happens while a modal window or a statement holds the busy flag.
    globalZQ::modalBusy = true;
    window.checkEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.lvwRemind->topLevelItemCount(), 0);

    globalZQ::modalBusy = false;
    window.checkEvents();
    EXPECT_TRUE(window.isVisible());
    // Rows come in date order; events of one day in the order they were stored.
    QStringList shown = lines(window);
    // Sorting by text makes this a comparison of what is listed, whatever the order in the window.
    shown.sort();
    // 30 hours are shown as one whole day, 20 still as hours. The icon differs as well: 20 is less
    // than half of the 48 hours, 30 is more.
    EXPECT_EQ(shown, QStringList(
                         {"Call back|unsel|1 dys", "Interview|sel|20 hrs", "Thank-you note|Overdue|-3 hrs"}));
}

TEST(Reminder, OkRecordsAnInterviewInThePipelineAndMarksTheEvent) {
    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder messages;
    fake.clock.set(QDateTime(QDate(2004, 7, 14), QTime(10, 50)));
    dataZQ& db = env.openDatabase();
    // The first position in a new database gets key 1, which the event below refers to.
    db.execQuery(QStringLiteral("INSERT INTO Position (Title, CompanyKey) VALUES ('Analyst', 1)"));
    const int key = addEvent(db, QStringLiteral("Interview"), -1, QStringLiteral("2"),
                             QStringLiteral("Event"), QString(), 1, QStringLiteral("Meeting"));
    frmReminder window(nullptr);
    window.checkEvents();
    ASSERT_EQ(window.lvwRemind->topLevelItemCount(), 1);
    QTreeWidgetItem* line = window.lvwRemind->topLevelItem(0);
    QTest::mouseClick(window.lvwRemind->viewport(), Qt::LeftButton, {},
                      window.lvwRemind->visualItemRect(line).center());
    EXPECT_EQ(window.reminderKey(), key);
    // Stopped by hand, so that finding it active at the end proves that OK started it.
    window.Timer1->stop();
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);

    RecordsetPtr pos =
        db.getExecQueryRecords(QStringLiteral("SELECT Interview, InterviewMedium FROM Position"));
    pos->moveFirst();
    // The medium is stored in the position as a number; Meeting becomes 6.
    EXPECT_EQ(pos->nzInt(QStringLiteral("InterviewMedium")), 6);
    RecordsetPtr event = db.getEventByKey(key);
    event->moveFirst();
    EXPECT_EQ(event->nzText(QStringLiteral("Complete")), "OkEvent");
    // The interview is entered under the date of the event.
    EXPECT_EQ(event->nzText(QStringLiteral("EventDate")), pos->nzText(QStringLiteral("Interview")));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.Timer1->isActive());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(Reminder, TimerScansOnceTheIntervalHasPassedAndNeverWhileBusy) {
    TestEnvironment env;
    FakePlatform fake;
    fake.clock.set(QDateTime(QDate(2004, 7, 14), QTime(10, 50)));
    dataZQ& db = env.openDatabase();
    // Due at 11:00 with a reminder of four hours, so the event qualifies throughout the test.
    // Whenever the window stays hidden, it is because no scan took place.
    addEvent(db, QStringLiteral("Call back"), 1, QStringLiteral("4"));
    frmReminder window(nullptr);
    // Counted in minutes: a check 60 seconds ago is too recent, one 11 minutes ago is not.
    globalZQ::reminderInterval = 10;

    // A recent scan: the tick waits and keeps the timer running.
    globalZQ::lastReminderCheck = platform::now().addSecs(-60);
    window.Timer1_Timer();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.Timer1->isActive());

    // Busy: the interval has passed, but the scan does nothing and the timer goes on.
    globalZQ::lastReminderCheck = platform::now().addSecs(-11 * 60);
    globalZQ::modalBusy = true;
    window.Timer1_Timer();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.Timer1->isActive());

    globalZQ::modalBusy = false;
    // An invalid time stands for no scan so far, so the next tick scans without waiting.
    globalZQ::lastReminderCheck = QDateTime();
    window.Timer1_Timer();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.Timer1->isActive()); // off while the reminders are shown
    EXPECT_TRUE(globalZQ::lastReminderCheck.isValid());
}

TEST(Reminder, CreationReadsTheSettingsAndClosingStoresTheInterval) {
    TestEnvironment env;
    FakePlatform fake;
    dataZQ& db = env.openDatabase();
    db.writeStatus(QStringLiteral("Multimedia"), QStringLiteral("Yes"), true);
    db.writeStatus(QStringLiteral("TimeDelta"), QStringLiteral("25"), true);
    // The order of the values matters, as all three windows share one database: the two that are
    // refused must leave the 25 in place before 15 replaces it.
    for (const char* typed : {"0", "abc", "15"}) {
        frmReminder window(nullptr);
        EXPECT_TRUE(globalZQ::multimediaOn);
        // value(0) yields an empty string if nothing was recorded, so a missing call fails the
        // comparison instead of reading past the list.
        EXPECT_EQ(fake.soundCalls.value(0), "open");
        window.txtInterval->setText(QString::fromLatin1(typed));
        // Closing stores the interval even though the window was never shown.
        window.close();
        const QString stored = db.getStatusValue(QStringLiteral("TimeDelta"), true);
        EXPECT_EQ(stored, QString::fromLatin1(typed) == QLatin1String("15") ? "15" : "25") << typed;
        // Emptied so that the first entry in the next round comes from the next window.
        fake.soundCalls.clear();
    }
}

TEST(Reminder, HoursLeftCountTheLocalClocksHourBoundaries) {
    // At 10:50 an event due at 10:55 is in the current hour (0, overdue) and one due at 11:05 in the next
    // (1): boundaries of the wall clock, not elapsed hours, and not hours since the epoch, which differ in
    // a zone whose offset has a half hour.
    const struct {
        const char* name;
        const char* date;
        const char* time;
        const char* ampm;
        const char* reminder;
        // Counted from hour 10 of the clock: 12:30 AM of the next day is hour 0, hence 14, 12:30
        // PM is hour 12, hence 2, and 11:05 AM of the day before gives -23. Among the coming
        // events the icon is sel for 1 hour left of 2, and unsel for 2 of 2 and 14 of 24.
        const char* line; // "" when not listed
    } cases[] = {
        {"Due 10:55", "7/14/2004", "10:55", "AM", "1", "Overdue|0 hrs"},
        {"Due 11:05", "7/14/2004", "11:05", "AM", "2", "sel|1 hrs"},
        {"Off until due", "7/14/2004", "11:05", "AM", "0", ""},
        {"Due 9:55", "7/14/2004", "9:55", "AM", "0", "Overdue|-1 hrs"},
        {"Half past midnight", "7/15/2004", "12:30", "AM", "24", "unsel|14 hrs"},
        {"Half past noon", "7/14/2004", "12:30", "PM", "2", "unsel|2 hrs"},
        {"Yesterday", "7/13/2004", "11:05", "AM", "0", "Overdue|-23 hrs"},
    };
    // The cast gives both entries the same type, without which the list would not compile.
    for (const char* zone : {static_cast<const char*>(nullptr), "Asia/Kolkata"}) {
        SCOPED_TRACE(zone ? zone : "the machine's zone");
        // Declared before the environment and the window, so the zone is in force for their whole
        // life and is restored last.
        LocalZone local(zone);
        if (zone) {
            // 19800 seconds are five and a half hours. Where the system does not know the zone,
            // local time could quietly fall back to UTC and the half-hour case would go untested.
            ASSERT_EQ(QDateTime(QDate(2004, 7, 14), QTime(10, 50)).offsetFromUtc(), 19800);
        }
        TestEnvironment env;
        FakePlatform fake;
        fake.clock.set(QDateTime(QDate(2004, 7, 14), QTime(10, 50)));
        dataZQ& db = env.openDatabase();
        QStringList expected;
        for (const auto& c : cases) {
            storeEvent(
                db, {.name = c.name, .date = c.date, .time = c.time, .ampm = c.ampm, .reminder = c.reminder});
            // An empty text marks an event that must not be listed, so it adds nothing to the
            // expected lines.
            if (*c.line) expected << QString::fromLatin1(c.name) + QLatin1Char('|') + QLatin1String(c.line);
        }
        frmReminder window(nullptr);
        window.checkEvents();
        QStringList shown = lines(window);
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
}

TEST(Reminder, TicksScanAtTheFirstTickTenMinuteBoundariesAfterTheLastTimedScan) {
    TestEnvironment env;
    FakePlatform fake;
    env.openDatabase();
    frmReminder window(nullptr);
    window.Timer1->setInterval(64000);
    globalZQ::reminderInterval = 10;
    // The 400 milliseconds are there to show that the stored time drops them.
    const QDateTime start(QDate(2004, 7, 14), QTime(10, 0, 50, 400));
    fake.clock.set(start);

    // The run's first tick scans; the time of the scan is kept to the whole second.
    window.Timer1_Timer();
    EXPECT_EQ(globalZQ::lastReminderCheck, QDateTime(QDate(2004, 7, 14), QTime(10, 0, 50)));
    EXPECT_FALSE(window.isVisible()); // nothing due
    EXPECT_TRUE(window.Timer1->isActive());

    // 10:10:00 is the tenth minute boundary after 10:00:50: the tick at 10:10:26 (the ninth, 8 min 36 s
    // later) scans, although ten minutes have not yet elapsed.
    int scannedAt = 0;
    // The eighth tick falls at 10:09:22, still before the boundary, and the ninth at 10:10:26. The
    // limit of 12 ends the loop if no tick scans.
    for (int tick = 1; tick <= 12 && scannedAt == 0; ++tick) {
        fake.clock.set(start.addSecs(64 * tick));
        window.Timer1_Timer();
        EXPECT_TRUE(window.Timer1->isActive()) << tick;
        // With no events the window never appears, so a changed check time is the only sign that a
        // tick has scanned.
        if (globalZQ::lastReminderCheck != QDateTime(QDate(2004, 7, 14), QTime(10, 0, 50))) scannedAt = tick;
    }
    EXPECT_EQ(scannedAt, 9);
    EXPECT_EQ(globalZQ::lastReminderCheck, QDateTime(QDate(2004, 7, 14), QTime(10, 10, 26)));
}
