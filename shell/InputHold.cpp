#include "shell/InputHold.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>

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

} // namespace

class InputHold::Filter : public QObject {
public:
    explicit Filter(const QList<QWidget*>& exempt) {
        // Inside another hold, the windows it leaves free (those its work opened, those with its exempt
        // widgets) stay free: a dialog of the outer work, or its Cancel, must not go deaf because a step
        // of that work holds in turn.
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

private:
    bool isExempt(const QWidget* widget) const {
        for (const QPointer<QWidget>& e : m_exempt)
            if (e && (e == widget || e->isAncestorOf(widget))) return true;
        return false;
    }

    bool dropped(QObject* receiver) const {
        // The window system hands its input to a window first, which passes it on to the widget under
        // the pointer or in focus: a window that holds an exempt widget lets it through to that step.
        if (receiver->isWindowType()) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->windowHandle() != receiver) continue;
                if (!m_held.contains(window)) return false;
                for (const QPointer<QWidget>& e : m_exempt)
                    if (e && e->window() == window) return false;
                return true;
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
    // What reached the windows while the work ran is delivered now, the filter still in place: the window
    // system's queue, and the events it makes of what it reads (a press, then the click), until nothing
    // more is waiting.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    m_filter.reset();
}
