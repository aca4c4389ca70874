// Files handed to the program that opens them: its exit within the wait is the answer, and one still
// running has opened the file and is left to run.
#include "platform/ProcessLauncher.h"
#include "tests/support/FakeOpener.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(ProcessLauncher, AnOpenerIsAnsweredByItsExitWithinTheWait) {
    using B = FakeOpener::Behaviour;
    const int waitMs = 1500;
    platform::SystemProcessLauncher launcher(waitMs);
    const QStringList arguments{QStringLiteral("/tmp/my résumé's \"copy\".txt")};
    for (const auto& [behaviour, opened] :
         {std::pair{B::Succeeds, true}, std::pair{B::Fails, false}, std::pair{B::FailsLater, false},
          std::pair{B::KeepsRunning, true}}) {
        SCOPED_TRACE(static_cast<int>(behaviour));
        FakeOpener opener(behaviour);
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(launcher.open(opener.program(), arguments), opened);
        EXPECT_EQ(opener.arguments(), arguments);
        if (behaviour == B::KeepsRunning) {
            EXPECT_GE(took.elapsed(), waitMs);
            EXPECT_TRUE(opener.isRunning()); // not ended with the wait
        } else {
            EXPECT_LT(took.elapsed(), waitMs); // its exit is not waited out
        }
    }
    EXPECT_FALSE(launcher.open(QStringLiteral("/no/such/opener"), arguments));
    EXPECT_FALSE(launcher.open(QString(), arguments));
}

// While the opener is waited for, what was posted to the windows (their repaints) is delivered; the
// timers and what the user does wait for the answer.
TEST(ProcessLauncher, TheWindowsAreDrawnWhileAnOpenerIsWaitedFor) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    struct Receiver : QObject {
        int delivered = 0;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User) return QObject::event(e);
            ++delivered;
            return true;
        }
    } receiver;
    bool timerFired = false;
    QTimer::singleShot(10, &receiver, [&timerFired] { timerFired = true; }); // due within the wait
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    FakeOpener opener(FakeOpener::Behaviour::KeepsRunning);
    EXPECT_TRUE(platform::SystemProcessLauncher(300).open(opener.program(), {QStringLiteral("a.txt")}));
    EXPECT_EQ(receiver.delivered, 1);
    EXPECT_FALSE(timerFired);
    QElapsedTimer after;
    after.start();
    while (!timerFired && after.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(timerFired); // after the answer
}

} // namespace
