#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The windows and the printout name the Windows families they were drawn in (Arial, Courier New, ...).
// A Linux desktop rarely has them, and what fontconfig gives in their place depends on the machine: a
// monospace font with taller lines, a wider sans. Each family is therefore mapped to its free stand-in
// with the same metrics, most alike first; where none of them is installed, the desktop's own choice for
// the font's style hint stands in.
namespace FontStandIns {

// The Windows families and the families drawn in their place, in the order they are tried.
const std::vector<std::pair<QString, QStringList>>& table();

// The font of every window and control that names none: MS Sans Serif 8.25 pt, drawn in its stand-in.
QFont windowFont();

// Maps every family of the table to its stand-ins for the rest of the run (QFont substitutions) and makes
// windowFont() the application's font. Call it once the application object exists, before the first
// window is made; calling it again changes nothing.
void install();

} // namespace FontStandIns
