#pragma once

#include <QString>

// The files the program owns or ships, which no file it writes on a user's say-so (the export) may
// replace.
namespace ProgramFiles {

// True when path names one of them: the database (the one the data source names, or databasePath when
// given) or one of SQLite's journal files beside it, the two logs, the data-source defaults, a program
// executable or library, or a file shipped with the program (licence text, help set, quick-start pages,
// pictures, blank database, and every file the install lists lay into the folder: upgrade.txt,
// ZQInstall.lst), in the program folder or the executable's folder.
bool owns(const QString& path, const QString& databasePath = QString());

} // namespace ProgramFiles
