// Web addresses handed to the desktop's browser: what is opened, encoded how, and what is refused.
#include "platform/WebAddress.h"
#include "platform/ProcessLauncher.h"
#include "tests/support/EventLoop.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/FakePlatform.h"

#include <QElapsedTimer>
#include <QList>
#include <gtest/gtest.h>
#include <memory>

using platform::WebOpenResult;

namespace {

struct Case {
    const char* text;
    WebOpenResult result;
    const char* argument; // the one argument given to the opener, when opened
};

TEST(WebAddress, OpensOnlyWebAddressesAsOneEncodedArgument) {
    if (platform::desktopOpener().isEmpty()) GTEST_SKIP() << "no desktop opener on this machine";
    const Case cases[] = {
        {"www.acme.com", WebOpenResult::Opened, "http://www.acme.com"},
        {"acme.com/jobs", WebOpenResult::Opened, "http://acme.com/jobs"},
        {"acme.com:8080/jobs", WebOpenResult::Opened, "http://acme.com:8080/jobs"},
        {"https://x.example/a b", WebOpenResult::Opened, "https://x.example/a%20b"},
        {"  http://x.example  ", WebOpenResult::Opened, "http://x.example"},
        {"HTTPS://X.Example/Jobs", WebOpenResult::Opened, "https://x.example/Jobs"},
        {"http://x.example/?q=it's \"here\"", WebOpenResult::Opened,
         "http://x.example/?q=it%27s%20%22here%22"},
        {"mailto:a@b", WebOpenResult::NotWeb, nullptr},
        {"javascript:alert(1)", WebOpenResult::NotWeb, nullptr},
        {"file:///x.txt", WebOpenResult::NotWeb, nullptr},
        {"ftp://x.example/f", WebOpenResult::NotWeb, nullptr},
        {"http://", WebOpenResult::NotWeb, nullptr},
        {"", WebOpenResult::NoAddress, nullptr},
        {"   ", WebOpenResult::NoAddress, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FakePlatform fake;
        EXPECT_EQ(platform::openWebAddress(QString::fromUtf8(c.text)), c.result);
        if (c.argument) {
            ASSERT_EQ(fake.launches.size(), 1);
            EXPECT_EQ(fake.launches[0].program, platform::desktopOpener());
            EXPECT_EQ(fake.launches[0].arguments, QStringList{QString::fromUtf8(c.argument)});
        } else {
            EXPECT_TRUE(fake.launches.isEmpty());
        }
    }
}

TEST(WebAddress, AFailedStartIsReported) {
    if (platform::desktopOpener().isEmpty()) GTEST_SKIP() << "no desktop opener on this machine";
    FakePlatform fake;
    fake.launchSucceeds = false;
    EXPECT_EQ(platform::openWebAddress(QStringLiteral("www.acme.com")), WebOpenResult::NoBrowser);
    EXPECT_EQ(fake.launches.size(), 1);
}

// The desktop's opener may start and then fail, under a window manager without a desktop: the address is
// handed over at once, and the caller is told that no browser started when the failure comes within the
// opener's few seconds. One still running after them has started the browser and waits for it: its
// failure when it ends later (the user's browser failed on something) is not the opener's answer, and
// nothing is told of it, neither when its few seconds end nor when it fails. Each case waits for its own
// answer, however long a busy machine takes to give it, and counts into a counter of its own that
// outlives it, so an answer that comes late is never counted in a later case. The failures that must be
// told come within a window only a hang outlasts; the one still running has a short window, waited out,
// and fails only once it has closed.
TEST(WebAddress, AnOpenerThatFailsAfterItStartedIsToldWhenItFails) {
    EventLoop::ensure();
    using B = FakeOpener::Behaviour;
    const int shortAnswerMs = 800;
    const struct {
        const char* what;
        B behaviour;
        int failures;
    } cases[] = {{"fails at once", B::Fails, 1},
                 {"fails a moment later", B::FailsLater, 1},
                 {"still running after its few seconds, fails then", B::FailsWhenReleased, 0}};
    QList<std::shared_ptr<int>> told;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeOpener opener(c.behaviour);
        FakePlatform fake;
        fake.launchesRun = true;
        fake.openerAnswerMs = c.failures > 0 ? EventLoop::kOnlyAHangMs : shortAnswerMs;
        const auto mine = std::make_shared<int>(0);
        told << mine;
        EXPECT_EQ(platform::openWebAddress(QStringLiteral("www.acme.com"), [mine] { ++*mine; }),
                  WebOpenResult::Opened);
        QElapsedTimer opened;
        opened.start();
        EXPECT_EQ(*mine, 0); // never inside the call
        if (c.failures > 0) {
            EXPECT_TRUE(EventLoop::runUntil([&mine] { return *mine > 0; }, EventLoop::kOnlyAHangMs));
        } else {
            EventLoop::runPast(opened, shortAnswerMs);
            EXPECT_TRUE(opener.isRunning());
            EXPECT_EQ(*mine, 0) << "told when its few seconds ended";
            opener.release();
            EXPECT_TRUE(
                EventLoop::runUntil([&opener] { return !opener.isRunning(); }, EventLoop::kOnlyAHangMs));
            EventLoop::runFor(300); // the program sees its exit
        }
        EXPECT_EQ(*mine, c.failures);
        EXPECT_EQ(opener.arguments(), QStringList{QStringLiteral("http://www.acme.com")});
    }
    // Each case was told what it was, once, and nothing came late.
    EventLoop::runFor(300);
    for (qsizetype k = 0; k < told.size(); ++k)
        EXPECT_EQ(*told[k], cases[k].failures) << cases[k].what;
}

} // namespace
