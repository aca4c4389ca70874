/*
 * Writes entries to the operation log and the error log and reads the files back from the test's
 * program folder. The layout is checked first, then the messages that go with error entries, then
 * a log that cannot be opened and a disk that fills up. The switches opLogOff and modalBusy are
 * globals that the loggers consult, so the tests set them directly.
 */
#include "data/OpLog.h"
#include "data/globalZQ.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Month, day and hour may have one digit, minutes and seconds have two: "3/5/2026 9:07:00 AM"
// matches.
const QString kStamp = QStringLiteral("\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d{2}:\\d{2} [AP]M");
}

TEST(Logs, OperationLogLinesAreAppendedInTheirLayout) {
    TestEnvironment env;
    OpLog log;
    log.AddLog("A");
    log.AddLog("frmOptions - Form_Load");
    // Read as raw bytes, so that a byte order mark or a bare line feed would show.
    const QByteArray bytes = [&] {
        QFile f(env.file("OpLog.txt"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(QRegularExpression("^A : " + kStamp + "\r\nfrmOptions - Form_Load : " + kStamp + "\r\n$")
                    .match(QString::fromUtf8(bytes))
                    .hasMatch())
        << bytes.constData();
    // The log object already exists here: the switch must act on the next entry, not only on new
    // objects.
    globalZQ::opLogOff = 1;
    log.AddLog("not written");
    EXPECT_FALSE(env.readFile("OpLog.txt").contains("not written"));
}

TEST(Logs, ErrorEntriesSuppressedOrShown) {
    TestEnvironment env;
    MessageRecorder rec;
    struct Case {
        int level;
        QString head;
        bool shown;
    };
    for (const Case& c : {Case{1, "\r\n>>> ERROR:\r\nSuppressed X", false}, Case{2, "\r\n>>> ERROR:X", true},
                          Case{0, "\r\n>>> ERROR:X", true}}) {
        // A message sets modalBusy while it is up and must then put back the value it found;
        // starting from true catches a logger that simply clears it.
        for (bool busy : {false, true}) {
            // The pattern below is anchored at both ends, so the file may hold this one entry
            // only.
            QFile::remove(env.file("ErrorLog.txt"));
            rec.shown.clear();
            globalZQ::modalBusy = busy;
            ErrLogger().AddLog("X", c.level);
            EXPECT_EQ(globalZQ::modalBusy, busy);
            EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(c.head) + kStamp + "\r\n$")
                            .match(env.readFile("ErrorLog.txt"))
                            .hasMatch())
                << c.level;
            ASSERT_EQ(rec.shown.size(), c.shown ? 1 : 0);
            if (c.shown) {
                EXPECT_EQ(rec.shown[0].text, "Error Occurred :X");
                EXPECT_EQ(rec.shown[0].title, "Zarqen Message");
                EXPECT_TRUE(rec.shown[0].modalBusyWhileShown);
            }
        }
    }
}

TEST(Logs, AnUnwritableLogNeverStopsTheCaller) {
    TestEnvironment env;
    MessageRecorder rec;
    // A folder where the log file should be: the file cannot be opened for writing.
    QDir(env.programFolder()).mkdir("ErrorLog.txt");
    QDir(env.programFolder()).mkdir("OpLog.txt");
    EXPECT_NO_THROW(ErrLogger().AddLog("still shown", 2));
    EXPECT_NO_THROW(OpLog().AddLog("lost"));
    // One message for two lost entries: the error is still shown, while the operation log fails
    // without a message.
    ASSERT_EQ(rec.shown.size(), 1);
    EXPECT_EQ(rec.shown[0].text, "Error Occurred :still shown");
}

TEST(Logs, AnEntryOnAFullDiskIsWholeOrAbsentAndReportedOnce) {
    TestEnvironment env;
    MessageRecorder rec;
    OpLog log;
    log.AddLog("before");
    const QString before = env.readFile("OpLog.txt");
    {
        FailingFileSystem disk;
        disk.fullAtWrite = 1; // the entry half written, then no space
        ::testing::internal::CaptureStderr();
        log.AddLog("a longer entry that does not fit");
        log.AddLog("another");
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The half that reached the file has been taken back, so the file ends with the last whole
        // entry.
        EXPECT_EQ(env.readFile("OpLog.txt"), before);
        const std::string note =
            "cannot write " + env.file("OpLog.txt").toStdString() + " (No space left on device)";
        EXPECT_NE(err.find(note), std::string::npos) << err;
        EXPECT_EQ(err.find(note), err.rfind(note)) << err;    // once
        EXPECT_NE(err.find("another : "), std::string::npos); // the entries go to standard error
    }
    // The disk has space again, and the same object resumes writing right behind the old content;
    // the two lost entries are not added later.
    log.AddLog("after");
    EXPECT_TRUE(env.readFile("OpLog.txt").startsWith(before + "after : "));
}
