#pragma once

#include <QList>
#include <memory>

class QWidget;

// Long work on the window's thread (a store, an import, a restore or backup, a print, an install step)
// leaves the windows deaf while it runs, or, where it yields to the event loop to paint its progress,
// lets them serve commands in the middle of it. A click or a key made meanwhile is not what the user
// means once the work is done: a second click on a button that seemed to do nothing would run the work
// again, and a command served in the middle of it would change the records it is writing.
//
// An InputHold covers such work. From its start, the input of every window there is then (mouse buttons,
// wheel, keys and shortcuts, a window manager's close) is dropped whenever the event loop gets a turn; at
// its end, what reached those windows meanwhile is delivered and its input dropped likewise, so that a
// click after the end acts as usual. On X the end is the server's time when the work is done: a click or
// key the server stamped before it is dropped also when it reaches the program later (a window manager
// takes a click first to raise the window). Windows made during the work (a question it asks, its messages, a
// progress window it opens) and the exempt ones, with all they hold (a progress window whose Cancel must
// keep working), keep their input. Holds nest: a hold inside another keeps free what the outer one
// leaves free.
class InputHold {
public:
    explicit InputHold(const QList<QWidget*>& exempt = {});
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
};
