#include "data/globalZQ.h"
#include "shell/MessageBoxPresenter.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

// The program's message presenter shows a real message box; a test answers it like a user.
TEST(MessageBoxPresenter, AnswersComeFromTheClickedButton) {
    TestEnvironment env;
    MessageBoxPresenter presenter;
    MessagePresenter* previous = setMessagePresenter(&presenter);
    QString seenText, seenTitle;
    ModalAnswerer::whenShown([&](QWidget* w) {
        seenText = ModalAnswerer::messageText(w);
        seenTitle = w->windowTitle();
        ModalAnswerer::clickButton(w, "No");
    });
    EXPECT_EQ(globalZQ::showMsg("Overwrite Restore File?", 260), 7);
    EXPECT_EQ(seenText, "Overwrite Restore File?");
    EXPECT_EQ(seenTitle, "Zarqen Message");
    ModalAnswerer::whenShown([&](QWidget* w) { ModalAnswerer::clickButton(w, "OK"); });
    EXPECT_EQ(globalZQ::showMsg("Done", 0, "Title"), 1);
    EXPECT_FALSE(globalZQ::modalBusy);
    setMessagePresenter(previous);
}
