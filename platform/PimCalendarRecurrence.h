#pragma once

#include <QDate>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <bitset>
#include <functional>
#include <libical/ical.h>
#include <optional>
#include <vector>

// The occurrences of a recurrence rule (RRULE) within a window, worked out by date arithmetic instead of
// by the iCalendar library's iterator. The library steps one unit of the rule's frequency at a time and
// looks for the next occurrence inside one call: a rule whose parts never meet (the 30th of February,
// every second of the days the rule's parts exclude) keeps that one call busy up to the library's last
// year, where no bound of the caller can reach it. Here every day, hour, minute or second looked at is
// paid for from a budget the caller gives, only the hours, minutes and seconds a rule's parts allow are
// looked at, and a rule without a COUNT is walked from the window on.
//
// A time is a wall-clock time of the rule's own zone in seconds: a day's Julian number times 86400 plus
// the second of the day.
namespace platform {

// The work left for one read of a file: each period, day, time or occurrence looked at costs a step.
class WorkBudget {
public:
    explicit WorkBudget(qint64 steps) : m_left(steps) {}
    // Takes n steps; false when fewer were left.
    bool spend(qint64 n = 1) {
        m_left -= n;
        return m_left >= 0;
    }
    bool spent() const { return m_left < 0; }
    qint64 left() const { return std::max<qint64>(m_left, 0); }

private:
    qint64 m_left;
};

class Recurrence {
public:
    static constexpr qint64 kDay = 86400;
    static qint64 wallTime(const QDate& day, int second) { return day.toJulianDay() * kDay + second; }
    static QDate dayOf(qint64 wall);
    static int secondOf(qint64 wall);
    // The wall-clock time of a library time's fields (a date at midnight; a second past 59 as 59); none when
    // they make no date or time.
    static std::optional<qint64> wallOf(const icaltimetype& t);

    // The rule of a series whose first occurrence is `first`; with `dates` the series is one of dates,
    // whose times are midnight, and the rule's hours, minutes and seconds do not apply. None when the rule
    // gives nothing beyond the first occurrence: no frequency, a list of values none of which can be,
    // a part the frequency does not take (BYWEEKNO but yearly, BYYEARDAY daily, weekly or monthly,
    // BYMONTHDAY weekly, as the library refuses them too), a BYSETPOS that names none of the times of an
    // hour, minute or second, a frequency below a day for dates, or a calendar other than the Gregorian
    // one.
    static std::optional<Recurrence> of(const icalrecurrencetype& rule, qint64 first, bool dates);

    enum class Walk {
        Finished,   // no occurrence is left in the window
        Stopped,    // `take` asked to stop
        OutOfBudget // the budget ran out first
    };
    // Hands each occurrence after the first one, from `from` to `to` (both included), to `take` in order,
    // until it returns false. With a COUNT only the first COUNT occurrences count, the first one (the
    // series' start, whether the rule gives it or not) among them.
    Walk occurrences(qint64 from, qint64 to, WorkBudget& budget,
                     const std::function<bool(qint64)>& take) const;
    qint64 interval() const { return m_interval; }

private:
    enum class Freq { Second, Minute, Hour, Day, Week, Month, Year };
    class Emitter;
    Recurrence() = default;

    bool subDaily() const { return m_freq == Freq::Second || m_freq == Freq::Minute || m_freq == Freq::Hour; }
    // Whether a day is one of the rule's days by its month, week number, day of the year or month and
    // week day.
    bool dayMatches(const QDate& day) const;
    bool weekdayMatches(const QDate& day) const;
    bool weekNumberMatches(const QDate& day) const;
    QDate weekOneStart(int year) const;

    // Days, hours and minutes (yearly to daily): the periods from DTSTART's, INTERVAL apart.
    Walk walkPeriods(Emitter& out) const;
    qint64 periodOf(const QDate& day) const;
    std::pair<QDate, QDate> periodDays(qint64 period) const;
    // The rule's days from lo to hi (of one period), in order, to `f`, until it returns false; false then,
    // or when the budget ran out.
    bool forEachDay(const QDate& lo, const QDate& hi, WorkBudget& budget,
                    const std::function<bool(const QDate&)>& f) const;

    // Hours, minutes and seconds: day by day, each period start the rule's parts allow.
    Walk walkTimes(Emitter& out) const;
    bool forEachStart(qint64 lo, qint64 hi, int level, WorkBudget& budget,
                      const std::function<bool(qint64)>& f) const;
    qint64 gridCount(qint64 lo, qint64 hi) const;
    void positions(qint64 size, std::vector<qint64>& out) const;

    Freq m_freq = Freq::Day;
    qint64 m_interval = 1;
    int m_count = 0; // 0: no COUNT
    qint64 m_first = 0;
    QDate m_firstDay;
    bool m_dates = false;
    int m_weekStart = 1; // WKST, as Qt numbers week days (1 Monday to 7 Sunday)

    bool m_byMonth = false, m_byWeekNo = false, m_byYearDay = false, m_byMonthDay = false, m_byDay = false;
    std::bitset<13> m_months;
    std::bitset<32> m_monthDays, m_monthDaysFromEnd;
    std::bitset<367> m_yearDays, m_yearDaysFromEnd;
    std::bitset<54> m_weeks, m_weeksFromEnd;
    std::bitset<8> m_weekdays;                  // any such week day of the period
    std::array<std::bitset<54>, 8> m_nth{};     // the n-th such week day of the month (or year)
    std::array<std::bitset<54>, 8> m_nthLast{}; // the n-th last
    bool m_hasNth = false;
    bool m_nthOfYear = false; // counted in the year (yearly without BYMONTH), else in the month

    // Hours, minutes and seconds a sub-daily rule's period starts may fall on.
    std::bitset<24> m_hours;
    std::bitset<60> m_minutes, m_seconds;
    // The times of a period: seconds of the day (daily and longer), or after the period's start.
    std::vector<int> m_times;
    std::vector<int> m_setPos;
    qint64 m_step = 0, m_base = 0; // sub-daily: seconds between period starts, and the first one's
};

} // namespace platform
