#pragma once

#include <QDateTime>

// Where the program reads "now". The program uses the system's time; tests set a clock of their own so
// that dates, reminders and timers give the same results on every run.
namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands still at the time it was set to, and moves only when told. Until it is set it
// reads the system's time.
class SettableClock : public Clock {
public:
    QDateTime now() const override { return m_now.isValid() ? m_now : QDateTime::currentDateTime(); }
    void set(const QDateTime& t) { m_now = t; }
    void advanceSecs(qint64 secs) { m_now = now().addSecs(secs); }
    void advanceMSecs(qint64 msecs) { m_now = now().addMSecs(msecs); }

private:
    QDateTime m_now;
};

} // namespace platform
