// Files handed to the program that opens them: open() returns as soon as the opener runs, and its exit in
// failure within the few seconds of its answer is told to the caller when it comes, from the event loop.
#include "platform/ProcessLauncher.h"
#include "tests/support/EventLoop.h"
#include "tests/support/FakeOpener.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

using B = FakeOpener::Behaviour;

// Each case counts into a counter of its own that outlives it, so a failure told late is never counted in
// a later case; a failure that must come is waited for with a bound only a hang reaches, and the window
// a failure may come in is as long, so a busy machine never lets it close first.
TEST(ProcessLauncher, OpenReturnsAtOnceAndAFailureAfterTheStartIsToldWhenItComes) {
    EventLoop::ensure();
    // The window of the cases told nothing is waited out: a short one.
    const int shortAnswerMs = 800;
    const QStringList arguments{QStringLiteral("/tmp/my résumé's \"copy\".txt")};
    const struct {
        B behaviour;
        int failures;
    } cases[] = {{B::Succeeds, 0}, {B::Fails, 1}, {B::FailsLater, 1}, {B::KeepsRunning, 0}};
    QList<std::shared_ptr<int>> told;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        FakeOpener opener(c.behaviour);
        const int answerMs = c.failures > 0 ? EventLoop::kOnlyAHangMs : shortAnswerMs;
        platform::SystemProcessLauncher launcher(answerMs);
        const auto mine = std::make_shared<int>(0);
        told << mine;
        EXPECT_TRUE(launcher.open(opener.program(), arguments, [mine] { ++*mine; }));
        QElapsedTimer opened;
        opened.start();
        EXPECT_EQ(*mine, 0); // never inside open()
        // open() did not wait for the opener: the one that keeps running runs, and the one that fails later
        // does, half a second after it started.
        if (c.behaviour == B::KeepsRunning || c.behaviour == B::FailsLater) {
            EXPECT_TRUE(opener.isRunning());
        }
        if (c.failures > 0) {
            EXPECT_TRUE(EventLoop::runUntil([&mine] { return *mine > 0; }, EventLoop::kOnlyAHangMs));
        } else {
            EventLoop::runPast(opened, answerMs);
        }
        EXPECT_EQ(*mine, c.failures);
        EXPECT_EQ(opener.arguments(), arguments);
        EXPECT_EQ(opener.startCount(), 1);
        if (c.behaviour == B::KeepsRunning) {
            EXPECT_TRUE(opener.isRunning()); // not ended by the program when its window closed
        }
    }
    // Each failure was told once, to its own case.
    for (qsizetype k = 0; k < told.size(); ++k)
        EXPECT_EQ(*told[k], cases[k].failures) << k;
    // What cannot be started at all is the answer of open() itself.
    int notStarted = 0;
    platform::SystemProcessLauncher launcher(shortAnswerMs);
    EXPECT_FALSE(
        launcher.open(QStringLiteral("/no/such/opener"), arguments, [&notStarted] { ++notStarted; }));
    EXPECT_FALSE(launcher.open(QString(), arguments, [&notStarted] { ++notStarted; }));
    EventLoop::runFor(100);
    EXPECT_EQ(notStarted, 0);
}

