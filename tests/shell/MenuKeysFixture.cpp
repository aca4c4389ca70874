/*
 * Sets up the main window on an X server and gives the tests a user's view of it: activating
 * windows, focusing a box, pressing a key and reading what changed. A key press goes through
 * userActs first, which moves the X server's time on, and then to the focused widget, while a
 * timer closes a modal window that comes up. expectKeyDoesNothing joins these steps and compares
 * the box and the visible windows before and after. The waits run the event loop, so timers and X
 * events are handled during them.
 */
#include "tests/shell/MenuKeysFixture.h"

#include "records/frmeContact.h"
#include "shell/TabStrip.h"
#include "tests/data/DatabaseContent.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/EventLoop.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>

namespace {
// Sees the X server's notice of a change of a window's property as the program reads it; the program takes
// the server's time from the notice as it reads it.
class PropertyNoticeRead : public QAbstractNativeEventFilter {
public:
    PropertyNoticeRead(xcb_window_t window, xcb_atom_t atom) : m_window(window), m_atom(atom) {
        qApp->installNativeEventFilter(this);
    }
    ~PropertyNoticeRead() override { qApp->removeNativeEventFilter(this); }
    // The destructor takes this very object out of the application's filters, so a copy would have
    // no registration of its own.
    PropertyNoticeRead(const PropertyNoticeRead&) = delete;
    PropertyNoticeRead& operator=(const PropertyNoticeRead&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        // The message may be read as an xcb event only when the type says so; other platforms pass
        // other structures.
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of the response type marks an event sent by another client, so it is masked
        // out before the comparison.
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
        const auto* notice = static_cast<const xcb_property_notify_event_t*>(message);
        // Once set, it stays set, whatever notices follow. The false returned afterwards lets Qt
        // go on handling the event, which it must do to learn the time.
        seen = seen || (notice->window == m_window && notice->atom == m_atom);
        return false;
    }

    bool seen = false;

private:
    xcb_window_t m_window;
    xcb_atom_t m_atom;
};
} // namespace

void userActs(QWidget* w) {
    // A property change of the window: its notice carries the server's time.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // A failed assertion leaves only this function; the caller goes on.
    ASSERT_TRUE(x11) << "not on an X server";
    xcb_connection_t* c = x11->connection();
    // The atom is looked up once, on the first call, and kept for the process. The length passed
    // is 17, without the terminating zero. The reply belongs to the caller and is freed here; a
    // null reply gives XCB_ATOM_NONE.
    static const xcb_atom_t atom = [c] {
        const char name[] = "ZQ_TEST_USER_TIME";
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }();
    const auto window = static_cast<xcb_window_t>(w->window()->winId());
    // Installed before the request is sent, so that the notice cannot be read unseen.
    PropertyNoticeRead notice(window, atom);
    const uint32_t value = 0;
    // The server sends a notice for every such change, even when the new value equals the old one,
    // so a constant 0 serves each call.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom, XCB_ATOM_CARDINAL, 32, 1, &value);
    // xcb only queues requests; without the flush the wait below could run with nothing sent.
    xcb_flush(c);
    // The program has the server's time once it has read the notice, however busy the machine.
    EXPECT_TRUE(QTest::qWaitFor([&notice] { return notice.seen; }, EventLoop::kOnlyAHangMs));
}

MenuKeys::MenuKeys() : db(env.openDatabase()) {
    // The files and the rows are in place before startMainWindow, so the window finds them as it
    // starts.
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

MenuKeys::~MenuKeys() {
    // Windows that a test left open are closed before the main window, so they do not stay up into
    // the next test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible()) w->close();
    window.close();
}

void MenuKeys::activate(QWidget* w) {
    // The time is moved on before the activation is requested; with an old time stamp the window
    // manager would refuse it.
    userActs(w);
    w->raise();
    w->activateWindow();
    EXPECT_TRUE(becomesActive(w)) << w->objectName().toStdString();
}

bool MenuKeys::becomesActive(QWidget* w) {
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, EventLoop::kOnlyAHangMs);
}

