#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the program (on its first start) and its installer register for this user, through the
// environment's registry component and desktop integration. Every value is text.
namespace platform {

// "Version" and then "AppPath" under the program key. False when a write failed.
bool registerProgramKey(const QString& programFolder);

// The uninstall entry: "DisplayName" ("Zarqen " and the version) and then "UninstallString" (the
// quoted path of ZQUninstall in the program folder). A failing write is skipped.
void registerUninstallEntry(const QString& programFolder);

// The three file types: each class name with its description and then its "DefaultIcon", then the
// extensions; a failing write is skipped. Then the types are registered as MIME types with the desktop.
void registerFileTypes(const QString& programFolder);

// A registry write that the registry component refused.
struct RefusedWrite {
    QString keyPath;
    QString valueName; // empty for the key's default value
};

// The same with the icon file of each type given, in the types' order (the installer ships its own
// icons), and with what failed handed back: the refused writes, and in *mimeRegistered whether the
// desktop took the MIME types. The writes go on past a refused one.
QList<RefusedWrite> registerFileTypes(const QString& programFolder, const QStringList& iconFiles,
                                      bool* mimeRegistered = nullptr);

QString uninstallKeyPath(); // "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Zarqen"

} // namespace platform
