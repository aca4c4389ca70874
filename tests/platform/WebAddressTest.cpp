// Web addresses handed to the desktop's browser: what is opened, encoded how, and what is refused.
#include "platform/WebAddress.h"
#include "platform/ProcessLauncher.h"
#include "tests/support/EventLoop.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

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
// handed over at once, and the caller is told that no browser started when the failure comes. One still
// running waits for the browser it started.
TEST(WebAddress, AnOpenerThatFailsAfterItStartedIsToldWhenItFails) {
    EventLoop::ensure();
    using B = FakeOpener::Behaviour;
    for (const auto& [behaviour, failures] :
         {std::pair{B::Fails, 1}, std::pair{B::FailsLater, 1}, std::pair{B::KeepsRunning, 0}}) {
        SCOPED_TRACE(static_cast<int>(behaviour));
        FakeOpener opener(behaviour);
        FakePlatform fake;
        fake.launchesRun = true;
        int told = 0;
        EXPECT_EQ(platform::openWebAddress(QStringLiteral("www.acme.com"), [&told] { ++told; }),
                  WebOpenResult::Opened);
        EXPECT_EQ(told, 0);
        EventLoop::runUntil([&told] { return told > 0; }, 1000);
        EXPECT_EQ(told, failures);
        EXPECT_EQ(opener.arguments(), QStringList{QStringLiteral("http://www.acme.com")});
    }
}

} // namespace