void MenuKeys::pick(QComboBox* box, const QString& text) {
    pickEntry(box, text);
}

void MenuKeys::tab(const QString& key) {
    // A tab that is already current gets no click.
    const int i = window.TabStrip1->tabIndex(key);
    if (window.TabStrip1->currentIndex() != i)
        QTest::mouseClick(window.TabStrip1, Qt::LeftButton, {}, window.TabStrip1->tabRect(i).center());
}

frmeContact* MenuKeys::annLee() {
    pick(window.cmbSelection, QStringLiteral("Brightwater Systems"));
    tab(QStringLiteral("Contact"));
    pick(window.contactScreen()->cmbContacts, QStringLiteral("Ann Lee"));
    return window.contactScreen();
}

QWidget* MenuKeys::shown(const QString& name, const QSet<QWidget*>& before) {
    QWidget* found = nullptr;
    // The first match is taken even if it was there before; a later one replaces it only when it
    // is new. With an old A and a new B of the same name the result is B in either order. Null
    // when there is none.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name && (!found || !before.contains(w))) found = w;
    return found;
}

QSet<QWidget*> MenuKeys::visibleWindows() {
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow()) out.insert(w);
    return out;
}

QStringList MenuKeys::openedSince(const QSet<QWidget*>& before) {
    QStringList out;
    // The set has no fixed order, so neither have the names returned when several windows opened.
    for (QWidget* w : visibleWindows())
        if (!before.contains(w) &&
            (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog || w->windowType() == Qt::Tool))
            out << w->objectName();
    return out;
}

QMap<QString, QStringList> MenuKeys::records() {
    QMap<QString, QStringList> all = DatabaseContent::snapshot(db);
    QMap<QString, QStringList> out;
    // Each of the four names gets an entry, an empty list if the snapshot lacks the table.
    for (const char* table : {"Company", "Contact", "Position", "Address"})
        out.insert(QString::fromLatin1(table), all.value(QString::fromLatin1(table)));
    return out;
}

const std::vector<Key> kMenuKeys = {
    {"Ctrl+U", Qt::CTRL | Qt::Key_U, "frmUProfile"},   {"Ctrl+G", Qt::CTRL | Qt::Key_G, "frmGoals"},
    {"Ctrl+T", Qt::CTRL | Qt::Key_T, "frmTargets"},    {"Ctrl+E", Qt::CTRL | Qt::Key_E, "frmEvCal"},
    {"Ctrl+A", Qt::CTRL | Qt::Key_A, "frmActionPlan"}, {"Ctrl+O", Qt::CTRL | Qt::Key_O, "frmOptions"},
    {"Ctrl+K", Qt::CTRL | Qt::Key_K, "frmKeySearch"},  {"F1", QKeyCombination(Qt::Key_F1), "frmHelpBox"},
};

// Ctrl+U and Ctrl+K, the menus' keys, remove text as well; Ctrl+Shift+U empties a date box's part as
// Ctrl+U does.
const std::vector<Key> kRemovingKeys = {
    {"Ctrl+U", Qt::CTRL | Qt::Key_U, nullptr},
    {"Ctrl+K", Qt::CTRL | Qt::Key_K, nullptr},
    {"Ctrl+D", Qt::CTRL | Qt::Key_D, nullptr},
    {"F20", QKeyCombination(Qt::Key_F20), nullptr},
    {"Alt+Backspace", Qt::ALT | Qt::Key_Backspace, nullptr},
    {"Ctrl+Shift+U", Qt::CTRL | Qt::SHIFT | Qt::Key_U, nullptr},
};

namespace {
// The line edit inside a one-line box, a combo or a date box. Null for other widgets and for a
// combo that cannot be edited, so callers must check.
QLineEdit* lineOf(QWidget* box) {
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e;
    if (auto* e = qobject_cast<QComboBox*>(box)) return e->lineEdit();
    if (qobject_cast<QDateEdit*>(box)) return box->findChild<QLineEdit*>(); // a date picker's
    return nullptr;
}
} // namespace

