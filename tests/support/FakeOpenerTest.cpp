// The tests' fake desktop opener answers for every start the program made, even one whose script has not
// yet run a line, and goes only once each has ended, so that none outlives its test and none exits in a
// later case, where the program would take its exit for that case's answer.
#include "tests/support/FakeOpener.h"
#include "tests/support/EventLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using B = FakeOpener::Behaviour;

TEST(FakeOpener, AStartJustMadeIsCountedAndEndsBeforeTheFakeGoes) {
    const struct {
        B behaviour;
        int exitCode; // ended by the fake as one whose program the user closed, or exited on its own
    } cases[] = {
        {B::KeepsRunning, 0}, {B::FailsWhenReleased, 0}, {B::FailsLater, 4}, {B::Fails, 3}, {B::Succeeds, 0}};
    for (const auto& c : cases) {
        // Asked, or gone, a moment after the start, when the script seldom has run a line; a few times
        // over, since sometimes it has.
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(c.behaviour) << ", round " << round);
            const bool asked = round % 2 == 1;
            QProcess process;
            {
                FakeOpener opener(c.behaviour);
                process.start(opener.program(), {QStringLiteral("a b.txt"), QStringLiteral("c")});
                ASSERT_TRUE(process.waitForStarted());
                if (asked) {
                    EXPECT_EQ(opener.startCount(), 1);
                    EXPECT_EQ(opener.arguments(),
                              (QStringList{QStringLiteral("a b.txt"), QStringLiteral("c")}));
                }
            }
            // It exited before the fake went: nothing is left to wait for.
            ASSERT_TRUE(process.waitForFinished(0));
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), c.exitCode);
        }
    }
}

// A start that waits ends by itself once the test program that made it is gone, even one killed by a
// signal, which runs no destructor: else it would loop for ever, waiting for an end nobody writes. The
// program killed is this one, run again and told by the environment to hold such a start and say which.
TEST(FakeOpener, AStartThatWaitsEndsOnceItsTestProgramIsKilled) {
    const char* const kHold = "ZQ_FAKE_OPENER_HOLD";
    if (const QString said = qEnvironmentVariable(kHold); !said.isEmpty()) {
        FakeOpener opener(B::KeepsRunning);
        QProcess start;
        start.start(opener.program(), {QStringLiteral("a.txt")});
        ASSERT_TRUE(start.waitForStarted());
        ASSERT_EQ(opener.startCount(), 1);
        QSaveFile out(said);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::number(start.processId()) + '\n' + QFile::encodeName(opener.program()));
        ASSERT_TRUE(out.commit());
        QThread::msleep(EventLoop::kOnlyAHangMs); // until it is killed
        return;
    }

    QTemporaryDir dir;
    const QString said = dir.filePath(QStringLiteral("held"));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kHold), said);
    program.setProcessEnvironment(environment);
    program.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=FakeOpener.AStartThatWaitsEndsOnceItsTestProgramIsKilled")});
    ASSERT_TRUE(program.waitForStarted());
    const QDeadlineTimer hang(EventLoop::kOnlyAHangMs);
    while (!QFile::exists(said) && !hang.hasExpired() && program.state() == QProcess::Running)
        QThread::msleep(10);
    QFile file(said);
    if (!file.open(QIODevice::ReadOnly)) {
        program.kill();
        program.waitForFinished();
        FAIL() << "the test program did not say which start it holds; it wrote:\n"
               << program.readAll().toStdString();
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 2);
    const QByteArray held = lines[0];
    const QByteArray script = lines[1];
    // Whether that start still runs: a process of that id running the script (a zombie has no command line).
    const auto runs = [&] {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(held)));
        return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').contains(script);
    };
    ASSERT_TRUE(runs());

    ::kill(pid_t(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished(EventLoop::kOnlyAHangMs));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    QElapsedTimer gone;
    gone.start();
    // It looks every fiftieth of a second; a busy machine may make that a few seconds.
    while (runs() && gone.elapsed() < 30000)
        QThread::msleep(10);
    EXPECT_FALSE(runs()) << "the start still runs " << gone.elapsed()
                         << " ms after its test program was killed";
    if (runs()) ::kill(held.toInt(), SIGKILL);
    // The killed program's folder of the fake, which no destructor removed.
    QDir(QFileInfo(QFile::decodeName(script)).absolutePath()).removeRecursively();
}

} // namespace
