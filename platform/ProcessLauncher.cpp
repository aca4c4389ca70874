#include "platform/ProcessLauncher.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform {

bool SystemProcessLauncher::start(const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, arguments);
}

QString desktopOpener() {
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

} // namespace platform
