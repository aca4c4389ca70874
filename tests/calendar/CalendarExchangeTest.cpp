// The exchange with the PIM calendar file through the calendar window, as a user drives it: the open
// item exported, the shown month imported, the messages answered as they come.
#include "calendar/CalendarImport.h"
#include "calendar/PictureBox.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/OfficeProbe.h"
#include "platform/PimCalendar.h"
#include "platform/Registry.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/frmMsg.h"
#include "shell/msgE.h"
#include "tests/calendar/CalendarFixture.h"
#include "tests/calendar/EventRows.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/NewYorkTime.h"
#include "tests/support/QueuedInput.h"
#include "tests/support/TextBoxKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <functional>

namespace {

// The texts of the box that it does not draw whole, each as "label: text": a label whose word-wrapped
// text, in the label's own font, goes past its rectangle, or a label not inside the box or hidden.
QStringList undrawn(const frmMsg& box) {
    // Looks only at the labels for the title and the message text. An empty result means the box
    // shows both whole; the Messages recorder below relies on that.
    QStringList out;
    for (const QLabel* label : {box.msgHdr, box.msg}) {
        const QRect area = label->contentsRect();
        // The label's own alignment and word wrap have to go into the measurement. Without the
        // wrap flag a long message would be measured as one line and reported as too wide,
        // although the label breaks it.
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // boundingRect lays the text out inside the given area but returns a rectangle that may
        // grow past it, so a text that is too long shows up as a rectangle the area does not
        // contain.
        const QRect used = label->fontMetrics().boundingRect(area, flags, label->text());
        if (!area.contains(used) || !box.rect().contains(label->geometry()) || !label->isVisible())
            out << label->objectName() + QStringLiteral(": ") + label->text();
    }
    return out;
}

// Answers every box of the program's message box as it comes: a question from the queue of answers
// (No when it is empty), a notice by a click on its text. Each box is recorded as "title: text", and
// every text a box does not draw whole in undrawnTexts.
class Messages {
public:
    // An export or import started by a click returns after its boxes are closed, so the test body
    // cannot answer them itself. The timer fires inside the box's own event loop and does it,
    // looking every 10 ms. An instance must therefore exist before the click that brings a box, or
    // nothing would close it.
    Messages() {
        m_poll.setInterval(10);
        // The lambda holds this without a context object. That works because m_poll is a member:
        // the timer, and the connection with it, goes when the recorder goes.
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start();
    }
    // The check sits in the destructor so that a test which uses the recorder also checks the
    // drawing of its boxes without asking for it. The failure is reported when the recorder goes
    // out of scope, not at the box that caused it.
    ~Messages() { EXPECT_EQ(undrawnTexts, QStringList()); }
    // 6 clicks Yes and any other value No; the tests use 7 for No. Answers are used up in order,
    // one for each question, and notices do not take any.
    void answer(int button) { m_answers.push_back(button); }
    QStringList shown;
    QStringList undrawnTexts;

private:
    void poll() {
        auto* box = qobject_cast<frmMsg*>(QApplication::activeModalWidget());
        // A box stays on screen for several ticks, so the one already handled is passed over;
        // otherwise it would be recorded twice. A box that has not grown yet is left for a later
        // tick, since its labels would be measured too early.
        if (!box || box == m_last || !box->grown()) return;
        m_last = box;
        // Text and drawing are recorded before the click below, because the click dismisses the
        // box, and undrawn would then report its labels as not visible.
        shown << box->msgHdr->text() + QStringLiteral(": ") + box->msg->text();
        undrawnTexts << undrawn(*box);
        // The value 4 marks the box with the Yes and No buttons. Other boxes are closed by a click
        // on their text.
        if (box->vbBut == 4) {
            // With no answer queued the question gets 7, which is No, so a question a test did not
            // expect is declined instead of leaving the test hanging.
            const int button = m_answers.empty() ? 7 : m_answers.front();
            if (!m_answers.empty()) m_answers.pop_front();
            QTest::mouseClick(button == 6 ? box->respYes : box->respNo, Qt::LeftButton);
        } else {
            QTest::mouseClick(box->msg, Qt::LeftButton);
        }
    }
    QTimer m_poll;
    // A QPointer becomes null when its box is deleted. A plain pointer could equal the address of
    // a later box, and that box would then be passed over and stay open.
    QPointer<frmMsg> m_last;
    std::deque<int> m_answers;
};

// The file's bytes; "(missing)" when there is no such file.
QByteArray fileOrMissing(const QString& path) {
    // The marker keeps a file that is absent apart from one that is there but empty, which gives
    // an empty array. Tests compare it directly to show that no file was created.
    return QFile::exists(path) ? readBytes(path) : QByteArray("(missing)");
}

// Builds the form in which Messages records a notice: the box's title, a colon and a space, then
// the text.
QString notice(const QString& text) {
    return QStringLiteral("Zarqen Message: ") + text;
}

// Replaces the box's text by keystrokes. The whole text is selected first so that the first key
// overwrites it. For an empty text there would be no key to send and the old content would stay,
// so the selection is deleted instead.
void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    selectWholeText(box);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

// The lines of the file's components (BEGIN:VEVENT or BEGIN:VTODO to their END), without UID and
// DTSTAMP, which change on every export; each component's lines joined by "|".
QStringList components(const QByteArray& file) {
    // A component that is still open when the file ends is not returned, since its lines are
    // joined only at its END line.
    QStringList out;
    QStringList lines;
    bool inside = false;
    for (const QByteArray& raw : file.split('\n')) {
        // Trimming takes off the CR that splitting at LF leaves behind, so files with LF and with
        // CRLF line ends give the same result.
        const QString line = QString::fromUtf8(raw).trimmed();
        // Set before the test below, so that the BEGIN line itself is kept. Lines outside an event
        // or task, such as the file's header or a time zone, are passed over.
        if (line == QLatin1String("BEGIN:VEVENT") || line == QLatin1String("BEGIN:VTODO")) inside = true;
        if (!inside || line.startsWith(QLatin1String("UID:")) || line.startsWith(QLatin1String("DTSTAMP:")))
            continue;
        lines << line;
        // Only the end of an event or a task closes the component. An alarm inside it, from
        // BEGIN:VALARM to END:VALARM, stays among its lines.
        if (line == QLatin1String("END:VEVENT") || line == QLatin1String("END:VTODO")) {
            out << lines.join(QLatin1Char('|'));
            lines.clear();
            inside = false;
        }
    }
    return out;
}

QString allEvents(dataZQ& db) {
    // The text goes in as the condition of the query: 1 accepts every row, and the order that
    // follows it lists the rows by key, the order in which they were stored. An empty table gives
    // an empty string; several rows come joined by " + ", which is where the tests split them.
    return eventRows(db, QStringLiteral("Event"), QStringLiteral("1 ORDER BY EventKey"));
}

// A file another calendar program wrote: LF line ends, an entry with its own properties, a comment
// line after the end.
const QByteArray kForeign = "BEGIN:VCALENDAR\n"
                            "PRODID:-//Other//Desk Calendar 2.1//EN\n"
                            "VERSION:2.0\n"
                            "BEGIN:VEVENT\n"
                            "UID:other-1\n"
                            "DTSTAMP:20040101T000000Z\n"
                            "DTSTART:20040110T150000Z\n"
                            "SUMMARY:Dentist\n"
                            "X-OTHER-COLOUR:teal\n"
                            "END:VEVENT\n"
                            "END:VCALENDAR\n"
                            "\n";

} // namespace

// The window over a PIM folder in the test's folder, in March 2004, New York time.
class ExchangeTest : public CalendarTest {
public:
    ExchangeTest() {
        // The date has to be set before a test calls open(), since the window starts on the month
        // of today. The tests' exports and imports work on that month unless they move on.
        setToday(QDate(2004, 3, 10));
        pimFolder = env.root() + QStringLiteral("/pim");
        QDir().mkpath(pimFolder);
        // The window finds the calendar's folder through this registry value, so pointing it at
        // the test's folder keeps the exchange away from a real calendar. The folder is made here
        // but the file is not: a test starts without a calendar.ics unless it writes one.
        platform::reg::setText(platform::reg::HKEY_CURRENT_USER, platform::pimFolderKeyPath(),
                               platform::pimFolderValueName(), pimFolder);
        calendarFile = pimFolder + QStringLiteral("/calendar.ics");
        globalZQ::outlookPresent = true;
    }

