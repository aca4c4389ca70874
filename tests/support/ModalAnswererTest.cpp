#include "tests/support/ModalAnswerer.h"
#include "data/globalZQ.h"
#include "shell/MessageBoxPresenter.h"
#include "shell/msgE.h"
#include "tests/support/TestEnvironment.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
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

namespace {

// The limit the tests of the watch give a modal window, in milliseconds.
constexpr int kLimitMs = 400;

// While it lives, a modal window waits kLimitMs at most.
class ShortLimit {
public:
    ShortLimit() : m_previous(ModalAnswerer::Application::setUnansweredLimit(kLimitMs)) {}
    ~ShortLimit() { ModalAnswerer::Application::setUnansweredLimit(m_previous); }

private:
    int m_previous;
};

// What a step reported as failures (kept from the test's own result) and how long it took.
struct Reported {
    QStringList failures;
    qint64 ms = 0;
};

Reported reportedBy(const std::function<void()>& step) {
    testing::TestPartResultArray results;
    QElapsedTimer clock;
    clock.start();
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        step();
    }
    Reported reported;
    reported.ms = clock.elapsed();
    for (int i = 0; i < results.size(); ++i)
        reported.failures << QString::fromStdString(results.GetTestPartResult(i).message());
    return reported;
}

int execDialog(const QString& objectName, const QString& title, const QString& label) {
    QDialog dialog;
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(title);
    new QLabel(label, &dialog);
    return dialog.exec();
}

} // namespace

// A modal window that no step answers is closed once it has waited the limit, and the test fails naming
// the window's kind, title and text; the code that showed it goes on with the answer Escape gives.
TEST(UnansweredModalWindows, AreClosedAndFailTheTestNamingTheirTitleAndText) {
    TestEnvironment env;
    MessageBoxPresenter presenter;
    MessagePresenter* previous = setMessagePresenter(&presenter);
    ShortLimit limit;
    const struct {
        const char* kind;
        std::function<int()> show;
        int result;
        QStringList named;
    } cases[] = {
        {"the data layer's question in a QMessageBox",
         [] { return globalZQ::showMsg("Overwrite Restore File?", 260); },
         7,
         {"QMessageBox", "titled \"Zarqen Message\"", "\"Overwrite Restore File?\""}},
        {"the program's own message box",
         [] { return msgE(nullptr, "Cannot open the file.", 4, "File Access Error"); },
         0,
         {"frmMsg", "\"File Access Error\"", "\"Cannot open the file.\""}},
        {"a dialog's exec",
         [] { return execDialog("frmPick", "Pick a Contact", "Choose one contact"); },
         QDialog::Rejected,
         {"QDialog \"frmPick\"", "titled \"Pick a Contact\"", "\"Choose one contact\""}},
        {"a file dialog",
         [] {
             QFileDialog dialog(nullptr, "Zarqen - Objectives", QDir::tempPath(), "Objectives (*.obj)");
             return dialog.exec();
         },
         QDialog::Rejected,
         {"QFileDialog", "titled \"Zarqen - Objectives\""}},
        {"a box nobody answers under one that was answered",
         [] {
             ModalAnswerer::whenShown("zqMessageBox",
                                      [](QWidget* w) { ModalAnswerer::clickButton(w, "OK"); });
             QTimer::singleShot(50, [] { globalZQ::showMsg("The second box"); });
             return execDialog("frmFirst", "First", "The first box");
         },
         QDialog::Rejected,
         {"\"frmFirst\"", "\"The first box\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        int result = -1;
        const Reported reported = reportedBy([&] { result = c.show(); });
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(reported.failures.size(), 1) << reported.failures.join('\n').toStdString();
        const QString failure = reported.failures[0];
        EXPECT_TRUE(failure.contains("A modal window no step of the test answered was closed after 0.4 s"))
            << failure.toStdString();
        for (const QString& name : c.named)
            EXPECT_TRUE(failure.contains(name)) << name.toStdString() << " in " << failure.toStdString();
        EXPECT_FALSE(failure.contains("second box")) << failure.toStdString();
        EXPECT_GE(reported.ms, kLimitMs - 100);
        EXPECT_LT(reported.ms, kLimitMs + 2000);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_FALSE(globalZQ::modalBusy);
    setMessagePresenter(previous);
}

// Waiting is not hanging: an answer at work inside the window longer than the limit, and a modal window
// that the test's own code shows and drives, are left to the test.
TEST(UnansweredModalWindows, AnAnswerAtWorkAndAWindowTheTestDrivesAreLeftOpen) {
    ShortLimit limit;
    QMessageBox box(QMessageBox::Question, "Zarqen Message", "Save the changes?",
                    QMessageBox::Yes | QMessageBox::No);
    ModalAnswerer::whenShown([](QWidget* w) {
        QTest::qWait(3 * kLimitMs);
        ModalAnswerer::clickButton(w, "Yes");
    });
    int result = -1;
    Reported reported = reportedBy([&] { result = box.exec(); });
    EXPECT_EQ(reported.failures, QStringList());
    EXPECT_EQ(result, QMessageBox::Yes);
    EXPECT_GE(reported.ms, 3 * kLimitMs);

    QDialog dialog;
    dialog.setModal(true);
    auto* edit = new QLineEdit(&dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    reported = reportedBy([&] {
        QTest::qWait(3 * kLimitMs);
        QTest::keyClicks(edit, "Acme");
    });
    EXPECT_EQ(reported.failures, QStringList());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(edit->text(), "Acme");
}
