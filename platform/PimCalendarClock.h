#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <QTimeZone>
#include <optional>

// The machine's clock, as the calendar file's floating times and dates are read on it.
//
// Each conversion between local time and UTC asks the system, which reads the state of its zone file
// every time; a file of ten thousand appointments would ask it tens of thousands of times. The offset
// from UTC is asked once per midnight (UTC) instead: where it is the same from the midnight before the
// day ahead of a moment to the one after the day behind it, no change of summer time lies within a day
// of the moment, and the offset holds for it. Only moments near a change are converted one by one.
namespace platform {

class MachineClock {
public:
    struct Instant {
        qint64 msecs = 0;   // since the epoch
        bool exists = true; // false: the clocks skip the time
    };
    // The moment of a wall-clock time of the machine, a time the clocks skip or pass twice read as RFC 5545
    // 3.3.5 reads one: with the offset before the change (2:30 on the night the clocks go forward at 2:00 is
    // 3:30 summer time, 1:30 on the night they go back the first 1:30).
    Instant instantOf(const QDate& day, const QTime& time);
    // The first moment of a day: its midnight, or the end of the hour the clocks skip at midnight (a date is
    // a day, RFC 5545 3.3.4, not the midnight that begins it: a day whose midnight is skipped is read).
    qint64 startOfDay(const QDate& day);
    // The machine's date and time at a moment, with its offset from UTC.
    QDateTime localAt(qint64 instant);
    QDate dateAt(qint64 instant);
    // The machine's zone as the C library reads it from TZ, whose every form names it: a zone's name
    // (":Europe/Berlin" or "Europe/Berlin"), a zone file's path (":/usr/share/zoneinfo/Europe/Berlin", or
    // without the colon), a rule ("CET-1CEST,M3.5.0,M10.5.0/3"); the system's zone when TZ is not set or
    // names none Qt knows.
    static QTimeZone zone();

private:
    static constexpr qint64 kDay = 86400000;
    // The offset from UTC that holds from a day before the moment to a day after it; none when it changes
    // in between.
    std::optional<int> steadyAround(qint64 instant);
    // The offset at the start of a day (counted from the epoch, UTC).
    std::optional<int> offsetAtMidnight(qint64 day);
    static std::optional<int> offsetAt(qint64 instant);

    QHash<qint64, std::optional<int>> m_midnights;
};

} // namespace platform
