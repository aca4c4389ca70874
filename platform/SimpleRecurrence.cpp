/*
 * Works out the days of simple repeating rules without stepping through a calendar library.
 * SimpleRecurrence::of accepts or refuses a rule and reduces it to a unit, an interval, a count
 * and, for weekly rules with BYDAY, day offsets within the week. The method days then takes one of
 * three ways: fixed steps in days, weekDays for the offsets, or calendarDays for months and years.
 * Each gives ascending days and stops at the window's end, the count or the limit.
 */
#include "platform/SimpleRecurrence.h"

#include <algorithm>

namespace platform {
namespace {

// The library ends its BY lists with this marker, so a list that starts with it is empty.
bool none(const short* list) {
    return list[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// The library's week day (1 Sunday to 7 Saturday) as Qt's (1 Monday to 7 Sunday).
int qtDay(int libraryDay) {
    return libraryDay == ICAL_SUNDAY_WEEKDAY ? 7 : libraryDay - 1;
}

// Rounded towards minus infinity.
qint64 floorDiv(qint64 a, qint64 b) {
    // Integer division rounds towards zero, so negative values need this form: -1 by 7 gives -1,
    // not 0. The divisor must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

std::optional<SimpleRecurrence> SimpleRecurrence::of(const icalrecurrencetype& rule, const QDate& first) {
    if (!first.isValid() || (rule.rscale && *rule.rscale) || rule.interval < 1 || rule.count < 0)
        return std::nullopt;
    for (const short* list : {rule.by_second, rule.by_minute, rule.by_hour, rule.by_month_day,
                              rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos})
        if (!none(list)) return std::nullopt;
    SimpleRecurrence r;
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        r.m_unit = Unit::Day;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        r.m_unit = Unit::Week;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        r.m_unit = Unit::Month;
        break;
    case ICAL_YEARLY_RECURRENCE:
        r.m_unit = Unit::Year;
        break;
    default:
        return std::nullopt;
    }
    r.m_interval = rule.interval;
    r.m_count = rule.count;
    r.m_first = first;
    if (none(rule.by_day)) return r;
    if (r.m_unit != Unit::Week) return std::nullopt;
    // Weekly on the days of BYDAY: weeks start on WKST (Monday when none is given).
    const int weekStart = rule.week_start == ICAL_NO_WEEKDAY ? 1 : qtDay(int(rule.week_start));
    // With weeks starting on Monday (1), a first day on Wednesday (3) gives (3 - 1 + 7) % 7 = 2,
    // so the week starts two days earlier.
    r.m_weekStart = first.addDays(-((first.dayOfWeek() - weekStart + 7) % 7));
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        const short day = rule.by_day[i];
        const int weekday = int(icalrecurrencetype_day_day_of_week(day));
        // A position, as in "second Tuesday", picks a day within a longer period and has no place
        // in plain weekly offsets.
        if (icalrecurrencetype_day_position(day) != 0 || weekday < ICAL_SUNDAY_WEEKDAY ||
            weekday > ICAL_SATURDAY_WEEKDAY)
            return std::nullopt;
        const int offset = (qtDay(weekday) - weekStart + 7) % 7;
        // A day listed twice is kept once, since weekDays takes the list's length as the number of
        // occurrences per week.
        if (!r.m_offsets.contains(offset)) r.m_offsets.append(offset);
    }
    std::sort(r.m_offsets.begin(), r.m_offsets.end());
    // The first day must be one of the listed days; weekDays looks up its index and counts from
    // there.
    if (!r.m_offsets.contains(int(r.m_weekStart.daysTo(first)))) return std::nullopt;
    return r;
}

QList<QDate> SimpleRecurrence::days(const QDate& from, const QDate& to, int most) const {
    if (!from.isValid() || !to.isValid() || to < from || to < m_first || most <= 0) return {};
    if (!m_offsets.isEmpty()) return weekDays(from, to, most);
    if (m_unit == Unit::Month || m_unit == Unit::Year) return calendarDays(from, to, most);
    QList<QDate> out;
    const qint64 step = qint64(m_interval) * (m_unit == Unit::Week ? 7 : 1);
    // The first occurrence on or after `from`: no need to walk the ones before it.
    for (qint64 k = std::max<qint64>(0, floorDiv(m_first.daysTo(from) + step - 1, step));; ++k) {
        if (m_count > 0 && k >= m_count) break;
        const QDate day = m_first.addDays(k * step);
        if (!day.isValid() || day > to) break;
        out.append(day);
        if (out.size() >= most) break;
    }
    return out;
}

QList<QDate> SimpleRecurrence::weekDays(const QDate& from, const QDate& to, int most) const {
    QList<QDate> out;
    const qint64 period = 7 * qint64(m_interval);
    const qsizetype perWeek = m_offsets.size();
    // Days of the first week before the first day are not occurrences, and not counted.
    const qsizetype before = m_offsets.indexOf(int(m_weekStart.daysTo(m_first)));
    // The walk starts at the last repeating week that begins on or before `from`. With an interval
    // of 2, a `from` 20 days after m_weekStart gives w = 1, the week beginning at day 14.
    for (qint64 w = std::max<qint64>(0, floorDiv(m_weekStart.daysTo(from), period));; ++w) {
        for (qsizetype j = 0; j < perWeek; ++j) {
            if (w == 0 && j < before) continue;
            // The occurrence's number from 0, found without walking the earlier ones. For Monday,
            // Wednesday and Friday with a Wednesday start, before is 1, so the next Monday is 1 *
            // 3 + 0 - 1 = 2, the third occurrence.
            if (m_count > 0 && w * perWeek + j - before >= m_count) return out;
            const QDate day = m_weekStart.addDays(w * period + m_offsets.at(j));
            if (!day.isValid() || day > to) return out;
            if (day < from) continue;
            out.append(day);
            if (out.size() >= most) return out;
        }
    }
}

QList<QDate> SimpleRecurrence::calendarDays(const QDate& from, const QDate& to, int most) const {
    QList<QDate> out;
    const int months = m_unit == Unit::Year ? 12 * m_interval : m_interval;
    // Months counted from the first one; a day the month does not have (the 31st, 29 February) is no
    // occurrence and does not count. Without a COUNT the walk starts near `from`.
    const qint64 span = qint64(to.year() - m_first.year()) * 12 + (to.month() - m_first.month());
    qint64 k = 0;
    // With a COUNT the walk must begin at the first month, because months lacking the day are not
    // counted and only the walk finds them.
    if (m_count == 0) {
        const qint64 ahead = qint64(from.year() - m_first.year()) * 12 + (from.month() - m_first.month());
        k = std::max<qint64>(0, floorDiv(ahead, months) - 1);
    }
    int counted = 0;
    for (; k * months <= span; ++k) {
        // Months are numbered from 0 here: a start in November (10) plus 3 gives 13, which is
        // month 1 of the next year, February.
        const qint64 month = m_first.month() - 1 + k * months;
        const QDate day(m_first.year() + int(month / 12), int(month % 12) + 1, m_first.day());
        if (!day.isValid()) continue;
        // Counted after the validity test but before the window test, so occurrences earlier than
        // `from` use up the COUNT too.
        if (m_count > 0 && counted++ >= m_count) break;
        if (day < from) continue;
        if (day > to) break;
        out.append(day);
        if (out.size() >= most) break;
    }
    return out;
}

} // namespace platform
