#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/types.h>

// A desktop opener of the test's own: an executable "xdg-open" in a folder put first on PATH for the
// fake's lifetime, so the program finds it as the desktop's opener. It writes the arguments it was given
// (one a line), counts its starts, and then behaves as told. One still running when the fake goes is
// ended then and exits 0, as an opener does when the user closes the program it waited for.
class FakeOpener {
public:
    enum class Behaviour {
        Succeeds,          // exits 0 at once, as an opener on a full desktop does once it started the program
        Fails,             // exits 3 at once: no program for the file
        FailsLater,        // exits 4 after half a second, as one that tried several programs in turn
        KeepsRunning,      // still running long after: it waits for the program it started
        FailsWhenReleased, // runs until the test releases it, then exits 4: it fails when the test says
    };

    explicit FakeOpener(Behaviour behaviour);
    ~FakeOpener();
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    QString program() const;
    // The arguments of its last start, or an empty list when it was not started.
    QStringList arguments() const;
    bool wasStarted() const;
    // How many times it was started.
    int startCount() const;
    // Lets one that fails when released exit now (and any later start of it at once).
    void release() const;
    // True while one that keeps running runs.
    bool isRunning() const;

private:
    // The process id of one that keeps running or waits for its release, 0 for any other.
    pid_t runningPid() const;
    bool m_staysRunning;
    QTemporaryDir m_dir;
    QByteArray m_path;
};
