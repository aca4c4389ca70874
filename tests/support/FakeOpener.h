#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <sys/types.h>

// A desktop opener of the test's own: an executable "xdg-open" in a folder put first on PATH for the
// fake's lifetime, so the program finds it as the desktop's opener. It writes the arguments it was given
// (one a line), counts its starts, and then behaves as told. What it tells of its starts takes in every
// start the program made before the question, even one whose script has not yet run a line. One still
// running when the fake goes is ended then and exits 0, as an opener does when the user closes the
// program it waited for; the fake goes only once every start of it has ended. One still running when the
// test program is gone (killed, so that no destructor ran) ends by itself a moment later.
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
    // True while a start of it has not exited.
    bool isRunning() const;

private:
    // The processes of its starts that have not exited.
    QList<pid_t> processes() const;
    // The process ids of the starts that wrote their arguments, one for each.
    QStringList counted() const;
    // Waits until every start that has not exited has written its arguments.
    void settle() const;
    QTemporaryDir m_dir;
    QByteArray m_path;
};

// The behaviour in words, for the message of a failing case.
std::ostream& operator<<(std::ostream& out, FakeOpener::Behaviour behaviour);
