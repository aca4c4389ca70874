#include "platform/PimCalendarRecurrence.h"

#include <QByteArray>
#include <numeric>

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
template <size_t N> qint64 valuesOf(const short (&list)[N]) {
    qint64 n = 0;
    forEachValue(list, [&n](int) { ++n; });
    return n;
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

// The kinds of counts a rule keeps, in the top bits of their keys.
enum class Kind : qint64 { Month = 1, Year, Period, Day, Cycle };
qint64 keyOf(Kind kind, qint64 value) {
    return (qint64(kind) << 56) | value;
}

// What decides the count of a month's days: its month, whether its year is a leap year, the week day of
// its first day. Of a year's: the week day of its New Year, whether it and the years beside it are leap
// years (week numbers reach into them).
qint64 monthShape(int year, int month) {
    return qint64(month) * 16 + (QDate::isLeapYear(year) ? 8 : 0) + QDate(year, month, 1).dayOfWeek();
}
qint64 yearShape(int year) {
    return QDate(year, 1, 1).dayOfWeek() + (QDate::isLeapYear(year) ? 8 : 0) +
           (QDate::isLeapYear(yearBefore(year)) ? 16 : 0) + (QDate::isLeapYear(yearAfter(year)) ? 32 : 0);
}

// The Gregorian calendar repeats every 400 years: 4800 months, 20871 weeks, 146097 days.
constexpr qint64 kYearsCycle = 400;
constexpr qint64 kMonthsCycle = 4800;
constexpr qint64 kCycleDays = 146097;
// A pattern of days repeating within this many days is counted a repeat at a time.
constexpr qint64 kLongestDayCycle = 4096;

constexpr qint64 kUnit[] = {3600, 60, 1};
constexpr int kUnits[] = {24, 60, 60};
constexpr qint64 kParent[] = {Recurrence::kDay, 3600, 60};

} // namespace

// ---- Times ---------------------------------------------------------------------------------------------

int Recurrence::Times::at(qint64 i) const {
    const qint64 s = i % qint64(m_s.size());
    const qint64 rest = i / qint64(m_s.size());
    const qint64 m = rest % qint64(m_m.size());
    const qint64 h = rest / qint64(m_m.size());
    return m_h[size_t(h)] * 3600 + m_m[size_t(m)] * 60 + m_s[size_t(s)];
}

qint64 Recurrence::Times::firstAtOrAfter(qint64 second) const {
    if (second <= 0) return 0;
    if (second >= kDay) return size();
    const int hh = int(second / 3600), mm = int(second / 60 % 60), ss = int(second % 60);
    const size_t i = size_t(std::lower_bound(m_h.begin(), m_h.end(), hh) - m_h.begin());
    if (i == m_h.size()) return size();
    if (m_h[i] > hh) return place(i, 0, 0);
    const size_t j = size_t(std::lower_bound(m_m.begin(), m_m.end(), mm) - m_m.begin());
    if (j < m_m.size() && m_m[j] > mm) return place(i, j, 0);
    if (j < m_m.size()) {
        const size_t k = size_t(std::lower_bound(m_s.begin(), m_s.end(), ss) - m_s.begin());
        if (k < m_s.size()) return place(i, j, k);
        if (j + 1 < m_m.size()) return place(i, j + 1, 0);
    }
    return i + 1 < m_h.size() ? place(i + 1, 0, 0) : size();
}

// ---- What the walks hand on ----------------------------------------------------------------------------

// The occurrences after the first start, counted against a COUNT (those passed over by arithmetic), those
// in the window handed to the caller, those the clocks skip left out.
class Recurrence::Emitter {
public:
    enum class Step {
        Next, // go on to the next occurrence
        Jump, // go on from cursor()
        Done  // the walk is over; result() says why
    };
    Emitter(const Recurrence& rule, qint64 from, qint64 to, WorkBudget& budget,
            const std::function<qint64(qint64)>& take, SkippedTimes* skipped)
        : m_rule(rule), m_from(from), m_to(to), m_budget(budget), m_take(take), m_skipped(skipped) {}

    // The first time wanted, with a COUNT's occurrences before it counted; false when the walk is over.
    bool start() {
        m_cursor = std::max(m_from, m_rule.m_first + 1);
        if (m_skipped && !m_skipped->spans(m_cursor, m_to, m_budget, m_spans)) return end(Walk::OutOfBudget);
        if (m_rule.m_count == 0) return true;
        return count(m_rule.m_first + 1, m_cursor) && (m_counted < m_rule.m_count || end(Walk::Finished));
    }

    Step operator()(qint64 occurrence) {
        if (m_done) return Step::Done;
        if (occurrence < m_cursor) return Step::Next;
        if (occurrence > m_to) return finish(Walk::Finished);
        if (isSkipped(occurrence)) {
            m_cursor = occurrence + 1;
            return Step::Next;
        }
        if (m_rule.m_count > 0 && ++m_counted > m_rule.m_count) return finish(Walk::Finished);
        if (!m_budget.spend()) return finish(Walk::OutOfBudget);
        const qint64 wanted = m_take(occurrence);
        if (wanted == kStop) return finish(Walk::Stopped);
        if (m_rule.m_count > 0 && m_counted >= m_rule.m_count) return finish(Walk::Finished);
        if (wanted <= occurrence + 1) {
            m_cursor = occurrence + 1;
            return Step::Next;
        }
        if (wanted > m_to) return finish(Walk::Finished);
        if (m_rule.m_count > 0 &&
            (!count(occurrence + 1, wanted) || (m_counted >= m_rule.m_count && !end(Walk::Finished))))
            return Step::Done;
        m_cursor = wanted;
        return Step::Jump;
    }
    // The walk goes on at `t` or later (past a period or a day without more occurrences).
    void moveTo(qint64 t) { m_cursor = std::max(m_cursor, t); }

