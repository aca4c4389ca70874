#include "platform/ProcessLauncher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

namespace platform {
namespace {

// An opener the program handed a file to. The program never ends one, not even at its exit (the user's
// document stays open), so their processes are owned by nothing that is destroyed, this list included;
// each goes when its process ends.
struct Opener {
    QProcess* process = nullptr;
    bool answered = false; // its few seconds passed without a failure
    bool ended = false;
};

QList<std::shared_ptr<Opener>>& runningOpeners() {
    static auto* running = new QList<std::shared_ptr<Opener>>;
    return *running;
}

bool failedExit(const QProcess& process) {
    return process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0;
}

} // namespace

bool SystemProcessLauncher::start(const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, arguments);
}

bool SystemProcessLauncher::open(const QString& program, const QStringList& arguments, Failure failed) {
    if (program.isEmpty()) return false;
    // A second click while the first opener has not answered: that one is still at work on the file.
    for (const std::shared_ptr<Opener>& o : std::as_const(runningOpeners()))
        if (!o->answered && o->process->program() == program && o->process->arguments() == arguments)
            return true;

    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    // As a detached start: the program writes where this one does, and reads nothing.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) return false;

    // Nothing is waited for here: the program goes on at once, and the opener's exit, when it comes, is
    // seen by the event loop.
    const auto opener = std::make_shared<Opener>(Opener{process.release()});
    runningOpeners().append(opener);
    QObject::connect(opener->process, &QProcess::finished, opener->process, [opener, failed] {
        if (opener->ended) return;
        opener->ended = true;
        runningOpeners().removeOne(opener);
        opener->process->deleteLater();
        // Told from the event loop, not from inside the process's signal.
        if (!opener->answered && failedExit(*opener->process) && failed)
            QTimer::singleShot(0, QCoreApplication::instance(), failed);
    });
    QTimer::singleShot(m_answerMs, opener->process, [opener] {
        // An exit that came before this moment but has not been seen yet still counts as the answer.
        if (!opener->ended && !opener->process->waitForFinished(0)) opener->answered = true;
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
