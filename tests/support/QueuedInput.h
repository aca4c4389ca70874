#pragma once

#include <QPoint>
#include <Qt>

class QWidget;

// Input as the window system hands it over while the program is busy: queued for the widget's window and
// delivered only when the event loop next runs, through the same steps as a click or a key from the X
// server (the window first, then the widget under the pointer or in focus). A test queues it from inside
// long work (a progress step, a step of the work) to make a user's click or key "arrive while it runs".
namespace QueuedInput {

// A left click at a point of the widget (its centre by default): press and release.
void click(QWidget* widget, QPoint at = QPoint(-1, -1));
// A double click, as a user makes one: two clicks within the double-click interval.
void doubleClick(QWidget* widget);
// A key pressed and released in the window of the widget, to whatever has the focus there.
void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The window manager's close box of the widget's window.
void closeBox(QWidget* widget);

} // namespace QueuedInput
