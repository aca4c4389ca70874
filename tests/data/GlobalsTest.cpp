#include "data/OpLog.h"
#include "data/globalZQ.h"
#include "data/modClassIDGenerator.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <memory>

TEST(Globals, SqlQuoteTurnsApostrophesIntoBackQuotes) {
    EXPECT_EQ(globalZQ::sqlQuote("O'Brien's"), "O`Brien`s");
    EXPECT_EQ(globalZQ::sqlQuote("Smith"), "Smith");
    EXPECT_EQ(globalZQ::sqlQuote(""), "");
}

TEST(Globals, ShowMsgDefaultTitleAnswersAndBusyFlag) {
    TestEnvironment env;
    MessageRecorder rec;
    rec.answer(7);
    for (bool busy : {false, true}) {
        globalZQ::modalBusy = busy;
        globalZQ::showMsg("text", 4, busy ? "RESET DATABASE" : "");
        EXPECT_EQ(globalZQ::modalBusy, busy);
    }
    ASSERT_EQ(rec.shown.size(), 2);
    EXPECT_EQ(rec.shown[0].title, "Zarqen Message");
    EXPECT_EQ(rec.shown[1].title, "RESET DATABASE");
    EXPECT_TRUE(rec.shown[0].modalBusyWhileShown);
    EXPECT_EQ(rec.shown[0].buttons, 4);
    rec.answer(7);
    EXPECT_EQ(globalZQ::showMsg("q", 260), 7);
    EXPECT_EQ(globalZQ::showMsg("q", 260), 7); // the default button of style 260 is No
    EXPECT_EQ(globalZQ::showMsg("ok"), 1);
}

TEST(Globals, SerialNumbersCountFromOneAndEveryLogTakesOne) {
    modClassIDGenerator::resetForTests();
    EXPECT_EQ(modClassIDGenerator::nextClassId(), 1);
    EXPECT_EQ(modClassIDGenerator::nextClassId(), 2);
    EXPECT_EQ(modClassIDGenerator::nextClassId(), 3);
    OpLog op;
    ErrLogger err;
    EXPECT_EQ(op.ClassDebugID(), 4);
    EXPECT_EQ(err.ClassDebugID(), 5);
}

TEST(Globals, ModalBusyHoldsNest) {
    globalZQ::modalBusy = false;
    {
        globalZQ::ModalBusyHold outer;
        {
            globalZQ::ModalBusyHold inner;
            EXPECT_TRUE(globalZQ::modalBusy);
        }
        EXPECT_TRUE(globalZQ::modalBusy);
    }
    EXPECT_FALSE(globalZQ::modalBusy);
    EXPECT_EQ(globalZQ::visualCompanyKeys.size(), 21u);
}

TEST(Globals, ModalBusyHoldsReleasedOutOfOrderLeaveTheFlagRight) {
    // Two modeless windows, each holding the flag, closed in the order they were opened.
    globalZQ::modalBusy = false;
    auto first = std::make_unique<globalZQ::ModalBusyHold>();
    auto second = std::make_unique<globalZQ::ModalBusyHold>();
    first.reset();
    EXPECT_TRUE(globalZQ::modalBusy);
    second.reset();
    EXPECT_FALSE(globalZQ::modalBusy);
    // A flag already set by someone else stays set after the holds end.
    globalZQ::modalBusy = true;
    first = std::make_unique<globalZQ::ModalBusyHold>();
    first.reset();
    EXPECT_TRUE(globalZQ::modalBusy);
    globalZQ::modalBusy = false;
}
