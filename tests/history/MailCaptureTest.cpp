// The history window's "Mail Import": the contact's mail in the PIM folder's mail/ becomes entries, which
// the close writes. Offscreen, a real database, the clock at 10 March 2004 10:00, mail folders written
// here.
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/OfficeProbe.h"
#include "platform/Registry.h"
#include "shell/frmMsg.h"
#include "tests/history/HistoryFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/QueuedInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QByteArray dateHeader(const QDateTime& t) {
    return "Date: " + t.toString(Qt::RFC2822Date).toUtf8() + "\n";
}

} // namespace

class MailCaptureTest : public HistoryTest {
protected:
    MailCaptureTest() {
        db.execQuery(
            "INSERT INTO Address (Address1, Email1, Email2) VALUES ('1 Main St', 'Lee@X.com', 'none')");
        db.execQuery("UPDATE Contact SET AddressKey=? WHERE ContactKey=7",
                     {db.getLastKeyInTable("Address", "AddressKey")});
        namespace reg = platform::reg;
        reg::setText(reg::HKEY_CURRENT_USER, platform::pimFolderKeyPath(), platform::pimFolderValueName(),
                     pim());
        QDir().mkpath(mailRoot());
        globalZQ::outlookPresent = true;
        setting("MailImportInterval", "2");
    }

    QString pim() const { return env.root() + QStringLiteral("/pim"); }
    QString mailRoot() const { return pim() + QStringLiteral("/mail"); }
    QDateTime at(int daysAgo, int hour) const { return QDateTime(kToday.addDays(-daysAgo), QTime(hour, 0)); }

    void setting(const QString& name, const QString& value) {
        db.execQuery("DELETE FROM Status WHERE StatusDescription=?", {name});
        db.execQuery("INSERT INTO Status (StatusDescription, StatusValue) VALUES (?, ?)", {name, value});
    }

