#pragma once

#include <QDate>
#include <QList>
#include <libical/ical.h>
#include <optional>

// The rules of repeating appointments that calendars nearly always write, worked out by date arithmetic:
// FREQ=DAILY, WEEKLY, MONTHLY or YEARLY with INTERVAL and COUNT, and for WEEKLY the week days of BYDAY.
// The library's own iterator takes every other rule; it builds a full calendar object and works each
// step through it, a hundred times the cost, which a month of a few hundred series would feel.
//
// Only the days are found here; UNTIL, the time of day and the zone are the caller's, who converts the
// days of its window anyway.
namespace platform {

class SimpleRecurrence {
public:
    // The rule as simple arithmetic; none for any other rule, and when the first day (DTSTART) is not one
    // the rule gives, where the library's reading stands.
    static std::optional<SimpleRecurrence> of(const icalrecurrencetype& rule, const QDate& first);

    // The days of the occurrences from `from` to `to`, in order, the first day included when it lies
    // there; with a COUNT, only the first COUNT occurrences of all. At most `most` days.
    QList<QDate> days(const QDate& from, const QDate& to, int most) const;

private:
    enum class Unit { Day, Week, Month, Year };
    SimpleRecurrence() = default;
    // The weekly days of BYDAY, as days after the first day's week start, sorted; empty without BYDAY.
    QList<QDate> weekDays(const QDate& from, const QDate& to, int most) const;
    QList<QDate> calendarDays(const QDate& from, const QDate& to, int most) const;

    Unit m_unit = Unit::Day;
    int m_interval = 1;
    int m_count = 0; // 0: no COUNT
    QDate m_first;
    QList<int> m_offsets; // weekly BYDAY: days after the start of the first day's week, ascending
    QDate m_weekStart;    // the start (WKST) of the first day's week
};

} // namespace platform
