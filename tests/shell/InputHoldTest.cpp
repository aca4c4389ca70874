// The input hold's own rules, on plain windows.
#include "shell/InputHold.h"
#include "tests/support/EventLoop.h"
#include "tests/support/QueuedInput.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// A window of its own with one button, its clicks counted.
struct ButtonWindow {
    explicit ButtonWindow(const char* caption)
        : button(new QPushButton(QString::fromLatin1(caption), &window)) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    QPushButton* button;
    int clicks = 0;
};
} // namespace

// A step of held work holds in turn. The outer hold's work opened a window and left its Cancel free: both
// keep taking clicks under the inner hold, while the window held from the start stays deaf under either.
TEST(InputHold, AHoldInsideAHoldKeepsFreeWhatTheOuterOneLeavesFree) {
    ButtonWindow before("Held");
    ButtonWindow progress("Cancel");
    int openedClicks = -1, cancelClicks = -1, heldClicks = -1;
    {
        const InputHold outer({progress.button});
        ButtonWindow opened("OK");
        {
            const InputHold inner;
            for (QWidget* w : {before.button, progress.button, opened.button})
                QueuedInput::click(w);
            // The work yields to the event loop.
            QCoreApplication::processEvents();
            openedClicks = opened.clicks;
            cancelClicks = progress.clicks;
            heldClicks = before.clicks;
        }
    }
    EXPECT_EQ(openedClicks, 1);
    EXPECT_EQ(cancelClicks, 1);
    EXPECT_EQ(heldClicks, 0);
    EXPECT_EQ(before.clicks, 0);

    // Both holds over, the window takes its clicks again.
    QueuedInput::click(before.button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return before.clicks == 1; }, EventLoop::kOnlyAHangMs));
}
