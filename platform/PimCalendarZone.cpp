#include "platform/PimCalendarZone.h"

#include <QDateTime>
#include <algorithm>

namespace platform {
namespace {

qint64 startOfYear(int year) {
    return Recurrence::wallTime(QDate(year, 1, 1), 0);
}
qint64 endOfYear(int year) {
    return Recurrence::wallTime(QDate(year, 12, 31), Recurrence::kDay - 1);
}
int yearBefore(int year) {
    return year == 1 ? -1 : year - 1;
}
int yearAfter(int year) {
    return year == -1 ? 1 : year + 1;
}

// Real zones change on a few days of the year: a rule that recurs every second, or yearly at every
// hour, would give tens of millions of changes a year.
bool isYearlyRuleOfDays(const icalrecurrencetype& r) {
    return r.freq == ICAL_YEARLY_RECURRENCE && r.by_second[0] == ICAL_RECURRENCE_ARRAY_MAX &&
           r.by_minute[0] == ICAL_RECURRENCE_ARRAY_MAX && r.by_hour[0] == ICAL_RECURRENCE_ARRAY_MAX &&
           r.by_year_day[0] == ICAL_RECURRENCE_ARRAY_MAX && r.by_week_no[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// The Gregorian calendar repeats every 400 years: a yearly rule that gives nothing in 400 of its
// periods in a row gives nothing in any.
constexpr int kCalendarCycle = 400;
// No zone of the system's data is further from UTC than this.
constexpr qint64 kWidestOfTheSystem = 18 * 3600;
// Between two moments of a system's zone whose offsets differ, the offset is asked for this often: no zone
// changes its clocks twice within a week and back.
constexpr qint64 kSystemProbe = 7 * 86400;

} // namespace

std::unique_ptr<CalendarZone> CalendarZone::of(icalcomponent* vtimezone, qint64 steps) {
    std::unique_ptr<CalendarZone> zone(new CalendarZone);
    zone->m_budget = WorkBudget(steps);
    WorkBudget& budget = zone->m_budget;
    for (icalcomponent* c = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind != ICAL_XSTANDARD_COMPONENT && kind != ICAL_XDAYLIGHT_COMPONENT) continue;
        if (!budget.spend()) return nullptr;
        Observance o;
        std::optional<qint64> start;
        bool hasTo = false, hasFrom = false;
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY)) {
            switch (icalproperty_isa(p)) {
            case ICAL_DTSTART_PROPERTY:
                if (icalproperty_get_value(p)) start = Recurrence::wallOf(icalproperty_get_dtstart(p));
                break;
            case ICAL_TZOFFSETTO_PROPERTY:
                o.to = icalproperty_get_tzoffsetto(p);
                hasTo = true;
                break;
            case ICAL_TZOFFSETFROM_PROPERTY:
                o.from = icalproperty_get_tzoffsetfrom(p);
                hasFrom = true;
                break;
            default:
                break;
            }
        }
        if (!start || !hasTo) continue;
        if (!hasFrom) o.from = o.to; // a zone without summer time, as some programs write it
        o.firstYear = Recurrence::dayOf(*start).year();
        o.onsets.push_back(*start - o.from);
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
            if (!budget.spend()) return nullptr;
            if (!icalproperty_get_value(p)) continue;
            const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
            const icaltimetype t = icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
            const std::optional<qint64> wall = Recurrence::wallOf(t);
            if (!wall) continue;
            // A date takes the start's time; a time in UTC is the moment itself, any other the wall
            // clock before the change.
            if (t.is_date)
                o.onsets.push_back(*wall + Recurrence::secondOf(*start) - o.from);
            else
                o.onsets.push_back(icaltime_is_utc(t) ? *wall : *wall - o.from);
        }
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            if (!icalproperty_get_value(p)) continue;
            const icalrecurrencetype r = icalproperty_get_rrule(p);
            if (!isYearlyRuleOfDays(r)) return nullptr;
            std::optional<Recurrence> recurrence = Recurrence::of(r, *start, false, budget);
            if (!recurrence) {
                if (budget.spent()) return nullptr;
                continue;
            }
            std::optional<qint64> until;
            if (!icaltime_is_null_time(r.until)) {
                // A UTC end is read on the clock before the change, as each change is written.
                until = Recurrence::wallOf(r.until);
                if (until && r.until.is_date) *until += Recurrence::kDay - 1;
                if (until && icaltime_is_utc(r.until)) *until += o.from;
                if (!until) continue;
            }
            // A COUNT ends the rule at its last occurrence, counted by arithmetic.
            if (recurrence->hasCount()) {
                const std::optional<qint64> last = recurrence->last(budget);
                if (budget.spent()) return nullptr;
                if (last) until = until ? std::min(*until, *last) : *last;
            }
            o.rules.push_back({std::move(*recurrence), until, {}, {}, false});
        }
        std::sort(o.onsets.begin(), o.onsets.end());
        zone->m_widest = std::max({zone->m_widest, qint64(std::abs(o.from)), qint64(std::abs(o.to))});
        const Change first{o.onsets.front(), o.from, o.to};
        if (zone->m_observances.empty() || first.utc < zone->m_earliest.utc) zone->m_earliest = first;
        zone->m_observances.push_back(std::move(o));
    }
    if (zone->m_observances.empty()) return nullptr;
    return zone;
}