    // A new event on a day of March 2004, typed in.
    void newEvent(frmEvCal& w, int day, const QString& title, const QString& description,
                  const QString& start, bool startPm, const QString& end, bool endPm) {
        // Fills in the editor as far as the fields and the AM and PM choices, and stores nothing.
        // An empty start or end clears its box, which is how the cases without a time are made.
        w.lvwDay_DblClick(w.cellOfDay(day));
        type(w.txtEvName, title);
        type(w.txtEvDescription, description);
        type(w.txtEvTimeS, start);
        QTest::mouseClick(startPm ? w.optStPM : w.optStAM, Qt::LeftButton);
        type(w.txtEvTimeN, end);
        QTest::mouseClick(endPm ? w.optEnPM : w.optEnAM, Qt::LeftButton);
    }
    void remindBefore(frmEvCal& w, const QString& period) {
        // Clicked only while the reminder is off, so that an item whose reminder is already on is
        // left as it is.
        if (!w.reminderOn()) QTest::mouseClick(w.imgReminder, Qt::LeftButton);
        QTest::mouseClick(w.cmdRemindList, Qt::LeftButton);
        // value(0) gives a null pointer when the list has no such period, where an index would go
        // past the end. The assertion after it leaves only this helper; the test that called it
        // runs on with the failure recorded.
        QListWidgetItem* item = w.lstRemind->findItems(period, Qt::MatchExactly).value(0);
        ASSERT_TRUE(item);
        // An item view takes its mouse input on the viewport, and visualItemRect gives the item's
        // place in the viewport's coordinates, so the two belong together.
        QTest::mouseClick(w.lstRemind->viewport(), Qt::LeftButton, {},
                          w.lstRemind->visualItemRect(item).center());
    }
    void chooseMedium(frmEvCal& w, const QString& word) {
        QTest::mouseClick(w.imgFormat, Qt::LeftButton);
        for (PictureBox* slot : w.imgMedium)
            if (slot->toolTip() == word) QTest::mouseClick(slot, Qt::LeftButton);
        // Confirms that a slot with this word as its tooltip was found and clicked. If none
        // matches, the loop clicks nothing, and the failure shows here and not in an exported file
        // later.
        ASSERT_EQ(w.eventMedium, word);
    }
    // The click returns after the export and its boxes are through, so the results can be checked
    // on the next line. A Messages recorder must already be running.
    void exportItem(frmEvCal& w) { QTest::mouseClick(w.cmdExport2Outlook, Qt::LeftButton); }
    void importMonth(frmEvCal& w) { QTest::mouseClick(w.cmdImportFromOutlook, Qt::LeftButton); }

    // As a member it is in force before the constructor's body sets the date, and it stays so
    // until the test is over. The UTC times expected in the exported files depend on it.
    NewYorkTime zone;
    QString pimFolder;
    QString calendarFile;
};

// Checks what the other tests take for granted. New York in the middle of March 2004 is still on
// standard time, five hours behind UTC, so 10:00 is 15:00 UTC. If this fails, the expected times
// below fail for the same reason.
TEST_F(ExchangeTest, TheMachineRunsOnNewYorkTime) {
    EXPECT_EQ(QDateTime(QDate(2004, 3, 15), QTime(10, 0)).toUTC().time(), QTime(15, 0));
}

