// The menus' keys and the windows they open, on an X server: there Qt gives the text boxes the X11 key
// bindings (Ctrl+U deletes to the line's start, Ctrl+E goes to its end, Ctrl+K kills the rest ...), which
// the offscreen platform does not have, and a window manager decides which window comes up on top.
#include "data/dataZQ.h"
#include "planning/frmGoals.h"
#include "planning/frmTargets.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "shell/TabStrip.h"
#include "shell/frmData.h"
#include "tests/data/DatabaseContent.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <memory>
#include <xcb/xcb.h>

namespace {
// What a user's click or key press does to the X server's time that the program knows: it moves it on
// (here by a property change of the window, whose notice carries the server's time). The window manager
// refuses an activation whose time stamp is not newer than what it last saw, so commands run without
// real input would be refused where a user's are not.
void userActs(QWidget* w) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11) << "not on an X server";
    xcb_connection_t* c = x11->connection();
    static const xcb_atom_t atom = [c] {
        const char name[] = "ZQ_TEST_USER_TIME";
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }();
    const uint32_t value = 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(w->window()->winId()), atom,
                        XCB_ATOM_CARDINAL, 32, 1, &value);
    xcb_flush(c);
    QTest::qWait(30);
}

struct MenuKeys {
    MenuKeys() : db(env.openDatabase()) {
        installPictures(env.programFolder());
        installHelpSet(env.programFolder());
        QFile::copy(QStringLiteral(ZQ_SOURCE_DIR "/resources/planning/objectives.zqd"),
                    env.file(QStringLiteral("objectives.zqd")));
        fillSampleDatabase(db);
        db.execQuery("UPDATE Contact SET Notes='Met her at the spring fair' WHERE FirstName='Ann'");
        started = startMainWindow(window);
        window.show();
        activate(&window);
    }
    ~MenuKeys() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &window && w->isVisible()) w->close();
        window.close();
    }
    static void activate(QWidget* w) {
        userActs(w);
        w->raise();
        w->activateWindow();
        EXPECT_TRUE(becomesActive(w)) << w->objectName().toStdString();
    }
    // QTest::qWaitForWindowActive also counts a window whose owner is active.
    static bool becomesActive(QWidget* w) {
        return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 3000);
    }
    void pick(QComboBox* box, const QString& text) { pickEntry(box, text); }
    void tab(const QString& key) {
        const int i = window.TabStrip1->tabIndex(key);
        if (window.TabStrip1->currentIndex() != i)
            QTest::mouseClick(window.TabStrip1, Qt::LeftButton, {}, window.TabStrip1->tabRect(i).center());
    }
    // A visible window of that name, one not among those given when there is such.
    static QWidget* shown(const QString& name, const QSet<QWidget*>& before = {}) {
        QWidget* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == name && (!found || !before.contains(w))) found = w;
        return found;
    }
    static QSet<QWidget*> visibleWindows() {
        QSet<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isWindow()) out.insert(w);
        return out;
    }
    // The records' tables: the settings may change when a window opens.
    QMap<QString, QStringList> records() {
        QMap<QString, QStringList> all = DatabaseContent::snapshot(db);
        QMap<QString, QStringList> out;
        for (const char* table : {"Company", "Contact", "Position", "Address"})
            out.insert(QString::fromLatin1(table), all.value(QString::fromLatin1(table)));
        return out;
    }
    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder messages;
    dataZQ& db;
    frmData window;
    bool started = false;
};

QString textOf(QWidget* box) {
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(box)) return e->toPlainText();
    if (auto* e = qobject_cast<QComboBox*>(box)) return e->currentText();
    if (auto* e = qobject_cast<QDateEdit*>(box)) return e->text();
    return QStringLiteral("<unknown box>");
}

QString selectionOf(QWidget* box) {
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e->selectedText();
    if (auto* e = qobject_cast<QPlainTextEdit*>(box)) return e->textCursor().selectedText();
    if (auto* e = qobject_cast<QComboBox*>(box)) return e->lineEdit() ? e->lineEdit()->selectedText() : QString();
    if (auto* e = box->findChild<QLineEdit*>()) return e->selectedText(); // a date picker's
    return {};
}

// Puts the cursor into the box after its last character, as a click behind the text does.
void enter(QWidget* box) {
    MenuKeys::activate(box->window());
    box->setFocus(Qt::MouseFocusReason);
    if (auto* e = qobject_cast<QPlainTextEdit*>(box)) e->moveCursor(QTextCursor::End);
    if (auto* e = qobject_cast<QLineEdit*>(box)) e->end(false);
    if (auto* e = qobject_cast<QComboBox*>(box); e && e->lineEdit()) e->lineEdit()->end(false);
    EXPECT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }));
}

