/*
 * Checks that programFolder() follows the test environment and that confinedPath() joins a name to
 * its base or answers an empty string.
 */
#include "platform/ProgramFolder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(ProgramFolder, FollowsZarqenHome) {
    TestEnvironment env;
    EXPECT_EQ(platform::programFolder(), env.programFolder());
}

TEST(ProgramFolder, ConfinedPathKeepsNamesInsideTheFolder) {
    const QString base = QStringLiteral("/srv/help");
    struct Case {
        const char* name;
        const char* expected;
    };
    // An empty expectation means refused: sub/../../secret climbs back out to /srv/secret, and
    // neither the empty name nor a lone dot names anything inside the base.
    const Case cases[] = {
        {"topic.zqh", "/srv/help/topic.zqh"},
        {"sub/topic.zqh", "/srv/help/sub/topic.zqh"},
        {"../secret", ""},
        {"sub/../../secret", ""},
        {"/etc/passwd", ""},
        {"..\\x", ""},
        {"", ""},
        {".", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::confinedPath(base, QString::fromUtf8(c.name)), QString::fromUtf8(c.expected))
            << c.name;
}
