#include "shell/InputHold.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <xcb/xcb.h>

namespace {

// What a user does to a window: the events a hold drops.
bool isInput(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    case QEvent::Close:
        // The window manager's close button; a close the program makes itself goes through.
        return event->spontaneous();
    default:
        return false;
    }
}

// The X server's side of a hold's end. A click does not always reach the program at once: a window
// manager that raises the window it lands on takes it first and hands it on when it is done, and the
// server sends what it has when it gets to it. Such a click, made while the work's last statements ran,
// can reach the program after the hold ends. The server stamps each click and key with its own clock when
// the user makes it: the hold takes the server's time as its work ends, and input stamped before that is
// dropped however late it comes.
class XServer {
public:
    // The program's X server; none on any other window system.
    static XServer* instance() {
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection()) return nullptr;
        static XServer server(x11->connection());
        return server.m_clock ? &server : nullptr;
    }

    // The server's time now. The server answers in the order it was asked, after whatever it sent before:
    // the events that reach the program until the answer comes (each through the hold still in place) are
    // all it had for it. None when no answer comes within a second.
    std::optional<quint32> now() const {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (!dispatcher) return std::nullopt;
        // The first change of the clock window told after it asks. A hold that ends while this one waits
        // (work the event loop ran meanwhile) may take this one's answer, a little earlier than its own;
        // that one is still in force then.
        struct Answer : QAbstractNativeEventFilter {
            explicit Answer(const XServer& server) : server(server) {}
            bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
                if (!time && type == "xcb_generic_event_t") time = server.clockChange(message);
                return false;
            }
            const XServer& server;
            std::optional<quint32> time;
        } answer(*this);
        dispatcher->installNativeEventFilter(&answer);
        // Appending nothing to a property of the program's own window: the server tells the change, with
        // its time.
        xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_clock, m_clockAtom, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(m_connection);
        QTimer limit;
        limit.setSingleShot(true);
        limit.start(1000);
        while (!answer.time && limit.isActive())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        dispatcher->removeNativeEventFilter(&answer);
        return answer.time;
    }

    // The time and window of a click, a key or a touch of the server's; none for any other event.
    struct Input {
        quint32 time;
        xcb_window_t window;
    };
    std::optional<Input> input(const void* message) const {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7F) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            // Key and button events share their layout.
            const auto* e = static_cast<const xcb_button_press_event_t*>(message);
            return Input{e->time, e->event};
        }
        case XCB_GE_GENERIC: {
            // A pointer, key or touch event of the input extension (XI2), which Qt selects where the
            // server has it. Its first 32 bytes: type, extension, sequence, length, event type, device,
            // time, detail, root, event window.
            const auto* e = static_cast<const xcb_ge_generic_event_t*>(message);
            if (!m_xinput || e->extension != m_xinput) return std::nullopt;
            enum {
                KeyPress = 2,
                KeyRelease = 3,
                ButtonPress = 4,
                ButtonRelease = 5,
                TouchBegin = 18,
                TouchUpdate = 19,
                TouchEnd = 20
            };
            switch (e->event_type) {
            case KeyPress:
            case KeyRelease:
            case ButtonPress:
            case ButtonRelease:
            case TouchBegin:
            case TouchUpdate:
            case TouchEnd:
                break;
            default:
                return std::nullopt;
            }
            const auto* bytes = static_cast<const unsigned char*>(message);
            Input in{};
            std::memcpy(&in.time, bytes + 12, sizeof in.time);
            std::memcpy(&in.window, bytes + 24, sizeof in.window);
            return in;
        }
        default:
            return std::nullopt;
        }
    }

    // Whether a stamp of the server's clock is not later than another; the clock is milliseconds that
    // wrap around after 49 days.
    static bool notLater(quint32 time, quint32 than) { return static_cast<qint32>(time - than) <= 0; }

private:
    explicit XServer(xcb_connection_t* connection) : m_connection(connection) {
        const char* name = "_ZARQEN_INPUT_HOLD";
        const xcb_intern_atom_cookie_t atom =
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
        const char* xinput = "XInputExtension";
        const xcb_query_extension_cookie_t extension =
            xcb_query_extension(connection, static_cast<uint16_t>(std::strlen(xinput)), xinput);
        if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, atom, nullptr)) {
            m_clockAtom = reply->atom;
            std::free(reply);
        }
        if (xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, extension, nullptr)) {
            if (reply->present) m_xinput = reply->major_opcode;
            std::free(reply);
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        if (!screen || m_clockAtom == XCB_ATOM_NONE) return;
        // A window of its own, never shown, that tells its property changes.
        m_clock = xcb_generate_id(connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_clock, screen->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        xcb_flush(connection);
    }

    // The time of a change of the clock window's property; none for any other event.
    std::optional<quint32> clockChange(const void* message) const {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return std::nullopt;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window != m_clock || change->atom != m_clockAtom) return std::nullopt;
        return change->time;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_clock = XCB_WINDOW_NONE;
    xcb_atom_t m_clockAtom = XCB_ATOM_NONE;
    uint8_t m_xinput = 0; // the input extension's major opcode; 0 without it
};

