// The program files step and the help step: each file named in the cabinet's list goes from the work folder
// into the install folder, and every file installed is recorded in the install manifest.
#include "setup/SetupSteps.h"

#include "setup/Cabinet.h"
#include "setup/InstallContext.h"
#include "setup/InstallFiles.h"
#include "setup/InstallList.h"
#include "setup/InstallManifest.h"
#include "setup/InstallNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zqsetup {
namespace {

const QString kPause = QStringLiteral(".exe");

// Extracts a list file from the work folder's copy of the cabinet when the work folder lacks it.
void extractList(InstallContext& ctx, Cabinet& cabinet, const QString& list) {
    // An unreadable cabinet is reported once, by the extraction of all its files that follows.
    if (!cabinet.isReadable() || QFileInfo::exists(ctx.tempPath() + QLatin1Char('/') + list)) return;
    for (const QString& line : cabinet.extract(ctx.tempPath(), list))
        ctx.rept(line);
}

// One line of a list: the Part's own re-extraction of the file, then its copy into destFolder.
// Returns the file's path relative to destFolder when it was installed, else empty text (the FAILED line
// is reported).
struct Placed {
    QString relative;
    QString failure;
};

Placed placeLine(InstallContext& ctx, Cabinet& cabinet, const InstallLine& line, const QString& destFolder) {
    const QString work = ctx.tempPath();
    const std::optional<QString> rel = InstallNames::relative(line.name);
    if (!rel || InstallNames::confined(work, line.name).isEmpty())
        return {QString(), InstallNames::refusedLine(line.name, work)};
    if (InstallNames::confined(destFolder, line.name).isEmpty() ||
        InstallNames::throughLink(destFolder, *rel))
        return {QString(), InstallNames::refusedLine(line.name, destFolder)};

    // The file named as the line reads (quotes kept) is removed and the file extracted alone again, so a
    // quoted line keeps the file the extraction of all files put there.
    const QString asRead = InstallNames::confined(work, line.asRead);
    if (!asRead.isEmpty() && !InstallNames::throughLink(work, asRead.mid(work.size() + 1)) &&
        QFileInfo(asRead).isFile())
        QFile::remove(asRead);
    const QString source = work + QLatin1Char('/') + *rel;
    if (!QFileInfo::exists(source))
        for (const QString& failed : cabinet.extract(work, line.name))
            ctx.rept(failed);
    if (line.asRead.contains(kPause)) ctx.waitTenths(30);
    ctx.processEventsOnce();

    QString error;
    const QFileInfo from(source);
    if (!from.isFile() || InstallNames::throughLink(work, *rel))
        error = QStringLiteral("it is not in the cabinet");
    else if (InstallFiles::makeParents(destFolder, *rel, &error) &&
             InstallFiles::copyFile(source, destFolder + QLatin1Char('/') + *rel, from.isExecutable(),
                                    &error))
        return {*rel, QString()};
    return {QString(), QStringLiteral("FAILED: %1 could not be installed: %2.").arg(line.name, error)};
}

// The installed files are synced to the disk, then listed in the manifest.
void recordInstalled(InstallContext& ctx, const QStringList& installed) {
    if (installed.isEmpty()) return;
    InstallFiles::syncFolder(ctx.installPath());
    QString error;
    if (!InstallManifest::add(ctx.installPath(), installed, &error))
        ctx.rept(QStringLiteral("FAILED: the install manifest %1 could not be written: %2.")
                     .arg(InstallManifest::file(ctx.installPath()), error));
}

} // namespace

