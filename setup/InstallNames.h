#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The checks every name from a cabinet or a list file passes before anything is written under it. A name
// is a relative path with "\" or "/" between its parts; it is refused when it is absolute, has an empty,
// "." or ".." part or a control character, or would resolve outside the folder it is meant for. Nothing
// is written through a symbolic link below that folder.
namespace zqsetup::InstallNames {

// The name as a clean relative path with "/" between its parts, or nothing when it is refused.
std::optional<QString> relative(const QString& name);

// folder + "/" + the clean relative path, or empty text when the name is refused or the result would
// leave the folder. folder is taken as given (made clean, without a closing "/").
QString confined(const QString& folder, const QString& name);

// Whether some part of folder/relative that exists below folder (the last part included) is a symbolic
// link, so that writing or removing there would reach through it.
bool throughLink(const QString& folder, const QString& relative);

// The report line for a refused name.
QString refusedLine(const QString& name, const QString& folder);

// Whether a relative path names the user's own data at the top of the install folder: the database, its
// backups, the XML backup, restore and export files and the logs. The installer never writes these and
// the uninstaller never removes them.
bool isUserData(const QString& relative);

} // namespace zqsetup::InstallNames