TEST_F(ExchangeTest, AnExportedAppointmentComesBackOnceAsTheSameEvent) {
    auto w = open();
    // The comma in the title and the semicolon in the description are there because the file must
    // write them with a backslash and the import must take it off again.
    newEvent(*w, 15, QStringLiteral("Call Ann, re: offer"), QStringLiteral("Salary; start date"),
             QStringLiteral("10:00"), false, QStringLiteral("11:30"), false);
    chooseMedium(*w, QStringLiteral("Phone"));
    remindBefore(*w, QStringLiteral("2 hrs"));

    Messages m;
    m.answer(6);
    exportItem(*w);
    EXPECT_EQ(m.shown, (QStringList{QStringLiteral("Outlook Appointment: Create Appointment?"),
                                    notice(QStringLiteral("Export Completed."))}));
    const QByteArray file = fileOrMissing(calendarFile);
    EXPECT_TRUE(
        file.startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvelle Software//Zarqen//EN\r\n"));
    EXPECT_TRUE(file.endsWith("END:VEVENT\r\nEND:VCALENDAR\r\n"));
    // The values follow from what was typed: 10:00 and 11:30 AM are 15:00 and 16:30 UTC, the
    // medium Phone becomes the LOCATION, and 2 hours become a trigger 120 minutes before the
    // start. The title appears again as the alarm's description.
    EXPECT_EQ(components(file),
              QStringList{
                  "BEGIN:VEVENT|SUMMARY:Call Ann\\, re: offer|DESCRIPTION:Salary\\; start date|"
                  "DTSTART:20040315T150000Z|DTEND:20040315T163000Z|LOCATION:Phone|BEGIN:VALARM|"
                  "ACTION:DISPLAY|DESCRIPTION:Call Ann\\, re: offer|TRIGGER:-PT120M|END:VALARM|END:VEVENT"});
    EXPECT_TRUE(file.contains("\r\nUID:"));
    EXPECT_TRUE(file.contains("\r\nDTSTAMP:20040310T150000Z\r\n")); // the clock's ten o'clock
    // The export changes neither the editor nor the table.
    EXPECT_TRUE(w->frmeEventData->isVisible());
    EXPECT_EQ(w->txtEvName->text(), QLatin1String("Call Ann, re: offer"));
    // The typed item is not in the table at this point, so the row found after the import can have
    // come only from the file.
    EXPECT_EQ(allEvents(db), QString());

    // The first run stores the event; the second reads the same file and must recognise it,
    // leaving the one row as it was.
    for (int run = 0; run < 2; ++run) {
        m.shown.clear();
        importMonth(*w);
        EXPECT_EQ(m.shown, QStringList{notice(QStringLiteral("Import complete."))}) << run;
        // The row gives the start on the twelve-hour clock and the length in hours: 10:00 to 11:30
        // is 1.5. The medium and the two-hour reminder do not come back with it.
        EXPECT_EQ(
            allEvents(db),
            QLatin1String("Call Ann, re: offer|3/15/2004|10:00|1.5|AM|0|0|Salary; start date|0|0|0||Event|"))
            << run;
        EXPECT_FALSE(w->pbarCalImport->isVisible());
        EXPECT_TRUE(w->cmdImportFromOutlook->isEnabled());
        EXPECT_FALSE(w->frmeEventData->isVisible()); // the import closed the editor
    }
    EXPECT_EQ(w->monthEventCount, 1); // drawn after the import
}

// One row of the export table: a name for failure messages, the steps that fill in the editor, and
// the single component expected in the file, in the form components() gives.
struct ExportCase {
    const char* what;
    std::function<void(ExchangeTest&, frmEvCal&)> fill;
    const char* component;
};

TEST_F(ExchangeTest, ExportTable) {
    const auto dated = [](bool task, const QString& start, const QString& remind) {
        // The inner lambda runs long after this call has returned, so it captures start and remind
        // by copy; references to the parameters would be left dangling.
        return [=](ExchangeTest& t, frmEvCal& w) {
            t.newEvent(w, 15, QStringLiteral("Follow up"), QStringLiteral("Thank-you note"), start, false,
                       QString(), false);
            // The item is typed in as an appointment first and then turned into a task by the
            // check box, so it has a date, unlike one started as a new task.
            if (task) QTest::mouseClick(w.chkTask, Qt::LeftButton);
            if (!remind.isEmpty()) t.remindBefore(w, remind);
        };
    };
    // Appointments get a trigger relative to the start, tasks an absolute time in UTC. One day
    // before 9:00 AM on 3/15 is 9:00 on 3/14, or 14:00 UTC. Two hours before midnight on 3/15 is
    // 22:00 on 3/14, or 03:00 UTC on 3/15. One week is 7 x 24 x 60 = 10080 minutes. A dated task
    // without a reminder is written without its due date.
    const std::vector<ExportCase> cases{
        {"a task due 3/15 at 9:00 AM, a day's reminder", dated(true, "9:00", "1 dys"),
         "BEGIN:VTODO|SUMMARY:Follow up|DESCRIPTION:Thank-you note|DUE;VALUE=DATE:20040315|BEGIN:VALARM|"
         "ACTION:DISPLAY|DESCRIPTION:Follow "
         "up|TRIGGER;VALUE=DATE-TIME:20040314T140000Z|END:VALARM|END:VTODO"},
        {"a dated task without a reminder", dated(true, "9:00", ""),
         "BEGIN:VTODO|SUMMARY:Follow up|DESCRIPTION:Thank-you note|END:VTODO"},
        {"a task without a start time is due at midnight", dated(true, "", "2 hrs"),
         "BEGIN:VTODO|SUMMARY:Follow up|DESCRIPTION:Thank-you note|DUE;VALUE=DATE:20040315|BEGIN:VALARM|"
         "ACTION:DISPLAY|DESCRIPTION:Follow "
         "up|TRIGGER;VALUE=DATE-TIME:20040315T030000Z|END:VALARM|END:VTODO"},
        {"a task without a date, reminder on",
         [](ExchangeTest& t, frmEvCal& w) {
             // A task started this way has no date. A reminder then has nothing to count back
             // from, and the expected component has neither a due date nor an alarm.
             w.cmdNewTask_Click();
             type(w.txtEvName, QStringLiteral("Update CV"));
             t.remindBefore(w, QStringLiteral("1 wks"));
         },
         "BEGIN:VTODO|SUMMARY:Update CV|DESCRIPTION:|END:VTODO"},
        {"an appointment without an end time ends at its start", dated(false, "1:15", ""),
         "BEGIN:VEVENT|SUMMARY:Follow up|DESCRIPTION:Thank-you note|DTSTART:20040315T061500Z|"
         "DTEND:20040315T061500Z|LOCATION:|END:VEVENT"},
        {"12:30 AM is half past midnight, a lead in weeks", dated(false, "12:30", "1 wks"),
         "BEGIN:VEVENT|SUMMARY:Follow up|DESCRIPTION:Thank-you note|DTSTART:20040315T053000Z|"
         "DTEND:20040315T053000Z|LOCATION:|BEGIN:VALARM|ACTION:DISPLAY|DESCRIPTION:Follow up|"
         "TRIGGER:-PT10080M|END:VALARM|END:VEVENT"},
    };
    for (const ExportCase& c : cases) {
        // An export adds to a file that is already there, so without this the components of
        // earlier cases would be found as well.
        QFile::remove(calendarFile);
        auto w = open();
        c.fill(*this, *w);
        Messages m;
        m.answer(6);
        exportItem(*w);
        // Stops here when a box is missing or one too many came, since at(1) below needs a second
        // entry.
        ASSERT_EQ(m.shown.size(), 2) << c.what;
        EXPECT_EQ(m.shown.at(1), notice(QStringLiteral("Export Completed."))) << c.what;
        EXPECT_EQ(components(fileOrMissing(calendarFile)), QStringList{QString::fromUtf8(c.component)})
            << c.what;
    }
}

TEST_F(ExchangeTest, AnExportGoesBeforeTheEndOfAnotherProgramsFileAndLeavesItsBytes) {
    // This file has LF line ends, a property of its own and a blank line after its end, so a
    // rewrite of the file would show up as changed bytes.
    writeBytes(calendarFile, kForeign);
    auto w = open();
    newEvent(*w, 16, QStringLiteral("Interview"), QString(), QStringLiteral("2:00"), true,
             QStringLiteral("3:00"), true);
    Messages m;
    m.answer(6);
    exportItem(*w);
    // value(1) gives an empty string when there was no second box, so the check fails without
    // reading past the end of the list.
    EXPECT_EQ(m.shown.value(1), notice(QStringLiteral("Export Completed.")));
    const QByteArray file = fileOrMissing(calendarFile);
    // The new entry is expected exactly at this offset: the bytes before it and those from it to
    // the end of the file are compared with the original.
    const qsizetype end = kForeign.indexOf("END:VCALENDAR");
    ASSERT_TRUE(file.startsWith(kForeign.left(end)));
    ASSERT_TRUE(file.endsWith(kForeign.mid(end)));
    // What the file grew by is the length of the inserted piece. It ends its lines with CRLF, as
    // its two checks show, although the lines around it end with LF.
    const QByteArray added = file.mid(end, file.size() - kForeign.size());
    EXPECT_TRUE(added.startsWith("BEGIN:VEVENT\r\n"));
    EXPECT_TRUE(added.endsWith("END:VEVENT\r\n"));
    EXPECT_EQ(components(file).size(), 2);
    // The entry that was there comes first, so the new one has index 1. 2:00 and 3:00 PM in New
    // York are 19:00 and 20:00 UTC.
    EXPECT_TRUE(components(file).at(1).contains("DTSTART:20040316T190000Z|DTEND:20040316T200000Z"));
}

TEST_F(ExchangeTest, ExportsThatWriteNothing) {
    // Begins as a calendar but stops inside an entry, so there is no END:VCALENDAR line before
    // which an entry could go.
    const QByteArray noEnd = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:cut off";
    // Each case starts from a given file, fills in the editor, answers the question and names the
    // notices that follow. The file must then be the same as before.
    struct Case {
        const char* what;
        QByteArray before; // the file before; "(missing)" for none
        std::function<void(ExchangeTest&, frmEvCal&)> fill;
        int answer;
        QStringList after; // the boxes after the question
    };
    const auto appointment = [](const QString& start, const QString& end) {
        // Both times are taken as AM, so 10:00 to 9:30 runs backwards. The lambda copies the two
        // texts because it is called after this function has returned.
        return [=](ExchangeTest& t, frmEvCal& w) {
            t.newEvent(w, 15, QStringLiteral("Lunch"), QString(), start, false, end, false);
        };
    };
    // The messages name the file with the separators of the system, so the expected texts are
    // built in the same way.
    const QString file = QDir::toNativeSeparators(calendarFile);
    // The question comes first in every case, even where the times or the file are then refused.
    // The file of names and dates has an END:VCALENDAR line, which shows that this line alone does
    // not make it a calendar. After a No there is no further box.
    const std::vector<Case> cases{
        {"the end before the start",
         kForeign,
         appointment("10:00", "9:30"),
         6,
         {notice("Start date/time is after end date/time.  Please reset.")}},
        {"No to the appointment", QByteArray("(missing)"), appointment("10:00", "11:00"), 7, {}},
        {"No to the task",
         kForeign,
         [](ExchangeTest&, frmEvCal& w) {
             w.cmdNewTask_Click();
             type(w.txtEvName, QStringLiteral("Update CV"));
         },
         7,
         {}},
        {"a start time that is no time",
         kForeign,
         appointment("ten", "11:00"),
         6,
         {notice("Export failed: the start time \"ten\" cannot be read, so nothing was written to " + file +
                 ".")}},
        {"a file without its end line",
         noEnd,
         appointment("10:00", "11:00"),
         6,
         {notice("Export failed: " + file + " is not a calendar file.")}},
        {"a file that is no calendar",
         QByteArray("name,date\nAnn,3/4/2004\nEND:VCALENDAR\n"),
         appointment("10:00", "11:00"),
         6,
         {notice("Export failed: " + file + " is not a calendar file.")}},
    };
    for (const Case& c : cases) {
        QFile::remove(calendarFile);
        if (c.before != "(missing)") writeBytes(calendarFile, c.before);
        auto w = open();
        c.fill(*this, *w);
        Messages m;
        m.answer(c.answer);
        exportItem(*w);
        QTest::qWait(100); // a box that should not come would come now
        ASSERT_FALSE(m.shown.isEmpty()) << c.what;
        // The first box is the question and is left out; the rest must match in number and in
        // order.
        EXPECT_EQ(m.shown.mid(1), c.after) << c.what;
        // Compared byte for byte. In the case that starts without a file the marker on both sides
        // means that none was created.
        EXPECT_EQ(fileOrMissing(calendarFile), c.before) << c.what;
    }
}

// With no item open in the editor there is nothing to export: an appointment that is only selected in its
// day, or one whose editor was closed again (its boxes still hold it), is not what the user sees open.
TEST_F(ExchangeTest, WithNoItemOpenInTheEditorTheExportSaysSoAndWritesNothing) {
    // Stored directly in the table before the window opens, so that the month shows an appointment
    // that can be selected. Its key is how the selection below finds it.
    const int key =
        storeEvent(db, {.name = "Lunch with Ann", .date = "3/15/2004", .time = "12:00", .ampm = "PM"});
    const auto selectInDay = [key](frmEvCal& w) {
        QTreeWidget* cell = w.lvwDay[w.cellOfDay(15)];
        QTreeWidgetItem* item = nullptr;
        // The window's events are counted from 1, and the item in the day's cell goes by "EV" and
        // that same number, so the index found by the event's key leads to the item to click.
        for (int i = 1; i <= w.eventCount; ++i)
            if (w.calEvents[i].eventKey == key)
                item = cellItem(w, w.cellOfDay(15), QStringLiteral("EV%1").arg(i));
        ASSERT_NE(item, nullptr);
        // The click is a single one: it selects the appointment without opening it.
        QTest::mouseClick(cell->viewport(), Qt::LeftButton, {}, cell->visualItemRect(item).center());
        ASSERT_TRUE(item->isSelected());
    };
    // Each way of getting here ends with the editor hidden. The last two leave text in its boxes,
    // so an export that looked at the boxes and not at whether the editor is open would find
    // something to write.
    const struct {
        const char* what;
        std::function<void(frmEvCal&)> before;
    } cases[] = {
        {"nothing chosen", [](frmEvCal&) {}},
        {"an appointment selected in its day", selectInDay},
        {"an appointment opened and closed again",
         [&](frmEvCal& w) {
             selectInDay(w);
             // Opens the appointment selected just before. The check of the title makes sure the
             // editor really held it before it is closed again.
             w.lvwDay_DblClick(w.cellOfDay(15));
             ASSERT_EQ(w.txtEvName->text(), QLatin1String("Lunch with Ann"));
             QTest::mouseClick(w.cmdReturn, Qt::LeftButton);
         }},
        {"a new task started and closed again",
         [](frmEvCal& w) {
             w.cmdNewTask_Click();
             type(w.txtEvName, QStringLiteral("Update CV"));
             QTest::mouseClick(w.cmdReturn, Qt::LeftButton);
         }},
    };
    for (const auto& c : cases) {
        auto w = open();
        c.before(*w);
        // The premise of the test: if the preparation left the editor open, the export would be
        // right to ask its question, and the checks below would mean nothing.
        ASSERT_TRUE(w->frmeEventData->isHidden()) << c.what;
        Messages m;
        // A Yes stands ready although no question is expected. Should one come after all, the
        // export would go ahead and the file would give it away, where a No would hide it.
        m.answer(6);
        exportItem(*w);
        QTest::qWait(100); // a box that should not come would come now
        EXPECT_EQ(m.shown, QStringList{notice("No appointment or task is open in the editor, so nothing was "
                                              "exported. Open the item first, then export it.")})
            << c.what;
        EXPECT_EQ(fileOrMissing(calendarFile), QByteArray("(missing)")) << c.what;
    }
}

TEST_F(ExchangeTest, AnExportToAFolderThatCannotBeWrittenSaysSo) {
    auto w = open();
    newEvent(*w, 15, QStringLiteral("Lunch"), QString(), QStringLiteral("12:00"), true,
             QStringLiteral("1:00"), true);
    Messages m;
    {
        // Lives only inside this block, so the refusal ends before the checks and before the
        // second export.
        FailingFileSystem refusing;
        refusing.failOpen = true;
        m.answer(6);
        exportItem(*w);
    }
    EXPECT_EQ(m.shown.value(1), notice("Export failed: " + QDir::toNativeSeparators(calendarFile) +
                                       " could not be written: Permission denied."));
    EXPECT_FALSE(QFile::exists(calendarFile));
    // Hidden files are listed too, since a temporary file may be a hidden one.
    EXPECT_TRUE(QDir(pimFolder).entryList(QDir::Files | QDir::Hidden).isEmpty()); // no temporary file left

    // The editor still holds the item after the failed export, so it can be exported again from
    // the same window. This time the folder itself is gone, which has its own message.
    m.shown.clear();
    QDir(pimFolder).removeRecursively();
    m.answer(6);
    exportItem(*w);
    EXPECT_EQ(m.shown.value(1), notice("Export failed: the folder of " +
                                       QDir::toNativeSeparators(calendarFile) + " does not exist."));
}

// One hand-written file with every kind of time and entry.
const QByteArray kMarch =
    "BEGIN:VCALENDAR\r\n"
    "VERSION:2.0\r\n"
    "PRODID:-//Hand//Written//EN\r\n"
    "BEGIN:VTIMEZONE\r\n"
    "TZID:Paris Time\r\n"
    "BEGIN:STANDARD\r\n"
    "DTSTART:19701025T030000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+0200\r\n"
    "TZOFFSETTO:+0100\r\n"
    "END:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\n"
    "DTSTART:19700329T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+0100\r\n"
    "TZOFFSETTO:+0200\r\n"
    "END:DAYLIGHT\r\n"
    "END:VTIMEZONE\r\n"
    // Folded lines and escaped commas; its own zone, 16:00 in Paris is 10:00 in New York.
    "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Call Bob\\, Ann\r\nDESCRIPTION:First part of a long\r\n  line\\, "
    "folded\r\nDTSTART;TZID=Paris Time:20040302T160000\r\nDTEND;TZID=Paris "
    "Time:20040302T170000\r\nEND:VEVENT\r\n"
    // UTC, noon in New York.
    "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Webinar\r\nDTSTART:20040303T170000Z\r\nDURATION:PT45M\r\nEND:VEVENT\r\n"
    // Floating: as written.
    "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:Breakfast\r\nDTSTART:20040304T083000\r\nDTEND:20040304T091500\r\nEND:"
    "VEVENT\r\n"
    // All day.
    "BEGIN:VEVENT\r\nUID:d\r\nSUMMARY:Fair\r\nDTSTART;VALUE=DATE:20040305\r\nDTEND;VALUE=DATE:"
    "20040306\r\nEND:VEVENT\r\n"
    // A weekly series, each time it falls in March; its moved occurrence on its own, once.
    "BEGIN:VEVENT\r\nUID:e\r\nSUMMARY:Team\r\nDTSTART:20040301T090000\r\nDTEND:20040301T100000\r\n"
    "RRULE:FREQ=WEEKLY;COUNT=5\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:e\r\nRECURRENCE-ID:20040315T090000\r\nSUMMARY:Team\r\nDTSTART:20040316T110000\r\n"
    "DTEND:20040316T120000\r\nEND:VEVENT\r\n"
    // March of another year.
    "BEGIN:VEVENT\r\nUID:f\r\nSUMMARY:Old\r\nDTSTART:20030308T090000\r\nEND:VEVENT\r\n"
    // Half past midnight and half past noon.
    "BEGIN:VEVENT\r\nUID:g\r\nSUMMARY:Night\r\nDTSTART:20040308T003000\r\nDTEND:20040308T010000\r\nEND:"
    "VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:h\r\nSUMMARY:Noon\r\nDTSTART:20040308T123000\r\nDTEND:20040308T133000\r\nEND:"
    "VEVENT\r\n"
    // The stored review's title and body: on another day taken, on its day (body contained) not.
    "BEGIN:VEVENT\r\nUID:i\r\nSUMMARY:Review\r\nDESCRIPTION:Weekly "
    "review\r\nDTSTART:20040310T160000\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:j\r\nSUMMARY:Review\r\nDESCRIPTION:Weekly review and "
    "notes\r\nDTSTART:20040309T160000\r\n"
    "END:VEVENT\r\n"
    // The system's zone data: 9:00 in Tokyo is 19:00 the day before in New York.
    "BEGIN:VEVENT\r\nUID:k\r\nSUMMARY:Tokyo call\r\nDTSTART;TZID=Asia/Tokyo:20040312T090000\r\nEND:VEVENT\r\n"
    // A task, and a start that cannot be read.
    "BEGIN:VTODO\r\nUID:l\r\nSUMMARY:Todo\r\nDTSTART:20040308T090000\r\nEND:VTODO\r\n"
    "BEGIN:VEVENT\r\nUID:m\r\nSUMMARY:Broken\r\nDTSTART:20041345T090000\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

TEST_F(ExchangeTest, ImportTable) {
    writeBytes(calendarFile, kMarch);
    // Stored first, so it has key 1 and leads the rows. It is at the same day and time as the
    // file's entry with the longer description, which is therefore taken for this one and not
    // stored again.
    storeEvent(
        db,
        {.name = "Review", .date = "3/9/2004", .time = "4:00", .ampm = "PM", .description = "Weekly review"});
    auto w = open();
    Messages m;
    importMonth(*w);
    // The one item is the event whose start has month 13. The task in the file and the event of
    // March 2003 are left out without being counted.
    EXPECT_EQ(m.shown, QStringList{notice("Import complete.\r\n1 item could not be read and was skipped.")});
    const QStringList rows = allEvents(db).split(QStringLiteral(" + "));
    // After the stored review the rows follow in order of time. Lengths are in hours: 45 minutes
    // is 0.75, an event without an end has 0, and the all-day event runs from 12:00 AM to 11:59
    // PM, 23 + 59/60 = 23.983. The weekly series of five falls on 3/1, 3/8, 3/15, 3/22 and 3/29,
    // and the third one appears on 3/16, where it was moved.
    EXPECT_EQ(rows,
              (QStringList{
                  "Review|3/9/2004|4:00|1|PM|0|0|Weekly review|0|0|0||Event|",
                  "Team|3/1/2004|9:00|1|AM|0|0||0|0|0||Event|",
                  "Call Bob, Ann|3/2/2004|10:00|1|AM|0|0|First part of a long line, folded|0|0|0||Event|",
                  "Webinar|3/3/2004|12:00|0.75|PM|0|0||0|0|0||Event|",
                  "Breakfast|3/4/2004|8:30|0.75|AM|0|0||0|0|0||Event|",
                  "Fair|3/5/2004|12:00|23.9833333333333|AM|0|0||0|0|0||Event|",
                  "Night|3/8/2004|12:30|0.5|AM|0|0||0|0|0||Event|",
                  "Team|3/8/2004|9:00|1|AM|0|0||0|0|0||Event|",
                  "Noon|3/8/2004|12:30|1|PM|0|0||0|0|0||Event|",
                  "Review|3/10/2004|4:00|0|PM|0|0|Weekly review|0|0|0||Event|",
                  "Tokyo call|3/11/2004|7:00|0|PM|0|0||0|0|0||Event|",
                  "Team|3/16/2004|11:00|1|AM|0|0||0|0|0||Event|",
                  "Team|3/22/2004|9:00|1|AM|0|0||0|0|0||Event|",
                  "Team|3/29/2004|9:00|1|AM|0|0||0|0|0||Event|",
              }));
    // Imported events go into the recovery table with the same values. The review with key 1 did
    // not come through the import and is not there.
    EXPECT_EQ(eventRows(db, "EventRecovery", "1"), eventRows(db, "Event", "EventKey > 1"));
    EXPECT_EQ(w->pbarCalImport->minimum(), 1);
    EXPECT_EQ(w->pbarCalImport->maximum(), 14); // 13 events in the file
    EXPECT_FALSE(w->pbarCalImport->isVisible());
    // The stored review and the 13 rows the import added.
    EXPECT_EQ(w->monthEventCount, 14);
}

// Series, all-day and long appointments, imported twice in March and in April: each occurrence of the
// shown month once, each on one day with a length that fits it.
TEST_F(ExchangeTest, SeriesAndLongAppointmentsComeOnceEachOnTheirFirstDay) {
    writeBytes(calendarFile,
               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Hand//Written//EN\r\n"
               "BEGIN:VEVENT\r\nUID:s\r\nSUMMARY:Standup\r\nDTSTART:20040308T090000\r\n"
               "DTEND:20040308T093000\r\nRRULE:FREQ=DAILY;COUNT=5\r\nEND:VEVENT\r\n"
               "BEGIN:VEVENT\r\nUID:t\r\nSUMMARY:Team\r\nDTSTART:20040317T100000\r\nDTEND:20040317T110000\r\n"
               "RRULE:FREQ=WEEKLY;COUNT=6\r\nEXDATE:20040324T100000\r\nEND:VEVENT\r\n"
               "BEGIN:VEVENT\r\nUID:t\r\nRECURRENCE-ID:20040331T100000\r\nSUMMARY:Team\r\n"
               "DTSTART:20040401T140000\r\nDTEND:20040401T150000\r\nEND:VEVENT\r\n"
               "BEGIN:VEVENT\r\nUID:f\r\nSUMMARY:Fair\r\nDTSTART;VALUE=DATE:20040305\r\n"
               "DTEND;VALUE=DATE:20040306\r\nEND:VEVENT\r\n"
               "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:Conference\r\nDTSTART:20040315T090000\r\n"
               "DTEND:20040317T170000\r\nEND:VEVENT\r\n"
               "BEGIN:VEVENT\r\nUID:l\r\nSUMMARY:Late call\r\nDTSTART:20040320T220000\r\n"
               "DTEND:20040321T010000\r\nEND:VEVENT\r\n"
               "END:VCALENDAR\r\n");
    auto w = open();
    // One recorder serves the four imports of this test, and its list is compared as a whole at
    // the end.
    Messages m;
    importMonth(*w);
    // The second import reads the same entries and must not add a row, for the occurrences of a
    // series as well as for single events.
    importMonth(*w);
    // A length stops at 11:59 PM of the first day: the conference from 9:00 AM has 14 h 59 min, or
    // 14.983, and the call from 10:00 PM has 1 h 59 min, or 1.983. Of the Team series only 3/17
    // remains in March, since 3/24 is excluded and 3/31 was moved to 4/1.
    const QStringList march{
        "Fair|3/5/2004|12:00|23.9833333333333|AM|0|0||0|0|0||Event|",
        "Standup|3/8/2004|9:00|0.5|AM|0|0||0|0|0||Event|",
        "Standup|3/9/2004|9:00|0.5|AM|0|0||0|0|0||Event|",
        "Standup|3/10/2004|9:00|0.5|AM|0|0||0|0|0||Event|",
        "Standup|3/11/2004|9:00|0.5|AM|0|0||0|0|0||Event|",
        "Standup|3/12/2004|9:00|0.5|AM|0|0||0|0|0||Event|",
        "Conference|3/15/2004|9:00|14.9833333333333|AM|0|0||0|0|0||Event|",
        "Team|3/17/2004|10:00|1|AM|0|0||0|0|0||Event|",
        "Late call|3/20/2004|10:00|1.98333333333333|PM|0|0||0|0|0||Event|",
    };
    EXPECT_EQ(allEvents(db).split(QStringLiteral(" + ")), march);
    EXPECT_EQ(w->monthEventCount, 9);

    // The import works on the month shown, so April's occurrences come in only after the window
    // has moved on.
    QTest::mouseClick(w->cmdNext, Qt::LeftButton);
    ASSERT_EQ(w->shownMonth, 4);
    importMonth(*w);
    importMonth(*w);
    // The six weekly dates counted from 3/17 end on 4/21; the excluded and the moved one count
    // among them. The moved one comes on its new day and at its new time, 2:00 PM.
    const QStringList april{
        "Team|4/1/2004|2:00|1|PM|0|0||0|0|0||Event|",
        "Team|4/7/2004|10:00|1|AM|0|0||0|0|0||Event|",
        "Team|4/14/2004|10:00|1|AM|0|0||0|0|0||Event|",
        "Team|4/21/2004|10:00|1|AM|0|0||0|0|0||Event|",
    };
    // The rows of March must still be there unchanged, with those of April after them.
    EXPECT_EQ(allEvents(db).split(QStringLiteral(" + ")), march + april);
    EXPECT_EQ(m.shown, QStringList(4, notice("Import complete.")));
}

TEST_F(ExchangeTest, TheEditorsStateDoesNotLeakIntoImportedEvents) {
    writeBytes(calendarFile,
               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:Fair\r\n"
               "DTSTART:20040322T100000\r\nDTEND:20040322T120000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_TRUE(db.execQuery("INSERT INTO Company (Name) VALUES ('Acme')"));
    // The row just inserted has the highest key, which is how the test learns it. The contact's
    // key below is found in the same way.
    const int company = columnValues(db, "SELECT max(CompanyKey) FROM Company").value(0).toInt();
    ASSERT_TRUE(db.execQuery("INSERT INTO Contact (FirstName, LastName, CompanyKey) VALUES ('Ann','Lee',?)",
                             {company}));
    const int contact = columnValues(db, "SELECT max(ContactKey) FROM Contact").value(0).toInt();
    // The event has a reminder, a medium, a company and a contact, so that a value carried over
    // into an imported row would be visible there.
    const int key = storeEvent(db, {.name = "Call",
                                    .date = "3/12/2004",
                                    .reminder = "48",
                                    .medium = "Phone",
                                    .companyKey = company,
                                    .contactKey = contact});
    // The function passed to open() gets the window and names the event to open in it. The
    // assertions that follow make sure the editor holds the company and the medium before the
    // import starts.
    auto w = open([key](frmEvCal& c) { c.openEventKey = key; });
    ASSERT_EQ(w->lblCompany->text(), QLatin1String("Acme"));
    // Ticked but not saved: the editor now says task, while the imported row must still be of the
    // type Event.
    QTest::mouseClick(w->chkTask, Qt::LeftButton);
    ASSERT_TRUE(w->chkTask->isChecked());
    ASSERT_EQ(w->eventMedium, QLatin1String("Phone"));
    Messages m;
    importMonth(*w);
    EXPECT_EQ(m.shown, QStringList{notice("Import complete.")});
    // Only rows stored after the prepared event are looked at, which leaves the imported one. Its
    // company, contact, medium and reminder must be empty or zero.
    EXPECT_EQ(eventRows(db, "Event", "EventKey > ?", {key}),
              QLatin1String("Fair|3/22/2004|10:00|2|AM|0|0||0|0|0||Event|"));
}

TEST_F(ExchangeTest, ImportsThatStoreNothing) {
    const QString file = QDir::toNativeSeparators(calendarFile);
    auto w = open();
    Messages m;
    // Nothing has written a calendar.ics yet, so the first import meets a folder without the file.
    importMonth(*w);
    EXPECT_EQ(m.shown, QStringList{notice("Calendar file not found: " + file)});

    // What the file is, and what to do about it.
    const QString again = QStringLiteral(", so nothing was imported. Export your calendar again, or put back "
                                         "an earlier copy of the file, then "
                                         "import again.");
    // The same text is expected for a file that closes a calendar before opening one and for a
    // file that stops inside an entry.
    const QString cutShort = "The calendar file " + file +
                             " is damaged (it ends inside an entry, or closes one it never opened, as a file "
                             "cut short does)" +
                             again;
    const QString noCalendar = file +
                               " is not a calendar file (it has no BEGIN:VCALENDAR line), so nothing was "
                               "imported. Put a calendar exported from your calendar program (an .ics "
                               "file) in its place, then import again.";
    const QString empty =
        "The calendar file " + file +
        " is empty, so nothing was imported. Export your calendar into it from your calendar "
        "program, then import again.";
    // Damaged: nested deeper than any calendar (the library would free it by recursion and end the
    // program).
    const QByteArray nested = "BEGIN:VCALENDAR\r\n" + QByteArray("BEGIN:X-A\r\n").repeated(300000) +
                              QByteArray("END:X-A\r\n").repeated(300000) + "END:VCALENDAR\r\n";
    // The first case gives its length explicitly because the bytes contain zeros, at which a plain
    // C string would end. A file of blank lines counts as empty, like one of no bytes.
    const struct {
        QByteArray junk;
        QString said;
    } cases[] = {
        {QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), noCalendar},
        {QByteArray("just some text\n"), noCalendar},
        {QByteArray("END:VCALENDAR\r\nBEGIN:VCALENDAR\r\n"), cutShort},
        {QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Call\r\nDTSTART:20040310T090000\r\n"),
         cutShort},
        {nested, "The calendar file " + file +
                     " is damaged (its entries are nested more than 100 levels deep)" + again},
        {QByteArray(), empty},
        {QByteArray(" \r\n\r\n"), empty},
    };
    // Each reason is in the operation log too, whether logging is on or not.
    for (const auto& c : cases) {
        writeBytes(calendarFile, c.junk);
        m.shown.clear();
        // The same window is used for all the cases, so each one also shows that a refused import
        // leaves the window able to run the next.
        importMonth(*w);
        // The failure text is cut to 100 bytes, as the nested case runs to several megabytes.
        EXPECT_EQ(m.shown, QStringList{notice(c.said)}) << c.junk.left(100).toStdString();
        // The log must contain the user's message word for word, after a prefix naming the month
        // that was being imported.
        EXPECT_TRUE(env.readFile("OpLog.txt").contains("Calendar import of 3/2004: " + c.said))
            << c.junk.left(100).toStdString();
        EXPECT_FALSE(w->pbarCalImport->isVisible());
    }

    // The third row is refused: the two before it go too.
    writeBytes(calendarFile, kMarch);
    // The table is empty here, so the trigger lets two rows in and refuses the third. The import
    // is thus stopped halfway, with rows already written that have to be taken back.
    ASSERT_TRUE(
        db.execQuery("CREATE TRIGGER refuse BEFORE INSERT ON Event WHEN (SELECT count(*) FROM Event) >= 2 "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Catches the database's own error, which is reported separately from the notice that Messages
    // records.
    MessageRecorder errors;
    m.shown.clear();
    importMonth(*w);
    EXPECT_EQ(m.shown, QStringList{notice("Import failed; nothing was imported.")});
    // Both tables must be empty again: the two rows that went in before the refusal are undone
    // together with their copies for recovery.
    EXPECT_EQ(allEvents(db), QString());
    EXPECT_EQ(eventRows(db, "EventRecovery", "1"), QString());
    ASSERT_EQ(errors.shown.size(), 1);
    EXPECT_TRUE(errors.shown.at(0).text.contains(QLatin1String("refused")));
    // The button and the progress bar must be back in their resting state after a failure as well,
    // or the user could not try again.
    EXPECT_TRUE(w->cmdImportFromOutlook->isEnabled());
    EXPECT_FALSE(w->pbarCalImport->isVisible());
}

// A series whose own work reaches its bound, and a zone that cannot be worked out, with an event that has
// no start.
const QByteArray kCut =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:Busy zone\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
    "RRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:STANDARD\r\n"
    "END:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:busy\r\nSUMMARY:Busy\r\nDTSTART:10000101T090000\r\n"
    "RRULE:FREQ=WEEKLY;INTERVAL=2;BYMONTH=1,3,5,7,9,11;BYDAY=MO,WE,FR;BYSETPOS=1,-1;"
    "COUNT=2000000000\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:z\r\nSUMMARY:Odd zone\r\nDTSTART;TZID=Busy zone:20040302T090000\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:s\r\nSUMMARY:Standup\r\nDTSTART:20040308T090000\r\n"
    "DTEND:20040308T093000\r\nRRULE:FREQ=DAILY;COUNT=3\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

// The sentences of the end message for kCut, naming the series and the appointment by their titles.
QStringList cutSentences() {
    // Kept as separate sentences because they are used in two ways: the end message joins them
    // with a space, the log is searched for each one on its own.
    return {"1 repeating appointment (\"Busy\") may be missing some occurrences this month: its rule needs "
            "too much work.",
            "1 time zone could not be worked out: this computer's time was used for \"Odd zone\"."};
}

// What the read left out is told in the end message and the operation log; the other appointments come
// in full. The month is drawn with the new events before the message is shown.
TEST_F(ExchangeTest, WhatAnImportCutIsToldAndTheGridIsDrawnFirst) {
    writeBytes(calendarFile, kCut);
    auto w = open();
    Messages m;
    // What the grid shows when the message comes.
    QStringList drawn;
    QTimer watch;
    // Shorter than the 10 ms of Messages, so that the grid is looked at while the message is still
    // open.
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Takes one picture, at the first tick that finds a message box open; later ticks return
        // at once because the list is filled.
        if (!drawn.isEmpty() || !qobject_cast<frmMsg*>(QApplication::activeModalWidget())) return;
        // These are the days on which the file's readable events fall: the one with the odd zone
        // on the 2nd and the daily series on the 8th to the 10th.
        for (int day : {2, 8, 9, 10})
            drawn << QStringLiteral("%1: %2").arg(day).arg(cellItems(*w, w->cellOfDay(day)).size());
    });
    watch.start();
    importMonth(*w);
    const QStringList cut = cutSentences();
    EXPECT_EQ(m.shown, QStringList{notice("Import complete.\r\n" + cut.join(" "))});
    // Each cell: its day's number and the event.
    EXPECT_EQ(drawn, (QStringList{"2: 2", "8: 2", "9: 2", "10: 2"}));
    // The event whose zone could not be worked out is stored at 9:00, as written in the file, with
    // length 0 because it has no end. The series that was cut off has no row here, and the other
    // series is complete.
    EXPECT_EQ(allEvents(db).split(QStringLiteral(" + ")),
              (QStringList{"Odd zone|3/2/2004|9:00|0|AM|0|0||0|0|0||Event|",
                           "Standup|3/8/2004|9:00|0.5|AM|0|0||0|0|0||Event|",
                           "Standup|3/9/2004|9:00|0.5|AM|0|0||0|0|0||Event|",
                           "Standup|3/10/2004|9:00|0.5|AM|0|0||0|0|0||Event|"}));
    const QString log = env.readFile("OpLog.txt");
    for (const QString& sentence : cut)
        EXPECT_TRUE(log.contains("Calendar import of 3/2004: " + sentence)) << log.toStdString();
}

// Every message the import gives is drawn whole in the box (the Messages recorder checks each label of
// each box), with the file's path of 60 characters whole in it.
TEST_F(ExchangeTest, EveryMessageOfTheImportIsDrawnWholeWithAPathOf60Characters) {
    QString folder = env.root() + QStringLiteral("/");
    // The letters still missing for a path of 60. The folder's name is cut to that number; if the
    // test's root is already long enough, a folder of one letter is used and the path comes out
    // longer, which the check below allows.
    const qsizetype room = 60 - (folder + QStringLiteral("/calendar.ics")).size();
    folder += room > 0 ? QStringLiteral("exports-of-the-desk-calendar-program-of-the-firm").left(room)
                       : QStringLiteral("x");
    ASSERT_TRUE(QDir().mkpath(folder));
    platform::reg::setText(platform::reg::HKEY_CURRENT_USER, platform::pimFolderKeyPath(),
                           platform::pimFolderValueName(), folder);
    const QString path = folder + QStringLiteral("/calendar.ics");
    EXPECT_GE(path.size(), 60);
    // Takes the wording from the import itself and puts the path between its two parts. The exact
    // texts are checked in the test before this one; here it matters that they come whole and are
    // drawn whole.
    const auto refused = [&](platform::PimCalendar::Fault fault) {
        const auto [before, after] = CalendarImport::refusal(fault);
        return notice(before + path + after);
    };
    // 200 levels are enough to pass the limit of 100 that the message names.
    const QByteArray nested = "BEGIN:VCALENDAR\r\n" + QByteArray("BEGIN:X-A\r\n").repeated(200) +
                              QByteArray("END:X-A\r\n").repeated(200) + "END:VCALENDAR\r\n";
    using Fault = platform::PimCalendar::Fault;
    // Each put runs after the path has been cleared, so the case for a missing file has nothing to
    // do.
    const struct {
        const char* what;
        std::function<void()> put; // the file as the import finds it
        QString said;
    } cases[] = {
        {"no file", [] {}, notice("Calendar file not found: " + path)},
        {"a folder in its place", [&] { QDir().mkpath(path); },
         notice("The calendar file could not be read: " + path)},
        {"empty", [&] { writeBytes(path, ""); }, refused(Fault::Empty)},
        {"no calendar", [&] { writeBytes(path, "just some text\n"); }, refused(Fault::NoCalendar)},
        {"cut short", [&] { writeBytes(path, "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n"); },
         refused(Fault::CutShort)},
        {"nested too deep", [&] { writeBytes(path, nested); }, refused(Fault::TooDeep)},
        {"read, with what it left out",
         [&] {
             // Works on a copy of kCut and adds an event without a start before the end line, so
             // that the message has to hold the count of skipped items as well as both sentences
             // about what was cut.
             QByteArray file = kCut;
             file.replace("END:VCALENDAR", "BEGIN:VEVENT\r\nSUMMARY:No start\r\nEND:VEVENT\r\nEND:VCALENDAR");
             writeBytes(path, file);
         },
         notice("Import complete.\r\n1 item could not be read and was skipped. " + cutSentences().join(" "))},
        // Every entry whole, the last line missing: read, and told.
        {"the last line missing", [&] { writeBytes(path, kForeign.left(kForeign.indexOf("END:VCALENDAR"))); },
         notice("Import complete.\r\nThe file's last line (END:VCALENDAR) is missing; all its entries were "
                "read.")},
    };
    auto w = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have left either a folder or a file at this path. The first call
        // removes the folder with its content, the second the file.
        QDir(path).removeRecursively();
        QFile::remove(path);
        c.put();
        // A recorder for each case: its destructor checks the drawing while the trace above still
        // names the case.
        Messages m;
        importMonth(*w);
        EXPECT_EQ(m.shown, QStringList{c.said});
    }
    // A store that fails.
    writeBytes(path, "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Fresh\r\nDTSTART:20040320T090000\r\n"
                     "END:VEVENT\r\nEND:VCALENDAR\r\n");
    // Unlike the trigger in the test before, this one refuses the very first row, which is enough
    // to bring up the failure message.
    ASSERT_TRUE(db.execQuery(
        "CREATE TRIGGER refuse BEFORE INSERT ON Event BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    MessageRecorder errors;
    Messages m;
    importMonth(*w);
    EXPECT_EQ(m.shown, QStringList{notice("Import failed; nothing was imported.")});
}

// The end message with every title the reader can give and a refusal the window test cannot bring about
// (a file of several calendars), as the box draws them: whole, each sentence there, long titles shortened
// to a quarter of the box's width.
TEST_F(ExchangeTest, TheEndMessageNamesTheTitlesAndIsDrawnWhole) {
    using platform::PimCalendar;
    // Numbers the titles from 1, so that the expected texts can tell which ones are named.
    const auto titled = [](int count, const QString& title) {
        QStringList titles;
        for (int i = 0; i < count; ++i)
            titles << title + QString::number(i + 1);
        return titles;
    };
    const auto month = [](QStringList series, QStringList zoned, bool endMissing) {
        PimCalendar::Month m;
        m.readable = true;
        m.unreadable = 12;
        // The count is taken before the next line moves the list away; the other way round it
        // would be read from a moved-from list.
        m.cutSeries = int(series.size());
        m.cutSeriesTitles = std::move(series);
        // A fixed 2, unlike the number of titles: several appointments can share a zone, and the
        // message gives the two numbers separately.
        m.cutZones = zoned.isEmpty() ? 0 : 2;
        m.cutZoneTitles = std::move(zoned);
        m.endMissing = endMissing;
        return m;
    };
    const QString longTitle = QString(200, QLatin1Char('W'));
    const QString wide = QString::fromUtf8("\xe5\x9b\xbd\xe9\x99\x85\xe4\xbc\x9a\xe8\xae\xae").repeated(10);
    // Up to three titles are named and the others counted: 500 series leave 497, 40 appointments
    // leave 37, and 4 leave 1. With exactly three they are all listed, the last joined by "and".
    // An empty title is shown as (untitled).
    const struct {
        const char* what;
        PimCalendar::Month month;
        QStringList said; // texts the box shows within its message
    } cases[] = {
        {"hundreds of series, zones named, the last line missing",
         month(titled(500, "Weekly sync "), titled(40, "Board call "), true),
         {"\"Weekly sync 1\", \"Weekly sync 2\", \"Weekly sync 3\" and 497 more", "2 time zones",
          "used for \"Board call 1\", \"Board call 2\", \"Board call 3\" and 37 more.",
          "(END:VCALENDAR) is missing"}},
        {"long titles",
         month(titled(4, longTitle), titled(4, longTitle), true),
         {"and 1 more)", "2 time zones", "and 1 more."}},
        {"wide letters",
         month(titled(4, wide), titled(4, wide), true),
         {"and 1 more)", "2 time zones", "and 1 more."}},
        {"untitled",
         month({"", "", ""}, {""}, false),
         {"((untitled), (untitled) and (untitled))", "used for (untitled)."}},
    };
    Messages m;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m.shown.clear();
        // The report is given the function that shortens a title, here to a quarter of the box's
        // width, and returns the finished text. msgE then shows it, so Messages can measure it as
        // drawn.
        msgE(nullptr, CalendarImport::doneReport(c.month, [](const QString& t) {
                          return frmMsg::shortened(t, 0.25);
                      }).shown);
        ASSERT_EQ(m.shown.size(), 1);
        for (const QString& expected : c.said)
            EXPECT_TRUE(m.shown.first().contains(expected)) << expected.toStdString() << "\n"
                                                            << m.shown.first().toStdString();
        // The title of 200 letters must not appear in full, which shows that the shortening was
        // applied. The drawing itself is checked when m goes.
        EXPECT_FALSE(m.shown.first().contains(longTitle));
    }
    const auto [before, after] = CalendarImport::refusal(PimCalendar::Fault::SeveralCalendars);
    const QString path = QStringLiteral("/home/someone/.local/share/desk-calendar/export/calendar.ics");
    m.shown.clear();
    // The path is fitted to the box before the message is shown. The recorded text must still hold
    // the path complete and unchanged.
    msgE(nullptr, frmMsg::withPathFitted(before, path, after));
    EXPECT_EQ(m.shown, QStringList{notice(before + path + after)});
}

// A series every quarter of an hour comes in on every day of the month, the last days too, once a day.
TEST_F(ExchangeTest, ASeriesOfEveryQuarterHourComesOnEveryDay) {
    writeBytes(calendarFile,
               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:q\r\nSUMMARY:Check\r\n"
               "DTSTART:20040301T080000\r\nDURATION:PT15M\r\nRRULE:FREQ=MINUTELY;INTERVAL=15\r\n"
               "END:VEVENT\r\nEND:VCALENDAR\r\n");
    auto w = open();
    Messages m;
    importMonth(*w);
    EXPECT_EQ(m.shown, QStringList{notice("Import complete.")});
    const QStringList rows = allEvents(db).split(QStringLiteral(" + "));
    // One row for each of the 31 days, although the series has up to 96 occurrences in a day. It
    // also guards first() and last() below.
    ASSERT_EQ(rows.size(), 31);
    EXPECT_EQ(rows.first(), QLatin1String("Check|3/1/2004|8:00|0.25|AM|0|0||0|0|0||Event|"));
    // The series starts at 8:00 on the 1st, so that day's row has this time. On the later days the
    // first occurrence is the one at midnight, written as 12:00 AM.
    EXPECT_EQ(rows.last(), QLatin1String("Check|3/31/2004|12:00|0.25|AM|0|0||0|0|0||Event|"));
}

// On a machine in Chile the clocks skip the midnight of 8 September 2024: a birthday of that day comes in
// as an all-day event of that day, that year and later.
TEST_F(ExchangeTest, AnAllDayEventOnADayWhoseMidnightIsSkipped) {
    // Replaces the New York time of the fixture for the length of this test.
    const MachineTimeZone chile("America/Santiago");
    writeBytes(calendarFile,
               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Birthday\r\n"
               "DTSTART;VALUE=DATE:20240908\r\nDTEND;VALUE=DATE:20240909\r\nRRULE:FREQ=YEARLY\r\n"
               "END:VEVENT\r\nEND:VCALENDAR\r\n");
    // Called again before the window opens, so that it starts on September 2024 and the import
    // covers the day in question.
    setToday(QDate(2024, 9, 1));
    auto w = open();
    Messages m;
    importMonth(*w);
    EXPECT_EQ(m.shown, QStringList{notice("Import complete.")});
    // The row looks like that of any other all-day event, 12:00 AM and 23.983 hours, although this
    // day has no midnight on the machine's clock.
    EXPECT_EQ(allEvents(db), QLatin1String("Birthday|9/8/2024|12:00|23.9833333333333|AM|0|0||0|0|0||Event|"));
}

// A weekly meeting as Google Calendar exports it after the organiser cancelled the occurrence of 25 March
// and moved the one of 18 March to the Friday: the cancelled one is not imported as a meeting.
TEST_F(ExchangeTest, ACancelledOccurrenceOfASeriesIsNotImported) {
    writeBytes(calendarFile,
               "BEGIN:VCALENDAR\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\nVERSION:2.0\r\n"
               "CALSCALE:GREGORIAN\r\nX-WR-TIMEZONE:America/New_York\r\n"
               "BEGIN:VEVENT\r\nDTSTART;TZID=America/New_York:20040304T110000\r\n"
               "DTEND;TZID=America/New_York:20040304T113000\r\nRRULE:FREQ=WEEKLY;BYDAY=TH\r\n"
               "DTSTAMP:20040301T120000Z\r\nUID:3u8f0c1q@google.com\r\nSTATUS:CONFIRMED\r\n"
               "SUMMARY:Recruiter check-in\r\nEND:VEVENT\r\n"
               "BEGIN:VEVENT\r\nDTSTART;TZID=America/New_York:20040325T110000\r\n"
               "DTEND;TZID=America/New_York:20040325T113000\r\nDTSTAMP:20040301T120000Z\r\n"
               "UID:3u8f0c1q@google.com\r\nRECURRENCE-ID;TZID=America/New_York:20040325T110000\r\n"
               "STATUS:CANCELLED\r\nSUMMARY:Recruiter check-in\r\nEND:VEVENT\r\n"
               "BEGIN:VEVENT\r\nDTSTART;TZID=America/New_York:20040319T140000\r\n"
               "DTEND;TZID=America/New_York:20040319T143000\r\nDTSTAMP:20040301T120000Z\r\n"
               "UID:3u8f0c1q@google.com\r\nRECURRENCE-ID;TZID=America/New_York:20040318T110000\r\n"
               "STATUS:CONFIRMED\r\nSUMMARY:Recruiter check-in\r\nEND:VEVENT\r\n"
               "END:VCALENDAR\r\n");
    auto w = open();
    Messages m;
    importMonth(*w);
    EXPECT_EQ(m.shown, QStringList{notice("Import complete.")});
    // The series falls on the Thursdays 3/4, 3/11, 3/18 and 3/25. The third is replaced by its
    // moved entry on 3/19 at 2:00 PM, and the fourth is taken out by its cancelled entry, which
    // leaves three rows.
    EXPECT_EQ(allEvents(db).split(QStringLiteral(" + ")),
              (QStringList{
                  "Recruiter check-in|3/4/2004|11:00|0.5|AM|0|0||0|0|0||Event|",
                  "Recruiter check-in|3/11/2004|11:00|0.5|AM|0|0||0|0|0||Event|",
                  "Recruiter check-in|3/19/2004|2:00|0.5|PM|0|0||0|0|0||Event|",
              }));
    EXPECT_EQ(w->monthEventCount, 3);
}

// The import reads and stores the month without yielding. What the user does meanwhile (a double click
// on Import, Esc) waits in the window system's queue: once the import is done it neither imports again
// nor closes the window. A click on Import after it imports as usual, finding nothing new.
TEST_F(ExchangeTest, InputWhileTheMonthIsImportedIsDropped) {
    writeBytes(calendarFile, kMarch);
    auto w = open();
    Messages m;
    bool queued = false;
    // A change of the progress bar is a moment at which the import is surely under way. The flag
    // makes the input go in once, at the first change.
    QObject::connect(w->pbarCalImport, &QProgressBar::valueChanged, w.get(), [&] {
        if (queued) return;
        queued = true;
        // QueuedInput puts the events into the queue of the window system, where a user's input
        // would wait. A click by QTest would be delivered at once, in the middle of the import,
        // and would not show what happens afterwards.
        QueuedInput::doubleClick(w->cmdImportFromOutlook);
        QueuedInput::key(w->cmdImportFromOutlook, Qt::Key_Escape);
    });
    importMonth(*w);
    // Gives the queued input time to arrive if it was not dropped; a second import or a closed
    // window would then show in the checks below.
    QTest::qWait(50);
    // Without this the test would also pass if the bar had not moved and no input had been sent.
    EXPECT_TRUE(queued);
    ASSERT_EQ(m.shown.size(), 1);
    const QString done = m.shown.first();
    EXPECT_TRUE(done.startsWith(notice("Import complete."))) << done.toStdString();
    EXPECT_TRUE(w->isVisible());
    const QString stored = allEvents(db);
    EXPECT_FALSE(stored.isEmpty());

    m.shown.clear();
    QueuedInput::click(w->cmdImportFromOutlook);
    // A queued click returns before the import has run, unlike importMonth, so the test waits for
    // the message. The limit only serves to end a test that hangs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m.shown.isEmpty(); }, EventLoop::kOnlyAHangMs));
    EXPECT_EQ(m.shown, QStringList{done});
    // The same message and the same rows: the later click did import, and it recognised the events
    // it had stored before.
    EXPECT_EQ(allEvents(db), stored);
}
