#pragma once

#include <QDate>
#include <QHash>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <bitset>
#include <functional>
#include <libical/ical.h>
#include <limits>
#include <optional>
#include <vector>

// The occurrences of a recurrence rule (RRULE) within a window, worked out by date arithmetic instead of
// by the iCalendar library's iterator. The library steps one unit of the rule's frequency at a time and
// looks for the next occurrence inside one call: a rule whose parts never meet (the 30th of February,
// every second of the days the rule's parts exclude) keeps that one call busy up to the library's last
// year, where no bound of the caller can reach it. Here every period, day, hour, minute or second looked at
// is paid for from a budget the caller gives, only the hours, minutes and seconds a rule's parts allow are
// looked at, the walk starts at the window, and the occurrences a COUNT spends before the window (or that
// the caller passes over) are counted by arithmetic: whole periods; days by the shape of their month (its
// length, leap year, first week day) and by their place on the grid of the rule's INTERVAL (or, for a rule
// of hours, minutes or seconds, on the grid of its times), four hundred years at a time where the
// calendar repeats. Only a rule whose BYSETPOS chooses among a week's days of some months is counted week
// by week.
//
// A time is a wall-clock time of the rule's own zone in seconds: a day's Julian number times 86400 plus
// the second of the day.
namespace platform {

// The work left for one part of a file (a series, a zone): each period, day, time or occurrence looked at
// costs a step.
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

// Wall-clock times the clocks skip, [start, end): the hour a change to summer time passes over.
struct WallSpan {
    qint64 start;
    qint64 end;
};

// The times a zone's clock skips, asked for by range.
class SkippedTimes {
public:
    virtual ~SkippedTimes() = default;
    // The spans that end after `from` and start at or before `to`, in order, added to `out`; false when the
    // budget ran out first.
    virtual bool spans(qint64 from, qint64 to, WorkBudget& budget, std::vector<WallSpan>& out) = 0;
};

class Recurrence {
public:
    static constexpr qint64 kDay = 86400;
    // What a walk's taker gives to end the walk.
    static constexpr qint64 kStop = std::numeric_limits<qint64>::max();
    static qint64 wallTime(const QDate& day, int second) { return day.toJulianDay() * kDay + second; }
    static QDate dayOf(qint64 wall);
    static int secondOf(qint64 wall);
    // The wall-clock time of a library time's fields (a date at midnight; a second past 59 as 59); none when
    // they make no date or time.
    static std::optional<qint64> wallOf(const icaltimetype& t);

    // The rule of a series whose first occurrence is `first`; with `dates` the series is one of dates,
    // whose times are midnight, and the rule's hours, minutes and seconds do not apply. Building it is paid
    // for from the budget (a step for each value of its lists). None when the budget ran out, or when the
    // rule gives nothing beyond the first occurrence: no frequency, a list of values none of which can be,
    // a part the frequency does not take (BYWEEKNO but yearly, BYYEARDAY daily, weekly or monthly,
    // BYMONTHDAY weekly, as the library refuses them too), a BYSETPOS that names none of the times of an
    // hour, minute or second, a frequency below a day for dates, or a calendar other than the Gregorian
    // one.
    static std::optional<Recurrence> of(const icalrecurrencetype& rule, qint64 first, bool dates,
                                        WorkBudget& budget);

