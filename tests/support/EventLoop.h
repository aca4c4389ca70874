#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

// For tests of the layers without windows whose answers come through the event loop (an opener's exit).
namespace EventLoop {

// The bound of a wait for what must come: only a hang reaches it, however busy the machine.
constexpr int kOnlyAHangMs = 120000;

// Makes the application object the event loop needs, once per test program; it lives to the program's
// end, so that what a test left running (an opener) never outlives it.
inline void ensure() {
    static int argc = 0;
    if (!QCoreApplication::instance()) new QCoreApplication(argc, nullptr);
}

// Runs the event loop until done() holds or ms milliseconds have passed; whether done() held.
inline bool runUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done && done()) return true;
        if (waited.elapsed() >= ms) return false;
        QThread::msleep(5);
    }
}

// Runs the event loop for ms milliseconds.
inline void runFor(int ms) {
    runUntil({}, ms);
}

// Runs the event loop until ms milliseconds have passed since `since` started, and once more after: a
// precise timer (one of under two seconds) of at most ms, started before `since` was, has fired then,
// however late a busy machine let the loop run.
inline void runPast(const QElapsedTimer& since, int ms) {
    while (since.elapsed() <= ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
}

} // namespace EventLoop