std::unique_ptr<CalendarZone> CalendarZone::system(const QTimeZone& tz) {
    if (!tz.isValid()) return nullptr;
    std::unique_ptr<CalendarZone> zone(new CalendarZone);
    zone->m_system = tz;
    zone->m_widest = kWidestOfTheSystem;
    // Its work costs next to nothing: it has no bound of its own.
    zone->m_budget = WorkBudget(std::numeric_limits<qint64>::max() / 2);
    const int offset = tz.offsetFromUtc(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
    zone->m_earliest = Change{0, offset, offset};
    return zone;
}

const std::vector<CalendarZone::Change>* CalendarZone::ownChangesAround(qint64 wall) {
    if (m_broken) return nullptr;
    const std::vector<Change>* changes = changesAround(Recurrence::dayOf(wall).year(), m_budget);
    m_broken = !changes;
    return changes;
}

std::optional<int> CalendarZone::offsetAt(qint64 wall) {
    const std::vector<Change>* changes = ownChangesAround(wall);
    if (!changes) return std::nullopt;
    // The last change in effect on the wall clock: from the first time it shows after the change that was
    // not shown before it (the end of the hour skipped, the end of the hour passed twice), so that a time
    // in either reads with the offset before it. Those more than the widest offset before the time are in
    // effect, those more than it after are not: only the ones between are looked at (each paid for: a zone
    // may hold thousands of observances).
    const auto utcAfter = [changes](qint64 utc) {
        return std::upper_bound(changes->cbegin(), changes->cend(), utc,
                                [](qint64 u, const Change& c) { return u < c.utc; }) -
               changes->cbegin();
    };
    const qsizetype surely = utcAfter(wall - m_widest), maybe = utcAfter(wall + m_widest);
    if (maybe > surely && !m_budget.spend(maybe - surely)) {
        m_broken = true;
        return std::nullopt;
    }
    qsizetype chosen = surely - 1;
    for (qsizetype i = surely; i < maybe; ++i) {
        const Change& c = (*changes)[size_t(i)];
        if (c.utc + std::max(c.from, c.to) <= wall) chosen = i;
    }
    return chosen < 0 ? m_earliest.from : (*changes)[size_t(chosen)].to;
}

std::optional<qint64> CalendarZone::wallAt(qint64 utc) {
    const std::vector<Change>* changes = ownChangesAround(utc);
    if (!changes) return std::nullopt;
    const auto after = std::upper_bound(changes->cbegin(), changes->cend(), utc,
                                        [](qint64 u, const Change& c) { return u < c.utc; });
    return utc + (after == changes->cbegin() ? m_earliest.from : (after - 1)->to);
}

bool CalendarZone::spans(qint64 from, qint64 to, WorkBudget& budget, std::vector<WallSpan>& out) {
    const size_t before = out.size();
    const int last = Recurrence::dayOf(to).year();
    for (int year = Recurrence::dayOf(from).year();; year = yearAfter(year)) {
        if (!budget.spend()) return false;
        const std::vector<Change>* changes = changesAround(year, budget);
        if (!changes) return false;
        for (const Change& c : *changes) {
            const WallSpan gap{c.utc + c.from, c.utc + c.to};
            if (c.to > c.from && gap.end > from && gap.start <= to) out.push_back(gap);
        }
        if (year >= last) break;
    }
    // The years' changes overlap at their ends.
    std::sort(out.begin() + qsizetype(before), out.end(),
              [](const WallSpan& a, const WallSpan& b) { return a.start < b.start; });
    out.erase(std::unique(out.begin() + qsizetype(before), out.end(),
                          [](const WallSpan& a, const WallSpan& b) { return a.start == b.start; }),
              out.end());
    return true;
}

// The system's changes of offset: those Qt lists, and after the last of them those the offset itself
// shows. Qt lists the changes its zone file holds one by one, but not always those its rule gives for later
// years (Qt 6.4 lists none past 2037 for a span that begins before it, only a change of nothing at
// 2038-01-19), while the offset it gives at a moment is worked out from that rule. A zone's rule puts
// summer time on one side of mid-January and mid-July and winter time on the other: after the last change
// listed the offset is asked for at those two moments of each year; between two that differ, once a week,
// and where two weeks differ the moment of the change is found by halving the time between them.
std::vector<CalendarZone::Change> CalendarZone::systemChanges(int year) const {
    const qint64 lo =
        QDateTime(QDate(yearBefore(year), 1, 1).addDays(-2), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const qint64 hi = QDateTime(QDate(yearAfter(year), 2, 2), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const auto offsetAt = [this](qint64 utc) {
        return m_system.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utc, Qt::UTC));
    };
    std::vector<Change> out;
    // The offset in effect before them, as a change of nothing.
    int offset = offsetAt(lo);
    out.push_back({lo, offset, offset});
    qint64 before = lo;
    for (const QTimeZone::OffsetData& t : m_system.transitions(QDateTime::fromSecsSinceEpoch(lo, Qt::UTC),
                                                               QDateTime::fromSecsSinceEpoch(hi, Qt::UTC))) {
        before = t.atUtc.toSecsSinceEpoch();
        out.push_back({before, offset, t.offsetFromUtc});
        offset = t.offsetFromUtc;
    }
    std::vector<qint64> probes;
    for (int y = QDateTime::fromSecsSinceEpoch(before, Qt::UTC).date().year(); y <= yearAfter(year); ++y)
        for (const int month : {1, 7}) {
            const qint64 t = QDateTime(QDate(y, month, 15), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
            if (t > before && t < hi) probes.push_back(t);
        }
    probes.push_back(hi);
    for (const qint64 probe : probes) {
        if (offsetAt(probe) == offset) {
            before = probe;
            continue;
        }
        for (qint64 week = std::min(before + kSystemProbe, probe);;
             week = std::min(week + kSystemProbe, probe)) {
            // The offset was `offset` at `before`: each change up to this week is the first second after it
            // that has another.
            while (offsetAt(week) != offset) {
                qint64 a = before, b = week;
                while (b - a > 1) {
                    const qint64 mid = a + (b - a) / 2;
                    (offsetAt(mid) == offset ? a : b) = mid;
                }
                const int after = offsetAt(b);
                out.push_back({b, offset, after});
                offset = after;
                before = b;
            }
            before = week;
            if (week >= probe) break;
        }
    }
    return out;
}

// The changes of a year, of the years before and after it (a time near New Year may need them), and of
// each observance the last one before them.
const std::vector<CalendarZone::Change>* CalendarZone::changesAround(int year, WorkBudget& budget) {
    const auto known = m_changes.constFind(year);
    if (known != m_changes.cend()) return &*known;
    if (isSystem()) {
        std::vector<Change> out = systemChanges(year);
        if (!budget.spend(qint64(out.size()))) return nullptr;
        // Seconds since the epoch are wall-clock seconds of UTC counted from another day.
        const qint64 epoch = Recurrence::wallTime(QDate(1970, 1, 1), 0);
        for (Change& c : out)
            c.utc += epoch;
        return &*m_changes.insert(year, std::move(out));
    }
    const int before = yearBefore(year), after = yearAfter(year);
    const qint64 lo = startOfYear(before),
                 hi = Recurrence::wallTime(QDate(after, 1, 31), Recurrence::kDay - 1);
    std::vector<Change> out;
    for (Observance& o : m_observances) {
        const auto add = [&](qint64 utc) { out.push_back({utc, o.from, o.to}); };
        auto onset = std::lower_bound(o.onsets.cbegin(), o.onsets.cend(), lo - o.from);
        if (onset != o.onsets.cbegin()) add(*(onset - 1));
        for (; onset != o.onsets.cend() && *onset + o.from <= hi; ++onset)
            add(*onset);
        for (Rule& rule : o.rules) {
            const std::optional<qint64> last = lastBefore(rule, o, lo, budget);
            if (!last) return nullptr;
            if (*last != 0) add(*last - o.from);
            for (int y = before;; y = yearAfter(y)) {
                const std::vector<qint64>* times = yearOf(rule, y, budget);
                if (!times) return nullptr;
                for (const qint64 t : *times)
                    if (t >= lo && t <= hi && (!rule.until || t <= *rule.until)) add(t - o.from);
                if (y == after) break;
            }
        }
    }
    if (!budget.spend(qint64(out.size()))) return nullptr;
    std::stable_sort(out.begin(), out.end(), [](const Change& a, const Change& b) { return a.utc < b.utc; });
    return &*m_changes.insert(year, std::move(out));
}

const std::vector<qint64>* CalendarZone::yearOf(Rule& rule, int year, WorkBudget& budget) {
    const auto known = rule.years.constFind(year);
    if (known != rule.years.cend()) return &*known;
    // A yearly rule's days in a year after its first are told by the week day of the year's first day and
    // whether it is a leap year: those of a year of the same shape, moved by the days between them. A
    // COUNT, which may end the rule within a year, is not.
    const QDate newYear(year, 1, 1);
    const int shape = newYear.dayOfWeek() + (QDate::isLeapYear(year) ? 8 : 0);
    const bool alike = !rule.never && !rule.recurrence.hasCount() && rule.recurrence.interval() == 1 &&
                       year > rule.recurrence.firstDay().year();
    if (alike) {
        const auto twin = rule.yearOfShape.constFind(shape);
        if (twin != rule.yearOfShape.cend()) {
            if (!budget.spend()) return nullptr;
            const qint64 moved = QDate(*twin, 1, 1).daysTo(newYear) * Recurrence::kDay;
            std::vector<qint64> times = rule.years.value(*twin);
            for (qint64& t : times)
                t += moved;
            return &*rule.years.insert(year, std::move(times));
        }
    }
    std::vector<qint64> times;
    if (!rule.never) {
        const Recurrence::Walk walk =
            rule.recurrence.occurrences(startOfYear(year), endOfYear(year), budget, [&](qint64 wall) {
                times.push_back(wall);
                return wall;
            });
        if (walk == Recurrence::Walk::OutOfBudget) return nullptr;
    }
    if (alike) rule.yearOfShape.insert(shape, year);
    return &*rule.years.insert(year, std::move(times));
}

std::optional<qint64> CalendarZone::lastBefore(Rule& rule, const Observance& o, qint64 before,
                                               WorkBudget& budget) {
    if (rule.never) return 0;
    qint64 limit = before - 1;
    if (rule.until) limit = std::min(limit, *rule.until);
    // The rule's years (its first one's, INTERVAL apart) from the limit's back to the first.
    const qint64 interval = rule.recurrence.interval();
    const int limitYear = Recurrence::dayOf(limit).year();
    if (limitYear < o.firstYear) return 0;
    qint64 year = o.firstYear + (qint64(limitYear) - o.firstYear) / interval * interval;
    for (int empty = 0; year >= o.firstYear; year -= interval) {
        const std::vector<qint64>* times = yearOf(rule, int(year), budget);
        if (!times) return std::nullopt;
        const auto past = std::upper_bound(times->cbegin(), times->cend(), limit);
        if (past != times->cbegin()) return *(past - 1);
        // The first year gives nothing before the start, which says nothing of the others.
        empty = times->empty() && year > o.firstYear ? empty + 1 : 0;
        if (empty >= kCalendarCycle) {
            rule.never = true;
            break;
        }
    }
    return 0;
}

} // namespace platform