    enum class Walk {
        Finished,   // no occurrence is left in the window
        Stopped,    // `take` asked to stop
        OutOfBudget // the budget ran out first
    };
    // Hands each occurrence after the first one, from `from` to `to` (both included), to `take` in order.
    // `take` gives the earliest time it still wants: a time at or before the occurrence for the next one, a
    // later time to pass over those before it, kStop to end the walk. With a COUNT only the first COUNT
    // occurrences count, the first one (the series' start, whether the rule gives it or not) among them;
    // those before the window or passed over are counted without being handed on. A time `skipped` names
    // (one the clocks skip) is no occurrence and does not count, as RFC 5545 3.3.10 says.
    Walk occurrences(qint64 from, qint64 to, WorkBudget& budget, const std::function<qint64(qint64)>& take,
                     SkippedTimes* skipped = nullptr) const;
    // The number of times the rule gives from `lo` to before `hi`, whatever its COUNT and its first start
    // (a first start the rule gives is among them); none when the budget ran out.
    std::optional<qint64> countIn(qint64 lo, qint64 hi, WorkBudget& budget) const;
    // The last occurrence of a rule with a COUNT, the first start counted; none when the budget ran out or
    // the rule has no COUNT. `first` itself when the COUNT is spent by it.
    std::optional<qint64> last(WorkBudget& budget) const;
    qint64 interval() const { return m_interval; }
    QDate firstDay() const { return m_firstDay; }
    bool hasCount() const { return m_count > 0; }

private:
    enum class Freq { Second, Minute, Hour, Day, Week, Month, Year };
    // What decides whether a day is one of the rule's days, for counting: nothing, its week day only, or
    // more (its month, day of the month or year, week number, the n-th week day).
    enum class DayParts { None, Weekdays, More };
    class Emitter;
    // The times of a period, in order: each hour of a list, each minute, each second (seconds of the day
    // for daily and longer rules, seconds after the period's start for shorter ones). They are the product
    // of three short lists, so they are never set out one by one.
    class Times {
    public:
        Times() = default;
        Times(std::vector<int> hours, std::vector<int> minutes, std::vector<int> seconds)
            : m_h(std::move(hours)), m_m(std::move(minutes)), m_s(std::move(seconds)) {}
        qint64 size() const { return qint64(m_h.size()) * qint64(m_m.size()) * qint64(m_s.size()); }
        int at(qint64 i) const;
        // The place of the first time at or after `second`; size() when there is none.
        qint64 firstAtOrAfter(qint64 second) const;

    private:
        qint64 place(size_t h, size_t m, size_t s) const {
            return (qint64(h) * qint64(m_m.size()) + qint64(m)) * qint64(m_s.size()) + qint64(s);
        }
        std::vector<int> m_h{0}, m_m{0}, m_s{0};
    };
    Recurrence() = default;

    bool subDaily() const { return m_freq == Freq::Second || m_freq == Freq::Minute || m_freq == Freq::Hour; }
    // Whether a day is one of the rule's days by its month, week number, day of the year or month and
    // week day.
    bool dayMatches(const QDate& day) const;
    bool weekdayMatches(const QDate& day) const;
    bool weekNumberMatches(const QDate& day) const;
    QDate weekOneStart(int year) const;
    // The number of a period's times that count: all of them, or those BYSETPOS names.
    qint64 chosenOf(qint64 times) const;
    // The places (from 0, in order, once each) in a period's occurrences that BYSETPOS names.
    void positions(qint64 size, std::vector<qint64>& out) const;

    // ---- Daily and longer: the periods from DTSTART's, INTERVAL apart ------------------------------------
    qint64 periodOf(const QDate& day) const;
    std::pair<QDate, QDate> periodDays(qint64 period) const;
    qint64 activeAtOrAfter(qint64 period) const;
    // The rule's days from lo to hi (of one period), in order, to `f`, until it returns false; false then,
    // or when the budget ran out.
    bool forEachDay(const QDate& lo, const QDate& hi, WorkBudget& budget,
                    const std::function<bool(const QDate&)>& f) const;
    // The occurrences of one period from lo to hi, in order, to `f`, until it returns false; false then,
    // or when the budget ran out. `listed` keeps a BYSETPOS period's days between calls.
    struct Listed {
        qint64 period = std::numeric_limits<qint64>::min();
        std::vector<qint64> dayStarts;
    };
    bool periodOccurrences(qint64 period, qint64 lo, qint64 hi, WorkBudget& budget, Listed& listed,
                           const std::function<bool(qint64)>& f) const;
    Walk walkPeriods(Emitter& out) const;
    std::optional<qint64> countPeriods(qint64 lo, qint64 hi, WorkBudget& budget) const;
    // The occurrences of every active period from the one of `from` to the one of `to`, both whole.
    std::optional<qint64> wholePeriods(qint64 from, qint64 to, WorkBudget& budget) const;
    std::optional<qint64> periodCount(qint64 period, WorkBudget& budget) const;

