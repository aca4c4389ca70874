#pragma once

#include <QString>

// The one place that decides whether this run is the program's first start: the program key under
// the user's hive has no "Version" value yet. The main window writes that value once the licence
// agreement has been accepted, which ends the first start.
namespace platform {

QString programKeyPath(); // "Software\Orvelle Software\Zarqen"
bool isFirstStart();

} // namespace platform