// After a hold's end on X: input for its windows that the server stamped before the end and that reaches
// the program only now is dropped, for as long as a window manager may reasonably take to hand a click on.
class LateInput : public QObject, public QAbstractNativeEventFilter {
public:
    static constexpr int kLingerMs = 2000;

    LateInput(XServer& server, quint32 end, QSet<xcb_window_t> windows)
        : QObject(QCoreApplication::instance()), m_server(server), m_end(end), m_windows(std::move(windows)) {
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
        QTimer::singleShot(kLingerMs, this, &QObject::deleteLater);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const std::optional<XServer::Input> in = m_server.input(message);
        return in && m_windows.contains(in->window) && XServer::notLater(in->time, m_end);
    }

private:
    XServer& m_server;
    quint32 m_end;
    QSet<xcb_window_t> m_windows; // the X windows of the held windows
};

} // namespace

class InputHold::Filter : public QObject {
public:
    explicit Filter(const QList<QWidget*>& exempt) {
        // Inside another hold, what it leaves free stays free: the windows its work opened, and its exempt
        // widgets with all they hold. A dialog of the outer work, or its Cancel, must not go deaf because a
        // step of that work holds in turn.
        const Filter* outer = s_open.isEmpty() ? nullptr : s_open.constLast();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (outer && !outer->m_held.contains(window)) continue;
            m_held.insert(window);
            // A window closed for good during the work leaves the set: a new one may get its address.
            connect(window, &QObject::destroyed, this, [this, window] { m_held.remove(window); });
        }
        if (outer) m_exempt = outer->m_exempt;
        for (QWidget* widget : exempt)
            if (widget) m_exempt.append(widget);
        s_open.append(this);
        qApp->installEventFilter(this);
    }
    ~Filter() override { s_open.removeOne(this); }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!isInput(event) || !dropped(receiver)) return false;
        event->ignore(); // a close refused
        return true;
    }

    // The X windows of the held windows that hold no exempt widget, native child windows included.
    QSet<xcb_window_t> nativeWindows() const {
        QSet<xcb_window_t> ids;
        for (const QWidget* window : m_held) {
            if (holdsExempt(window) || !window->internalWinId()) continue;
            ids.insert(static_cast<xcb_window_t>(window->internalWinId()));
            for (const QWidget* child : window->findChildren<QWidget*>())
                if (child->internalWinId()) ids.insert(static_cast<xcb_window_t>(child->internalWinId()));
        }
        return ids;
    }

private:
    bool isExempt(const QWidget* widget) const {
        for (const QPointer<QWidget>& e : m_exempt)
            if (e && (e == widget || e->isAncestorOf(widget))) return true;
        return false;
    }

    bool holdsExempt(const QWidget* window) const {
        for (const QPointer<QWidget>& e : m_exempt)
            if (e && e->window() == window) return true;
        return false;
    }

    bool dropped(QObject* receiver) const {
        // The window system hands its input to a window first, which passes it on to the widget under
        // the pointer or in focus: a window that holds an exempt widget lets it through to that step.
        if (receiver->isWindowType()) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->windowHandle() != receiver) continue;
                return m_held.contains(window) && !holdsExempt(window);
            }
            return false;
        }
        // A shortcut goes to its action or shortcut object: the window it belongs to is that of the
        // nearest widget above it. One that belongs to no window is dropped.
        QObject* owner = receiver;
        while (owner && !owner->isWidgetType())
            owner = owner->parent();
        if (!owner) return true;
        const auto* widget = static_cast<const QWidget*>(owner);
        return !isExempt(widget) && m_held.contains(widget->window());
    }

    QSet<const QWidget*> m_held;
    QList<QPointer<QWidget>> m_exempt;
    // The holds in force, the innermost last.
    static inline QList<const Filter*> s_open;
};

InputHold::InputHold(const QList<QWidget*>& exempt) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        m_filter = std::make_unique<Filter>(exempt);
}

InputHold::~InputHold() {
    if (!m_filter) return;
    // The work's last statement has run. What reached the windows while it ran is delivered now, the
    // filter still in place: on X everything the server sent until now, and everywhere the window system's
    // queue and the events made of what it reads (a press, then the click), until nothing more is waiting.
    XServer* server = XServer::instance();
    const std::optional<quint32> end = server ? server->now() : std::nullopt;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    // What the user did before the end and reaches the program later is no command either.
    if (end) new LateInput(*server, *end, m_filter->nativeWindows());
    m_filter.reset();
}
