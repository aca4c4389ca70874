#pragma once

#include <QString>

// Small path helpers that the program and its installer share as source. They use nothing but Qt Core
// and the system folders of platform/.
namespace platform {

// Makes path end in a separator: when it does not end in "/" or "\" (trailing blanks ignored), the
// trailing blanks are dropped and "/" is appended. An empty path becomes "/".
void AddDirSep(QString& path);

// The text up to, not including, its first NUL character; the whole text when it has none.
QString StripTerminator(const QString& text);

// The stand-in for the Windows folder, with a trailing separator; empty text when it is unavailable.
QString GetWindowsDir();

} // namespace platform
