#pragma once

// The main window on an X server, with the keys a user may press in a text box: there Qt gives the text
// boxes the X11 key bindings (Ctrl+U deletes the line, Ctrl+K kills to its end, Ctrl+D deletes the next
// character ...), which the offscreen platform does not have, and a window manager decides which window
// comes up on top.
#include "data/dataZQ.h"
#include "shell/frmData.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QKeyCombination>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class frmeContact;
class QWidget;

// What a user's click or key press does to the X server's time that the program knows: it moves it on.
// The window manager refuses an activation whose time stamp is not newer than what it last saw, so
// commands run without real input would be refused where a user's are not.
void userActs(QWidget* w);

struct MenuKeys {
    MenuKeys();
    ~MenuKeys();
    static void activate(QWidget* w);
    // QTest::qWaitForWindowActive also counts a window whose owner is active.
    static bool becomesActive(QWidget* w);
    void pick(QComboBox* box, const QString& text);
    void tab(const QString& key);
    // Ann Lee of Brightwater Systems on the contact screen.
    frmeContact* annLee();
    // A visible window of that name, one not among those given when there is such.
    static QWidget* shown(const QString& name, const QSet<QWidget*>& before = {});
    static QSet<QWidget*> visibleWindows();
    // The windows and dialogs shown since `before` (tool tips and pop-ups left out).
    static QStringList openedSince(const QSet<QWidget*>& before);
    // The records' tables: the settings may change when a window opens.
    QMap<QString, QStringList> records();

    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder messages;
    dataZQ& db;
    frmData window;
    bool started = false;
};

// A key as the test presses it; `window` is the objectName of the window it opens from the main window's
// boxes, null for a key that must do nothing there.
struct Key {
    const char* name;
    QKeyCombination key;
    const char* window;
};
// Every key the menus show, with the window its entry opens.
extern const std::vector<Key> kMenuKeys;
// The keys with which a text box on X11 removes text and a text box on Windows does not (the X11-only
// bindings of Qt's removing keys, and Backspace with Alt, which Windows takes as Undo).
extern const std::vector<Key> kRemovingKeys;

// What a box shows, what of it is selected and where its cursor stands.
QString textOf(QWidget* box);
QString selectionOf(QWidget* box);
int cursorOf(QWidget* box);

// Clicks into the box and leaves a part of its text selected, cursor and selection inside the text, as a
// user does with Shift and the arrows: every removing key then has text on both sides to remove.
void enter(QWidget* box);

// Presses the key into the focused control; a modal window it opens over `host` is recorded in *opened
// and closed, so that a fault cannot hang the test.
void press(QWidget* host, const QKeyCombination& key, QStringList* opened);

// Enters the box of `host` and presses the key there: no window opens (one that does is closed), and the
// box's text, selection and cursor stay as they were.
void expectKeyDoesNothing(QWidget* host, QWidget* box, const QKeyCombination& key);
