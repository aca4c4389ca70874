#pragma once

#include "platform/PathHelpers.h"

#include <QString>

// The setup tool's shared module: the agreement flag, its message box, the system folder and the small
// path and pointer helpers its steps use. AddDirSep and StripTerminator are the program's own.
namespace zqsetup::basCommon {

using platform::AddDirSep;
using platform::StripTerminator;

// Whether the user accepted the licence agreement; frmEULA sets it, the install window reads it.
extern bool eulaAccepted;

// A message box with the buttons and icon of a style code (0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No,
// plus 16 critical, 32 question, 48 warning, 64 information); an empty title is "Zarqen Message".
// Returns the answer: 1 OK, 2 Cancel, 6 Yes, 7 No.
int showMsg(const QString& msg, int buttons, const QString& title);

// The system folder stand-in ending in "/", or empty text when it is unavailable.
QString GetSystemDir();

// There are no short names here: the path comes back unchanged.
QString GetShortPath(const QString& path);

// The text without blanks at its ends and without one pair of enclosing double quotes.
QString UnquoteString(const QString& text);

// A nested busy pointer: 11 takes one more hold and shows the busy cursor, 0 gives one back (never below
// none held) and restores the normal cursor when none is left; another code shows that pointer and leaves
// the holds alone.
void SetMousePointer(int pointer);

} // namespace zqsetup::basCommon