struct Box {
    const char* kind;
    // Brings the box up with a text in it; returns it and the control that a click moves on to.
    std::function<std::pair<QWidget*, QWidget*>(MenuKeys&)> open;
};

// Ann Lee on the contact screen.
frmeContact* annLee(MenuKeys& k) {
    k.pick(k.window.cmbSelection, QStringLiteral("Brightwater Systems"));
    k.tab(QStringLiteral("Contact"));
    k.pick(k.window.contactScreen()->cmbContacts, QStringLiteral("Ann Lee"));
    return k.window.contactScreen();
}

const Box kBoxes[] = {
    {"one-line box of the contact screen",
     [](MenuKeys& k) -> std::pair<QWidget*, QWidget*> {
         frmeContact* c = annLee(k);
         return {c->txtContactTitle, c->txtDept};
     }},
    {"multi-line box of the contact screen",
     [](MenuKeys& k) -> std::pair<QWidget*, QWidget*> {
         frmeContact* c = annLee(k);
         return {c->txtContactNotes, c->txtDept};
     }},
    {"editable company selector",
     [](MenuKeys& k) -> std::pair<QWidget*, QWidget*> {
         k.pick(k.window.cmbSelection, QStringLiteral("Northfield Analytics"));
         k.tab(QStringLiteral("Company"));
         return {k.window.cmbSelection, k.window.TabStrip1};
     }},
    {"date picker of the position screen",
     [](MenuKeys& k) -> std::pair<QWidget*, QWidget*> {
         k.pick(k.window.cmbSelection, QStringLiteral("Brightwater Systems"));
         k.tab(QStringLiteral("Position"));
         k.pick(k.window.positionScreen()->cmbPosSelection, QStringLiteral("Team Lead, Billing"));
         return {k.window.positionScreen()->dtpExpires, k.window.positionScreen()->txtKeyword};
     }},
    {"one-line box of the targets window",
     [](MenuKeys& k) -> std::pair<QWidget*, QWidget*> {
         k.window.menuEntry(QStringLiteral("targets"))->trigger();
         auto* targets = static_cast<frmTargets*>(MenuKeys::shown(QStringLiteral("frmTargets")));
         targets->txtCompany->setText(QStringLiteral("Harbor Freight Analytics"));
         return {targets->txtCompany, targets->txtBusiness};
     }},
    {"date picker of the performance window",
     [](MenuKeys& k) -> std::pair<QWidget*, QWidget*> {
         k.window.menuEntry(QStringLiteral("Goals"))->trigger();
         auto* goals = static_cast<frmGoals*>(MenuKeys::shown(QStringLiteral("frmGoals")));
         return {goals->dtpStart, goals->txtDelta};
     }},
};

const struct {
    const char* name;
    QKeyCombination key;
    const char* window;
} kShortcuts[] = {
    {"Ctrl+U", Qt::CTRL | Qt::Key_U, "frmUProfile"}, {"Ctrl+G", Qt::CTRL | Qt::Key_G, "frmGoals"},
    {"Ctrl+T", Qt::CTRL | Qt::Key_T, "frmTargets"},  {"Ctrl+E", Qt::CTRL | Qt::Key_E, "frmEvCal"},
    {"Ctrl+A", Qt::CTRL | Qt::Key_A, "frmActionPlan"}, {"Ctrl+O", Qt::CTRL | Qt::Key_O, "frmOptions"},
    {"Ctrl+K", Qt::CTRL | Qt::Key_K, "frmKeySearch"}, {"F1", QKeyCombination(Qt::Key_F1), "frmHelpBox"},
};
} // namespace

