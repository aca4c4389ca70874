/*
 * Composes the registry texts for the program key, the uninstall entry and the file types, and
 * hands each to the environment's registry component. Folder paths go through one helper first, so
 * that a file name can be appended after a single slash. The short form of the file type
 * registration takes each type's own icon and calls the longer one, dropping its report of refused
 * writes.
 */
#include "platform/Registration.h"

#include "platform/DesktopIntegration.h"
#include "platform/Environment.h"
#include "platform/FirstStart.h"
#include "platform/RegistryComponent.h"
#include "platform/Version.h"

#include <QDir>

namespace platform {
namespace {

// Strips trailing slashes but keeps a lone "/": "/opt/zarqen//" becomes "/opt/zarqen".
QString folderWithoutSeparator(const QString& folder) {
    QString f = QDir::cleanPath(folder);
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

bool write(reg::Handle hive, const QString& key, const QString& name, const QString& text) {
    return environment().registry->setValue(hive, key, name, text);
}

} // namespace

QString uninstallKeyPath() {
    return QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zarqen");
}

bool registerProgramKey(const QString& programFolder) {
    // Both writes run before the results are joined, so a failed "Version" does not keep "AppPath"
    // from being written.
    const bool version =
        write(reg::HKEY_CURRENT_USER, programKeyPath(), QStringLiteral("Version"), versionText());
    const bool path = write(reg::HKEY_CURRENT_USER, programKeyPath(), QStringLiteral("AppPath"),
                            folderWithoutSeparator(programFolder));
    return version && path;
}

void registerUninstallEntry(const QString& programFolder) {
    write(reg::HKEY_CURRENT_USER, uninstallKeyPath(), QStringLiteral("DisplayName"),
          QStringLiteral("Zarqen ") + versionText());
    write(reg::HKEY_CURRENT_USER, uninstallKeyPath(), QStringLiteral("UninstallString"),
          QLatin1Char('"') + folderWithoutSeparator(programFolder) + QStringLiteral("/ZQUninstall") +
              QLatin1Char('"'));
}

void registerFileTypes(const QString& programFolder) {
    QStringList icons;
    for (const FileType& t : fileTypes())
        icons << t.iconFile;
    registerFileTypes(programFolder, icons);
}

QList<RefusedWrite> registerFileTypes(const QString& programFolder, const QStringList& iconFiles,
                                      bool* mimeRegistered) {
    const QString folder = folderWithoutSeparator(programFolder);
    QList<RefusedWrite> refused;
    auto put = [&](reg::Handle hive, const QString& key, const QString& text) {
        // An empty value name addresses the key's default value.
        if (!write(hive, key, QString(), text)) refused.append({key, QString()});
    };
    for (qsizetype i = 0; i < fileTypes().size(); ++i) {
        const FileType& t = fileTypes()[i];
        // A list shorter than the types falls back to the type's own icon: with one icon given,
        // types 1 and 2 keep theirs.
        const QString icon = i < iconFiles.size() ? iconFiles[i] : t.iconFile;
        put(reg::HKEY_CLASSES_ROOT, t.className, t.description);
        put(reg::HKEY_CLASSES_ROOT, t.className + QStringLiteral("\\DefaultIcon"),
            folder + QLatin1Char('/') + icon + QStringLiteral(",0"));
    }
    // The extensions come in a second pass, after every class name they point to has been put.
    for (const FileType& t : fileTypes())
        put(reg::HKEY_CLASSES_ROOT, t.extension, t.className);
    const bool mime = environment().desktop->registerMimeTypes(fileTypes());
    if (mimeRegistered) *mimeRegistered = mime;
    return refused;
}

} // namespace platform
