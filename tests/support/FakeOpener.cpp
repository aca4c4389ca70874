#include "tests/support/FakeOpener.h"
#include "tests/support/EventLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// How long the fake waits for its starts: to write their arguments, a few lines into the script; to end
// when it goes, a few hundredths of a second, half a second for the one that fails later. Only a hang
// takes a minute. The wait ends with the test's time, but not before a few seconds, which they take only
// on a machine busy far beyond its cores: so a test out of time still ends its starts before it goes.
QDeadlineTimer onlyAHang() {
    return QDeadlineTimer(std::clamp<qint64>(EventLoop::timeLeftMs(), 5000, 60000));
}

QString behaviourText(FakeOpener::Behaviour behaviour) {
    switch (behaviour) {
    case FakeOpener::Behaviour::Succeeds:
        return QStringLiteral("exit 0\n");
    case FakeOpener::Behaviour::Fails:
        return QStringLiteral("exit 3\n");
    case FakeOpener::Behaviour::FailsLater:
        return QStringLiteral("sleep 0.5\nexit 4\n");
    case FakeOpener::Behaviour::KeepsRunning:
        // Ended by the fake, it exits as an opener whose program the user closed. It looks for its end
        // rather than being sent a signal: a signal that came before the shell set its trap would end it
        // as a crash, which the program takes for the opener's failure.
        return QStringLiteral("until ended; do sleep 0.02; done\nexit 0\n");
    case FakeOpener::Behaviour::FailsWhenReleased:
        return QStringLiteral("until [ -e \"$0.go\" ]; do\n"
                              "    if ended; then exit 0; fi\n"
                              "    sleep 0.02\n"
                              "done\nexit 4\n");
    }
    return {};
}

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

FakeOpener::FakeOpener(Behaviour behaviour) {
    QFile script(program());
    if (script.open(QIODevice::WriteOnly)) {
        // One that waits ends when the fake says so, or once the test program that made it is gone: one
        // killed runs no destructor, and nothing else would ever end it.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "ended() { [ -e \"$0.end\" ] || ! kill -0 %1 2>/dev/null; }\n"
                                    "printf '%s\\n' \"$@\" > \"$0.args\"\n"
                                    "echo $$ >> \"$0.starts\"\n%2")
                         .arg(QCoreApplication::applicationPid())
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
    // Every start ends before the fake goes, so that none outlives its test (holding the test's output
    // open) and none exits in a later case, where the program would take its exit for that case's
    // answer. One that waits is told to end, and ends as soon as it looks, even one started a moment ago
    // that has not yet run a line of its script; the others end on their own.
    QFile end(program() + QStringLiteral(".end"));
    end.open(QIODevice::WriteOnly);
    end.close();
    const QDeadlineTimer hang = onlyAHang();
    QList<pid_t> left = processes();
    while (!left.isEmpty() && !hang.hasExpired()) {
        QThread::msleep(10);
        left = processes();
    }
    if (left.isEmpty()) return;
    ADD_FAILURE() << "the fake opener still ran " << left.size()
                  << " time(s) when it had waited as long as it could for them to end";
    for (const pid_t pid : std::as_const(left))
        ::kill(pid, SIGKILL);
}

QList<pid_t> FakeOpener::processes() const {
    // A start is known by its command line, which holds the script's path; one that exited and is not yet
    // reaped has an empty command line. The program is told its start has run once the start is past the
    // point of no return, a moment before the new command line is in place: a process of the opener's
    // name with none yet is waited for until it is told apart, one of this fake's or not.
    const QByteArray script = QFile::encodeName(program());
    const QDir proc(QStringLiteral("/proc"));
    const QDeadlineTimer hang = onlyAHang();
    for (;;) {
        QList<pid_t> found;
        bool starting = false;
        for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool isPid = false;
            const pid_t pid = entry.toInt(&isPid);
            if (!isPid) continue;
            QFile cmdline(proc.filePath(entry) + QStringLiteral("/cmdline"));
            if (!cmdline.open(QIODevice::ReadOnly)) continue;
            const QByteArray arguments = cmdline.readAll();
            if (arguments.split('\0').contains(script)) {
                found << pid;
            } else if (arguments.isEmpty()) {
                QFile stat(proc.filePath(entry) + QStringLiteral("/stat"));
                const QByteArray fields = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
                // "pid (name) state ...": a zombie has exited.
                starting = starting || (fields.contains(" (xdg-open) ") && !fields.contains(") Z ") &&
                                        !fields.contains(") X "));
            }
        }
        if (!starting || hang.hasExpired()) return found;
        QThread::msleep(1);
    }
}

QStringList FakeOpener::counted() const {
    return readAll(program() + QStringLiteral(".starts")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void FakeOpener::settle() const {
    const QDeadlineTimer hang = onlyAHang();
    for (;;) {
        const QStringList pids = counted();
        const QList<pid_t> running = processes();
        if (std::all_of(running.begin(), running.end(),
                        [&pids](pid_t pid) { return pids.contains(QString::number(pid)); }))
            return;
        if (hang.hasExpired()) break;
        QThread::msleep(5);
    }
    ADD_FAILURE() << "a start of the fake opener did not write its arguments in the time it could wait";
}

bool FakeOpener::isRunning() const {
    return !processes().isEmpty();
}

QString FakeOpener::program() const {
    return m_dir.path() + QStringLiteral("/xdg-open");
}

QStringList FakeOpener::arguments() const {
    if (!wasStarted()) return {};
    QString text = readAll(program() + QStringLiteral(".args"));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.split(QLatin1Char('\n'));
}

bool FakeOpener::wasStarted() const {
    return startCount() > 0;
}

int FakeOpener::startCount() const {
    settle();
    return int(counted().size());
}

void FakeOpener::release() const {
    QFile go(program() + QStringLiteral(".go"));
    go.open(QIODevice::WriteOnly);
}

std::ostream& operator<<(std::ostream& out, FakeOpener::Behaviour behaviour) {
    switch (behaviour) {
    case FakeOpener::Behaviour::Succeeds:
        return out << "an opener that succeeds";
    case FakeOpener::Behaviour::Fails:
        return out << "an opener that fails at once";
    case FakeOpener::Behaviour::FailsLater:
        return out << "an opener that fails half a second later";
    case FakeOpener::Behaviour::KeepsRunning:
        return out << "an opener that keeps running";
    case FakeOpener::Behaviour::FailsWhenReleased:
        return out << "an opener that fails when released";
    }
    return out << "an opener of behaviour " << static_cast<int>(behaviour);
}
