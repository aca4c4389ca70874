/*
 * Stateless lookups for the setup steps: a name's extension, the folders to search for libraries
 * and fonts, and the loader cache program.
 */
#include "setup/SetupSteps.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zqsetup {

// "a.tar.gz" gives "gz"; "a" and "a." give empty text, and so does "lib.d/a", whose last dot
// belongs to a folder.
QString SetupSteps::Extension(const QString& strFilename) {
    const qsizetype dot = strFilename.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return QString();
    const QString rest = strFilename.mid(dot + 1);
    if (rest.contains(QLatin1Char('\\')) || rest.contains(QLatin1Char('/'))) return QString();
    return rest;
}

QStringList SetupSteps::libraryFolders() {
    // These five are listed whether they exist or not, so a caller must cope with a missing one.
    QStringList folders{QStringLiteral("/lib"), QStringLiteral("/usr/lib"), QStringLiteral("/lib64"),
                        QStringLiteral("/usr/lib64"), QStringLiteral("/usr/local/lib")};
    // The multiarch folders, such as /usr/lib/x86_64-linux-gnu.
    for (const QString& root : {QStringLiteral("/lib"), QStringLiteral("/usr/lib")})
        for (const QString& sub : QDir(root).entryList({QStringLiteral("*-linux-*")}, QDir::Dirs))
            folders << root + QLatin1Char('/') + sub;
    return folders;
}

QStringList SetupSteps::fontFolders() {
    QStringList folders = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                    QStringLiteral("fonts"), QStandardPaths::LocateDirectory);
    // Added without a check, unlike the folders locateAll found.
    folders << QDir::homePath() + QStringLiteral("/.fonts");
    return folders;
}

// Full paths, so PATH plays no part; empty text when neither can be run.
QString SetupSteps::loaderCacheTool() {
    for (const QString& path : {QStringLiteral("/sbin/ldconfig"), QStringLiteral("/usr/sbin/ldconfig")})
        if (QFileInfo(path).isExecutable()) return path;
    return QString();
}

} // namespace zqsetup
