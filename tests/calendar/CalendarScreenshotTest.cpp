// A picture of the calendar with a month of events and the editor open, saved under the build folder
// (screenshots/), so the window can be looked at without a display.
#include "data/dataZQ.h"
#include "tests/calendar/CalendarFixture.h"
#include "tests/shell/MainWindowFixture.h"

#include <QDir>
#include <QTest>

// Fills the database with a month of events and tasks, opens the calendar on one of them and saves
// the grabbed window as a PNG. The rows are stored first because the window is handed the key of
// one of them as it opens. The picture is compared with nothing; the checks at the end fail only
// on an empty grab or an unwritten file.
TEST_F(CalendarTest, Screenshot) {
    installPictures(env.programFolder());
    fillSampleDatabase(db);
    // The reminder is a lead in hours, so 48 is two days and 0 is none. Tasks leave time and
    // half-day empty, and 12/31/1999 is the date stored for a task without one.
    const struct {
        const char *name, *date, *time, *ampm, *reminder, *medium, *type, *complete;
    } rows[] = {
        {"Interview", "7/5/2004", "9:00", "AM", "48", "Meeting", "Event", ""},
        {"Status Inquiry", "7/7/2004", "10:30", "AM", "0", "Phone", "Event", ""},
        {"Interview Follow-Up", "7/8/2004", "2:00", "PM", "24", "Post", "Event", ""},
        {"Referral", "7/12/2004", "11:00", "AM", "2", "Conference Call", "Event", ""},
        {"Networking Event", "7/12/2004", "6:30", "PM", "0", "Meeting", "Event", ""},
        {"Contact Inquiry", "7/15/2004", "9:30", "AM", "0", "Internet", "Event", "OkEvent"},
        {"Interview", "7/21/2004", "1:00", "PM", "72", "Meeting", "Event", ""},
        {"Other Event", "7/27/2004", "4:00", "PM", "0", "Other", "Event", ""},
        {"Send thank-you notes", "7/9/2004", "", "", "0", "", "Task", ""},
        {"Update resume", "7/2/2004", "", "", "0", "", "Task", "Complete"},
        {"Call the recruiter", "7/13/2004", "", "", "0", "", "Task", ""},
        {"Read the annual report", "12/31/1999", "", "", "0", "", "Task", ""},
    };
    int open21 = 0;
    for (const auto& r : rows) {
        const int key = storeEvent(db, {.name = r.name,
                                        .date = r.date,
                                        .time = r.time,
                                        .ampm = r.ampm,
                                        .type = r.type,
                                        .complete = r.complete,
                                        .reminder = r.reminder,
                                        .medium = r.medium,
                                        .description = "Second round with the team",
                                        .companyKey = 1,
                                        .contactKey = 1,
                                        .positionKey = 1});
        // Compared as text, since == on two char pointers would compare addresses. One row has
        // this date, so the 1:00 PM interview is opened.
        if (QLatin1String(r.date) == QLatin1String("7/21/2004")) open21 = key;
    }
    db.writeStatus(QStringLiteral("ShowComplete"), QStringLiteral("1"), true);
    auto w = open([open21](frmEvCal& c) { c.openEventKey = open21; });
    // A maximized window would not reliably take the size set next.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1024, 740);
    // Lets pending layout and paint events run before the grab.
    QTest::qWait(50);
    // QPixmap::save creates no folders.
    QDir().mkpath(QStringLiteral(ZQ_SCREENSHOT_DIR));
    const QPixmap shot = w->grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral(ZQ_SCREENSHOT_DIR "/12-calendar.png")));
}
