/*
 * Gives two folders under the user's data directory, creating them when asked for.
 */
#include "platform/SystemFolders.h"

#include <QDir>

namespace platform {
namespace {
QString dataHome() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base;
}
// mkpath also succeeds when the folder exists already, so repeated calls give the same path.
QString ensured(const QString& path) {
    return QDir().mkpath(path) ? path : QString();
}
} // namespace

QString windowsFolder() {
    return ensured(dataHome() + QStringLiteral("/zarqen/system"));
}

QString systemFolder() {
    return ensured(dataHome() + QStringLiteral("/zarqen/system/system32"));
}

} // namespace platform
