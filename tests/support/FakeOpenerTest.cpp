// The tests' fake desktop opener answers for every start the program made, even one whose script has not
// yet run a line, and goes only once each has ended, so that none outlives its test and none exits in a
// later case, where the program would take its exit for that case's answer.
#include "tests/support/FakeOpener.h"

#include <QProcess>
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

} // namespace
