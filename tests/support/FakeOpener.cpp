#include "tests/support/FakeOpener.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <csignal>

namespace {

QString behaviourText(FakeOpener::Behaviour behaviour) {
    switch (behaviour) {
    case FakeOpener::Behaviour::Succeeds:
        return QStringLiteral("exit 0\n");
    case FakeOpener::Behaviour::Fails:
        return QStringLiteral("exit 3\n");
    case FakeOpener::Behaviour::FailsLater:
        return QStringLiteral("sleep 0.5\nexit 4\n");
    case FakeOpener::Behaviour::KeepsRunning:
        // Ended by the fake, it exits as an opener whose program the user closed.
        return QStringLiteral(
            "echo $$ > \"$0.pid\"\ntrap 'kill $! 2>/dev/null; exit 0' TERM\nsleep 60 &\nwait\n");
    case FakeOpener::Behaviour::FailsWhenReleased:
        return QStringLiteral("echo $$ > \"$0.pid\"\ntrap 'exit 0' TERM\n"
                              "while [ ! -e \"$0.go\" ]; do sleep 0.02; done\nexit 4\n");
    }
    return {};
}

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

FakeOpener::FakeOpener(Behaviour behaviour)
    : m_staysRunning(behaviour == Behaviour::KeepsRunning || behaviour == Behaviour::FailsWhenReleased) {
    QFile script(program());
    if (script.open(QIODevice::WriteOnly)) {
        script.write(
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\necho >> \"$0.starts\"\n%1")
                .arg(behaviourText(behaviour))
                .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    m_path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_path);
}

FakeOpener::~FakeOpener() {
    qputenv("PATH", m_path);
    // One started a moment ago may not have written its process id yet; left running, it would hold
    // the test's output open.
    QDeadlineTimer deadline(2000);
    while (m_staysRunning && wasStarted() && !runningPid() && !deadline.hasExpired())
        QThread::msleep(5);
    if (const pid_t pid = runningPid()) ::kill(pid, SIGTERM);
}

pid_t FakeOpener::runningPid() const {
    bool ok = false;
    const pid_t pid = readAll(program() + QStringLiteral(".pid")).trimmed().toInt(&ok);
    return ok && pid > 0 ? pid : 0;
}

bool FakeOpener::isRunning() const {
    const pid_t pid = runningPid();
    return pid && ::kill(pid, 0) == 0;
}

QString FakeOpener::program() const {
    return m_dir.path() + QStringLiteral("/xdg-open");
}

QStringList FakeOpener::arguments() const {
    QString text = readAll(program() + QStringLiteral(".args"));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return wasStarted() ? text.split(QLatin1Char('\n')) : QStringList();
}

bool FakeOpener::wasStarted() const {
    return QFile::exists(program() + QStringLiteral(".args"));
}

int FakeOpener::startCount() const {
    return int(readAll(program() + QStringLiteral(".starts")).count(QLatin1Char('\n')));
}

void FakeOpener::release() const {
    QFile go(program() + QStringLiteral(".go"));
    go.open(QIODevice::WriteOnly);
}
