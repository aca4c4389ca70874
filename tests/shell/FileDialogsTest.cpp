// Every file dialog of the program, opened on an X server from its window's button as a user opens it:
// each is Qt's own dialog, whatever dialog the desktop offers, so that the program's keys, its starting
// folders and the tests reach it.
#include "pipeline/frmeDocument.h"
#include "platform/ProgramFolder.h"
#include "tests/shell/MenuKeysFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Clicks a window's button by name; the window is found among the visible ones.
void clickIn(const char* window, const char* button) {
    QWidget* w = MenuKeys::shown(QString::fromLatin1(window));
    ASSERT_TRUE(w) << window;
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(b) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

void trigger(MenuKeys& k, const char* action) {
    auto* a = k.window.findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_TRUE(a) << action;
    a->trigger();
}

} // namespace

TEST(FileDialogs, EveryFileDialogIsQtsOwn) {
    MenuKeys k;
    const struct {
        const char* what;
        const char* dialog;
        std::function<void(MenuKeys&)> open;
    } cases[] = {
        {"Options, the PDF reader", "cdlgOptions",
         [](MenuKeys& k) {
             trigger(k, "ToolsOptions");
             clickIn("frmOptions", "cmdBrowsePDF");
         }},
        {"Options, the alarm sound", "cdlgOptions",
         [](MenuKeys& k) {
             trigger(k, "ToolsOptions");
             clickIn("frmOptions", "cmdAlarmfileBrowse");
         }},
        {"Action Plan, its objectives file", "cdlgObj",
         [](MenuKeys& k) {
             k.window.toolButton(QStringLiteral("plan"))->trigger();
             clickIn("frmActionPlan", "cmdBrowse");
         }},
        {"Goals, its goals file", "cdlgGoals",
         [](MenuKeys& k) {
             k.window.toolButton(QStringLiteral("goals"))->trigger();
             clickIn("frmGoals", "cmdBrowse");
         }},
        {"Import, the file to import", "cdlg",
         [](MenuKeys& k) {
             k.window.toolButton(QStringLiteral("import"))->trigger();
             clickIn("frmImport", "cmdDialog");
         }},
        {"the document screen, the document", "dlgSelectDocument",
         [](MenuKeys& k) {
             k.tab(QStringLiteral("Document"));
             QTest::mouseClick(k.window.documentScreen()->cmdLoadDocument, Qt::LeftButton);
         }},
        {"the template editor, its template", "cdlgEditor",
         [](MenuKeys& k) {
             ModalAnswerer::whenShown(QStringLiteral("frmEditor"), [](QWidget* editor) {
                 QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("cmdBrowse")),
                                   Qt::LeftButton);
                 editor->close();
             });
             QAction* editor = k.window.toolButton(QStringLiteral("editor"));
             editor->setEnabled(true); // the activation keeps it shut; the editor is opened all the same
             editor->trigger();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool shown = false;
        ModalAnswerer::whenShown(QString::fromLatin1(c.dialog), [&shown](QWidget* w) {
            shown = true;
            auto* dialog = qobject_cast<QFileDialog*>(w);
            EXPECT_TRUE(dialog);
            if (!dialog) {
                w->close();
                return;
            }
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            // Qt's own dialog, with the name box a user types into.
            EXPECT_TRUE(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")));
            dialog->reject();
        });
        c.open(k);
        EXPECT_TRUE(QTest::qWaitFor([&shown] { return shown; }));
    }
}
