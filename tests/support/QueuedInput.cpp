#include "tests/support/QueuedInput.h"

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace QueuedInput {
namespace {

using Async = QWindowSystemInterface::AsynchronousDelivery;

// A time line of its own for the queued events, so that two clicks are one double click only when asked.
ulong nextTime(ulong step) {
    static ulong time = 1'000'000;
    time += step;
    return time;
}

void press(QWidget* widget, QPoint at, ulong timestamp) {
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    Q_ASSERT(window);
    const QPointF local = widget->mapTo(top, at);
    const QPointF global = widget->mapToGlobal(at);
    QWindowSystemInterface::handleMouseEvent<Async>(window, timestamp, local, global, Qt::LeftButton,
                                                    Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Async>(window, timestamp + 1, local, global, Qt::NoButton,
                                                    Qt::LeftButton, QEvent::MouseButtonRelease);
}

QPoint pointIn(const QWidget* widget, QPoint at) {
    return at == QPoint(-1, -1) ? widget->rect().center() : at;
}

} // namespace

void click(QWidget* widget, QPoint at) {
    // Far apart from any click before: never taken as the second half of a double click.
    press(widget, pointIn(widget, at), nextTime(100'000));
}

void doubleClick(QWidget* widget) {
    const QPoint at = pointIn(widget, QPoint(-1, -1));
    press(widget, at, nextTime(100'000));
    press(widget, at, nextTime(120));
}

void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWindow* window = widget->window()->windowHandle();
    Q_ASSERT(window);
    const ulong timestamp = nextTime(100'000);
    const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r")
                         : key >= 0x20 && key < 0x7F                   ? QString(QChar(key)).toLower()
                                                                       : QString();
    QWindowSystemInterface::handleKeyEvent<Async>(window, timestamp, QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<Async>(window, timestamp + 1, QEvent::KeyRelease, key, modifiers,
                                                  text);
}

void closeBox(QWidget* widget) {
    QWindow* window = widget->window()->windowHandle();
    Q_ASSERT(window);
    QWindowSystemInterface::handleCloseEvent<Async>(window);
}

} // namespace QueuedInput
