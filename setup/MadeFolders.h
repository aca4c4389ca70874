#pragma once

#include <QString>
#include <QStringList>

// The desktop's shared folders that an install may be the first to make (for its menu entries and file
// types): the folders of the menus, directory entries, applications and MIME types of the user's
// XDG folders. The install records in its folder which of them it made, so that the uninstaller removes
// those it made once nothing but the desktop's own caches is left in them, and never one the user had.
namespace zqsetup::MadeFolders {

// The candidates, each before its parent: $XDG_CONFIG_HOME/menus/applications-merged,
// $XDG_CONFIG_HOME/menus, $XDG_DATA_HOME/desktop-directories, $XDG_DATA_HOME/applications,
// $XDG_DATA_HOME/mime/packages, $XDG_DATA_HOME/mime.
QStringList candidates();
// Those of the candidates that stand now.
QStringList existing();

// The record in the install folder, ZQFolders.lst: one folder per line.
QString file(const QString& installFolder);
// Adds to the record the candidates that stand now and are not in before; false with *error set when
// the record could not be written.
bool record(const QString& installFolder, const QStringList& before, QString* error);
// The recorded folders that are candidates, in the candidates' order; any other line is ignored.
QStringList recorded(const QString& installFolder);

// Removes a recorded folder when nothing of anyone's is left in it: an empty folder; the applications
// folder holding only the desktop's cache of its entries; the MIME folder whose packages folder is empty
// or gone (the rest is the database the desktop's tool compiles from the packages). A link is never
// followed or removed. False when the folder stays.
bool removeIfLeftEmpty(const QString& folder);

} // namespace zqsetup::MadeFolders