    qint64 cursor() const { return m_cursor; }
    qint64 to() const { return m_to; }
    WorkBudget& budget() { return m_budget; }
    bool done() const { return m_done; }
    Walk result() const { return m_result; }

private:
    bool end(Walk why) {
        m_done = true;
        m_result = why;
        return false;
    }
    Step finish(Walk why) {
        end(why);
        return Step::Done;
    }
    // Counts the occurrences from lo to before hi but those the clocks skip; false when the budget ran out.
    bool count(qint64 lo, qint64 hi) {
        if (lo >= hi) return true;
        std::optional<qint64> n = m_rule.countIn(lo, hi, m_budget);
        if (n && m_skipped) {
            std::vector<WallSpan> spans;
            if (!m_skipped->spans(lo, hi - 1, m_budget, spans)) return end(Walk::OutOfBudget);
            for (const WallSpan& s : spans) {
                const std::optional<qint64> in =
                    m_rule.countIn(std::max(lo, s.start), std::min(hi, s.end), m_budget);
                n = in ? std::optional<qint64>(*n - *in) : std::nullopt;
                if (!n) break;
            }
        }
        if (!n) return end(Walk::OutOfBudget);
        m_counted += *n;
        return true;
    }
    bool isSkipped(qint64 t) {
        while (m_nextSpan < m_spans.size() && m_spans[m_nextSpan].end <= t)
            ++m_nextSpan;
        return m_nextSpan < m_spans.size() && m_spans[m_nextSpan].start <= t;
    }

    const Recurrence& m_rule;
    qint64 m_from, m_to;
    WorkBudget& m_budget;
    const std::function<qint64(qint64)>& m_take;
    SkippedTimes* m_skipped;
    std::vector<WallSpan> m_spans;
    size_t m_nextSpan = 0;
    qint64 m_cursor = 0;
    qint64 m_counted = 1; // the first start
    bool m_done = false;
    Walk m_result = Walk::Finished;
};

// ---- The rule ------------------------------------------------------------------------------------------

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

std::optional<Recurrence> Recurrence::of(const icalrecurrencetype& rule, qint64 first, bool dates,
                                         WorkBudget& budget) {
    // A step for the rule and one for each value of its lists.
    if (!budget.spend(1 + valuesOf(rule.by_second) + valuesOf(rule.by_minute) + valuesOf(rule.by_hour) +
                      valuesOf(rule.by_day) + valuesOf(rule.by_month_day) + valuesOf(rule.by_year_day) +
                      valuesOf(rule.by_week_no) + valuesOf(rule.by_month) + valuesOf(rule.by_set_pos)))
        return std::nullopt;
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
    if (r.m_byMonth || r.m_byWeekNo || r.m_byYearDay || r.m_byMonthDay || r.m_hasNth)
        r.m_dayParts = DayParts::More;
    else if (r.m_byDay)
        r.m_dayParts = DayParts::Weekdays;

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
    r.m_times = Times(std::move(hourTimes), std::move(minuteTimes), std::move(secondTimes));

    forEachValue(rule.by_set_pos, [&](int p) {
        if (p != 0) r.m_setPos.push_back(p);
    });
    if (given(rule.by_set_pos) && r.m_setPos.empty()) return std::nullopt;
    // A period shorter than a day holds the same number of times each: BYSETPOS may name none of them.
    if (r.subDaily() && !r.m_setPos.empty()) {
        std::vector<qint64> named;
        r.positions(r.m_times.size(), named);
        if (named.empty()) return std::nullopt;
    }

    r.m_unit = r.m_freq == Freq::Hour     ? 3600
               : r.m_freq == Freq::Minute ? 60
               : r.m_freq == Freq::Second ? 1
                                          : kDay;
    r.m_step = r.m_interval * r.m_unit;
    r.m_base = floorDiv(first, r.m_unit) * r.m_unit;
    return r;
}

Recurrence::Walk Recurrence::occurrences(qint64 from, qint64 to, WorkBudget& budget,
                                         const std::function<qint64(qint64)>& take,
                                         SkippedTimes* skipped) const {
    if (to < from || to <= m_first) return Walk::Finished;
    Emitter out(*this, from, to, budget, take, skipped);
    if (!out.start()) return out.result();
    return subDaily() ? walkTimes(out) : walkPeriods(out);
}

std::optional<qint64> Recurrence::countIn(qint64 lo, qint64 hi, WorkBudget& budget) const {
    if (lo >= hi) return 0;
    return subDaily() ? countTimes(lo, hi, budget) : countPeriods(lo, hi, budget);
}

qint64 Recurrence::chosenOf(qint64 times) const {
    if (m_setPos.empty()) return times;
    std::vector<qint64> named;
    positions(times, named);
    return qint64(named.size());
}