    // ---- Hours, minutes and seconds: day by day --------------------------------------------------------
    Walk walkTimes(Emitter& out) const;
    // The period starts from lo to before hi whose hour, minute and second the rule allows, from `clip` on
    // and before `until`; lo starts a unit of the level above (a day for the hours).
    bool forEachStart(qint64 lo, qint64 hi, qint64 clip, qint64 until, int level, WorkBudget& budget,
                      const std::function<bool(qint64)>& f) const;
    bool allowed(int level, int unit) const;
    bool allAllowedFrom(int level) const;
    // How many allowed period starts lie from lo to before hi, within one unit of the level above.
    std::optional<qint64> startsIn(qint64 lo, qint64 hi, int level, WorkBudget& budget) const;
    qint64 gridCount(qint64 lo, qint64 hi) const;
    // The occurrences of a day of a sub-daily rule, counted in full or from lo to before hi.
    std::optional<qint64> dayCount(const QDate& day, WorkBudget& budget) const;
    // The occurrences of any day whose starts lie on the grid as those of the day starting at dayStart.
    std::optional<qint64> phaseCount(qint64 dayStart, WorkBudget& budget) const;
    std::optional<qint64> dayCountIn(const QDate& day, qint64 lo, qint64 hi, WorkBudget& budget) const;
    std::optional<qint64> countTimes(qint64 lo, qint64 hi, WorkBudget& budget) const;

    // ---- Days counted by whole months and years ----------------------------------------------------------
    // The sum of `weight` (a day's occurrences) over the days from d0 to d1, both included, a repeat at a
    // time where the weight repeats every `cycle` days (0: not soon); none when the budget ran out.
    std::optional<qint64> weighedDays(const QDate& d0, const QDate& d1, WorkBudget& budget,
                                      const std::function<std::optional<qint64>(const QDate&)>& weight,
                                      qint64 cycle) const;
    std::optional<qint64> matchingDays(const QDate& d0, const QDate& d1, WorkBudget& budget) const;
    // The rule's days from d0 to d1 by their places on a grid of `grid` days from `origin`; those in its
    // active periods of INTERVAL, on a grid from `origin` of `span` days a period.
    std::optional<std::vector<qint64>> daysOnGrid(const QDate& d0, const QDate& d1, const QDate& origin,
                                                  qint64 grid, WorkBudget& budget) const;
    std::optional<qint64> activeDays(const QDate& d0, const QDate& d1, const QDate& origin, qint64 span,
                                     WorkBudget& budget) const;
    std::optional<std::bitset<32>> monthBits(int year, int month, WorkBudget& budget) const;
    std::optional<qint64> monthDays(int year, int month, WorkBudget& budget) const;
    std::optional<qint64> yearDays(int year, WorkBudget& budget) const;
    std::optional<qint64> cached(qint64 key, const std::function<std::optional<qint64>()>& work) const;

    Freq m_freq = Freq::Day;
    qint64 m_interval = 1;
    qint64 m_count = 0; // 0: no COUNT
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
    DayParts m_dayParts = DayParts::None;

    // Hours, minutes and seconds a sub-daily rule's period starts may fall on.
    std::bitset<24> m_hours;
    std::bitset<60> m_minutes, m_seconds;
    Times m_times;
    std::vector<int> m_setPos;
    qint64 m_step = 0, m_base = 0, m_unit = kDay; // sub-daily: seconds between period starts, the first
                                                  // one's, and the frequency's unit
    // Counts of days, months, years, periods and days of a sub-daily rule by what decides them, worked out
    // once for a rule: a walk's arithmetic looks them up.
    mutable QHash<qint64, qint64> m_counts;
    mutable QHash<qint64, std::bitset<32>> m_monthBits; // the rule's days of a month, by its shape
};

} // namespace platform
