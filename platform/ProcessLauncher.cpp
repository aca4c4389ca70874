#include "platform/ProcessLauncher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <memory>

namespace platform {
namespace {

// Openers still running after the wait. The program never ends them, not even at its exit (the user's
// document stays open), so their objects are owned by nothing that is destroyed, this list included; each
// goes when its opener ends.
QList<QProcess*>& runningOpeners() {
    static auto* running = new QList<QProcess*>;
    return *running;
}

} // namespace

bool SystemProcessLauncher::start(const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, arguments);
}

bool SystemProcessLauncher::open(const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) return false;
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    // As a detached start: the program writes where this one does, and reads nothing.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) return false;
    // The windows are drawn meanwhile (an opener that stays may keep them waiting the whole time); what
    // the user does, and the timers, wait until the answer is in.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const qint64 left = m_openWaitMs - waited.elapsed();
        if (left <= 0 || process->waitForFinished(int(std::min<qint64>(left, 50))) ||
            process->state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
    }
    if (process->state() == QProcess::NotRunning)
        return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;

    QProcess* running = process.release();
    runningOpeners().append(running);
    QObject::connect(running, &QProcess::finished, running, [running] {
        runningOpeners().removeOne(running);
        running->deleteLater();
    });
    return true;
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
