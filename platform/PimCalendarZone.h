#pragma once

#include "platform/PimCalendarRecurrence.h"

#include <QHash>
#include <QTimeZone>
#include <libical/ical.h>
#include <memory>
#include <optional>
#include <vector>

// A time zone as an iCalendar file describes it (VTIMEZONE), or as the system's zone data does: the
// changes of its offset from UTC, worked out only for the years its times need, each year once.
//
// A zone of a file is made of observances (STANDARD, DAYLIGHT), each taking effect at its DTSTART, its
// RDATEs and the occurrences of its RRULE, with the offset from UTC it changes from and the one it changes
// to. The iCalendar library expands every rule of a zone from the zone's first year up to the year asked
// for, once for the whole zone, on its first use: a zone that starts in the year 1 costs two thousand
// years of occurrences, and one whose rule names every day of the year costs them three hundred and
// sixty-five times over. Here only the years around a time asked for are expanded (a yearly rule's days
// once for each shape of year), a rule's COUNT is counted by arithmetic, and every step is paid for: what the
// zone's own times need from its own budget, given in proportion to its own bytes; what a series needs of the
// years before the month (the times the clocks skipped there, which its COUNT does not count) from the
// series' budget. A zone of the system is read from the system's zone data (Qt's), which costs next to
// nothing and keeps nothing of the zone but the changes of the years asked for, checked past the last change
// Qt lists against the offset it gives.
//
// A wall-clock time converts as RFC 5545 3.3.5 says: a time the clocks skip, or pass twice, is read with
// the offset before the change (2:30 on the night the clocks go forward an hour at 2:00 is 3:30 summer
// time; 1:30 on the night they go back is the first 1:30, in summer time).
namespace platform {

class CalendarZone : public SkippedTimes {
public:
    // A zone of a file, given `steps` of work of its own. None when it has no observance with a start and
    // an offset to change to, a rule that is no yearly rule of days (every second, every day at every
    // hour: real zones change a few times a year), or when its steps do not reach to read it.
    static std::unique_ptr<CalendarZone> of(icalcomponent* vtimezone, qint64 steps);
    // A zone of the system's zone data.
    static std::unique_ptr<CalendarZone> system(const QTimeZone& zone);

    // The offset from UTC, in seconds, at a wall-clock time of the zone; none once the zone's own budget
    // has run out.
    std::optional<int> offsetAt(qint64 wall);
    // The wall-clock time of the zone at a moment (seconds since the epoch, as a wall-clock time of UTC);
    // none once the zone's own budget has run out.
    std::optional<qint64> wallAt(qint64 utc);
    bool spans(qint64 from, qint64 to, WorkBudget& budget, std::vector<WallSpan>& out) override;

    bool isSystem() const { return m_system.isValid(); }
    // Its own budget ran out: its times are no longer worked out.
    bool broken() const { return m_broken; }
    // The largest offset from UTC, either way: a wall-clock time lies within it of its moment.
    qint64 widest() const { return m_widest; }
    // An offset of the zone (its first): for times so far from those shown that any offset of the zone
    // puts them on the same side of them.
    int usualOffset() const { return m_earliest.to; }

private:
    struct Change {
        qint64 utc;
        int from, to;
    };
    struct Rule {
        Recurrence recurrence;
        std::optional<qint64> until;           // the last wall-clock time it may give (UNTIL, COUNT)
        QHash<int, std::vector<qint64>> years; // the wall-clock times it gives, by year
        QHash<int, int> yearOfShape;           // a year worked out, by the shape of its days
        bool never = false;                    // it gives no time after its start in any year
    };
    struct Observance {
        int from = 0, to = 0;
        int firstYear = 0;
        std::vector<qint64> onsets; // UTC, in order: DTSTART and RDATEs
        std::vector<Rule> rules;
    };

    CalendarZone() = default;
    // The changes of a year, of the years beside it and of each observance the last one before them, in
    // order; none when the budget ran out.
    const std::vector<Change>* changesAround(int year, WorkBudget& budget);
    // The changes around a time, paid from the zone's own budget; none once it has run out.
    const std::vector<Change>* ownChangesAround(qint64 time);
    std::vector<Change> systemChanges(int year) const;
    // The wall-clock times the rule gives in a year; none when the budget ran out.
    const std::vector<qint64>* yearOf(Rule& rule, int year, WorkBudget& budget);
    // The last wall-clock time the rule gives before `before`; 0 when there is none, none when the budget
    // ran out.
    std::optional<qint64> lastBefore(Rule& rule, const Observance& o, qint64 before, WorkBudget& budget);

    QTimeZone m_system; // a zone of the system's data; else a file's, of observances
    std::vector<Observance> m_observances;
    Change m_earliest{};
    qint64 m_widest = 0;
    QHash<int, std::vector<Change>> m_changes; // by year
    WorkBudget m_budget{0};
    bool m_broken = false;
};

} // namespace platform
