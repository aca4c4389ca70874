/*
 * Pins the process-wide helpers: quoting, message boxes, serial numbers and the nested holds on
 * modalBusy. The flag and the serial counter are shared by the whole process, so a test that
 * depends on one sets or resets it first instead of relying on what an earlier test left.
 */
#include "data/OpLog.h"
#include "data/globalZQ.h"
#include "data/modClassIDGenerator.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <optional>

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
        // showMsg has to put back the value it found, not simply clear the flag: the first box
        // starts from false yet is shown with it true, and the second has to end true.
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

TEST(Globals, ModalBusyHoldsReleasedInAnyOrderClearTheFlagOnlyAtTheLast) {
    for (bool firstOpenedGoesFirst : {true, false}) {
        for (bool before : {false, true}) {
            globalZQ::modalBusy = before;
            // Optionals let the holds go out of scope order. If each hold just restored the value
            // it saw, then with before false, releasing first would write false while second is
            // still open, and second would then write true.
            std::optional<globalZQ::ModalBusyHold> first, second;
            first.emplace();
            second.emplace();
            (firstOpenedGoesFirst ? first : second).reset();
            EXPECT_TRUE(globalZQ::modalBusy);
            (firstOpenedGoesFirst ? second : first).reset();
            EXPECT_EQ(globalZQ::modalBusy, before) << firstOpenedGoesFirst;
        }
    }
    globalZQ::modalBusy = false;
}