TEST(MenuKeys, EveryShortcutOfTheMenusOpensItsWindowFromEveryKindOfBoxAndChangesNoText) {
    MenuKeys k;
    ASSERT_TRUE(k.started);
    // The menus show exactly these keys.
    QStringList shownKeys;
    for (QAction* menu : k.window.menuBar()->actions())
        for (QAction* a : menu->menu()->actions())
            if (!a->shortcut().isEmpty()) shownKeys << a->shortcut().toString();
    shownKeys.sort();
    EXPECT_EQ(shownKeys,
              QStringList({"Ctrl+A", "Ctrl+E", "Ctrl+G", "Ctrl+K", "Ctrl+O", "Ctrl+T", "Ctrl+U", "F1"}));

    for (const Box& b : kBoxes) {
        for (const auto& s : kShortcuts) {
            SCOPED_TRACE(std::string(s.name) + " in the " + b.kind);
            const auto [box, next] = b.open(k);
            QWidget* host = box->window();
            const QString text = textOf(box);
            EXPECT_FALSE(text.isEmpty());
            const QMap<QString, QStringList> stored = k.records();
            enter(box);
            const QString selected = selectionOf(box); // a date picker selects its first part
            const QSet<QWidget*> before = MenuKeys::visibleWindows();
            auto calendar = std::make_shared<bool>(false);
            if (QLatin1String(s.window) == QLatin1String("frmEvCal"))
                ModalAnswerer::whenShown(QStringLiteral("frmEvCal"), [calendar](QWidget* w) {
                    *calendar = true;
                    static_cast<QDialog*>(w)->reject();
                });
            userActs(box);
            QTest::keyClick(QApplication::focusWidget(), s.key.key(), s.key.keyboardModifiers());

            QWidget* opened = MenuKeys::shown(QString::fromLatin1(s.window), before);
            if (QLatin1String(s.window) == QLatin1String("frmEvCal")) {
                EXPECT_TRUE(QTest::qWaitFor([calendar] { return *calendar; }, 2000)) << "no calendar";
            } else {
                EXPECT_TRUE(opened && !before.contains(opened)) << "no new " << s.window;
                if (opened) {
                    EXPECT_TRUE(MenuKeys::becomesActive(opened));
                }
            }
            if (box->isVisible()) {
                EXPECT_EQ(textOf(box), text);
                EXPECT_EQ(selectionOf(box), selected);
            }
            // The windows it opened are closed; a click moves on from the box, which saves it where
            // the box saves when it is left.
            for (QWidget* w : MenuKeys::visibleWindows())
                if (!before.contains(w)) w->close();
            MenuKeys::activate(host);
            if (next->isVisible()) QTest::mouseClick(next, Qt::LeftButton, {}, QPoint(4, next->height() / 2));
            if (box->isVisible()) {
                EXPECT_EQ(textOf(box), text);
            }
            EXPECT_EQ(DatabaseContent::difference(stored, k.records()), "");
            if (host != &k.window) host->close();
        }
    }
}

TEST(MenuKeys, KeysNoMenuShowsKeepTheBoxsOwnMeaning) {
    MenuKeys k;
    ASSERT_TRUE(k.started);
    QLineEdit* title = k.window.companyScreen()->txtTitle;
    k.pick(k.window.cmbSelection, QStringLiteral("Northfield Analytics"));
    k.tab(QStringLiteral("Company"));
    enter(title);
    const QSet<QWidget*> before = MenuKeys::visibleWindows();
    // Ctrl+Z undoes, Ctrl+Left moves by words, Ctrl+X cuts: none of them is a menu's.
    QTest::keyClick(title, Qt::Key_Backspace);
    EXPECT_EQ(title->text(), "Northfield Analytic");
    QTest::keyClick(title, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title->text(), "Northfield Analytics");
    QTest::keyClick(title, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(title->selectedText(), "Analytics");
    EXPECT_EQ(MenuKeys::visibleWindows(), before);
}

TEST(MenuKeys, EveryToolWindowOfTheMenusComesUpActiveAboveTheMainWindow) {
    MenuKeys k;
    ASSERT_TRUE(k.started);
    const struct {
        const char* entry;
        const char* window;
    } cases[] = {
        {"FileImport", "frmImport"},   {"PrintReport", "frmReport"},     {"Uprofile", "frmUProfile"},
        {"Goals", "frmGoals"},         {"targets", "frmTargets"},        {"ActionPlan", "frmActionPlan"},
        {"ToolsPreferences", "frmPreferences"}, {"ToolsOptions", "frmOptions"}, {"Keysearch", "frmKeySearch"},
        {"HelpAll", "frmHelpBox"},     {"HelpAbout", "frmAbout"},
    };
    // Three times: first; again after it was closed (the import and search windows are kept hidden then);
    // and again while it is still open under the main window, which was clicked meanwhile.
    for (const auto& t : cases) {
        for (const char* when : {"first", "after it was closed", "while it is open underneath"}) {
            SCOPED_TRACE(std::string(t.entry) + ", " + when);
            MenuKeys::activate(&k.window);
            userActs(&k.window);
            const QSet<QWidget*> before = MenuKeys::visibleWindows();
            k.window.menuEntry(QString::fromLatin1(t.entry))->trigger();
            QWidget* w = MenuKeys::shown(QString::fromLatin1(t.window), before);
            ASSERT_TRUE(w);
            EXPECT_TRUE(MenuKeys::becomesActive(w));
            if (std::string(when) != "after it was closed") w->close();
        }
        for (QWidget* w : MenuKeys::visibleWindows())
            if (w != &k.window) w->close();
    }
}
