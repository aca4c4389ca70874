#include "platform/ProcessLauncher.h"

#include <QFileInfo>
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

QString pdfReader(const QString& setting) {
    const QString trimmed = setting.trimmed();
    const QFileInfo program(trimmed);
    if (!trimmed.isEmpty() && program.isFile() && program.isExecutable()) return program.absoluteFilePath();
    return desktopOpener();
}

} // namespace platform
