#pragma once

#include <QByteArray>
#include <QString>

// How the setup writes a file: into a temporary file beside it, then renamed over the old one, with mode
// 0755 for a program and 0644 for anything else; a failing write leaves the old file as it was. The
// writes go through the environment's file system. A step that has written the install folder syncs it
// once at its end (syncFolder) rather than every file on its own. Callers check the name
// (InstallNames) first.
namespace zqsetup::InstallFiles {

// Makes the folders between folder and the file relative names (relative to folder).
bool makeParents(const QString& folder, const QString& relative, QString* error);
bool writeFile(const QString& path, const QByteArray& bytes, bool executable, QString* error);
// Copies source to path, read and written in pieces.
bool copyFile(const QString& source, const QString& path, bool executable, QString* error);
// Writes everything of the file system that holds folder to the disk.
void syncFolder(const QString& folder);

} // namespace zqsetup::InstallFiles