// Only an exit within the few seconds is the opener's answer; one that ends in failure long after has
// opened the file and failed on something else (the user's program it waited for). An exit that came in
// time is in time even when the program was too busy to look until the few seconds had ended. Whether the
// exit comes before or after the window closes is made sure of, not left to how fast the machine is: the
// one that fails within has a window only a hang outlasts, the one that fails after is released only once
// the program's window has closed. The one seen late exits while the program is busy with other work as
// its few seconds end: the event loop runs only once they have, and then first runs a timer due before
// the program's, which releases the opener and waits for its exit; the program's timer, due in the same
// turn, comes next, before the event loop has looked at the opener again.
TEST(ProcessLauncher, OnlyAFailureWithinTheFewSecondsIsTold) {
    EventLoop::ensure();
    const int shortAnswerMs = 400;
    enum class When { Within, After, WithinSeenLate };
    const struct {
        const char* what;
        When when;
        int failures;
    } cases[] = {
        {"fails within", When::Within, 1},
        {"fails after", When::After, 0},
        {"fails within, seen late", When::WithinSeenLate, 1},
    };
    QList<std::shared_ptr<int>> told;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeOpener opener(B::FailsWhenReleased);
        const auto mine = std::make_shared<int>(0);
        told << mine;
        const int answerMs = c.when == When::Within ? EventLoop::kOnlyAHangMs : shortAnswerMs;
        ASSERT_TRUE(platform::SystemProcessLauncher(answerMs).open(
            opener.program(), {QStringLiteral("a.txt")}, [mine] { ++*mine; }));
        QElapsedTimer opened;
        opened.start();
        QObject busyWork;
        switch (c.when) {
        case When::Within:
            EventLoop::runFor(100);
            opener.release();
            break;
        case When::After:
            EventLoop::runPast(opened, answerMs);
            opener.release();
            break;
        case When::WithinSeenLate:
            QTimer::singleShot(1, Qt::PreciseTimer, &busyWork, [&opener] {
                opener.release();
                const QDeadlineTimer hang(EventLoop::kOnlyAHangMs);
                while (opener.isRunning() && !hang.hasExpired())
                    QThread::msleep(5);
            });
            while (opened.elapsed() <= answerMs)
                QThread::msleep(5);
            break;
        }
        if (c.failures > 0) {
            EXPECT_TRUE(EventLoop::runUntil([&mine] { return *mine > 0; }, EventLoop::kOnlyAHangMs));
        } else {
            // Its exit is not told: let the program see it.
            EXPECT_TRUE(
                EventLoop::runUntil([&opener] { return !opener.isRunning(); }, EventLoop::kOnlyAHangMs));
            EventLoop::runFor(100);
        }
        EXPECT_EQ(*mine, c.failures);
    }
    for (qsizetype k = 0; k < told.size(); ++k)
        EXPECT_EQ(*told[k], cases[k].failures) << cases[k].what;
}

// A second click before the opener answered hands the same file to the same program again: that opener
// is at work on it, so no second one starts, and its failure is told once. Once it has answered, the
// file is handed over anew. The window is one only a hang outlasts, so the openers answer within it.
TEST(ProcessLauncher, TheSameFileHandedOverAgainBeforeTheAnswerStartsNoSecondOpener) {
    EventLoop::ensure();
    platform::SystemProcessLauncher launcher(EventLoop::kOnlyAHangMs);
    FakeOpener opener(B::FailsWhenReleased);
    const auto told = std::make_shared<int>(0);
    const auto failed = [told] { ++*told; };
    EXPECT_TRUE(launcher.open(opener.program(), {QStringLiteral("a.txt")}, failed));
    EventLoop::runFor(100);
    EXPECT_TRUE(launcher.open(opener.program(), {QStringLiteral("a.txt")}, failed));
    EventLoop::runFor(100);
    EXPECT_EQ(opener.startCount(), 1);
    EXPECT_TRUE(launcher.open(opener.program(), {QStringLiteral("b.txt")}, failed)); // another file
    EXPECT_EQ(opener.startCount(), 2);
    opener.release();
    EXPECT_TRUE(
        EventLoop::runUntil([&] { return *told >= 2 && !opener.isRunning(); }, EventLoop::kOnlyAHangMs));
    EventLoop::runFor(300);
    EXPECT_EQ(*told, 2); // a.txt once, b.txt once
    EXPECT_TRUE(launcher.open(opener.program(), {QStringLiteral("a.txt")}, failed));
    EXPECT_TRUE(EventLoop::runUntil([&told] { return *told == 3; }, EventLoop::kOnlyAHangMs));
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
    EXPECT_TRUE(
        EventLoop::runUntil([&] { return timerFired && receiver.delivered == 1; }, EventLoop::kOnlyAHangMs));
}

} // namespace
