#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

// For tests whose answers come through the event loop (an opener's exit, a message box, a transfer).
//
// All the waits of one test share one deadline, well inside the time the test runner gives the test, so
// that a test whose awaited events never come fails in its own words, each of its cases with its own
// message, instead of being stopped with none. A test run on its own (each test under ctest, which stops
// one at 300 s) has 200 s from its start. A program that runs many tests under one limit (the X suite) is
// told the seconds it has in ZQ_TEST_SECONDS_LEFT: each of its tests then has a quarter of them, and the
// waits of every test end once three quarters have passed, so that the tests after a hang still run, and
// report, inside the limit.
namespace EventLoop {

namespace detail {
constexpr qint64 kTestShareMs = 200000;

// The milliseconds the whole program has, 0 when each test has its own limit.
inline qint64 programLimitMs() {
    static const qint64 limit = qint64(qEnvironmentVariableIntValue("ZQ_TEST_SECONDS_LEFT")) * 1000;
    return limit;
}
} // namespace detail

// What is left of the running test's time for its waits, in milliseconds (0 once it has passed).
inline qint64 timeLeftMs() {
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    const testing::TestInfo* test = unit.current_test_info();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 limit = detail::programLimitMs();
    const qint64 share = limit > 0 ? std::min(detail::kTestShareMs, limit / 4) : detail::kTestShareMs;
    qint64 deadline = (test ? test->result()->start_timestamp() : now) + share;
    if (limit > 0) deadline = std::min(deadline, unit.start_timestamp() + limit * 3 / 4);
    return std::max<qint64>(0, deadline - now);
}

// The bound of one wait for what must come: ms, or what is left of the test's time when that is less.
// Once nothing is left the test fails, once, saying so; each later wait then fails at once, with the
// message of its own case.
struct WaitBound {
    int ms;
    operator int() const {
        const qint64 left = timeLeftMs();
        static const testing::TestInfo* toldOutOfTime = nullptr;
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        if (left == 0 && test && test != toldOutOfTime) {
            toldOutOfTime = test;
            ADD_FAILURE() << "the test's time for its waits has run out: this wait and every later one "
                             "give up at once";
        }
        return int(std::min<qint64>(ms, left));
    }
};

// The bound of a wait for what must come: only a hang reaches it, however busy the machine.
inline const WaitBound kOnlyAHangMs{120000};

// Makes the application object the event loop needs, once per test program; it lives to the program's
// end, so that what a test left running (an opener) never outlives it.
inline void ensure() {
    static int argc = 0;
    if (!QCoreApplication::instance()) new QCoreApplication(argc, nullptr);
}

// Runs the event loop until done() holds or ms milliseconds have passed (fewer when the test's time ends
// first); whether done() held.
inline bool runUntil(const std::function<bool()>& done, int ms) {
    const qint64 bound = std::min<qint64>(ms, timeLeftMs());
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done && done()) return true;
        if (waited.elapsed() >= bound) return false;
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
