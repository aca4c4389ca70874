/*
 * Keeps track of the shared desktop folders an install makes. The caller takes existing() before
 * anything is made and hands it to record afterwards, which stores the folders that are new;
 * recorded reads them back, and removeIfLeftEmpty takes one away. recorded lets only candidates
 * through, while removeIfLeftEmpty does not check that its folder is one, so it relies on being
 * given recorded folders.
 */
#include "setup/MadeFolders.h"

#include "platform/DurableFile.h"
#include "setup/DesktopMenu.h"
#include "setup/InstallList.h"

#include <QDir>
#include <QFileInfo>

namespace zqsetup::MadeFolders {
namespace {

// Hidden and System bring in dot files and broken links; left out, they would make a folder in use
// look empty.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool isRealFolder(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

} // namespace

QStringList candidates() {
    const QString config = DesktopMenu::configHome();
    const QString data = DesktopMenu::dataHome();
    return {config + QStringLiteral("/menus/applications-merged"),
            config + QStringLiteral("/menus"),
            data + QStringLiteral("/desktop-directories"),
            data + QStringLiteral("/applications"),
            data + QStringLiteral("/mime/packages"),
            data + QStringLiteral("/mime")};
}

// A link whose target is gone does not "exist" for Qt, so links are asked for as well.
QStringList existing() {
    QStringList found;
    for (const QString& folder : candidates())
        if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) found << folder;
    return found;
}

QString file(const QString& installFolder) {
    return installFolder + QStringLiteral("/ZQFolders.lst");
}

QStringList recorded(const QString& installFolder) {
    QStringList lines;
    if (const std::optional<QList<InstallLine>> read = InstallList::read(file(installFolder)))
        for (const InstallLine& line : *read)
            lines << line.name;
    // Walking the candidates instead of the lines drops repeated lines and puts
    // applications-merged before menus, so that menus can be empty when its turn comes.
    QStringList found;
    for (const QString& folder : candidates())
        if (lines.contains(folder)) found << folder;
    return found;
}

bool record(const QString& installFolder, const QStringList& before, QString* error) {
    // Starts from the earlier record: on an upgrade the folders already stand in before and would
    // otherwise drop out of the list.
    QStringList made = recorded(installFolder);
    const QStringList now = existing();
    bool added = false;
    for (const QString& folder : now)
        if (!before.contains(folder) && !made.contains(folder)) {
            made << folder;
            added = true;
        }
    if (!added) return true;
    return platform::DurableFile::replace(file(installFolder), InstallList::write(made), error);
}

bool removeIfLeftEmpty(const QString& folder) {
    if (!isRealFolder(folder)) return false;
    QDir dir(folder);
    const QStringList entries = entriesOf(folder);
    const QString name = QFileInfo(folder).fileName();
    if (name == QLatin1String("applications") && entries == QStringList{QStringLiteral("mimeinfo.cache")})
        dir.remove(QStringLiteral("mimeinfo.cache"));
    // An empty MIME folder skips this branch and goes to the plain rmdir below.
    if (name == QLatin1String("mime") && !entries.isEmpty()) {
        const QString packages = folder + QStringLiteral("/packages");
        const QFileInfo info(packages);
        const bool noPackages = !info.exists() && !info.isSymLink();
        // A packages entry that is a link, a file or a folder with content keeps the whole MIME
        // folder.
        if (!noPackages && !(isRealFolder(packages) && entriesOf(packages).isEmpty())) return false;
        // Only the compiled database is left; nothing in it is a link out of the folder.
        return dir.removeRecursively();
    }
    // The entries are read again because the cache file may just have been removed.
    return entriesOf(folder).isEmpty() && QDir().rmdir(folder);
}

} // namespace zqsetup::MadeFolders