void Recurrence::positions(qint64 size, std::vector<qint64>& out) const {
    out.clear();
    for (const int p : m_setPos) {
        const qint64 index = p > 0 ? p - 1 : size + p;
        if (index >= 0 && index < size) out.push_back(index);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

std::optional<qint64> Recurrence::cached(qint64 key,
                                         const std::function<std::optional<qint64>()>& work) const {
    const auto known = m_counts.constFind(key);
    if (known != m_counts.cend()) return *known;
    const std::optional<qint64> n = work();
    if (n) m_counts.insert(key, *n);
    return n;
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

// The rule's days of a month, counted once for each shape of month.
std::optional<qint64> Recurrence::monthDays(int year, int month, WorkBudget& budget) const {
    return cached(keyOf(Kind::Month, monthShape(year, month)), [&]() -> std::optional<qint64> {
        const QDate start(year, month, 1);
        qint64 n = 0;
        for (QDate day = start; day.month() == month; day = day.addDays(1)) {
            if (!budget.spend()) return std::nullopt;
            n += dayMatches(day) ? 1 : 0;
        }
        return n;
    });
}

// The rule's days of a year whose days are told by their month (daily and shorter rules).
std::optional<qint64> Recurrence::yearDays(int year, WorkBudget& budget) const {
    return cached(keyOf(Kind::Year, yearShape(year)), [&]() -> std::optional<qint64> {
        qint64 n = 0;
        for (int month = 1; month <= 12; ++month) {
            const std::optional<qint64> days = monthDays(year, month, budget);
            if (!days) return std::nullopt;
            n += *days;
        }
        return n;
    });
}

// The rule's days from d0 to d1 of a daily or shorter rule: whole years and months by their shapes, four
// hundred years at a time where they repeat, the days around them one by one.
std::optional<qint64> Recurrence::matchingDays(const QDate& d0, const QDate& d1, WorkBudget& budget) const {
    const qint64 days = d0.daysTo(d1) + 1;
    if (days <= 0) return 0;
    if (m_dayParts == DayParts::None) return days;
    if (m_dayParts == DayParts::Weekdays) {
        qint64 n = days / 7 * qint64(m_weekdays.count());
        for (QDate day = d0.addDays(days / 7 * 7); day <= d1; day = day.addDays(1))
            n += m_weekdays[size_t(day.dayOfWeek())] ? 1 : 0;
        return n;
    }
    qint64 n = 0;
    QDate day = d0;
    while (day <= d1) {
        if (!budget.spend()) return std::nullopt;
        const int year = day.year(), month = day.month();
        if (day.day() == 1 && month == 1 && QDate(year, 12, 31) <= d1) {
            const qint64 wholeYears = day.daysTo(d1.addDays(1)) / 366; // at least this many
            if (wholeYears >= 2 * kYearsCycle) {
                const std::optional<qint64> cycle =
                    cached(keyOf(Kind::Cycle, floorMod(year, kYearsCycle)), [&]() -> std::optional<qint64> {
                        qint64 sum = 0;
                        for (int y = year; y < year + kYearsCycle; ++y) {
                            const std::optional<qint64> inYear = yearDays(y, budget);
                            if (!inYear) return std::nullopt;
                            sum += *inYear;
                        }
                        return sum;
                    });
                if (!cycle) return std::nullopt;
                const qint64 cycles = wholeYears / kYearsCycle - 1;
                n += cycles * *cycle;
                day = QDate(int(year + cycles * kYearsCycle), 1, 1);
                continue;
            }
            const std::optional<qint64> inYear = yearDays(year, budget);
            if (!inYear) return std::nullopt;
            n += *inYear;
            day = QDate(yearAfter(year), 1, 1);
        } else if (day.day() == 1 && QDate(year, month, day.daysInMonth()) <= d1) {
            const std::optional<qint64> inMonth = monthDays(year, month, budget);
            if (!inMonth) return std::nullopt;
            n += *inMonth;
            day = day.addMonths(1);
        } else {
            n += dayMatches(day) ? 1 : 0;
            day = day.addDays(1);
        }
    }
    return n;
}

// Which days of a month are the rule's by their month, day of the month and week day, looked at once for
// each shape of month.
std::optional<std::bitset<32>> Recurrence::monthBits(int year, int month, WorkBudget& budget) const {
    const qint64 key = monthShape(year, month);
    const auto known = m_monthBits.constFind(key);
    if (known != m_monthBits.cend()) return *known;
    std::bitset<32> bits;
    const QDate start(year, month, 1);
    for (int d = 1; d <= start.daysInMonth(); ++d) {
        if (!budget.spend()) return std::nullopt;
        bits[size_t(d)] = dayMatches(start.addDays(d - 1));
    }
    m_monthBits.insert(key, bits);
    return bits;
}

// The rule's days from d0 to d1 counted by where they lie on a grid of `grid` days from `origin`: the n-th
// count is of the days whose days from the origin leave n over when divided by the grid. Month by month:
// a month's days by its shape, their places by where the month starts on the grid; four hundred years at a
// time where the grid repeats with the calendar (146,097 days).
std::optional<std::vector<qint64>> Recurrence::daysOnGrid(const QDate& d0, const QDate& d1,
                                                          const QDate& origin, qint64 grid,
                                                          WorkBudget& budget) const {
    std::vector<qint64> out(size_t(grid), 0);
    const bool repeats = kCycleDays % grid == 0;
    QDate day = d0;
    while (day <= d1) {
        if (!budget.spend()) return std::nullopt;
        if (repeats && day.day() == 1 && day.month() == 1 && day.daysTo(d1) >= 2 * kCycleDays) {
            const std::optional<std::vector<qint64>> cycle =
                daysOnGrid(day, day.addDays(kCycleDays - 1), origin, grid, budget);
            if (!cycle) return std::nullopt;
            const qint64 cycles = (day.daysTo(d1) + 1) / kCycleDays - 1;
            for (size_t r = 0; r < out.size(); ++r)
                out[r] += cycles * (*cycle)[r];
            day = day.addYears(int(cycles * kYearsCycle));
            continue;
        }
        const std::optional<std::bitset<32>> bits = monthBits(day.year(), day.month(), budget);
        if (!bits) return std::nullopt;
        const QDate last = std::min(QDate(day.year(), day.month(), day.daysInMonth()), d1);
        const qint64 place = floorMod(origin.daysTo(day), grid);
        for (int d = day.day(); d <= last.day(); ++d)
            if ((*bits)[size_t(d)]) ++out[size_t((place + d - day.day()) % grid)];
        day = last.addDays(1);
    }
    return out;
}

// The rule's days from d0 to d1 in its active periods: those whose days from `origin` (the first period's
// first day) fall in the first `span` days (1 for a daily rule, 7 for a weekly one) of each INTERVAL
// periods.
std::optional<qint64> Recurrence::activeDays(const QDate& d0, const QDate& d1, const QDate& origin,
                                             qint64 span, WorkBudget& budget) const {
    const std::optional<std::vector<qint64>> onGrid = daysOnGrid(d0, d1, origin, span * m_interval, budget);
    if (!onGrid) return std::nullopt;
    return std::accumulate(onGrid->begin(), onGrid->begin() + span, qint64(0));
}

// Σ weight(day) from d0 to d1, where the weight repeats every `cycle` days (0: it does not, or not soon).
std::optional<qint64>
Recurrence::weighedDays(const QDate& d0, const QDate& d1, WorkBudget& budget,
                        const std::function<std::optional<qint64>(const QDate&)>& weight,
                        qint64 cycle) const {
    const qint64 days = d0.daysTo(d1) + 1;
    if (days <= 0) return 0;
    const auto sum = [&](const QDate& from, qint64 count) -> std::optional<qint64> {
        qint64 n = 0;
        for (qint64 i = 0; i < count; ++i) {
            if (!budget.spend()) return std::nullopt;
            const std::optional<qint64> w = weight(from.addDays(i));
            if (!w) return std::nullopt;
            n += *w;
        }
        return n;
    };
    if (cycle <= 0 || cycle > kLongestDayCycle || days < 2 * cycle) return sum(d0, days);
    const std::optional<qint64> once = sum(d0, cycle);
    const std::optional<qint64> rest = sum(d0, days % cycle);
    if (!once || !rest) return std::nullopt;
    return days / cycle * *once + *rest;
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
        if (year > 9999 || year < 1) return {};
        return {QDate(int(year), 1, 1), QDate(int(year), 12, 31)};
    }
    case Freq::Month: {
        const qint64 months = m_firstDay.month() - 1 + period;
        const qint64 year = m_firstDay.year() + floorDiv(months, 12);
        if (year > 9999 || year < 1) return {};
        const QDate start(int(year), int(floorMod(months, 12)) + 1, 1);
        return {start, start.addDays(start.daysInMonth() - 1)};
    }
    case Freq::Week: {
        if (period > 9999 * 53) return {};
        const QDate start =
            m_firstDay.addDays(-((m_firstDay.dayOfWeek() - m_weekStart + 7) % 7) + 7 * period);
        return {start, start.addDays(6)};
    }
    default: {
        if (period > 9999 * 366) return {};
        const QDate day = m_firstDay.addDays(period);
        return {day, day};
    }
    }
}

qint64 Recurrence::activeAtOrAfter(qint64 period) const {
    return ceilDiv(period, m_interval) * m_interval;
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

bool Recurrence::periodOccurrences(qint64 period, qint64 lo, qint64 hi, WorkBudget& budget, Listed& listed,
                                   const std::function<bool(qint64)>& f) const {
    const std::pair<QDate, QDate> bounds = periodDays(period);
    const QDate start = bounds.first, end = bounds.second;
    if (!start.isValid()) return true;
    const qint64 times = m_times.size();
    if (!m_setPos.empty()) {
        // BYSETPOS counts in the whole period: its occurrences are its days by its times, in order.
        if (listed.period != period) {
            listed.dayStarts.clear();
            if (!forEachDay(start, end, budget, [&](const QDate& day) {
                    listed.dayStarts.push_back(day.toJulianDay() * kDay);
                    return true;
                }))
                return false;
            listed.period = period;
        }
        std::vector<qint64> chosen;
        positions(qint64(listed.dayStarts.size()) * times, chosen);
        if (!budget.spend(qint64(chosen.size()))) return false;
        for (const qint64 index : chosen) {
            const qint64 t = listed.dayStarts[size_t(index / times)] + m_times.at(index % times);
            if (t < lo) continue;
            if (t > hi) break;
            if (!f(t)) return false;
        }
        return true;
    }
    const QDate dlo = std::max(start, dayOf(lo)), dhi = std::min(end, dayOf(hi));
    if (dlo > dhi) return true;
    return forEachDay(dlo, dhi, budget, [&](const QDate& day) {
        const qint64 dayStart = day.toJulianDay() * kDay;
        for (qint64 k = m_times.firstAtOrAfter(lo - dayStart); k < times; ++k) {
            const qint64 t = dayStart + m_times.at(k);
            if (t > hi) break;
            if (!f(t)) return false;
        }
        return true;
    });
}

Recurrence::Walk Recurrence::walkPeriods(Emitter& out) const {
    const QDate toDay = dayOf(out.to());
    Listed listed;
    for (;;) {
        if (!out.budget().spend()) return Walk::OutOfBudget;
        const qint64 cursor = out.cursor();
        const qint64 period = activeAtOrAfter(periodOf(dayOf(cursor)));
        const std::pair<QDate, QDate> bounds = periodDays(period);
        const QDate start = bounds.first, end = bounds.second;
        if (!start.isValid() || start > toDay) return Walk::Finished;
        bool jumped = false;
        const bool walked = periodOccurrences(period, std::max(cursor, wallTime(start, 0)),
                                              std::min(out.to(), wallTime(end, int(kDay - 1))), out.budget(),
                                              listed, [&](qint64 t) {
                                                  const Emitter::Step step = out(t);
                                                  jumped = step == Emitter::Step::Jump;
                                                  return step == Emitter::Step::Next;
                                              });
        if (out.done()) return out.result();
        if (jumped) continue;
        if (!walked) return Walk::OutOfBudget;
        const QDate next = periodDays(period + m_interval).first;
        if (!next.isValid()) return Walk::Finished;
        out.moveTo(wallTime(next, 0));
    }
}

// Occurrences of a daily or longer rule from lo to before hi: the periods at the ends by their days, those
// between as whole periods.
std::optional<qint64> Recurrence::countPeriods(qint64 lo, qint64 hi, WorkBudget& budget) const {
    const qint64 first = activeAtOrAfter(periodOf(dayOf(lo)));
    const qint64 last = floorDiv(periodOf(dayOf(hi - 1)), m_interval) * m_interval;
    if (first > last) return 0;
    Listed listed;
    const auto inPeriod = [&](qint64 period) -> std::optional<qint64> {
        const std::pair<QDate, QDate> bounds = periodDays(period);
        const QDate start = bounds.first, end = bounds.second;
        if (!start.isValid()) return 0;
        if (lo <= wallTime(start, 0) && hi > wallTime(end, int(kDay - 1))) return periodCount(period, budget);
        // Counted by the times of each day, not one by one.
        const qint64 times = m_times.size();
        qint64 n = 0;
        if (!m_setPos.empty()) {
            if (!periodOccurrences(period, lo, hi - 1, budget, listed, [&n](qint64) {
                    ++n;
                    return true;
                }))
                return std::nullopt;
            return n;
        }
        const QDate dlo = std::max(start, dayOf(lo)), dhi = std::min(end, dayOf(hi - 1));
        if (dlo <= dhi && !forEachDay(dlo, dhi, budget, [&](const QDate& day) {
                const qint64 dayStart = day.toJulianDay() * kDay;
                n += std::min(times, m_times.firstAtOrAfter(hi - dayStart)) -
                     std::min(times, m_times.firstAtOrAfter(lo - dayStart));
                return true;
            }))
            return std::nullopt;
        return n;
    };
    std::optional<qint64> n = inPeriod(first);
    if (!n || first == last) return n;
    const std::optional<qint64> tail = inPeriod(last);
    const std::optional<qint64> between = first + m_interval <= last - m_interval
                                              ? wholePeriods(first + m_interval, last - m_interval, budget)
                                              : std::optional<qint64>(0);
    if (!tail || !between) return std::nullopt;
    return *n + *tail + *between;
}

std::optional<qint64> Recurrence::periodCount(qint64 period, WorkBudget& budget) const {
    if (!budget.spend()) return std::nullopt;
    const std::pair<QDate, QDate> bounds = periodDays(period);
    const QDate start = bounds.first, end = bounds.second;
    if (!start.isValid()) return 0;
    const qint64 times = m_times.size();
    const auto counted = [&]() -> std::optional<qint64> {
        qint64 days = 0;
        if (!forEachDay(start, end, budget, [&days](const QDate&) {
                ++days;
                return true;
            }))
            return std::nullopt;
        return chosenOf(days * times);
    };
    switch (m_freq) {
    case Freq::Day:
        return dayMatches(start) ? chosenOf(times) : 0;
    case Freq::Week:
        if (!m_byMonth) return chosenOf(qint64(m_weekdays.count()) * times);
        return counted();
    case Freq::Month:
        return cached(keyOf(Kind::Period, monthShape(start.year(), start.month())), counted);
    default:
        return cached(keyOf(Kind::Period, yearShape(start.year())), counted);
    }
}

// Every active period from `from` to `to` (both active) whole: by the number of periods where each holds
// the same, by the week days' repeat for a daily rule of week days, by whole months and years for a daily
// rule of other parts, by four hundred years' repeat for monthly and yearly rules.
std::optional<qint64> Recurrence::wholePeriods(qint64 from, qint64 to, WorkBudget& budget) const {
    const qint64 periods = (to - from) / m_interval + 1;
    const qint64 times = m_times.size();
    const auto oneByOne = [&](qint64 firstPeriod, qint64 count) -> std::optional<qint64> {
        qint64 n = 0;
        for (qint64 k = 0; k < count; ++k) {
            const std::optional<qint64> inPeriod = periodCount(firstPeriod + k * m_interval, budget);
            if (!inPeriod) return std::nullopt;
            n += *inPeriod;
        }
        return n;
    };
    switch (m_freq) {
    case Freq::Day: {
        const QDate firstDay = m_firstDay.addDays(from);
        if (m_dayParts == DayParts::None) return periods * chosenOf(times);
        if (m_dayParts == DayParts::Weekdays) {
            // A stride that is a multiple of a week keeps to one week day; any other meets each week day once
            // in seven periods.
            qint64 days = 0;
            if (m_interval % 7 == 0) {
                days = m_weekdays[size_t(firstDay.dayOfWeek())] ? periods : 0;
            } else {
                days = periods / 7 * qint64(m_weekdays.count());
                for (qint64 k = 0; k < periods % 7; ++k)
                    days += m_weekdays[size_t(firstDay.addDays(k * m_interval).dayOfWeek())] ? 1 : 0;
            }
            return days * chosenOf(times);
        }
        // Periods further apart than a long cycle of days are few: one by one.
        if (m_interval > kLongestDayCycle) return oneByOne(from, periods);
        const std::optional<qint64> days =
            m_interval == 1 ? matchingDays(firstDay, m_firstDay.addDays(to), budget)
                            : activeDays(firstDay, m_firstDay.addDays(to), m_firstDay, 1, budget);
        if (!days) return std::nullopt;
        return *days * chosenOf(times);
    }
    case Freq::Week: {
        if (!m_byMonth) return periods * chosenOf(qint64(m_weekdays.count()) * times);
        // BYSETPOS chooses among each week's own days.
        if (!m_setPos.empty() || 7 * m_interval > kLongestDayCycle) return oneByOne(from, periods);
        const QDate weekZero = periodDays(0).first;
        const std::optional<qint64> days =
            activeDays(periodDays(from).first, periodDays(to).second, weekZero, 7, budget);
        if (!days) return std::nullopt;
        return *days * times;
    }
    default: {
        const qint64 cycle = m_freq == Freq::Month ? kMonthsCycle : kYearsCycle;
        const qint64 repeat = cycle / std::gcd(cycle, m_interval);
        if (periods < 2 * repeat) return oneByOne(from, periods);
        const std::optional<qint64> once = oneByOne(from, repeat);
        const std::optional<qint64> rest = oneByOne(from, periods % repeat);
        if (!once || !rest) return std::nullopt;
        return periods / repeat * *once + *rest;
    }
    }
}

std::optional<qint64> Recurrence::last(WorkBudget& budget) const {
    if (m_count == 0 || subDaily()) return std::nullopt;
    // The occurrences after the first start that the COUNT takes: the period that holds the last of them is
    // found by whole periods, four hundred years at a time where the calendar repeats, then its occurrences
    // one by one.
    qint64 wanted = m_count - 1;
    if (wanted == 0) return m_first;
    const auto within = [&](qint64 period, qint64 from) -> std::optional<qint64> {
        std::optional<qint64> found;
        Listed listed;
        const QDate end = periodDays(period).second;
        periodOccurrences(period, from, wallTime(end, int(kDay - 1)), budget, listed, [&](qint64 t) {
            if (--wanted > 0) return true;
            found = t;
            return false;
        });
        return found;
    };
    const qint64 firstEnd = wallTime(periodDays(0).second, int(kDay - 1));
    const std::optional<qint64> inFirst = countIn(m_first + 1, firstEnd + 1, budget);
    if (!inFirst) return std::nullopt;
    if (*inFirst >= wanted) return within(0, m_first + 1);
    wanted -= *inFirst;
    qint64 period = m_interval;
    const qint64 cycle = m_freq == Freq::Month ? kMonthsCycle : m_freq == Freq::Year ? kYearsCycle : 0;
    if (cycle) {
        const qint64 repeat = cycle / std::gcd(cycle, m_interval);
        const std::optional<qint64> once = wholePeriods(period, period + (repeat - 1) * m_interval, budget);
        if (!once) return std::nullopt;
        while (*once < wanted && periodDays(period + repeat * m_interval).first.isValid()) {
            wanted -= *once;
            period += repeat * m_interval;
        }
    }
    for (;; period += m_interval) {
        const QDate start = periodDays(period).first;
        if (!start.isValid()) return std::nullopt;
        const std::optional<qint64> n = periodCount(period, budget);
        if (!n) return std::nullopt;
        if (*n >= wanted) return within(period, wallTime(start, 0));
        wanted -= *n;
    }
}

// ---- Hours, minutes and seconds: day by day ---------------------------------------------------------

qint64 Recurrence::gridCount(qint64 lo, qint64 hi) const {
    return std::max<qint64>(0, floorDiv(hi - 1 - m_base, m_step) - ceilDiv(lo - m_base, m_step) + 1);
}

bool Recurrence::allowed(int level, int unit) const {
    return level == 0   ? m_hours[size_t(unit)]
           : level == 1 ? m_minutes[size_t(unit)]
                        : m_seconds[size_t(unit)];
}

bool Recurrence::allAllowedFrom(int level) const {
    return (level > 0 || m_hours.all()) && (level > 1 || m_minutes.all()) && (level > 2 || m_seconds.all());
}

// The period starts from lo to before hi whose hour, minute and second the rule allows, from `clip` on and
// before `until`; lo starts a unit of the level above (a day for the hours). Where fewer period starts lie
// in the span than the level has allowed units, they are looked at one by one; else each allowed unit's
// span is.
bool Recurrence::forEachStart(qint64 lo, qint64 hi, qint64 clip, qint64 until, int level, WorkBudget& budget,
                              const std::function<bool(qint64)>& f) const {
    const int lastLevel = m_freq == Freq::Hour ? 0 : m_freq == Freq::Minute ? 1 : 2;
    const qint64 from = std::max(lo, clip), to = std::min(hi, until);
    const qint64 starts = gridCount(from, to);
    if (starts == 0) return true;
    const size_t allowedUnits = level == 0   ? m_hours.count()
                                : level == 1 ? m_minutes.count()
                                : level == 2 ? m_seconds.count()
                                             : 0;
    if (level > lastLevel || starts <= qint64(allowedUnits)) {
        for (qint64 at = m_base + ceilDiv(from - m_base, m_step) * m_step; at < to; at += m_step) {
            if (!budget.spend()) return false;
            const int second = secondOf(at);
            if (allowed(0, second / 3600) && allowed(1, second / 60 % 60) && allowed(2, second % 60) &&
                !f(at))
                return false;
        }
        return true;
    }
    for (int unit = int((from - lo) / kUnit[level]); unit < kUnits[level]; ++unit) {
        const qint64 unitStart = lo + unit * kUnit[level];
        if (unitStart >= to) break;
        if (!allowed(level, unit)) continue;
        if (!budget.spend()) return false;
        if (!forEachStart(unitStart, unitStart + kUnit[level], clip, until, level + 1, budget, f))
            return false;
    }
    return true;
}

// How many allowed period starts lie from lo to before hi, a span within one unit of the level above.
std::optional<qint64> Recurrence::startsIn(qint64 lo, qint64 hi, int level, WorkBudget& budget) const {
    const qint64 starts = gridCount(lo, hi);
    if (starts == 0) return 0;
    if (level > 2 || allAllowedFrom(level)) return starts;
    if (!budget.spend()) return std::nullopt;
    if (starts <= 64) {
        qint64 n = 0;
        for (qint64 at = m_base + ceilDiv(lo - m_base, m_step) * m_step; at < hi; at += m_step) {
            const int second = secondOf(at);
            n += allowed(0, second / 3600) && allowed(1, second / 60 % 60) && allowed(2, second % 60) ? 1 : 0;
        }
        return n;
    }
    const qint64 parent = floorDiv(lo, kParent[level]) * kParent[level];
    const qint64 firstUnit = (lo - parent) / kUnit[level], lastUnit = (hi - 1 - parent) / kUnit[level];
    qint64 n = 0;
    for (qint64 unit = firstUnit; unit <= lastUnit; ++unit) {
        if (!allowed(level, int(unit))) continue;
        const qint64 unitStart = parent + unit * kUnit[level];
        const std::optional<qint64> inUnit =
            startsIn(std::max(lo, unitStart), std::min(hi, unitStart + kUnit[level]), level + 1, budget);
        if (!inUnit) return std::nullopt;
        n += *inUnit;
    }
    return n;
}

// A day's occurrences of a sub-daily rule: its allowed period starts by each start's times. The days whose
// starts lie alike on the grid count alike: worked out once for each.
std::optional<qint64> Recurrence::dayCount(const QDate& day, WorkBudget& budget) const {
    if (!dayMatches(day)) return 0;
    return phaseCount(day.toJulianDay() * kDay, budget);
}

std::optional<qint64> Recurrence::phaseCount(qint64 dayStart, WorkBudget& budget) const {
    return cached(keyOf(Kind::Day, floorMod(dayStart - m_base, m_step)), [&]() -> std::optional<qint64> {
        const std::optional<qint64> starts = startsIn(dayStart, dayStart + kDay, 0, budget);
        if (!starts) return std::nullopt;
        return *starts * chosenOf(m_times.size());
    });
}

std::optional<qint64> Recurrence::dayCountIn(const QDate& day, qint64 lo, qint64 hi,
                                             WorkBudget& budget) const {
    const qint64 dayStart = day.toJulianDay() * kDay;
    lo = std::max(lo, dayStart);
    hi = std::min(hi, dayStart + kDay);
    if (lo >= hi || !dayMatches(day)) return 0;
    if (lo == dayStart && hi == dayStart + kDay) return dayCount(day, budget);
    // A start's times lie within its unit: the starts whose unit lies in the span count whole, those at its
    // ends time by time.
    const qint64 times = m_times.size();
    std::vector<qint64> chosen;
    if (!m_setPos.empty()) positions(times, chosen);
    const qint64 inner0 = lo, inner1 = std::max(lo, hi - m_unit + 1);
    const std::optional<qint64> inner = startsIn(inner0, inner1, 0, budget);
    if (!inner) return std::nullopt;
    qint64 n = *inner * chosenOf(times);
    const auto ends = [&](qint64 from, qint64 to) {
        return forEachStart(dayStart, dayStart + kDay, from, to, 0, budget, [&](qint64 start) {
            if (chosen.empty()) {
                n += std::min(times, m_times.firstAtOrAfter(hi - start)) -
                     std::min(times, m_times.firstAtOrAfter(lo - start));
            } else {
                for (const qint64 index : chosen) {
                    const qint64 t = start + m_times.at(index);
                    n += t >= lo && t < hi ? 1 : 0;
                }
            }
            return true;
        });
    };
    if (!ends(std::max(dayStart, lo - m_unit + 1), lo) || !ends(inner1, hi)) return std::nullopt;
    return n;
}

// Occurrences of a sub-daily rule from lo to before hi: the days at the ends by their times, those between
// by whole days, weighed by how their starts lie on the grid (alike every day when the grid's step divides
// a day).
std::optional<qint64> Recurrence::countTimes(qint64 lo, qint64 hi, WorkBudget& budget) const {
    const QDate d0 = dayOf(lo), d1 = dayOf(hi - 1);
    if (d0 == d1) return dayCountIn(d0, lo, hi, budget);
    const std::optional<qint64> head = dayCountIn(d0, lo, hi, budget), tail = dayCountIn(d1, lo, hi, budget);
    if (!head || !tail) return std::nullopt;
    const QDate from = d0.addDays(1), to = d1.addDays(-1);
    if (from > to) return *head + *tail;
    const qint64 repeat = m_step / std::gcd(m_step, kDay); // days until the grid lies alike again
    std::optional<qint64> between;
    if (repeat == 1) {
        // Every matching day holds the same: the count of one by the number of days.
        const std::optional<qint64> perDay = phaseCount(from.toJulianDay() * kDay, budget);
        const std::optional<qint64> days = matchingDays(from, to, budget);
        if (perDay && days) between = *perDay * *days;
    } else {
        const qint64 cycle = m_dayParts == DayParts::None       ? repeat
                             : m_dayParts == DayParts::Weekdays ? std::lcm(repeat, qint64(7))
                                                                : 0;
        if (cycle == 0 && repeat <= kLongestDayCycle) {
            // A day's times are told by where it lies on the grid's repeat: the matching days of each place
            // on it, by the times of one such day.
            const std::optional<std::vector<qint64>> onGrid = daysOnGrid(from, to, from, repeat, budget);
            if (!onGrid) return std::nullopt;
            qint64 n = 0;
            for (qint64 r = 0; r < repeat; ++r) {
                if ((*onGrid)[size_t(r)] == 0) continue;
                const std::optional<qint64> perDay = phaseCount(from.addDays(r).toJulianDay() * kDay, budget);
                if (!perDay) return std::nullopt;
                n += *perDay * (*onGrid)[size_t(r)];
            }
            between = n;
        } else {
            between = weighedDays(
                from, to, budget, [&](const QDate& day) { return dayCount(day, budget); }, cycle);
        }
    }
    if (!between) return std::nullopt;
    return *head + *tail + *between;
}

Recurrence::Walk Recurrence::walkTimes(Emitter& out) const {
    const QDate last = dayOf(out.to());
    const qint64 times = m_times.size();
    std::vector<qint64> chosen;
    if (!m_setPos.empty()) positions(times, chosen);
    for (;;) {
        if (!out.budget().spend()) return Walk::OutOfBudget;
        const qint64 cursor = out.cursor();
        const QDate day = dayOf(cursor);
        if (!day.isValid() || day > last) return Walk::Finished;
        const qint64 dayStart = day.toJulianDay() * kDay;
        if (m_byMonth && !m_months[size_t(day.month())]) {
            out.moveTo(wallTime(QDate(day.year(), day.month(), 1).addMonths(1), 0)); // on to the next month
            continue;
        }
        if (!dayMatches(day)) {
            out.moveTo(dayStart + kDay);
            continue;
        }
        bool jumped = false;
        const auto hand = [&](qint64 t) {
            const Emitter::Step step = out(t);
            jumped = step == Emitter::Step::Jump;
            return step == Emitter::Step::Next;
        };
        // A start's times lie within its unit: the starts from one unit before the cursor on.
        const bool walked = forEachStart(
            dayStart, dayStart + kDay, cursor - m_unit + 1, dayStart + kDay, 0, out.budget(),
            [&](qint64 start) {
                if (chosen.empty()) {
                    for (qint64 k = m_times.firstAtOrAfter(out.cursor() - start); k < times; ++k)
                        if (!hand(start + m_times.at(k))) return false;
                    return true;
                }
                for (const qint64 index : chosen)
                    if (start + m_times.at(index) >= out.cursor() && !hand(start + m_times.at(index)))
                        return false;
                return true;
            });
        if (out.done()) return out.result();
        if (jumped) continue;
        if (!walked) return Walk::OutOfBudget;
        out.moveTo(dayStart + kDay);
    }
}

} // namespace platform
