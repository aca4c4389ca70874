// Files handed to the program that opens them: open() returns as soon as the opener runs, and its exit in
// failure within the few seconds of its answer is told to the caller when it comes, from the event loop.
#include "platform/ProcessLauncher.h"
#include "tests/support/EventLoop.h"
#include "tests/support/FakeOpener.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using B = FakeOpener::Behaviour;

TEST(ProcessLauncher, OpenReturnsAtOnceAndAFailureAfterTheStartIsToldWhenItComes) {
    EventLoop::ensure();
    const int answerMs = 800;
    platform::SystemProcessLauncher launcher(answerMs);
    const QStringList arguments{QStringLiteral("/tmp/my résumé's \"copy\".txt")};
    for (const auto& [behaviour, failures] : {std::pair{B::Succeeds, 0}, std::pair{B::Fails, 1},
                                              std::pair{B::FailsLater, 1}, std::pair{B::KeepsRunning, 0}}) {
        SCOPED_TRACE(static_cast<int>(behaviour));
        FakeOpener opener(behaviour);
        int told = 0;
        QElapsedTimer took;
        took.start();
        EXPECT_TRUE(launcher.open(opener.program(), arguments, [&told] { ++told; }));
        EXPECT_LT(took.elapsed(), 400); // the one that fails later exits after 500 ms
        EXPECT_EQ(told, 0);             // never inside open()
        EventLoop::runFor(answerMs + 300);
        EXPECT_EQ(told, failures);
        EXPECT_EQ(opener.arguments(), arguments);
        EXPECT_EQ(opener.startCount(), 1);
        if (behaviour == B::KeepsRunning) {
            EXPECT_TRUE(opener.isRunning()); // not ended by the program
        }
    }
    // What cannot be started at all is the answer of open() itself.
    int told = 0;
    EXPECT_FALSE(launcher.open(QStringLiteral("/no/such/opener"), arguments, [&told] { ++told; }));
    EXPECT_FALSE(launcher.open(QString(), arguments, [&told] { ++told; }));
    EventLoop::runFor(100);
    EXPECT_EQ(told, 0);
}

// Only an exit within the few seconds is the opener's answer; one that ends in failure long after has
// opened the file and failed on something else (the user's program it waited for). An exit that came in
// time is in time even when the program was too busy to look until after the few seconds.
TEST(ProcessLauncher, OnlyAFailureWithinTheFewSecondsIsTold) {
    EventLoop::ensure();
    const int answerMs = 400;
    const struct {
        const char* what;
        int releasedAfterMs;
        bool busyMeanwhile; // the thread does not run the event loop until after the few seconds
        int failures;
    } cases[] = {
        {"fails within", 100, false, 1},
        {"fails after", answerMs + 300, false, 0},
        {"fails within, seen late", 100, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeOpener opener(B::FailsWhenReleased);
        int told = 0;
        ASSERT_TRUE(platform::SystemProcessLauncher(answerMs).open(
            opener.program(), {QStringLiteral("a.txt")}, [&told] { ++told; }));
        if (c.busyMeanwhile) {
            QThread::msleep(c.releasedAfterMs);
            opener.release();
            QThread::msleep(answerMs + 300);
        } else {
            EventLoop::runFor(c.releasedAfterMs);
            opener.release();
        }
        EventLoop::runUntil([&opener] { return !opener.isRunning(); }, 2000);
        EventLoop::runFor(100);
        EXPECT_EQ(told, c.failures);
    }
}

// A second click before the opener answered hands the same file to the same program again: that opener
// is at work on it, so no second one starts, and its failure is told once. Once it has answered, the
// file is handed over anew.
TEST(ProcessLauncher, TheSameFileHandedOverAgainBeforeTheAnswerStartsNoSecondOpener) {
    EventLoop::ensure();
    platform::SystemProcessLauncher launcher(2000);
    FakeOpener opener(B::FailsWhenReleased);
    int told = 0;
    const auto failed = [&told] { ++told; };
    EXPECT_TRUE(launcher.open(opener.program(), {QStringLiteral("a.txt")}, failed));
    EventLoop::runFor(100);
    EXPECT_TRUE(launcher.open(opener.program(), {QStringLiteral("a.txt")}, failed));
    EventLoop::runFor(100);
    EXPECT_EQ(opener.startCount(), 1);
    EXPECT_TRUE(launcher.open(opener.program(), {QStringLiteral("b.txt")}, failed)); // another file
    EXPECT_TRUE(EventLoop::runUntil([&opener] { return opener.startCount() == 2; }, 2000));
    opener.release();
    EventLoop::runFor(300);
    EXPECT_EQ(told, 2); // a.txt once, b.txt once
    EXPECT_TRUE(launcher.open(opener.program(), {QStringLiteral("a.txt")}, failed));
    EXPECT_TRUE(EventLoop::runUntil([&told] { return told == 3; }, 2000));
    EXPECT_EQ(opener.startCount(), 3);
}

// Handing a file over runs no event loop: what was posted before it (a window's close, a network reply)
// and the timers are delivered after open() returned, not inside it.
TEST(ProcessLauncher, OpeningDeliversNothingPostedBeforeIt) {
    EventLoop::ensure();
    struct Receiver : QObject {
        int delivered = 0;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User) return QObject::event(e);
            ++delivered;
            return true;
        }
    } receiver;
    bool timerFired = false;
    QTimer::singleShot(0, &receiver, [&timerFired] { timerFired = true; });
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    FakeOpener opener(B::KeepsRunning);
    EXPECT_TRUE(platform::SystemProcessLauncher(300).open(opener.program(), {QStringLiteral("a.txt")}));
    EXPECT_EQ(receiver.delivered, 0);
    EXPECT_FALSE(timerFired);
    EXPECT_TRUE(EventLoop::runUntil([&] { return timerFired && receiver.delivered == 1; }, 1000));
}

} // namespace
