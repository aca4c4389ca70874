#pragma once

#include "platform/PimCalendarRecurrence.h"

#include <QHash>
#include <libical/ical.h>
#include <memory>
#include <optional>
#include <vector>

// A time zone as an iCalendar file describes it (VTIMEZONE), or as the iCalendar library describes one
// of the system's zones: observances (STANDARD, DAYLIGHT), each taking effect at its DTSTART, its RDATEs
// and the occurrences of its RRULE, with the offset from UTC it changes from and the one it changes to.
//
// The library expands every rule of a zone from the zone's first year up to the year asked for, once for
// the whole zone, on its first use: a zone that starts in the year 1 costs two thousand years of
// occurrences, and one whose rule names every day of the year costs them three hundred and sixty-five
// times over. Here only the years around a time asked for are expanded, each once, and every step is
// paid for from the read's budget. A time converts as the library converts it: by the last change that
// has taken effect on the wall clock, a time the clocks skip by the offset after the change, a time they
// pass twice in standard time.
namespace platform {

class CalendarZone {
public:
    // None when the zone has no observance with a start and an offset to change to, or a rule that is
    // no yearly rule of days (every second, every day at every hour): real zones change a few times a
    // year. A rule with a COUNT is expanded here, at the budget's cost.
    static std::unique_ptr<CalendarZone> of(icalcomponent* vtimezone, WorkBudget& budget);

    // The offset from UTC, in seconds, at a wall-clock time of the zone; none once the budget has run out
    // in this zone.
    std::optional<int> offsetAt(qint64 wall, WorkBudget& budget);

private:
    struct Change {
        qint64 utc;
        int from, to;
        bool daylight;
    };
    struct Rule {
        Recurrence recurrence;
        std::optional<qint64> until;           // the last wall-clock time it may give
        QHash<int, std::vector<qint64>> years; // the wall-clock times it gives, by year
        bool never = false;                    // it gives no time after its start in any year
    };
    struct Observance {
        int from = 0, to = 0;
        bool daylight = false;
        int firstYear = 0;
        std::vector<qint64> onsets; // UTC, in order: DTSTART, RDATEs and a COUNT's occurrences
        std::vector<Rule> rules;
    };

    CalendarZone() = default;
    const std::vector<Change>* changesAround(int year, WorkBudget& budget);
    // The wall-clock times the rule gives in a year; none when the budget ran out.
    const std::vector<qint64>* yearOf(Rule& rule, int year, WorkBudget& budget);
    // The last wall-clock time the rule gives before `before`; 0 when there is none, none when the budget
    // ran out.
    std::optional<qint64> lastBefore(Rule& rule, const Observance& o, qint64 before, WorkBudget& budget);

    std::vector<Observance> m_observances;
    Change m_earliest{};
    qint64 m_widest = 0;                       // the largest offset from UTC, either way
    QHash<int, std::vector<Change>> m_changes; // by year: the changes of it, the years beside and before
    bool m_broken = false;
};

} // namespace platform
