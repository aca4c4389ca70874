/*
 * Works out paths afresh on each call from the environment and the running executable, keeping
 * nothing between calls.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

QString executableFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // Without an application object (a tool run before one exists) fall back to /proc.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString programFolder() {
    const QString home = qEnvironmentVariable("ZARQEN_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(QDir(home).absolutePath());
    return executableFolder();
}

QString shippedFile(const QString& relativePath) {
    const QString inProgram = QDir(programFolder()).filePath(relativePath);
    if (QFileInfo::exists(inProgram)) return inProgram;
    const QString inExe = QDir(executableFolder()).filePath(relativePath);
    if (QFileInfo::exists(inExe)) return inExe;
    // Found in neither place: the caller gets the program folder's path, not empty text, though
    // nothing exists there.
    return inProgram;
}

QString confinedPath(const QString& folder, const QString& name) {
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.contains(QLatin1Char('\\'))) return {};
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    // Cleaned before the test below, so that "x/../y" counts as "y" and is accepted.
    const QString joined = QDir::cleanPath(base + QLatin1Char('/') + name);
    // The added slash keeps out siblings: from /a/b, "../bc" gives /a/bc, which begins with /a/b
    // but not /a/b/.
    if (joined == base || !joined.startsWith(base + QLatin1Char('/'))) return {};
    return joined;
}

} // namespace platform
