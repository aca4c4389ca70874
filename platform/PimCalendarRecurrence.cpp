#include "platform/PimCalendarRecurrence.h"

#include <QByteArray>

namespace platform {
namespace {

qint64 floorDiv(qint64 a, qint64 b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
qint64 floorMod(qint64 a, qint64 b) {
    return a - floorDiv(a, b) * b;
}
qint64 ceilDiv(qint64 a, qint64 b) {
    return -floorDiv(-a, b);
}

// The values of one of the rule's lists, which the library ends early with ICAL_RECURRENCE_ARRAY_MAX.
template <size_t N, typename F> void forEachValue(const short (&list)[N], F&& f) {
    for (size_t i = 0; i < N && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        f(int(list[i]));
}
template <size_t N> bool given(const short (&list)[N]) {
    return list[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

// The library's week day (1 Sunday to 7 Saturday) as Qt's (1 Monday to 7 Sunday).
int qtDay(int libraryDay) {
    return libraryDay == ICAL_SUNDAY_WEEKDAY ? 7 : libraryDay - 1;
}

// Qt counts no year 0: the year before 1 is -1.
int yearBefore(int year) {
    return year == 1 ? -1 : year - 1;
}
int yearAfter(int year) {
    return year == -1 ? 1 : year + 1;
}

// Sets the bit of each value from 1 to `most` in `ahead` and of each from -1 to -most in `fromEnd`; false
// when the list holds none of them.
template <size_t N, size_t B>
bool signedValues(const short (&list)[N], int most, std::bitset<B>& ahead, std::bitset<B>& fromEnd) {
    bool any = false;
    forEachValue(list, [&](int v) {
        if (v >= 1 && v <= most) {
            ahead.set(size_t(v));
            any = true;
        } else if (v <= -1 && v >= -most) {
            fromEnd.set(size_t(-v));
            any = true;
        }
    });
    return any;
}

// The values from 0 to `most`, in order; empty when the list holds none of them.
template <size_t N> std::vector<int> plainValues(const short (&list)[N], int most) {
    std::vector<int> out;
    forEachValue(list, [&](int v) {
        if (v >= 0 && v <= most) out.push_back(v);
    });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

template <size_t B> std::bitset<B> bitsOf(const std::vector<int>& values) {
    std::bitset<B> out;
    for (const int v : values)
        out.set(size_t(v));
    return out;
}

} // namespace

// What the walks hand on: the occurrences after the first start, counted against a COUNT, those in the
// window to the caller.
class Recurrence::Emitter {
public:
    Emitter(const Recurrence& rule, qint64 from, qint64 to, WorkBudget& budget,
            const std::function<bool(qint64)>& take)
        : m_rule(rule), m_from(from), m_to(to), m_budget(budget), m_take(take) {}

    // False when the walk is over (result() says why).
    bool operator()(qint64 occurrence) {
        if (occurrence <= m_rule.m_first) return true;
        if (m_rule.m_count > 0 && ++m_counted > m_rule.m_count) return end(Walk::Finished);
        if (occurrence < m_from) return true;
        if (occurrence > m_to) return end(Walk::Finished);
        if (!m_budget.spend()) return end(Walk::OutOfBudget);
        if (!m_take(occurrence)) return end(Walk::Stopped);
        if (m_rule.m_count > 0 && m_counted >= m_rule.m_count) return end(Walk::Finished);
        return true;
    }
    // Counts occurrences before the window, all after the first start, at once; false when they use up
    // the COUNT.
    bool skip(qint64 occurrences) {
        m_counted += occurrences;
        return m_counted < m_rule.m_count || end(Walk::Finished);
    }
    bool done() const { return m_done; }
    Walk result() const { return m_result; }
    qint64 from() const { return m_from; }
    qint64 to() const { return m_to; }
    WorkBudget& budget() { return m_budget; }

private:
    bool end(Walk why) {
        m_done = true;
        m_result = why;
        return false;
    }

    const Recurrence& m_rule;
    qint64 m_from, m_to;
    WorkBudget& m_budget;
    const std::function<bool(qint64)>& m_take;
    qint64 m_counted = 1; // the first start
    bool m_done = false;
    Walk m_result = Walk::Finished;
};

QDate Recurrence::dayOf(qint64 wall) {
    return QDate::fromJulianDay(floorDiv(wall, kDay));
}

int Recurrence::secondOf(qint64 wall) {
    return int(floorMod(wall, kDay));
}

std::optional<qint64> Recurrence::wallOf(const icaltimetype& t) {
    const QDate day(t.year, t.month, t.day);
    if (!day.isValid()) return std::nullopt;
    if (t.is_date) return wallTime(day, 0);
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0) return std::nullopt;
    return wallTime(day, t.hour * 3600 + t.minute * 60 + std::min(t.second, 59));
}

std::optional<Recurrence> Recurrence::of(const icalrecurrencetype& rule, qint64 first, bool dates) {
    static constexpr std::pair<icalrecurrencetype_frequency, Freq> kFrequencies[] = {
        {ICAL_SECONDLY_RECURRENCE, Freq::Second}, {ICAL_MINUTELY_RECURRENCE, Freq::Minute},
        {ICAL_HOURLY_RECURRENCE, Freq::Hour},     {ICAL_DAILY_RECURRENCE, Freq::Day},
        {ICAL_WEEKLY_RECURRENCE, Freq::Week},     {ICAL_MONTHLY_RECURRENCE, Freq::Month},
        {ICAL_YEARLY_RECURRENCE, Freq::Year}};
    const auto frequency = std::find_if(std::begin(kFrequencies), std::end(kFrequencies),
                                        [&](const auto& f) { return f.first == rule.freq; });
    if (frequency == std::end(kFrequencies)) return std::nullopt;
    Recurrence r;
    r.m_freq = frequency->second;
    if (rule.rscale && *rule.rscale &&
        (QByteArray(rule.rscale).compare("GREGORIAN", Qt::CaseInsensitive) != 0 ||
         rule.skip != ICAL_SKIP_OMIT))
        return std::nullopt;
    if (dates && r.subDaily()) return std::nullopt;
    // Parts the frequency does not take.
    if ((given(rule.by_week_no) && r.m_freq != Freq::Year) ||
        (given(rule.by_year_day) &&
         (r.m_freq == Freq::Day || r.m_freq == Freq::Week || r.m_freq == Freq::Month)) ||
        (given(rule.by_month_day) && r.m_freq == Freq::Week))
        return std::nullopt;

    r.m_interval = std::max<qint64>(1, rule.interval);
    r.m_count = std::max(0, rule.count);
    r.m_first = first;
    r.m_firstDay = dayOf(first);
    r.m_dates = dates;
    if (!r.m_firstDay.isValid()) return std::nullopt;
    if (rule.week_start >= ICAL_SUNDAY_WEEKDAY && rule.week_start <= ICAL_SATURDAY_WEEKDAY)
        r.m_weekStart = qtDay(int(rule.week_start));

    if ((r.m_byMonth = given(rule.by_month))) {
        forEachValue(rule.by_month, [&](int m) {
            if (m >= 1 && m <= 12) r.m_months.set(size_t(m));
        });
        if (r.m_months.none()) return std::nullopt;
    }
    if ((r.m_byWeekNo = given(rule.by_week_no)) &&
        !signedValues(rule.by_week_no, 53, r.m_weeks, r.m_weeksFromEnd))
        return std::nullopt;
    if ((r.m_byYearDay = given(rule.by_year_day)) &&
        !signedValues(rule.by_year_day, 366, r.m_yearDays, r.m_yearDaysFromEnd))
        return std::nullopt;
    if ((r.m_byMonthDay = given(rule.by_month_day)) &&
        !signedValues(rule.by_month_day, 31, r.m_monthDays, r.m_monthDaysFromEnd))
        return std::nullopt;
    if ((r.m_byDay = given(rule.by_day))) {
        // A position counts in the month or year of a monthly or yearly rule; any other takes the day
        // wherever it falls.
        const bool positions = r.m_freq == Freq::Month || r.m_freq == Freq::Year;
        forEachValue(rule.by_day, [&](int encoded) {
            const int weekday = int(icalrecurrencetype_day_day_of_week(short(encoded)));
            const int position = icalrecurrencetype_day_position(short(encoded));
            if (weekday < ICAL_SUNDAY_WEEKDAY || weekday > ICAL_SATURDAY_WEEKDAY || position < -53 ||
                position > 53)
                return;
            const size_t day = size_t(qtDay(weekday));
            if (position == 0 || !positions) {
                r.m_weekdays.set(day);
            } else {
                (position > 0 ? r.m_nth : r.m_nthLast)[day].set(size_t(std::abs(position)));
                r.m_hasNth = true;
            }
        });
        if (r.m_weekdays.none() && !r.m_hasNth) return std::nullopt;
    }
    r.m_nthOfYear = r.m_freq == Freq::Year && !r.m_byMonth;

    // A rule without any of the day parts repeats the first day: its day of the month (and month, for a
    // yearly rule) or its week day. A yearly rule of days of the month names no month: the first one's,
    // as the library reads it.
    if (r.m_freq == Freq::Year && r.m_byMonthDay && !r.m_byMonth && !r.m_byWeekNo && !r.m_byYearDay) {
        r.m_byMonth = true;
        r.m_months.set(size_t(r.m_firstDay.month()));
    }
    if (!r.m_byWeekNo && !r.m_byYearDay && !r.m_byMonthDay && !r.m_byDay) {
        if (r.m_freq == Freq::Year && !r.m_byMonth) {
            r.m_byMonth = true;
            r.m_months.set(size_t(r.m_firstDay.month()));
        }
        if (r.m_freq == Freq::Year || r.m_freq == Freq::Month) {
            r.m_byMonthDay = true;
            r.m_monthDays.set(size_t(r.m_firstDay.day()));
        } else if (r.m_freq == Freq::Week) {
            r.m_byDay = true;
            r.m_weekdays.set(size_t(r.m_firstDay.dayOfWeek()));
        }
    }

    // Hours, minutes and seconds: a part of a lower unit than the frequency gives more times of each
    // period (the first start's when it is not given), one of the frequency's unit or above keeps only
    // the period starts it names.
    const int second = secondOf(first);
    const int firstParts[] = {second / 3600, second / 60 % 60, second % 60};
    const std::vector<int> hours = plainValues(rule.by_hour, 23), minutes = plainValues(rule.by_minute, 59),
                           seconds = plainValues(rule.by_second, 59);
    if ((given(rule.by_hour) && hours.empty()) || (given(rule.by_minute) && minutes.empty()) ||
        (given(rule.by_second) && seconds.empty()))
        return std::nullopt;
    const auto orFirst = [](const std::vector<int>& values, int firstValue) {
        return values.empty() ? std::vector<int>{firstValue} : values;
    };
    r.m_hours.set();
    r.m_minutes.set();
    r.m_seconds.set();
    std::vector<int> hourTimes{0}, minuteTimes{0}, secondTimes{0};
    switch (r.m_freq) {
    case Freq::Second:
        if (!seconds.empty()) r.m_seconds = bitsOf<60>(seconds);
        [[fallthrough]];
    case Freq::Minute:
        if (!minutes.empty()) r.m_minutes = bitsOf<60>(minutes);
        [[fallthrough]];
    case Freq::Hour:
        if (!hours.empty()) r.m_hours = bitsOf<24>(hours);
        break;
    default:
        break;
    }
    if (!dates) {
        if (!r.subDaily()) hourTimes = orFirst(hours, firstParts[0]);
        if (r.m_freq != Freq::Second && r.m_freq != Freq::Minute)
            minuteTimes = orFirst(minutes, firstParts[1]);
        if (r.m_freq != Freq::Second) secondTimes = orFirst(seconds, firstParts[2]);
    }
    for (const int h : hourTimes)
        for (const int m : minuteTimes)
            for (const int s : secondTimes)
                r.m_times.push_back(h * 3600 + m * 60 + s);

    forEachValue(rule.by_set_pos, [&](int p) {
        if (p != 0) r.m_setPos.push_back(p);
    });
    if (given(rule.by_set_pos) && r.m_setPos.empty()) return std::nullopt;
    // A period shorter than a day holds the same number of times each: BYSETPOS may name none of them.
    if (r.subDaily() && !r.m_setPos.empty()) {
        std::vector<qint64> named;
        r.positions(qint64(r.m_times.size()), named);
        if (named.empty()) return std::nullopt;
    }

    const qint64 unit = r.m_freq == Freq::Hour ? 3600 : r.m_freq == Freq::Minute ? 60 : 1;
    r.m_step = r.m_interval * unit;
    r.m_base = floorDiv(first, unit) * unit;
    return r;
}

Recurrence::Walk Recurrence::occurrences(qint64 from, qint64 to, WorkBudget& budget,
                                         const std::function<bool(qint64)>& take) const {
    if (to < from || to <= m_first) return Walk::Finished;
    Emitter out(*this, from, to, budget, take);
    return subDaily() ? walkTimes(out) : walkPeriods(out);
}

// ---- The rule's days -------------------------------------------------------------------------------

bool Recurrence::dayMatches(const QDate& day) const {
    if (m_byMonth && !m_months[size_t(day.month())]) return false;
    if (m_byMonthDay) {
        const int d = day.day();
        if (!m_monthDays[size_t(d)] && !m_monthDaysFromEnd[size_t(day.daysInMonth() - d + 1)]) return false;
    }
    if (m_byYearDay) {
        const int d = day.dayOfYear();
        if (!m_yearDays[size_t(d)] && !m_yearDaysFromEnd[size_t(day.daysInYear() - d + 1)]) return false;
    }
    if (m_byDay && !weekdayMatches(day)) return false;
    return !m_byWeekNo || weekNumberMatches(day);
}

bool Recurrence::weekdayMatches(const QDate& day) const {
    const size_t weekday = size_t(day.dayOfWeek());
    if (m_weekdays[weekday]) return true;
    if (!m_hasNth) return false;
    const int index = m_nthOfYear ? day.dayOfYear() : day.day();
    const int length = m_nthOfYear ? day.daysInYear() : day.daysInMonth();
    return m_nth[weekday][size_t((index - 1) / 7 + 1)] ||
           m_nthLast[weekday][size_t((length - index) / 7 + 1)];
}

// The first day of week 1 of a year: the week (from WKST) that holds at least four days of the year.
QDate Recurrence::weekOneStart(int year) const {
    const QDate newYear(year, 1, 1);
    const int into = (newYear.dayOfWeek() - m_weekStart + 7) % 7;
    return into <= 3 ? newYear.addDays(-into) : newYear.addDays(7 - into);
}

// A day before week 1 of its year lies in the last week of the year before, a day from week 1 of the
// next year on in that week; the last week of a year is also week -1.
bool Recurrence::weekNumberMatches(const QDate& day) const {
    int year = day.year();
    QDate start = weekOneStart(year);
    if (day < start) {
        year = yearBefore(year);
        start = weekOneStart(year);
    } else if (const QDate next = weekOneStart(yearAfter(year)); day >= next) {
        year = yearAfter(year);
        start = next;
    }
    const qint64 weeks = start.daysTo(weekOneStart(yearAfter(year))) / 7;
    const qint64 week = start.daysTo(day) / 7 + 1;
    return m_weeks[size_t(week)] || m_weeksFromEnd[size_t(weeks - week + 1)];
}

// ---- Daily and longer: period by period -------------------------------------------------------------

qint64 Recurrence::periodOf(const QDate& day) const {
    switch (m_freq) {
    case Freq::Year:
        return qint64(day.year()) - m_firstDay.year();
    case Freq::Month:
        return (qint64(day.year()) - m_firstDay.year()) * 12 + day.month() - m_firstDay.month();
    case Freq::Week: {
        const QDate weekStart = m_firstDay.addDays(-((m_firstDay.dayOfWeek() - m_weekStart + 7) % 7));
        return floorDiv(weekStart.daysTo(day), 7);
    }
    default:
        return m_firstDay.daysTo(day);
    }
}

std::pair<QDate, QDate> Recurrence::periodDays(qint64 period) const {
    switch (m_freq) {
    case Freq::Year: {
        const qint64 year = m_firstDay.year() + period;
        if (year > 9999) return {};
        return {QDate(int(year), 1, 1), QDate(int(year), 12, 31)};
    }
    case Freq::Month: {
        const qint64 months = m_firstDay.month() - 1 + period;
        const qint64 year = m_firstDay.year() + floorDiv(months, 12);
        if (year > 9999) return {};
        const QDate start(int(year), int(floorMod(months, 12)) + 1, 1);
        return {start, start.addDays(start.daysInMonth() - 1)};
    }
    case Freq::Week: {
        const QDate start =
            m_firstDay.addDays(-((m_firstDay.dayOfWeek() - m_weekStart + 7) % 7) + 7 * period);
        return {start, start.addDays(6)};
    }
    default: {
        const QDate day = m_firstDay.addDays(period);
        return {day, day};
    }
    }
}

bool Recurrence::forEachDay(const QDate& lo, const QDate& hi, WorkBudget& budget,
                            const std::function<bool(const QDate&)>& f) const {
    if (m_freq != Freq::Year && m_freq != Freq::Month) {
        for (QDate day = lo; day <= hi; day = day.addDays(1)) {
            if (!budget.spend()) return false;
            if (dayMatches(day) && !f(day)) return false;
        }
        return true;
    }
    // A yearly or monthly period lies in one year: month by month, in a month only the days of
    // BYMONTHDAY when they decide.
    const bool listedDays = m_byMonthDay && !m_byYearDay && !m_byWeekNo;
    for (int month = lo.month(); month <= hi.month(); ++month) {
        if (m_byMonth && !m_months[size_t(month)]) continue;
        const QDate monthStart(lo.year(), month, 1);
        const int length = monthStart.daysInMonth();
        std::bitset<32> days;
        if (listedDays) {
            days = m_monthDays;
            for (int v = 1; v <= length; ++v)
                if (m_monthDaysFromEnd[size_t(v)]) days.set(size_t(length - v + 1));
        } else {
            days.set();
        }
        const int first = month == lo.month() ? lo.day() : 1;
        const int last = month == hi.month() ? hi.day() : length;
        for (int d = first; d <= last; ++d) {
            if (!days[size_t(d)]) continue;
            if (!budget.spend()) return false;
            const QDate day(lo.year(), month, d);
            if (dayMatches(day) && !f(day)) return false;
        }
    }
    return true;
}

Recurrence::Walk Recurrence::walkPeriods(Emitter& out) const {
    const QDate fromDay = dayOf(out.from()), toDay = dayOf(out.to());
    // Without a COUNT the walk starts at the period of the window's first day.
    qint64 period = 0;
    if (m_count == 0 && fromDay > m_firstDay) period = floorDiv(periodOf(fromDay), m_interval);
    const bool bySetPos = !m_setPos.empty();
    const qint64 times = qint64(m_times.size());
    std::vector<qint64> days;
    std::vector<qint64> chosen;
    for (;; ++period) {
        if (!out.budget().spend()) return Walk::OutOfBudget;
        const auto [start, end] = periodDays(period * m_interval);
        if (!start.isValid() || start > toDay) return Walk::Finished;
        // BYSETPOS counts in the whole period; else only the days of the window matter, and with a COUNT
        // those before it, which count.
        QDate lo = start, hi = end;
        if (!bySetPos) {
            lo = std::max(start, m_count > 0 ? m_firstDay : std::max(fromDay, m_firstDay));
            hi = std::min(end, toDay);
        }
        if (lo > hi) continue;
        days.clear();
        const bool walked = forEachDay(lo, hi, out.budget(), [&](const QDate& day) {
            const qint64 dayStart = day.toJulianDay() * kDay;
            if (bySetPos) {
                days.push_back(dayStart);
                return true;
            }
            if (m_count > 0 && dayStart > m_first && dayStart + m_times.back() < out.from())
                return out.skip(times);
            for (const int t : m_times)
                if (!out(dayStart + t)) return false;
            return true;
        });
        if (out.done()) return out.result();
        if (!walked) return Walk::OutOfBudget;
        if (!bySetPos) continue;
        // The period's occurrences are its days by its times, in order.
        positions(qint64(days.size()) * times, chosen);
        for (const qint64 index : chosen)
            if (!out(days[size_t(index / times)] + m_times[size_t(index % times)])) return out.result();
    }
}

// The places (from 0, in order, once each) in a period's occurrences that BYSETPOS names.
void Recurrence::positions(qint64 size, std::vector<qint64>& out) const {
    out.clear();
    for (const int p : m_setPos) {
        const qint64 index = p > 0 ? p - 1 : size + p;
        if (index >= 0 && index < size) out.push_back(index);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// ---- Hours, minutes and seconds: day by day ---------------------------------------------------------

qint64 Recurrence::gridCount(qint64 lo, qint64 hi) const {
    return std::max<qint64>(0, floorDiv(hi - 1 - m_base, m_step) - ceilDiv(lo - m_base, m_step) + 1);
}

// The period starts from lo to before hi whose hour, minute and second the rule allows; lo starts a unit
// of the level above (a day for the hours). Where fewer period starts lie in the span than the level has
// allowed units, they are looked at one by one; else each allowed unit's span is.
bool Recurrence::forEachStart(qint64 lo, qint64 hi, int level, WorkBudget& budget,
                              const std::function<bool(qint64)>& f) const {
    static constexpr qint64 kUnit[] = {3600, 60, 1};
    static constexpr int kUnits[] = {24, 60, 60};
    const int lastLevel = m_freq == Freq::Hour ? 0 : m_freq == Freq::Minute ? 1 : 2;
    const qint64 starts = gridCount(lo, hi);
    if (starts == 0) return true;
    const auto allowed = [this](int lvl, int unit) {
        return lvl == 0   ? m_hours[size_t(unit)]
               : lvl == 1 ? m_minutes[size_t(unit)]
                          : m_seconds[size_t(unit)];
    };
    const size_t allowedUnits = level == 0   ? m_hours.count()
                                : level == 1 ? m_minutes.count()
                                : level == 2 ? m_seconds.count()
                                             : 0;
    if (level > lastLevel || starts <= qint64(allowedUnits)) {
        for (qint64 at = m_base + ceilDiv(lo - m_base, m_step) * m_step; at < hi; at += m_step) {
            if (!budget.spend()) return false;
            const int second = secondOf(at);
            if (allowed(0, second / 3600) && allowed(1, second / 60 % 60) && allowed(2, second % 60) &&
                !f(at))
                return false;
        }
        return true;
    }
    for (int unit = 0; unit < kUnits[level]; ++unit) {
        if (!allowed(level, unit)) continue;
        if (!budget.spend()) return false;
        const qint64 unitStart = lo + unit * kUnit[level];
        if (!forEachStart(unitStart, unitStart + kUnit[level], level + 1, budget, f)) return false;
    }
    return true;
}

Recurrence::Walk Recurrence::walkTimes(Emitter& out) const {
    const QDate last = dayOf(out.to());
    QDate day = m_count > 0 ? m_firstDay : std::max(m_firstDay, dayOf(out.from()));
    const qint64 times = qint64(m_times.size());
    std::vector<qint64> chosen;
    for (; day.isValid() && day <= last; day = day.addDays(1)) {
        if (!out.budget().spend()) return Walk::OutOfBudget;
        if (m_byMonth && !m_months[size_t(day.month())]) {
            day = QDate(day.year(), day.month(), day.daysInMonth()); // on to the next month
            continue;
        }
        if (!dayMatches(day)) continue;
        const qint64 dayStart = day.toJulianDay() * kDay;
        const bool walked = forEachStart(dayStart, dayStart + kDay, 0, out.budget(), [&](qint64 start) {
            if (m_setPos.empty()) {
                for (const int t : m_times)
                    if (!out(start + t)) return false;
                return true;
            }
            positions(times, chosen);
            for (const qint64 index : chosen)
                if (!out(start + m_times[size_t(index)])) return false;
            return true;
        });
        if (out.done()) return out.result();
        if (!walked) return Walk::OutOfBudget;
    }
    return Walk::Finished;
}

} // namespace platform
