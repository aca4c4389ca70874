#include "calendar/frmReminder.h"
#include "data/DateText.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// An event due the given number of whole hours from the start of the current hour.
int addEvent(dataZQ& db, const QString& title, int hoursFromNow, const QString& reminder,
             const QString& type = "Event", const QString& complete = QString(), int positionKey = 0,
             const QString& medium = QString()) {
    QDateTime due = QDateTime::currentDateTime();
    due.setTime(QTime(due.time().hour(), 0));
    due = due.addSecs(qint64(hoursFromNow) * 3600);
    const int hour12 = due.time().hour() % 12 == 0 ? 12 : due.time().hour() % 12;
    db.execQuery(
        QStringLiteral(
            "INSERT INTO Event (Event, EventDate, EventTime, AMPM, Reminder1, Description, PositionKey, "
            "ContactKey, CompanyKey, Medium, EventType, Complete) VALUES (?,?,?,?,?,?,?,0,0,?,?,?)"),
        {title, DateText::shortDate(due.date()), QStringLiteral("%1:00").arg(hour12),
         due.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), reminder,
         QStringLiteral("Room 4"), positionKey, medium, type, complete});
    return db.getExecQueryRecords(QStringLiteral("SELECT last_insert_rowid()"))->rows().at(0).at(0).toInt();
}

QStringList lines(const frmReminder& w) {
    QStringList out;
    for (int i = 0; i < w.lvwRemind->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* line = w.lvwRemind->topLevelItem(i);
        out << line->text(0) + QLatin1Char('|') + line->data(0, Qt::UserRole + 1).toString() +
                   QLatin1Char('|') + line->text(6);
    }
    return out;
}
} // namespace

TEST(Reminder, ScanListsTheDueEventsWithTheirIconsAndTimes) {
    TestEnvironment env;
    FakePlatform fake;
    dataZQ& db = env.openDatabase();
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
    shown.sort();
    EXPECT_EQ(shown, QStringList(
                         {"Call back|unsel|1 dys", "Interview|sel|20 hrs", "Thank-you note|Overdue|-3 hrs"}));
}

TEST(Reminder, OkRecordsAnInterviewInThePipelineAndMarksTheEvent) {
    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder messages;
    dataZQ& db = env.openDatabase();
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
    window.Timer1->stop();
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);

    RecordsetPtr pos =
        db.getExecQueryRecords(QStringLiteral("SELECT Interview, InterviewMedium FROM Position"));
    pos->moveFirst();
    EXPECT_EQ(pos->nzInt(QStringLiteral("InterviewMedium")), 6);
    RecordsetPtr event = db.getEventByKey(key);
    event->moveFirst();
    EXPECT_EQ(event->nzText(QStringLiteral("Complete")), "OkEvent");
    EXPECT_EQ(event->nzText(QStringLiteral("EventDate")), pos->nzText(QStringLiteral("Interview")));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.Timer1->isActive());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(Reminder, TimerScansOnceTheIntervalHasPassedAndNeverWhileBusy) {
    TestEnvironment env;
    FakePlatform fake;
    dataZQ& db = env.openDatabase();
    addEvent(db, QStringLiteral("Call back"), 1, QStringLiteral("4"));
    frmReminder window(nullptr);
    globalZQ::reminderInterval = 10;

    // A recent scan: the tick waits and keeps the timer running.
    globalZQ::lastReminderCheck = QDateTime::currentDateTime().addSecs(-60);
    window.Timer1_Timer();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.Timer1->isActive());

    // Busy: the interval has passed, but the scan does nothing and the timer goes on.
    globalZQ::lastReminderCheck = QDateTime::currentDateTime().addSecs(-11 * 60);
    globalZQ::modalBusy = true;
    window.Timer1_Timer();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.Timer1->isActive());

    globalZQ::modalBusy = false;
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
    for (const char* typed : {"0", "abc", "15"}) {
        frmReminder window(nullptr);
        EXPECT_TRUE(globalZQ::multimediaOn);
        EXPECT_EQ(fake.soundCalls.value(0), "open");
        window.txtInterval->setText(QString::fromLatin1(typed));
        window.close();
        const QString stored = db.getStatusValue(QStringLiteral("TimeDelta"), true);
        EXPECT_EQ(stored, QString::fromLatin1(typed) == QLatin1String("15") ? "15" : "25") << typed;
        fake.soundCalls.clear();
    }
}