QString textOf(QWidget* box) {
    if (auto* e = qobject_cast<QPlainTextEdit*>(box)) return e->toPlainText();
    if (auto* e = qobject_cast<QComboBox*>(box)) return e->currentText();
    if (QLineEdit* e = lineOf(box)) return e->text();
    // A widget without text, such as a button, gives this constant, so a comparison before and
    // after still holds.
    return QStringLiteral("<no text>");
}

QString selectionOf(QWidget* box) {
    if (auto* e = qobject_cast<QPlainTextEdit*>(box)) return e->textCursor().selectedText();
    if (QLineEdit* e = lineOf(box)) return e->selectedText();
    return {};
}

int cursorOf(QWidget* box) {
    if (auto* e = qobject_cast<QPlainTextEdit*>(box)) return e->textCursor().position();
    if (QLineEdit* e = lineOf(box)) return e->cursorPosition();
    return -1;
}

void enter(QWidget* box) {
    MenuKeys::activate(box->window());
    box->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); })) << box->objectName().toStdString();
    if (auto* e = qobject_cast<QPlainTextEdit*>(box)) {
        // Only the first line counts here, so the selection never crosses a line break. Thirty
        // characters give a selection from 10 to 20 with the cursor at 20.
        const int length = int(e->document()->firstBlock().text().size());
        QTextCursor c = e->textCursor();
        c.setPosition(length / 3);
        c.setPosition(2 * length / 3, QTextCursor::KeepAnchor);
        e->setTextCursor(c);
    } else if (auto* e = qobject_cast<QDateEdit*>(box)) {
        e->setSelectedSection(QDateTimeEdit::DaySection);
    } else if (QLineEdit* e = lineOf(box)) {
        // The middle third is selected: "Boston" has 6 characters, so "st" is selected between
        // "Bo" and "on". A text under three characters gets no selection.
        const int length = int(e->text().size());
        e->setSelection(length / 3, length / 3);
    }
}

void press(QWidget* host, const QKeyCombination& key, QStringList* opened) {
    // Watches for a modal window over the host while the key is handled, and closes it.
    auto watch = std::make_shared<std::function<void()>>();
    *watch = [host, opened, watch] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != host && modal->isVisible()) {
            *opened << modal->objectName();
            modal->close();
        }
        // Polls again every 10 ms, also inside the event loop of a modal window, where the key
        // click below may still be waiting to return.
        QTimer::singleShot(10, [watch] {
            if (*watch) (*watch)();
        });
    };
    QTimer::singleShot(0, [watch] {
        if (*watch) (*watch)();
    });
    // The key goes to the widget that has the focus, which may be a part inside the box. Without
    // one the check fails and no key is sent.
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus);
    if (focus) {
        userActs(focus);
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    }
    // Leaves 60 ms for a window that opens late. Emptying the function afterwards stops the
    // pending poll and breaks the cycle by which the function holds itself through its own
    // captured pointer.
    QTest::qWait(60);
    *watch = nullptr;
}

void expectKeyDoesNothing(QWidget* host, QWidget* box, const QKeyCombination& key) {
    enter(box);
    // Read after enter, which itself moves the cursor and the selection.
    const QString text = textOf(box);
    const QString selected = selectionOf(box);
    const int cursor = cursorOf(box);
    const QSet<QWidget*> windows = MenuKeys::visibleWindows();
    QStringList modals;
    press(host, key, &modals);
    EXPECT_EQ(modals, QStringList());
    EXPECT_EQ(MenuKeys::openedSince(windows), QStringList());
    // A window that opened without being modal is closed here, so it cannot disturb the next key.
    for (QWidget* opened : MenuKeys::visibleWindows())
        if (!windows.contains(opened)) opened->close();
    EXPECT_EQ(textOf(box), text);
    EXPECT_EQ(selectionOf(box), selected);
    EXPECT_EQ(cursorOf(box), cursor);
}
