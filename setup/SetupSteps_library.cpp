// The library step: the work folder with the three cabinets, and the check of the shared libraries and the
// fonts the program needs. Nothing is written into a system folder: they come from the system's packages.
#include "setup/SetupSteps.h"

#include "setup/Cabinet.h"
#include "setup/InstallContext.h"
#include "setup/InstallFiles.h"
#include "setup/InstallList.h"
#include "setup/InstallNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdlib>

namespace zqsetup {
namespace {

const QStringList kCabinets{QStringLiteral("Zarqen.CAB"), QStringLiteral("ZQNLibrary.CAB"),
                            QStringLiteral("ZQNHelp.CAB")};

// Removes a work folder left by an earlier run; a link there is removed as a link.
bool removeEarlier(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) return QFile::remove(path);
    return QDir(path).removeRecursively();
}

// A folder of our own under the system's temporary folder, when the tool's folder cannot be written. Its
// name begins with "ZQUpTemp", so the clean-up at the end of the install removes it.
QString privateWorkFolder() {
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/ZQUpTemp-XXXXXX"));
    const char* made = ::mkdtemp(pattern.data());
    return made ? QFile::decodeName(made) : QString();
}

// The library names in the dynamic loader's cache ("ldconfig -p").
QSet<QString> cachedLibraries(InstallContext& ctx) {
    QSet<QString> names;
    const QString tool = SetupSteps::loaderCacheTool();
    if (tool.isEmpty()) return names;
    QByteArray output;
    if (ctx.ExecCmd(tool, {QStringLiteral("-p")}, &output) != 0) return names;
    for (const QByteArray& raw : output.split('\n')) {
        const QByteArray line = raw.trimmed();
        const qsizetype blank = line.indexOf(" (");
        if (blank > 0 && line.contains("=>")) names.insert(QString::fromUtf8(line.left(blank)));
    }
    return names;
}

// A font file of the list ("LiberationMono-Regular.ttf fonts-liberation2") rather than a library.
bool isFontFile(const QString& name) {
    static const QStringList kinds{QStringLiteral(".ttf"), QStringLiteral(".otf"), QStringLiteral(".ttc")};
    for (const QString& kind : kinds)
        if (name.endsWith(kind, Qt::CaseInsensitive)) return true;
    return false;
}

bool fontInstalled(const QString& name) {
    // The folders are gone through whatever their names; only files must bear the font's name.
    const QDir::Filters what = QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot;
    for (const QString& folder : SetupSteps::fontFolders()) {
        QDirIterator it(folder, {name}, what, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext())
            if (QFileInfo(it.next()).isFile()) return true;
    }
    return false;
}

} // namespace

void SetupSteps::libraryCheck(InstallContext& ctx) {
    ctx.rept(QStringLiteral("Library File Check"));
    ctx.showCurrent(QStringLiteral("Executable Libraries"));

    QString work = QDir::cleanPath(QDir(ctx.toolFolder()).absoluteFilePath(QStringLiteral("ZQUpTemp")));
    bool usable = true;
    const QFileInfo earlier(work);
    if (earlier.exists() || earlier.isSymLink()) {
        ctx.rept(QStringLiteral("Previous Temporary Install directory found."));
        usable = removeEarlier(work);
    }
    if (!usable || !QDir().mkdir(work)) {
        work = privateWorkFolder();
        if (work.isEmpty()) {
            ctx.rept(QStringLiteral("FAILED: no work folder could be made."));
            ctx.hideCurrent();
            return;
        }
        ctx.rept(QStringLiteral("The tool's folder cannot be written; the work folder is %1.").arg(work));
    }
    ctx.setTempPath(work);
    ctx.rept(QStringLiteral("Temporary directory created."));

    for (const QString& cabinet : kCabinets) {
        const QString source = ctx.toolFolder() + QLatin1Char('/') + cabinet;
        // A missing cabinet is passed over here; the step that needs it reports it.
        if (QFileInfo(source).isFile())
            InstallFiles::copyFile(source, work + QLatin1Char('/') + cabinet, false, nullptr);
    }
    ctx.rept(QStringLiteral("Copied Extraction files."));

    const QString list = work + QStringLiteral("/library.txt");
    if (!QFileInfo::exists(list)) {
        Cabinet cabinet(work + QStringLiteral("/ZQNLibrary.CAB"));
        for (const QString& line : cabinet.extract(work, QStringLiteral("library.txt")))
            ctx.rept(line);
    }
    if (const std::optional<QList<InstallLine>> lines = InstallList::read(list)) {
        const QSet<QString> cached = cachedLibraries(ctx);
        const QStringList folders = libraryFolders();
        for (const InstallLine& line : *lines) {
            // "libQt6Widgets.so.6 libqt6widgets6": the library and the Debian package that holds it.
            const QStringList fields = line.name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString name = fields.value(0);
            const QString package = fields.value(1);
            if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
                InstallNames::confined(work, name).isEmpty()) {
                ctx.rept(InstallNames::refusedLine(name, work));
                continue;
            }
            if (line.asRead.contains(QLatin1String(".exe"))) ctx.waitTenths(30);
            const bool font = isFontFile(name);
            bool found = font ? fontInstalled(name) : cached.contains(name);
            for (qsizetype i = 0; !found && !font && i < folders.size(); ++i)
                found = QFileInfo::exists(folders[i] + QLatin1Char('/') + name);
            if (found)
                ctx.rept(name + QStringLiteral(" exists."));
            else
                ctx.rept(QStringLiteral("FAILED: %1 is missing.  Install the Debian package %2.")
                             .arg(name, package));
        }
    }
    ctx.rept(QStringLiteral("Library Files Installed."));
    ctx.hideCurrent();
}

} // namespace zqsetup