    // A maildir message delivered at `received`, in mail/<folder>/cur/.
    QString deliver(const QString& folder, const QDateTime& received, const QByteArray& message) {
        const QString dir = mailRoot() + QLatin1Char('/') + folder + QStringLiteral("/cur");
        QDir().mkpath(dir);
        QDir().mkpath(mailRoot() + QLatin1Char('/') + folder + QStringLiteral("/new"));
        const QString name = QStringLiteral("%1.M%2.host:2,S")
                                 .arg(received.toSecsSinceEpoch())
                                 .arg(++m_serial, 3, 10, QLatin1Char('0'));
        QFile f(dir + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(message);
        return name;
    }
    // A sent or received mail: headers, a Date at `sent`, delivery at `received` (or `sent`).
    void sentMail(const QByteArray& headers, const QDateTime& sent, const QByteArray& body = "Hello\n") {
        deliver(QStringLiteral("Sent"), sent,
                "From: me@home.example\n" + headers + dateHeader(sent) + "\n" + body);
    }
    QString receivedMail(const QByteArray& headers, const QDateTime& sent, const QDateTime& received = {},
                         const QString& folder = QStringLiteral("Inbox")) {
        return deliver(folder, received.isValid() ? received : sent,
                       "To: lee@x.com\n" + headers + dateHeader(sent) + "\nHello\n");
    }

    // Clicks "Mail Import" and answers a message the run shows (text kept in `shown`).
    void runCapture() {
        if (expectMessage)
            ModalAnswerer::whenShown(QStringLiteral("frmMsg"), [this](QWidget* shownBox) {
                auto* box = static_cast<frmMsg*>(shownBox);
                EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
                shown = box->msg->text();
                QTest::mouseClick(box->msg, Qt::LeftButton); // a plain message closes on a click
            });
        QTest::mouseClick(w->cmdUpdateOutlook, Qt::LeftButton);
    }
    QStringList topics() const {
        QStringList out;
        for (int i = 1; i <= w->entryCount; ++i)
            out << w->historyEntries.at(i).topic;
        return out;
    }

    bool expectMessage = false;
    QString shown;
    int m_serial = 0;
};

TEST_F(MailCaptureTest, CapturesTheContactsMailOnceAndTheCloseWritesIt) {
    const QByteArray twoAttachments = "Content-Type: multipart/mixed; boundary=b\n";
    const QByteArray parts =
        "--b\nContent-Type: text/plain\n\nSee attached.\n--b\nContent-Type: application/pdf; "
        "name=cv.pdf\nContent-Disposition: attachment; filename=cv.pdf\n\nx\n--b\n"
        "Content-Type: image/png; name=me.png\n\ny\n--b--\n";
    sentMail("To: Lee <LEE@X.COM>\nSubject: Offer\n", at(0, 9));
    sentMail("To: jubilee@x.com\nSubject: Not her\n", at(0, 9));
    sentMail("To: Lee <lee@x.com>\nSubject: Same\n", at(1, 9), "First body\n");
    sentMail("Cc: lee@x.com\nSubject: Same\n", at(1, 11), "Second body\n");
    sentMail("Bcc: LEE@x.com\nSubject: \n", at(1, 12), "No subject\n");
    deliver(QStringLiteral("Inbox"), at(0, 8),
            "From: Ann Lee <lee@x.com>\nTo: lee@x.com\nSubject: Papers\n" + dateHeader(at(0, 8)) +
                twoAttachments + "\n" + parts);
    receivedMail("From: \"lee@x.com\" <other@example.org>\nSubject: Spoof\n", at(0, 8));
    receivedMail("From: Jobs List <list@jobs.example>\nReply-To: lee@x.com\nSubject: Via list\n", at(0, 8));
    receivedMail("From: lee@x.com\nSubject: =?UTF-8?B?w6Q=?= =?UTF-8?B?w7Y=?=\n", at(0, 8));
    receivedMail("From: lee@x.com\nSubject: Delivery failed\nContent-Type: multipart/report; boundary=r\n",
                 at(0, 8));
    receivedMail("From: lee@x.com\nSubject: Two days\n", at(2, 8));
    receivedMail("From: lee@x.com\nSubject: Three days\n", at(3, 8));
    receivedMail("From: lee@x.com\nSubject: Late\n", at(1, 23), at(0, 1));
    deliver(QStringLiteral("Inbox"), at(0, 7),
            "From: lee@x.com\nSubject: " + QByteArray(1100 * 1024, 'h') + "\n\nx\n");

    frmHistory& h = open(7);
    ASSERT_TRUE(h.cmdUpdateOutlook->isEnabled());
    const bool busyBefore = globalZQ::modalBusy;
    runCapture();
    EXPECT_EQ(globalZQ::modalBusy, busyBefore);
    EXPECT_TRUE(h.cmdUpdateOutlook->isEnabled());
    EXPECT_FALSE(h.lblWait->isVisible());
    EXPECT_FALSE(h.pbarImport->isVisible());
    EXPECT_EQ(h.txtOLC->toPlainText(), QStringLiteral("Messages: 9\nMessages skipped: 1"));

    // Entries in the order captured: sent pass first, then the inbox in delivery order.
    EXPECT_EQ(topics(), (QStringList{"[OL-Outgoing] Same", "[OL-Outgoing] Same", "[OL-Outgoing] ",
                                     "[OL-Outgoing] Offer", "[OL-Incoming] Two days", "[OL-Incoming] Late",
                                     "[OL-Incoming] Papers", "[OL-Incoming] Via list", "[OL-Incoming] äö"}));
    EXPECT_TRUE(h.historyChanged);
    const History& papers = h.historyEntries.at(7);
    EXPECT_EQ(papers.Details.toStdString(), ("Sender:Ann Lee\nSubject:Papers\nTo:lee@x.com\n-----------\n"
                                             "See attached."));
    EXPECT_EQ(papers.DocXfer, "1");
    EXPECT_EQ(papers.Location, "Computer");
    EXPECT_EQ(papers.medium, "Email");
    EXPECT_EQ(papers.Length, "Instant");
    EXPECT_EQ(papers.ReturnCall, "Follow-Up");
    EXPECT_EQ(papers.ContactDate, kToday);
    EXPECT_EQ(papers.NextCall, kToday.addDays(1));
    EXPECT_EQ(h.historyEntries.at(4).DocXfer, "0");
    EXPECT_EQ(h.historyEntries.at(6).ContactDate, kToday.addDays(-1)); // sent yesterday, received today

    // A second run finds every mail held.
    runCapture();
    EXPECT_EQ(h.entryCount, 9);

    // The close writes them; reopened, a run adds nothing and leaves nothing to save.
    h.close();
    w.reset();
    EXPECT_EQ(value("SELECT COUNT(*) FROM History WHERE ContactKey=7"), "9");
    EXPECT_EQ(value("SELECT DocumentXfer || '|' || ContactDate || '|' || Medium FROM History WHERE Topic=?",
                    {"[OL-Incoming] Papers"}),
              "1|3/10/2004|Email");
    frmHistory& again = open(7);
    runCapture();
    EXPECT_EQ(again.entryCount, 9);
    EXPECT_FALSE(again.historyChanged);
}

// An mbox file as older mail programs write it: "From " lines left in bodies, an attachment whose headers
// run into its data, a message the reader skips. Every message after them is read, none is cut short.
TEST_F(MailCaptureTest, MboxInboxMessagesReadWhole) {
    QDir().mkpath(mailRoot() + "/Sent/cur");
    QFile mbox(mailRoot() + "/Inbox");
    ASSERT_TRUE(mbox.open(QIODevice::WriteOnly));
    mbox.write("From lee@x.com Wed Mar 10 08:00:00 2004\nFrom: lee@x.com\nSubject: One\n" +
               dateHeader(at(0, 8)) +
               "\nfirst line\n>From here on\nFrom here on, unescaped\n\nFrom then on\nlast line\n\n"
               "From lee@x.com Wed Mar 10 08:30:00 2004\nFrom: lee@x.com\nSubject: Two\n" +
               dateHeader(at(0, 8)) +
               "Content-Transfer-Encoding: base64\n\nZmlyc3Qg\nYmxvY2s=\nc2Vjb25k\nIGJsb2NrIQ==\n\n"
               "From lee@x.com Wed Mar 10 08:40:00 2004\nFrom: lee@x.com\nSubject: Huge\nX-Trace: " +
               QByteArray(1100 * 1024, 'h') + "\n" + dateHeader(at(0, 8)) +
               "\nskipped\n\n"
               "From lee@x.com Wed Mar 10 08:50:00 2004\nFrom: lee@x.com\nSubject: Files\n" +
               dateHeader(at(0, 8)) +
               "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n--b\n"
               "Content-Type: application/pdf; name=cv.pdf\nContent-Transfer-Encoding: base64\n"
               "Content-Disposition: attachment; filename=cv.pdf\n" +
               QByteArray(6000, 'Q') +
               "\n--b\nContent-Type: text/plain\n\nMy CV\n--b--\n\n"
               "From lee@x.com Wed Mar 10 09:00:00 2004\nFrom: lee@x.com\nSubject: Three\n" +
               dateHeader(at(0, 9)) + "\nthird\n");
    mbox.close();

    frmHistory& h = open(7);
    runCapture();
    ASSERT_EQ(h.entryCount, 4);
    const auto body = [&h](int i) {
        return h.historyEntries.at(i).Details.section("-----------\n", 1).toStdString();
    };
    EXPECT_EQ(body(1), "first line\n>From here on\nFrom here on, unescaped\n\nFrom then on\nlast line\n");
    EXPECT_EQ(body(2), "first blocksecond block!");
    EXPECT_EQ(body(3), "My CV");
    EXPECT_EQ(h.historyEntries.at(3).DocXfer, "1");
    EXPECT_EQ(body(4), "third\n");
    EXPECT_EQ(h.txtOLC->toPlainText(), "Messages: 5\nMessages skipped: 1");
}

// An older mail program's mbox whose sender's name holds a raw control character, and whose subject holds
// a NUL: the message is the contact's by its sender's address as any other, and keeps its name and subject.
TEST_F(MailCaptureTest, AControlCharacterInARawHeaderCostsNoSender) {
    QDir().mkpath(mailRoot() + "/Sent/cur");
    QFile mbox(mailRoot() + "/Inbox");
    ASSERT_TRUE(mbox.open(QIODevice::WriteOnly));
    mbox.write("From lee@x.com Wed Mar 10 08:00:00 2004\nFrom: Lee O'Donnell\x1A <lee@x.com>\n"
               "To: me@home.example\nSubject: Second interview" +
               QByteArray(1, '\0') + " confirmed\n" + dateHeader(at(0, 8)) + "\nThursday at ten.\n");
    mbox.close();

    frmHistory& h = open(7);
    runCapture();
    ASSERT_EQ(h.entryCount, 1);
    EXPECT_EQ(topics(), QStringList{"[OL-Incoming] Second interview confirmed"});
    EXPECT_EQ(h.historyEntries.at(1).Details.toStdString(),
              "Sender:Lee O'Donnell\nSubject:Second interview confirmed\nTo:me@home.example\n-----------\n"
              "Thursday at ten.\n");
}

// DEL and the C1 controls are no text, whatever brings them: HTML's references to them (128 to 159 that
// Windows-1252 leaves unassigned), raw in a body or an encoded word. They go as every other control does;
// the references Windows-1252 assigns stay its letters.
TEST_F(MailCaptureTest, TheC1ControlsOfAMailAreDropped) {
    QDir().mkpath(mailRoot() + "/Sent/cur");
    const struct {
        QByteArray headers;
        QByteArray body;
        const char* subject;
        const char* text;
    } cases[] = {
        {"Subject: HTML\nContent-Type: text/html; charset=utf-8\n",
         "<p>Caf&#129;e&#157; &#x7F;ok &#150; fine&#x8D;&#x8F;&#x90;!</p>", "HTML",
         "Cafe ok \xE2\x80\x93 fine!"},
        {"Subject: Plain\nContent-Type: text/plain; charset=utf-8\n", "x\xC2\x9Dy\x7Fz\xC2\x80.\n", "Plain",
         "xyz.\n"},
        {"Subject: =?UTF-8?Q?Sub=C2=81ject=7F?=\n", "Hello\n", "Subject", "Hello\n"},
    };
    for (const auto& c : cases)
        deliver(QStringLiteral("Inbox"), at(0, 8),
                "From: lee@x.com\nTo: me@home.example\n" + c.headers + dateHeader(at(0, 8)) + "\n" + c.body);
    frmHistory& h = open(7);
    runCapture();
    ASSERT_EQ(h.entryCount, 3);
    // A control left shows as its code point.
    const auto visible = [](const QString& text) {
        QString out;
        for (const QChar c : text)
            out += (c.unicode() < 0x20 && c != u'\n') || (c.unicode() >= 0x7F && c.unicode() <= 0x9F)
                       ? QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                       : QString(c);
        return out;
    };
    QStringList stored, expected;
    for (int i = 1; i <= 3; ++i)
        stored << visible(h.historyEntries.at(i).topic + " | " +
                          h.historyEntries.at(i).Details.section("-----------\n", 1));
    for (const auto& c : cases)
        expected << "[OL-Incoming] " + QString::fromUtf8(c.subject) + " | " + QString::fromUtf8(c.text);
    stored.sort();
    expected.sort();
    EXPECT_EQ(stored, expected);
}

// Each run's report is on lines of its own, after those of the runs before it.
TEST_F(MailCaptureTest, EachRunsReportIsOnLinesOfItsOwn) {
    receivedMail("From: lee@x.com\nSubject: Kept\n", at(0, 8));
    deliver(QStringLiteral("Inbox"), at(0, 7),
            "From: lee@x.com\nSubject: " + QByteArray(1100 * 1024, 'h') + "\n\nx\n");
    frmHistory& h = open(7);
    expectMessage = true;
    const QString run = "Mail folder not found: " + mailRoot() + "/Sent\nMessages: 2\nMessages skipped: 1";
    runCapture();
    EXPECT_EQ(h.txtOLC->toPlainText().toStdString(), run.toStdString());
    runCapture();
    EXPECT_EQ(h.txtOLC->toPlainText().toStdString(), (run + "\n" + run).toStdString());
}

TEST_F(MailCaptureTest, IncomingSubfolderChosenBySetting) {
    QDir().mkpath(mailRoot() + "/Sent/cur");
    receivedMail("From: lee@x.com\nSubject: In the inbox\n", at(0, 8));
    receivedMail("From: lee@x.com\nSubject: In Jobs\n", at(0, 8), {}, "Inbox/.Jobs");
    receivedMail("From: lee@x.com\nSubject: In Other\n", at(0, 8), {}, "Inbox/Other");
    struct Case {
        QString setting;
        QString report;
        QStringList topics;
    };
    const Case cases[] = {
        {"Jobs", "Outlook Incoming Mail - Mailbox: Jobs\nMessages: 1", {"[OL-Incoming] In Jobs"}},
        {"Nope", "Outlook Incoming Mail - Mailbox: Inbox\nMessages: 1", {"[OL-Incoming] In the inbox"}},
        {"Inbox", "Messages: 1", {"[OL-Incoming] In the inbox"}},
        {"", "Messages: 1", {"[OL-Incoming] In the inbox"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        setting("OutlookIncoming", c.setting);
        open(7);
        runCapture();
        EXPECT_EQ(w->txtOLC->toPlainText(), c.report);
        EXPECT_EQ(topics(), c.topics);
        w->historyChanged = false;
        w.reset();
    }
}

TEST_F(MailCaptureTest, MissingFolderNamedAndTheOtherStillRead) {
    receivedMail("From: lee@x.com\nSubject: Still here\n", at(0, 8));
    frmHistory& h = open(7);
    expectMessage = true;
    runCapture();
    const QString line = "Mail folder not found: " + mailRoot() + "/Sent";
    EXPECT_EQ(shown, line);
    EXPECT_EQ(h.txtOLC->toPlainText(), line + "\nMessages: 1");
    EXPECT_EQ(topics(), QStringList{"[OL-Incoming] Still here"});

    // Without mail/ at all: the one folder named, nothing read.
    QDir(mailRoot()).removeRecursively();
    shown.clear();
    h.txtOLC->clear();
    runCapture();
    EXPECT_EQ(shown, "Mail folder not found: " + mailRoot());
    EXPECT_EQ(h.entryCount, 1);
}

TEST_F(MailCaptureTest, OperationLogAndCloseRefusedWhileRunning) {
    QDir().mkpath(mailRoot() + "/Sent/cur");
    const QString first = receivedMail("From: lee@x.com\nSubject: =?UTF-8?Q?a=0D=0AFake?=\n", at(0, 9));
    const QString second = receivedMail("From: nobody@else.example\nSubject: Old\n", at(5, 9));
    globalZQ::opLogging = true;
    frmHistory& h = open(7);
    QFile::remove(env.file("OpLog.txt"));

    // Between two mails of the inbox the user closes the window and presses Esc: both are refused while
    // the run goes on, and the button stays disabled.
    bool tried = false, enabledDuring = true;
    QObject::connect(h.pbarImport, &QProgressBar::valueChanged, &h, [&] {
        if (tried || !h.lblWait->text().endsWith("Incoming")) return;
        tried = true;
        QTimer::singleShot(0, &h, [&] {
            enabledDuring = h.cmdUpdateOutlook->isEnabled();
            h.close();
            QTest::keyClick(&h, Qt::Key_Escape);
        });
    });
    runCapture();
    EXPECT_TRUE(tried);
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(h.isVisible());
    ASSERT_EQ(h.entryCount, 1);

    QStringList lines;
    for (const QString& entry : env.readFile("OpLog.txt").split(kCrLf, Qt::SkipEmptyParts))
        lines << entry.section(QStringLiteral(" : "), 0, -2);
    EXPECT_EQ(lines, (QStringList{"Opening Outlook Mail Import", "GetOutlook Incoming  - Inbox",
                                  "Mailbox set - Inbox", " :" + second,
                                  "Item Within date range 2 days: [3/10/2004 9:00:00 AM] a  Fake",
                                  " :" + first, "Closing Mail"}));

    // The run over, the close saves the entry.
    h.close();
    EXPECT_FALSE(h.isVisible());
    EXPECT_EQ(value("SELECT COUNT(*) FROM History WHERE ContactKey=7"), "1");
}

// The capture yields to the event loop between two mails, to paint its progress. A click on Remove then,
// the entry it has just added being the chosen one, removes nothing and asks nothing: every mail is an
// entry once the capture is done. The same click after the capture asks, and removes the entry.
TEST_F(MailCaptureTest, AClickWhileItRunsChangesNoEntryAndAClickAfterItActs) {
    QDir().mkpath(mailRoot() + "/Sent/cur");
    receivedMail("From: lee@x.com\nSubject: First\n", at(0, 7));
    receivedMail("From: lee@x.com\nSubject: Second\n", at(0, 8));
    receivedMail("From: lee@x.com\nSubject: Third\n", at(0, 9));
    frmHistory& h = open(7);
    const int before = h.entryCount;

    EveryMessageAnswered answered;
    const QStringList& asked = answered.texts;
    bool queued = false;
    QObject::connect(h.pbarImport, &QProgressBar::valueChanged, &h, [&] {
        if (queued || h.entryCount < before + 2) return;
        queued = true;
        QueuedInput::click(h.cmdRemoveHistory);
    });
    runCapture();
    QTest::qWait(50);
    EXPECT_TRUE(queued);
    EXPECT_EQ(asked, QStringList());
    EXPECT_EQ(topics().mid(before).size(), 3);

    QueuedInput::click(h.cmdRemoveHistory);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.entryCount == before + 2; }, EventLoop::kOnlyAHangMs));
    EXPECT_EQ(asked, QStringList{"Are you sure you want to remove this history?"});
}
