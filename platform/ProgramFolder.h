#pragma once

#include <QString>

namespace platform {

// The folder of the running executable.
QString executableFolder();

// The program folder: where the database, the logs, backups and the shipped files live.
// ZARQEN_HOME overrides the executable's folder (tests, per-user installs).
QString programFolder();

// A file that ships with the program (licence text, help set, blank database...): taken from the
// program folder when it is there, else from the executable's folder, so a program folder set by
// ZARQEN_HOME still finds what the build laid out.
QString shippedFile(const QString& relativePath);

// Joins a folder and a name given by the user or read from a file, and makes sure the result stays
// inside the folder. Returns an empty string when the name would leave it (absolute, "..", and so on).
QString confinedPath(const QString& folder, const QString& name);

} // namespace platform
