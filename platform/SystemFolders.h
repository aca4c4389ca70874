#pragma once

#include <QString>

// The Windows and system folders of the original platform have no meaning here; the few places that
// still name them get folders of our own under $XDG_DATA_HOME/zarqen/system (created on demand).
namespace platform {

// Like the platform call: the folder without a trailing separator, or empty text on failure.
QString windowsFolder();
QString systemFolder();

} // namespace platform
