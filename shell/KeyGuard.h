#pragma once

#include <QKeySequence>
#include <QList>

// The keys of a Windows program in every window of the application, modal or not, file dialogs included,
// whatever window is made later. One application event filter, installed at start-up:
// - On X11 Qt gives the text boxes keys that remove text which on Windows remove nothing: Ctrl+U (the
//   whole line), Ctrl+K (to the line's end), Ctrl+D (the next character), F20 (cut), Backspace with Alt
//   (a character; Undo on Windows), taken from the platform's own key bindings. They do nothing, in a
//   text box or elsewhere, with or without Shift or Alt held as well (a date box takes Ctrl+Shift+U as
//   Ctrl+U).
// - The keys the main window's menus show run their entry through the main window's own key preview,
//   which sees them first. One that no entry took (a modal window is open, the entry is not yet enabled)
//   does nothing, rather than its meaning in the box; an open drop-down list or calendar takes the keys
//   as before.
// - A box's context menu names none of the menus' keys: its Select All would otherwise show Ctrl+A,
//   which opens the Action Plan.
// The Windows meanings stay: Ctrl+C, V, X, Z, Home, End, the arrows with Shift and Ctrl, Delete, Backspace.
namespace KeyGuard {

// Installs the filter on the application once; later calls do nothing. The main window's key preview is
// installed after it, so that it sees the menus' keys first.
void install();

// The keys the menus show; empty when no main window is there.
void setMenuKeys(const QList<QKeySequence>& keys);

} // namespace KeyGuard
