#include "data/ProgramFiles.h"

#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace ProgramFiles {
namespace {

// Names of the program folder's own files and folders; a folder counts with everything in it.
const QStringList& shippedNames() {
    static const QStringList names{QStringLiteral("Plenwick.dsn"), QStringLiteral("eula.dat"),
                                   QStringLiteral("zarqen"),       QStringLiteral("ZQSetup"),
                                   QStringLiteral("ZQUninstall"),  QStringLiteral("images"),
                                   QStringLiteral("ZQHelp"),       QStringLiteral("blank"),
                                   QStringLiteral("upgrade.txt"),  QStringLiteral("ZQInstall.lst")};
    return names;
}

// What the install laid into a folder, as its lists name it: the build's upgrade.txt (also laid out by
// `cmake --install`) and ZQSetup's manifest ZQInstall.lst. One path relative to the folder per line,
// possibly in double quotes; a file added to a later version is listed there too.
QStringList listedFiles(const QString& folder) {
    constexpr qint64 kMaxListBytes = 4 * 1024 * 1024;
    QStringList names;
    for (const QString& list : {QStringLiteral("upgrade.txt"), QStringLiteral("ZQInstall.lst")}) {
        QFile file(QDir(folder).filePath(list));
        if (!file.open(QIODevice::ReadOnly)) continue;
        for (QString line : platform::decodeText(file.read(kMaxListBytes)).split(QLatin1Char('\n'))) {
            line.remove(QLatin1Char('"'));
            line.remove(QChar(0xFEFF));
            if (!line.trimmed().isEmpty()) names << QDir::cleanPath(line.trimmed());
        }
    }
    return names;
}

QString cleaned(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool same(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    if (cleaned(a) == cleaned(b)) return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool isDatabase(const QString& path, const QString& database) {
    if (database.isEmpty()) return false;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        if (same(path, database + QLatin1String(suffix))) return true;
    return false;
}

// The path relative to folder when it lies inside it; empty otherwise.
QString inside(const QString& path, const QString& folder) {
    if (folder.isEmpty()) return {};
    const QString base = cleaned(folder);
    const QString file = cleaned(path);
    if (!file.startsWith(base + QLatin1Char('/'))) return {};
    return file.mid(base.size() + 1);
}

bool isShipped(const QString& relative, const QString& full) {
    if (relative.isEmpty()) return false;
    const QString first = relative.section(QLatin1Char('/'), 0, 0);
    if (shippedNames().contains(first)) return true;
    if (relative == first && first.endsWith(QLatin1String(".zqh"))) return true; // quick-start pages
    // Libraries, and any executable file the program or its installer laid down.
    const QString name = QFileInfo(relative).fileName();
    if (name.endsWith(QLatin1String(".so")) || name.contains(QLatin1String(".so."))) return true;
    const QFileInfo info(full);
    return info.isFile() && info.isExecutable();
}

} // namespace

bool owns(const QString& path, const QString& databasePath) {
    namespace reg = platform::reg;
    const QString dbq =
        reg::text(reg::HKEY_CURRENT_USER, dataZQ::dataSourceKey(), QStringLiteral("DBQ")).value_or(QString());
    if (isDatabase(path, dbq) || isDatabase(path, databasePath)) return true;
    if (same(path, LogFiles::opLogPath()) || same(path, LogFiles::errorLogPath())) return true;
    if (same(path, QFile::symLinkTarget(QStringLiteral("/proc/self/exe")))) return true;
    // A shipped file is read from the program folder before the executable's, so a name either folder's
    // list gives is refused in both.
    const QStringList folders{platform::programFolder(), platform::executableFolder()};
    QStringList listed;
    for (const QString& folder : folders)
        listed << listedFiles(folder);
    for (const QString& folder : folders) {
        const QString relative = inside(path, folder);
        if (isShipped(relative, path) || (!relative.isEmpty() && listed.contains(relative))) return true;
    }
    return false;
}

} // namespace ProgramFiles
