// The menus' keys and the windows they open from the main window and the windows it owns, and the keys
// with which a text box on X11 removes text, on an X server (see MenuKeysFixture.h).
#include "planning/frmGoals.h"
#include "planning/frmTargets.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "shell/TabStrip.h"
#include "tests/data/DatabaseContent.h"
#include "tests/shell/MenuKeysFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ModalAnswerer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {
// One kind of text control the keys are tried in. The function in it runs anew for each key, so it
// has to work any number of times on the same MenuKeys and leave the same state each time.
struct Box {
    const char* kind;
    // Brings the box up with a text in it; returns it and the control that a click moves on to.
    std::function<std::pair<QWidget*, QWidget*>(MenuKeys&)> open;
};

// Each entry must come up with a text that is not empty, since a key could otherwise remove
// nothing and the test would prove nothing. The boxes lie both in the main window and in windows
// that a menu entry opens, because the keys have to work from either.
const Box kBoxes[] = {
    {"one-line box of the contact screen",
     [](MenuKeys& k) -> std::pair<QWidget*, QWidget*> {
         frmeContact* c = k.annLee();
         return {c->txtContactTitle, c->txtDept};
     }},
    {"multi-line box of the contact screen",
     [](MenuKeys& k) -> std::pair<QWidget*, QWidget*> {
         frmeContact* c = k.annLee();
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
         // The text is put in here so that the box has something to lose.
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

} // namespace

// Every box is crossed with every key. One pass opens the box, notes text, selection, cursor,
// windows and records, sends the key, checks what came up, closes it, clicks away from the box and
// compares again. Nothing is carried from one pass to the next except the main window.
TEST(MenuKeys, EveryShortcutOfTheMenusOpensItsWindowFromEveryKindOfBoxAndNoKeyChangesItsText) {
    MenuKeys k;
    ASSERT_TRUE(k.started);
    // The menus show exactly these keys.
    QStringList shownKeys;
    // Only the direct entries of each menu are read, not those of a submenu. The shortcuts are
    // written in Qt's portable form, so the names do not depend on the language.
    for (QAction* menu : k.window.menuBar()->actions())
        for (QAction* a : menu->menu()->actions())
            if (!a->shortcut().isEmpty()) shownKeys << a->shortcut().toString();
    // Sorted, so that the order of the entries in the menus does not matter.
    shownKeys.sort();
    EXPECT_EQ(shownKeys,
              QStringList({"Ctrl+A", "Ctrl+E", "Ctrl+G", "Ctrl+K", "Ctrl+O", "Ctrl+T", "Ctrl+U", "F1"}));

    // The menus' keys, then the removing keys no menu shows.
    std::vector<Key> keys = kMenuKeys;
    // A key that is in both lists is tried once, as the menus' key with the window named there.
    // Otherwise the same key could be expected to open a window in one pass and to do nothing in
    // another.
    for (const Key& r : kRemovingKeys)
        if (std::none_of(kMenuKeys.begin(), kMenuKeys.end(), [&r](const Key& m) { return m.key == r.key; }))
            keys.push_back(r);
    for (const Box& b : kBoxes) {
        for (const Key& s : keys) {
            SCOPED_TRACE(std::string(s.name) + " in the " + b.kind);
            const auto [box, next] = b.open(k);
            QWidget* host = box->window();
            const QString text = textOf(box);
            EXPECT_FALSE(text.isEmpty());
            // Read after the box is open and before the key, so that the comparison at the end
            // covers both the key and the leaving of the box.
            const QMap<QString, QStringList> stored = k.records();
            enter(box);
            // Selection and cursor are read only after the box is entered, so that a change made
            // by entering it is not blamed on the key.
            const QString selected = selectionOf(box);
            const int cursor = cursorOf(box);
            const QSet<QWidget*> before = MenuKeys::visibleWindows();
            const bool calendarKey = s.window && QLatin1String(s.window) == QLatin1String("frmEvCal");
            // The flag is shared with the answerer, so it still exists if the calendar comes up
            // after this pass has stopped waiting.
            auto calendar = std::make_shared<bool>(false);
            // The answerer has to be in place before the key is sent: a dialog that runs its own
            // event loop would give control back to the lines below only once it is closed.
            if (calendarKey)
                ModalAnswerer::whenShown(QStringLiteral("frmEvCal"), [calendar](QWidget* w) {
                    *calendar = true;
                    static_cast<QDialog*>(w)->reject();
                });
            userActs(box);
            // Sent to whatever holds the focus, which in a compound control such as an editable
            // selector can be an inner widget rather than the box itself.
            QTest::keyClick(QApplication::focusWidget(), s.key.key(), s.key.keyboardModifiers());

            if (calendarKey) {
                EXPECT_TRUE(QTest::qWaitFor([calendar] { return *calendar; }, EventLoop::kOnlyAHangMs))
                    << "no calendar";
            } else if (s.window) {
                // The window must not have been visible before the key, so one that was already up
                // does not pass for the one the key should open.
                QWidget* opened = MenuKeys::shown(QString::fromLatin1(s.window), before);
                EXPECT_TRUE(opened && !before.contains(opened)) << "no new " << s.window;
                if (opened) {
                    EXPECT_TRUE(MenuKeys::becomesActive(opened));
                }
            } else {
                // Nothing announces that a window will not come, so events are run for a fixed 60
                // ms before the new windows are compared with none.
                QTest::qWait(60);
                EXPECT_EQ(MenuKeys::openedSince(before), QStringList());
            }
            // User Profile, Performance and Keysearch return to the company screen, which shows the
            // company selector's text afresh.
            const bool shownAfresh =
                box == k.window.cmbSelection && s.window &&
                QStringList({"frmUProfile", "frmGoals", "frmKeySearch"}).contains(QLatin1String(s.window));
            // A key may take the main window to another screen and hide the box. There is then no
            // text to compare here, but the records are still compared below.
            if (box->isVisible()) {
                EXPECT_EQ(textOf(box), text);
                if (!shownAfresh) {
                    EXPECT_EQ(selectionOf(box), selected);
                    EXPECT_EQ(cursorOf(box), cursor);
                }
            }
            // The windows it opened are closed; a click moves on from the box, which saves it where
            // the box saves when it is left.
            for (QWidget* w : MenuKeys::visibleWindows())
                if (!before.contains(w)) w->close();
            MenuKeys::activate(host);
            // The click lands 4 pixels from the left edge at half height, so at (4, 10) in a
            // control 20 pixels high.
            if (next->isVisible()) QTest::mouseClick(next, Qt::LeftButton, {}, QPoint(4, next->height() / 2));
            if (box->isVisible()) {
                EXPECT_EQ(textOf(box), text);
            }
            // The text on the screen alone would not show a change that had been saved. No
            // difference gives an empty string, and a failure prints what differs.
            EXPECT_EQ(DatabaseContent::difference(stored, k.records()), "");
            // A tool window is closed so that the next key gets it opened anew; the main window
            // stays for all passes.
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
    // End puts the cursor behind the last letter and drops any selection, so Backspace takes just
    // the final "s" and not a selected text.
    QTest::keyClick(title, Qt::Key_End);
    const QSet<QWidget*> before = MenuKeys::visibleWindows();
    // Ctrl+Z undoes, Ctrl+Left moves by words, Ctrl+X cuts: none of them is a menu's.
    QTest::keyClick(title, Qt::Key_Backspace);
    EXPECT_EQ(title->text(), "Northfield Analytic");
    QTest::keyClick(title, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title->text(), "Northfield Analytics");
    // The undo has left the cursor at the end, so one word to the left with Shift selects
    // "Analytics".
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
            // In the third round this already holds the tool window, so here, unlike in the
            // shortcut test, a window that was visible before is accepted.
            const QSet<QWidget*> before = MenuKeys::visibleWindows();
            k.window.menuEntry(QString::fromLatin1(t.entry))->trigger();
            QWidget* w = MenuKeys::shown(QString::fromLatin1(t.window), before);
            ASSERT_TRUE(w);
            EXPECT_TRUE(MenuKeys::becomesActive(w));
            // Only the second round leaves its window open, and that is what the third round needs
            // to find.
            if (std::string(when) != "after it was closed") w->close();
        }
        for (QWidget* w : MenuKeys::visibleWindows())
            if (w != &k.window) w->close();
    }
}

// A disabled action does not take its shortcut, so the key press goes on to the text box, where it
// may have a meaning of its own: Ctrl+K, for one, deletes to the end of the line on X11.
TEST(MenuKeys, TheKeyOfAnEntryNotYetEnabledDoesNothingNeitherInTheBoxNorElsewhere) {
    MenuKeys k;
    ASSERT_TRUE(k.started);
    // The entries with a key that the first activation enables, as they are until then.
    std::vector<Key> waiting;
    for (const char* name : {"Uprofile", "Goals", "targets", "ActionPlan", "Keysearch"}) {
        QAction* entry = k.window.menuEntry(QString::fromLatin1(name));
        entry->setEnabled(false);
        // The entry is matched to its key by the shortcut it carries, not by a name.
        for (const Key& key : kMenuKeys)
            if (QKeySequence(key.key) == entry->shortcut()) waiting.push_back(key);
    }
    // Each of the five entries must have found exactly one key; with an empty list the loops below
    // would pass without testing anything.
    ASSERT_EQ(waiting.size(), 5u);
    frmeContact* contact = k.annLee();
    for (QWidget* box : std::initializer_list<QWidget*>{contact->txtContactTitle, contact->txtContactNotes}) {
        for (const Key& key : waiting) {
            SCOPED_TRACE(std::string(key.name) + " in " + box->objectName().toStdString());
            expectKeyDoesNothing(&k.window, box, key.key);
        }
    }
}

TEST(MenuKeys, WhileAListOrACalendarIsDroppedDownTheKeysGoToIt) {
    MenuKeys k;
    ASSERT_TRUE(k.started);
    k.pick(k.window.cmbSelection, QStringLiteral("Brightwater Systems"));
    k.tab(QStringLiteral("Position"));
    k.pick(k.window.positionScreen()->cmbPosSelection, QStringLiteral("Team Lead, Billing"));
    QComboBox* selector = k.window.cmbSelection;
    QDateEdit* expires = k.window.positionScreen()->dtpExpires;
    const struct {
        const char* name;
        QWidget* box;
        std::function<void()> dropDown;
        // Keys the open list then still takes, closing it, and what the box then shows.
        std::vector<QKeyCombination> closing;
        std::function<QString()> afterwards;
    } cases[] = {
        {"the expiry date's calendar", expires,
         [expires] {
             MenuKeys::activate(expires->window());
             userActs(expires);
             // Six pixels in from the right edge is where the drop-down arrow lies: in a box 100
             // wide and 20 high the click is at (94, 10).
             QTest::mouseClick(expires, Qt::LeftButton, {}, QPoint(expires->width() - 6, expires->height() / 2));
         },
         {}, [expires] { return textOf(expires); }},
        {"the company selector's list", selector,
         [selector] {
             MenuKeys::activate(selector->window());
             selector->showPopup();
         },
         {QKeyCombination(Qt::Key_Down), QKeyCombination(Qt::Key_Return)},
         [selector] { return selector->itemText(selector->findText(selector->currentText()) + 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = textOf(c.box);
        // Worked out before the list opens, because choosing an item changes the current text from
        // which the next one is found.
        const QString expected = c.afterwards();
        c.dropDown();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        QWidget* popup = QApplication::activePopupWidget();
        const QSet<QWidget*> before = MenuKeys::visibleWindows();
        for (const Key& key : kMenuKeys) {
            SCOPED_TRACE(key.name);
            QWidget* focus = QApplication::focusWidget();
            // Checked before each key, since a key that closed the popup or moved the focus out of
            // it would make the following ones test something else.
            ASSERT_TRUE(focus && focus->window() == popup);
            userActs(focus);
            QTest::keyClick(focus, key.key.key(), key.key.keyboardModifiers());
            QTest::qWait(60);
            EXPECT_EQ(MenuKeys::openedSince(before), QStringList());
            EXPECT_EQ(QApplication::activePopupWidget(), popup);
            EXPECT_EQ(textOf(c.box), text);
        }
        // The list still takes its own keys; the calendar is closed.
        for (const QKeyCombination& key : c.closing)
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        // The calendar has no closing keys in its case, so it is closed directly and the date must
        // be as it was.
        if (c.closing.empty()) popup->close();
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        EXPECT_EQ(textOf(c.box), expected);
    }
}