void SetupSteps::installCheck(InstallContext& ctx) {
    ctx.rept(QStringLiteral("--- Install Executables"));
    ctx.showCurrent(QStringLiteral("Execution Files"));
    const QString work = ctx.tempPath();
    const QString install = ctx.installPath();
    Cabinet cabinet(work + QStringLiteral("/Zarqen.CAB"));

    extractList(ctx, cabinet, QStringLiteral("upgrade.txt"));
    ctx.rept(QStringLiteral("Extracting Files to temporary directory"));
    for (const QString& line : cabinet.extract(work))
        ctx.rept(line);

    QStringList installed;
    if (const std::optional<QList<InstallLine>> lines =
            InstallList::read(work + QStringLiteral("/upgrade.txt"))) {
        for (const InstallLine& line : *lines) {
            const std::optional<QString> rel = InstallNames::relative(line.name);
            if (rel && InstallNames::isUserData(*rel)) {
                // The user's database, backups, XML files and logs are never replaced by the setup.
                ctx.rept(
                    QStringLiteral("FAILED: refused %1: it would replace the user's data.").arg(line.name));
                continue;
            }
            const Placed placed = placeLine(ctx, cabinet, line, install);
            if (placed.relative.isEmpty()) {
                ctx.rept(placed.failure);
                continue;
            }
            installed << placed.relative;
            ctx.rept(QStringLiteral("Extracting and Installing ") + line.name);
            if (line.asRead.contains(kPause)) ctx.waitTenths(10);
        }
    }
    recordInstalled(ctx, installed);

    ctx.rept(QStringLiteral("Extraction and copy complete"));
    ctx.rept(QStringLiteral("Completing extraction check and copy complete"));
    ctx.rept(QStringLiteral("Creating Icons"));
    const QString group = QStringLiteral("Zarqen");
    ctx.CreateOSLink(group, install + QStringLiteral("/zarqen"), {}, QStringLiteral("Zarqen v.1.9.5"));
    ctx.CreateOSLink(group, install + QStringLiteral("/EULA.txt"), {}, QStringLiteral("EULA"));
    ctx.CreateOSLink(group, install + QStringLiteral("/ZQUninstall"), {}, QStringLiteral("ZQUninstall"));
    ctx.hideCurrent();
}

void SetupSteps::installHelp(InstallContext& ctx) {
    ctx.showCurrent(QStringLiteral("Help Files"));
    ctx.setLineCount(1);
    const QString work = ctx.tempPath();
    const QString help = ctx.installPath() + QStringLiteral("/ZQHelp");
    const QString content = help + QStringLiteral("/ZQHelpContent");
    bool folders = !InstallNames::throughLink(ctx.installPath(), QStringLiteral("ZQHelp/ZQHelpContent"));
    if (folders) folders = QDir().mkpath(help) && QDir().mkpath(content);
    ctx.rept(QStringLiteral("Help folders creating, extracting files"));
    if (!folders) {
        ctx.rept(QStringLiteral("FAILED: the help folders %1 could not be made.").arg(content));
        return;
    }
    Cabinet cabinet(work + QStringLiteral("/ZQNHelp.CAB"));
    extractList(ctx, cabinet, QStringLiteral("help.txt"));
    ctx.rept(QStringLiteral("Extracting All Help Files"));
    for (const QString& line : cabinet.extract(work))
        ctx.rept(line);

    const std::optional<QList<InstallLine>> lines = InstallList::read(work + QStringLiteral("/help.txt"));
    if (!lines) {
        ctx.rept(QStringLiteral("Help index not found, aborting help install"));
        return;
    }
    QStringList installed;
    for (const InstallLine& line : *lines) {
        const bool index = line.name.compare(QLatin1String("content.zqh"), Qt::CaseInsensitive) == 0;
        const QString dest = index ? help : content;
        const Placed placed = placeLine(ctx, cabinet, line, dest);
        if (placed.relative.isEmpty()) {
            ctx.rept(placed.failure);
            continue;
        }
        installed << (index ? QStringLiteral("ZQHelp/") : QStringLiteral("ZQHelp/ZQHelpContent/")) +
                         placed.relative;
        ctx.rept(QStringLiteral("Copying ") + line.asRead, 2);
        if (line.asRead.contains(kPause)) ctx.waitTenths(10);
    }
    recordInstalled(ctx, installed);
    // The step's caption stays shown.
}

} // namespace zqsetup
