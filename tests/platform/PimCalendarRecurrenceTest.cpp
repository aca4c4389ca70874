// The recurrence rules of calendar files worked out without the iCalendar library's iterator: the
// standard's own examples, rules the library reads wrong, the usual rules beside the library, and rules
// whose parts never meet, which must cost a bounded amount of work.
#include "platform/PimCalendarRecurrence.h"
#include "platform/PimCalendarLibrary.h"

#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>

using platform::Recurrence;
using platform::WorkBudget;

namespace {

// A rule as the library reads it; its calendar's name (RSCALE) is the caller's to free.
struct Rule {
    explicit Rule(const char* text) {
        const platform::CalendarLibraryLocale names;
        value = icalrecurrencetype_from_string(text);
    }
    ~Rule() { icalmemory_free_buffer(value.rscale); }
    Rule(const Rule&) = delete;
    Rule& operator=(const Rule&) = delete;
    icalrecurrencetype value;
};

qint64 wallOf(const char* text) {
    const platform::CalendarLibraryLocale names;
    return *Recurrence::wallOf(icaltime_from_string(text));
}

QString shown(qint64 wall) {
    const int s = Recurrence::secondOf(wall);
    return Recurrence::dayOf(wall).toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral("T%1%2%3")
               .arg(s / 3600, 2, 10, QLatin1Char('0'))
               .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
               .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The first start and the rule's next occurrences (at most `most` in all), as "yyyyMMddTHHmmss"; "none"
// when the rule gives nothing beyond the first.
QStringList occurrences(const char* start, const char* rule, int most,
                        const char* until = "22000101T000000") {
    const qint64 first = wallOf(start);
    WorkBudget budget(10000000);
    const std::optional<Recurrence> r =
        Recurrence::of(Rule(rule).value, first, QByteArray(start).size() == 8, budget);
    if (!r) return {QStringLiteral("none")};
    QStringList out{shown(first)};
    r->occurrences(first, wallOf(until), budget, [&](qint64 wall) {
        out << shown(wall);
        return out.size() < most ? wall : Recurrence::kStop;
    });
    return out;
}

// Days at 9:00, written as "yyyyMMdd" after a common prefix of year and month where given.
QStringList at9(const QStringList& days) {
    QStringList out;
    for (const QString& d : days)
        out << d + QStringLiteral("T090000");
    return out;
}

} // namespace

// The examples of RFC 5545 (3.8.5.3), each from its DTSTART of 9:00.
TEST(Recurrence, TheStandardsExamples) {
    const struct {
        const char* start;
        const char* rule;
        QStringList expected;
    } cases[] = {
        {"19970902T090000", "FREQ=DAILY;COUNT=10",
         at9({"19970902", "19970903", "19970904", "19970905", "19970906", "19970907", "19970908", "19970909",
              "19970910", "19970911"})},
        {"19970902T090000", "FREQ=DAILY;INTERVAL=10;COUNT=5",
         at9({"19970902", "19970912", "19970922", "19971002", "19971012"})},
        {"19970902T090000", "FREQ=WEEKLY;COUNT=10;WKST=SU;BYDAY=TU,TH",
         at9({"19970902", "19970904", "19970909", "19970911", "19970916", "19970918", "19970923", "19970925",
              "19970930", "19971002"})},
        {"19970902T090000", "FREQ=WEEKLY;INTERVAL=2;COUNT=8;WKST=SU;BYDAY=TU,TH",
         at9({"19970902", "19970904", "19970916", "19970918", "19970930", "19971002", "19971014",
              "19971016"})},
        {"19970805T090000", "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=MO",
         at9({"19970805", "19970810", "19970819", "19970824"})},
        {"19970805T090000", "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=SU",
         at9({"19970805", "19970817", "19970819", "19970831"})},
        {"19970905T090000", "FREQ=MONTHLY;COUNT=10;BYDAY=1FR",
         at9({"19970905", "19971003", "19971107", "19971205", "19980102", "19980206", "19980306", "19980403",
              "19980501", "19980605"})},
        {"19970907T090000", "FREQ=MONTHLY;INTERVAL=2;COUNT=10;BYDAY=1SU,-1SU",
         at9({"19970907", "19970928", "19971102", "19971130", "19980104", "19980125", "19980301", "19980329",
              "19980503", "19980531"})},
        {"19970922T090000", "FREQ=MONTHLY;COUNT=6;BYDAY=-2MO",
         at9({"19970922", "19971020", "19971117", "19971222", "19980119", "19980216"})},
        {"19970928T090000", "FREQ=MONTHLY;BYMONTHDAY=-3",
         at9({"19970928", "19971029", "19971128", "19971229", "19980129", "19980226"})},
        {"19970930T090000", "FREQ=MONTHLY;COUNT=10;BYMONTHDAY=1,-1",
         at9({"19970930", "19971001", "19971031", "19971101", "19971130", "19971201", "19971231", "19980101",
              "19980131", "19980201"})},
        {"19970910T090000", "FREQ=MONTHLY;INTERVAL=18;COUNT=10;BYMONTHDAY=10,11,12,13,14,15",
         at9({"19970910", "19970911", "19970912", "19970913", "19970914", "19970915", "19990310", "19990311",
              "19990312", "19990313"})},
        {"19970902T090000", "FREQ=MONTHLY;INTERVAL=2;BYDAY=TU",
         at9({"19970902", "19970909", "19970916", "19970923", "19970930", "19971104", "19971111", "19971118",
              "19971125", "19980106"})},
        {"19970610T090000", "FREQ=YEARLY;COUNT=10;BYMONTH=6,7",
         at9({"19970610", "19970710", "19980610", "19980710", "19990610", "19990710", "20000610", "20000710",
              "20010610", "20010710"})},
        {"19970310T090000", "FREQ=YEARLY;INTERVAL=2;COUNT=10;BYMONTH=1,2,3",
         at9({"19970310", "19990110", "19990210", "19990310", "20010110", "20010210", "20010310", "20030110",
              "20030210", "20030310"})},
        {"19970101T090000", "FREQ=YEARLY;INTERVAL=3;COUNT=10;BYYEARDAY=1,100,200",
         at9({"19970101", "19970410", "19970719", "20000101", "20000409", "20000718", "20030101", "20030410",
              "20030719", "20060101"})},
        {"19970519T090000", "FREQ=YEARLY;BYDAY=20MO", at9({"19970519", "19980518", "19990517"})},
        {"19970512T090000", "FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO", at9({"19970512", "19980511", "19990517"})},
        {"19970313T090000", "FREQ=YEARLY;BYMONTH=3;BYDAY=TH",
         at9({"19970313", "19970320", "19970327", "19980305", "19980312", "19980319", "19980326",
              "19990304"})},
        {"19980213T090000", "FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13",
         at9({"19980213", "19980313", "19981113", "19990813", "20001013"})},
        {"19970913T090000", "FREQ=MONTHLY;BYDAY=SA;BYMONTHDAY=7,8,9,10,11,12,13",
         at9({"19970913", "19971011", "19971108", "19971213", "19980110", "19980207", "19980307",
              "19980411"})},
        {"19961105T090000", "FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYDAY=TU;BYMONTHDAY=2,3,4,5,6,7,8",
         at9({"19961105", "20001107", "20041102"})},
        {"19970904T090000", "FREQ=MONTHLY;COUNT=3;BYDAY=TU,WE,TH;BYSETPOS=3",
         at9({"19970904", "19971007", "19971106"})},
        {"19970929T090000", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-2",
         at9({"19970929", "19971030", "19971127", "19971230", "19980129", "19980226", "19980330"})},
        {"20070115T090000", "FREQ=MONTHLY;BYMONTHDAY=15,30;COUNT=5",
         at9({"20070115", "20070130", "20070215", "20070315", "20070330"})},
        {"19970902T090000",
         "FREQ=MINUTELY;INTERVAL=15;COUNT=6",
         {"19970902T090000", "19970902T091500", "19970902T093000", "19970902T094500", "19970902T100000",
          "19970902T101500"}},
        {"19970902T090000",
         "FREQ=MINUTELY;INTERVAL=90;COUNT=4",
         {"19970902T090000", "19970902T103000", "19970902T120000", "19970902T133000"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(occurrences(c.start, c.rule, int(c.expected.size())), c.expected) << c.rule;

    // Every 20 minutes from 9:00 to 16:40, written two ways.
    QStringList day;
    for (int hour = 9; hour <= 16; ++hour)
        for (int minute : {0, 20, 40})
            day << QStringLiteral("19970902T%1%2")
                           .arg(hour, 2, 10, QLatin1Char('0'))
                           .arg(minute, 2, 10, QLatin1Char('0')) +
                       QStringLiteral("00");
    day << QStringLiteral("19970903T090000");
    EXPECT_EQ(occurrences("19970902T090000", "FREQ=DAILY;BYHOUR=9,10,11,12,13,14,15,16;BYMINUTE=0,20,40", 25),
              day);
    EXPECT_EQ(occurrences("19970902T090000", "FREQ=MINUTELY;INTERVAL=20;BYHOUR=9,10,11,12,13,14,15,16", 25),
              day);
}

// Where the library's iterator strays from the standard (it drops BYSETPOS of a day, negative days of a
// daily rule, the rest of the first day of an hourly one, and leaves the grid of an INTERVAL when BYHOUR
// skips hours), and the first start, which counts as the first occurrence whether the rule gives it or not.
TEST(Recurrence, RulesReadAsTheStandardMeansThem) {
    const struct {
        const char* start;
        const char* rule;
        QStringList expected;
    } cases[] = {
        {"19970902T090000",
         "FREQ=DAILY;BYMINUTE=0,7;BYSETPOS=1",
         {"19970902T090000", "19970903T090000", "19970904T090000"}},
        {"20050101T120000",
         "FREQ=DAILY;BYMONTHDAY=-5,5;BYHOUR=15",
         {"20050101T120000", "20050105T150000", "20050127T150000", "20050205T150000", "20050224T150000"}},
        {"20000105T061500",
         "FREQ=HOURLY;BYHOUR=15",
         {"20000105T061500", "20000105T151500", "20000106T151500"}},
        {"19970902T090000",
         "FREQ=MINUTELY;INTERVAL=7;BYHOUR=18",
         {"19970902T090000", "19970902T180600", "19970902T181300"}},
        {"19970902T090000", "FREQ=MINUTELY;BYSETPOS=2", {"none"}},
        {"20040131T093000",
         "FREQ=WEEKLY;INTERVAL=7;BYMONTH=3,6,7;BYDAY=SU",
         {"20040131T093000", "20040321T093000", "20040627T093000"}},
        // Not on the rule, and counted.
        {"19970902T090000", "FREQ=MONTHLY;COUNT=3;BYDAY=TU,WE,TH;BYSETPOS=3",
         at9({"19970902", "19970904", "19971007"})},
        // A yearly rule of days of the month keeps to the first one's month, as the library reads it.
        {"19970902T090000", "FREQ=YEARLY;COUNT=3;BYMONTHDAY=1,30", at9({"19970902", "19970930", "19980901"})},
        // Dates: the hours do not apply.
        {"20040131",
         "FREQ=MONTHLY;COUNT=3;BYHOUR=9;BYMONTHDAY=-1",
         {"20040131T000000", "20040229T000000", "20040331T000000"}},
        // Rules that give nothing: parts a frequency does not take (as the library refuses them), lists of
        // values none of which can be, another calendar.
        {"19970902T090000", "FREQ=DAILY;BYYEARDAY=1", {"none"}},
        {"19970902T090000", "FREQ=WEEKLY;BYMONTHDAY=1", {"none"}},
        {"19970902T090000", "FREQ=MONTHLY;BYWEEKNO=1", {"none"}},
        {"20040131", "FREQ=HOURLY", {"none"}},
        {"19970902T090000", "RSCALE=HEBREW;FREQ=YEARLY", {"none"}},
    };
    // Within the first years: a rule that gives nothing more would be walked to the window's end.
    for (const auto& c : cases)
        EXPECT_EQ(occurrences(c.start, c.rule, int(c.expected.size()), "20091231T235959"), c.expected)
            << c.start << " " << c.rule;
}

// The rules calendars write, from starts at the ends of months, on a leap day and at New Year: what the
// library gives (its iterator is right for these), each occurrence.
TEST(Recurrence, UsualRulesGiveWhatTheLibraryGives) {
    const char* const starts[] = {"20040131T093000", "20040229T000000", "19991231T235930", "20050101T120000",
                                  "20000105T061500"};
    const char* const rules[] = {
        "FREQ=DAILY;COUNT=40",
        "FREQ=DAILY;INTERVAL=3;UNTIL=20070420T000000",
        "FREQ=WEEKLY;INTERVAL=2;COUNT=30",
        "FREQ=WEEKLY;BYDAY=MO,WE,SA;COUNT=40",
        "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SA;WKST=SU",
        "FREQ=MONTHLY;COUNT=25",
        "FREQ=MONTHLY;INTERVAL=2",
        "FREQ=MONTHLY;BYDAY=2TU",
        "FREQ=MONTHLY;BYDAY=-1FR;INTERVAL=3",
        "FREQ=MONTHLY;BYMONTHDAY=1,15,-1",
        "FREQ=YEARLY",
        "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
        "FREQ=YEARLY;BYMONTH=10;BYDAY=1SU,3SU",
        "FREQ=YEARLY;INTERVAL=2;BYMONTH=1,7;BYMONTHDAY=4",
        "FREQ=HOURLY;INTERVAL=5;COUNT=60",
        "FREQ=MINUTELY;INTERVAL=45;COUNT=60",
        "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;BYHOUR=8,17;BYMINUTE=30",
    };
    for (const char* start : starts) {
        for (const char* rule : rules) {
            const platform::CalendarLibraryLocale names;
            const icaltimetype first = icaltime_from_string(start);
            const Rule parsed(rule);
            const icalrecurrencetype& r = parsed.value;
            QStringList library;
            icalrecur_iterator* it = icalrecur_iterator_new(r, first);
            ASSERT_TRUE(it) << rule;
            for (icaltimetype t = icalrecur_iterator_next(it);
                 !icaltime_is_null_time(t) && library.size() < 40; t = icalrecur_iterator_next(it))
                library << QByteArray(icaltime_as_ical_string(t)).left(15);
            icalrecur_iterator_free(it);
            // A start the rule does not give is no occurrence of the library's; here it is the first, and
            // counts against a COUNT: the lists then differ by it.
            QStringList ours = occurrences(start, rule, 41).mid(1);
            library.removeAll(QString::fromLatin1(start));
            const qint64 until =
                icaltime_is_null_time(r.until) ? 0 : wallOf(icaltime_as_ical_string(r.until));
            if (until)
                ours.erase(std::remove_if(ours.begin(), ours.end(),
                                          [&](const QString& t) { return wallOf(qPrintable(t)) > until; }),
                           ours.end());
            const qsizetype n = std::min(ours.size(), library.size());
            EXPECT_LE(std::abs(ours.size() - library.size()), 1) << start << " " << rule;
            EXPECT_GT(n, 0) << start << " " << rule;
            EXPECT_EQ(ours.mid(0, n), library.mid(0, n)) << start << " " << rule;
        }
    }
}

// Rules whose parts never meet, or meet only on days far apart, at every frequency: a month's window
// costs a bounded number of steps, and a COUNT walked from long ago stops when its budget is spent.
TEST(Recurrence, RulesThatNeverMeetCostBoundedWork) {
    const char* const rules[] = {
        "FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30",
        "FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30",
        "FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30",
        "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30",
        "FREQ=SECONDLY;INTERVAL=2;BYSECOND=1", // the grid holds even seconds only
        "FREQ=HOURLY;INTERVAL=24;BYHOUR=5",    // every day at 9:00, never at 5
        "FREQ=SECONDLY;BYDAY=1MO;BYMONTHDAY=31;BYMONTH=2",
        "FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYMONTHDAY=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,"
        "18,"
        "19,20,21,22,23,24,25,26,27,28,29,30,31;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,"
        "21,22,23;BYMINUTE=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,"
        "30,"
        "31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59;BYSECOND=0,1,"
        "2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,"
        "38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59",
    };
    const qint64 first = wallOf("19700101T090000");
    const qint64 from = wallOf("20040227T000000"), to = wallOf("20040401T235959");
    for (const char* rule : rules) {
        WorkBudget budget(10000000);
        const std::optional<Recurrence> r = Recurrence::of(Rule(rule).value, first, false, budget);
        ASSERT_TRUE(r) << rule;
        int taken = 0;
        QElapsedTimer timer;
        timer.start();
        const Recurrence::Walk walk = r->occurrences(
            from, to, budget, [&](qint64 t) { return ++taken < 1000 ? t : Recurrence::kStop; });
        EXPECT_NE(walk, Recurrence::Walk::OutOfBudget) << rule;
        EXPECT_LT(10000000 - budget.left(), 200000) << rule;
        EXPECT_LT(timer.elapsed(), 500) << rule;
        // With a COUNT the occurrences before the window are counted: the walk ends within its budget.
        const QByteArray counted = QByteArray(rule) + ";COUNT=5";
        WorkBudget small(100000);
        const std::optional<Recurrence> c =
            Recurrence::of(Rule(counted.constData()).value, first, false, small);
        const Recurrence::Walk countedWalk = c->occurrences(from, to, small, [](qint64 t) { return t; });
        EXPECT_TRUE(countedWalk == Recurrence::Walk::OutOfBudget || countedWalk == Recurrence::Walk::Finished)
            << counted.constData();
        EXPECT_LT(timer.elapsed(), 1000) << counted.constData();
    }
}

namespace {

// The rule's occurrences after `first` up to `to`, one by one.
std::vector<qint64> walked(const Recurrence& r, qint64 first, qint64 to) {
    std::vector<qint64> out;
    WorkBudget budget(100000000);
    r.occurrences(first, to, budget, [&](qint64 t) {
        out.push_back(t);
        return t;
    });
    return out;
}

// Times "the rule's first start plus a number of seconds".
struct Span {
    qint64 from, to;
};

// The times the clocks skip, as a stub gives them.
class Skips : public platform::SkippedTimes {
public:
    explicit Skips(std::vector<platform::WallSpan> spans) : m_spans(std::move(spans)) {}
    bool spans(qint64 from, qint64 to, WorkBudget& budget, std::vector<platform::WallSpan>& out) override {
        for (const platform::WallSpan& s : m_spans)
            if (s.end > from && s.start <= to && budget.spend()) out.push_back(s);
        return !budget.spent();
    }

private:
    std::vector<platform::WallSpan> m_spans;
};

} // namespace

// The count of a rule's times over any span, worked out by whole periods, days, months and years, is the
// number its walk gives one by one: for rules of every frequency, stride and part, across months, leap
// days and years, from the middle of a period to the middle of another.
TEST(Recurrence, CountsByArithmeticAgreeWithTheWalk) {
    const char* const rules[] = {
        "FREQ=DAILY",
        "FREQ=DAILY;INTERVAL=3",
        "FREQ=DAILY;BYDAY=MO,WE,FR",
        "FREQ=DAILY;INTERVAL=5;BYDAY=TU,TH",
        "FREQ=DAILY;INTERVAL=14;BYDAY=TU",
        "FREQ=DAILY;BYMONTH=2,3;BYMONTHDAY=1,15,-1",
        "FREQ=DAILY;INTERVAL=2;BYMONTHDAY=5,20",
        "FREQ=DAILY;BYHOUR=8,17;BYMINUTE=0,30;BYSETPOS=2,-1",
        "FREQ=WEEKLY;BYDAY=MO,TH",
        "FREQ=WEEKLY;INTERVAL=3;BYDAY=SU;WKST=SU",
        "FREQ=WEEKLY;BYMONTH=1,6;BYDAY=FR",
        "FREQ=WEEKLY;INTERVAL=2;BYMONTH=7,10,12",
        "FREQ=WEEKLY;INTERVAL=3;BYMONTH=2,3;BYDAY=SU,MO;WKST=SU",
        "FREQ=DAILY;INTERVAL=2;BYMONTH=1,4,9;BYDAY=MO,WE,FR",
        "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1,-1",
        "FREQ=MONTHLY;BYDAY=2TU",
        "FREQ=MONTHLY;BYMONTHDAY=31",
        "FREQ=MONTHLY;INTERVAL=5;BYDAY=-1FR",
        "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
        "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29",
        "FREQ=YEARLY;BYWEEKNO=1,53;BYDAY=MO",
        "FREQ=YEARLY;BYYEARDAY=-1,100",
        "FREQ=YEARLY;INTERVAL=3;BYMONTH=3;BYDAY=-1SU",
        "FREQ=YEARLY;BYDAY=20MO,-1FR",
        "FREQ=HOURLY;INTERVAL=5",
        "FREQ=HOURLY;BYMINUTE=0,30",
        "FREQ=HOURLY;INTERVAL=3;BYDAY=SA,SU",
        "FREQ=HOURLY;BYMONTHDAY=13;BYHOUR=1,23",
        "FREQ=HOURLY;INTERVAL=7;BYMONTH=3,4;BYMINUTE=10",
        "FREQ=HOURLY;INTERVAL=7;BYDAY=FR;BYMONTHDAY=13",
        "FREQ=MINUTELY;INTERVAL=11;BYMONTHDAY=1,-1;BYHOUR=0,23",
        "FREQ=MINUTELY;INTERVAL=7;BYHOUR=9,17",
        "FREQ=MINUTELY;INTERVAL=45;BYDAY=MO",
        "FREQ=MINUTELY;BYHOUR=12;BYSECOND=0,20,40;BYSETPOS=-1",
        "FREQ=SECONDLY;INTERVAL=7777",
        "FREQ=SECONDLY;INTERVAL=13;BYHOUR=3;BYMINUTE=7",
    };
    const qint64 first = wallOf("20031230T091500");
    const qint64 day = Recurrence::kDay;
    const qint64 year = 365 * day;
    const Span spans[] = {
        {1, 5},
        {3600, 2 * day + 7200},
        {day + 4000, 40 * day + 1},
        {7 * day + 123, 400 * day + 9999},
        {59 * day, 800 * day + 43210},
        {1, 3 * year},
        {2 * year + 5 * day, 29 * year + 123456},
        {1, 30 * year},
    };
    for (const char* rule : rules) {
        WorkBudget budget(100000000);
        const std::optional<Recurrence> r = Recurrence::of(Rule(rule).value, first, false, budget);
        ASSERT_TRUE(r) << rule;
        const std::vector<qint64> all = walked(*r, first, first + 30 * year);
        EXPECT_GT(all.size(), 5u) << rule;
        for (const Span& span : spans) {
            const qint64 lo = first + span.from, hi = first + span.to;
            const qint64 expected =
                std::lower_bound(all.begin(), all.end(), hi) - std::lower_bound(all.begin(), all.end(), lo);
            EXPECT_EQ(r->countIn(lo, hi, budget), std::optional<qint64>(expected))
                << rule << " " << shown(lo).toStdString() << " " << shown(hi).toStdString();
        }
    }
}

// Over a thousand years the calendar's four hundred years' repeat counts for the years between: the count
// of the whole is the sum of the counts of its centuries.
TEST(Recurrence, CountsOfCenturiesAddUp) {
    const char* const rules[] = {
        "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29,-1",
        "FREQ=MONTHLY;BYDAY=2TU,-1FR",
        "FREQ=MONTHLY;INTERVAL=7;BYMONTHDAY=31",
        "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
        "FREQ=YEARLY;INTERVAL=3;BYWEEKNO=53;BYDAY=TH",
        "FREQ=HOURLY;INTERVAL=5;BYMONTH=2;BYMONTHDAY=29",
        "FREQ=WEEKLY;BYMONTH=7,10,12",
        "FREQ=DAILY;INTERVAL=3;BYMONTH=1,3;BYMONTHDAY=1,5,9",
        "FREQ=DAILY;INTERVAL=2;BYMONTHDAY=13;BYDAY=FR",
        "FREQ=HOURLY;INTERVAL=7;BYDAY=FR;BYMONTHDAY=13",
    };
    const qint64 first = wallOf("16010101T090000");
    for (const char* rule : rules) {
        WorkBudget budget(100000000);
        const std::optional<Recurrence> r = Recurrence::of(Rule(rule).value, first, false, budget);
        ASSERT_TRUE(r) << rule;
        qint64 sum = 0;
        for (int century = 1601; century < 2601; century += 100) {
            const std::optional<qint64> n =
                r->countIn(Recurrence::wallTime(QDate(century, 1, 1), 0),
                           Recurrence::wallTime(QDate(century + 100, 1, 1), 0), budget);
            ASSERT_TRUE(n) << rule;
            sum += *n;
        }
        EXPECT_GT(sum, 20) << rule;
        EXPECT_EQ(r->countIn(Recurrence::wallTime(QDate(1601, 1, 1), 0),
                             Recurrence::wallTime(QDate(2601, 1, 1), 0), budget),
                  std::optional<qint64>(sum))
            << rule;
    }
}

// A COUNT spent before the window is counted by arithmetic, not walked from the first day, where the
// rule's parts repeat alike: the walk of a month of 2004 costs a few thousand steps at most (each shape of
// month or year is counted once) whether the series began in 1995 or in 1601, ends within the window as
// a walk from the first day ends, and hands on what that walk hands on.
TEST(Recurrence, ACountBeforeTheWindowIsCountedNotWalked) {
    const struct {
        const char* start;
        const char* rule;
    } cases[] = {
        {"19950101T090000", "FREQ=DAILY;COUNT=3370"},
        {"16010101T090000", "FREQ=DAILY;COUNT=147280"},
        {"19950103T090000", "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;COUNT=2405"},
        {"19950103T090000", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;COUNT=483"},
        {"19500110T090000", "FREQ=MONTHLY;BYDAY=2TU,-1FR;COUNT=1302"},
        {"19000101T090000", "FREQ=YEARLY;BYMONTH=3;BYDAY=MO;COUNT=465"},
        {"19950101T000000", "FREQ=HOURLY;COUNT=80700"},
        {"19800101T000000", "FREQ=MINUTELY;INTERVAL=7;BYHOUR=9,10;COUNT=151600"},
        {"19950101T090000", "FREQ=DAILY;BYMONTH=3;BYMONTHDAY=2,9,16,23;COUNT=40"},
    };
    const qint64 from = wallOf("20040227T000000"), to = wallOf("20040402T235959");
    for (const auto& c : cases) {
        const qint64 first = wallOf(c.start);
        WorkBudget budget(1000000);
        const std::optional<Recurrence> r = Recurrence::of(Rule(c.rule).value, first, false, budget);
        ASSERT_TRUE(r) << c.rule;
        std::vector<qint64> fromTheWindow;
        WorkBudget window(100000);
        EXPECT_EQ(r->occurrences(from, to, window,
                                 [&](qint64 t) {
                                     fromTheWindow.push_back(t);
                                     return t;
                                 }),
                  Recurrence::Walk::Finished)
            << c.rule;
        EXPECT_LT(100000 - window.left(), 8000) << c.rule;
        std::vector<qint64> fromTheFirst = walked(*r, first, to);
        fromTheFirst.erase(fromTheFirst.begin(),
                           std::lower_bound(fromTheFirst.begin(), fromTheFirst.end(), from));
        EXPECT_EQ(fromTheWindow, fromTheFirst) << c.rule;
        EXPECT_FALSE(fromTheWindow.empty()) << c.rule;
    }
}

// A taker that wants one occurrence a day passes over the others: a rule of every second costs a few
// steps a day, and with a COUNT the ones passed over count.
TEST(Recurrence, OccurrencesPassedOverAreCounted) {
    const qint64 first = wallOf("19800101T000000");
    WorkBudget budget(200000);
    const std::optional<Recurrence> r =
        Recurrence::of(Rule("FREQ=SECONDLY;COUNT=767491200").value, first, false, budget);
    ASSERT_TRUE(r);
    QStringList days;
    r->occurrences(wallOf("20040301T000000"), wallOf("20041231T235959"), budget, [&](qint64 t) {
        days << shown(t);
        return t - Recurrence::secondOf(t) + Recurrence::kDay; // the next day
    });
    // 767,491,200 seconds from 1980 (8,883 days) end at 26 April 2004, 23:59:59.
    EXPECT_EQ(days.size(), 57);
    EXPECT_EQ(days.value(0), QLatin1String("20040301T000000"));
    EXPECT_EQ(days.value(56), QLatin1String("20040426T000000"));
    EXPECT_GT(budget.left(), 190000);
}

// A time the clocks skip is no occurrence and does not count (RFC 5545 3.3.10): the series runs a day
// longer.
TEST(Recurrence, SkippedTimesAreNoOccurrencesAndDoNotCount) {
    Skips skips({{wallOf("20070311T020000"), wallOf("20070311T030000")}});
    const struct {
        const char* start;
        const char* rule;
        const char* from; // the window's start
        QStringList expected;
    } cases[] = {
        {"20070308T023000",
         "FREQ=DAILY;COUNT=6",
         "20070308T023000",
         {"20070309T023000", "20070310T023000", "20070312T023000", "20070313T023000", "20070314T023000"}},
        {"20070310T233000",
         "FREQ=HOURLY;COUNT=6",
         "20070310T233000",
         {"20070311T003000", "20070311T013000", "20070311T033000", "20070311T043000", "20070311T053000"}},
        // Counted from before the window, the skipped time too.
        {"20070301T023000",
         "FREQ=DAILY;COUNT=15",
         "20070314T000000",
         {"20070314T023000", "20070315T023000", "20070316T023000"}},
    };
    for (const auto& c : cases) {
        WorkBudget budget(100000);
        const std::optional<Recurrence> r =
            Recurrence::of(Rule(c.rule).value, wallOf(c.start), false, budget);
        QStringList found;
        r->occurrences(
            wallOf(c.from), wallOf("20071231T000000"), budget,
            [&](qint64 t) {
                found << shown(t);
                return t;
            },
            &skips);
        EXPECT_EQ(found, c.expected) << c.rule;
    }
}

// Building a rule is paid, a step for each value of its lists, and never sets out its times one by one: a
// rule of every hour, minute and second of the day costs a few hundred steps, and a budget too small for
// its lists gives no rule.
TEST(Recurrence, BuildingARuleIsPaid) {
    QByteArray every = "FREQ=YEARLY;BYMONTH=3;BYHOUR=0";
    for (int h = 1; h < 24; ++h)
        every += "," + QByteArray::number(h);
    for (const char* part : {";BYMINUTE=0", ";BYSECOND=0"}) {
        every += part;
        for (int m = 1; m < 60; ++m)
            every += "," + QByteArray::number(m);
    }
    WorkBudget enough(1000);
    EXPECT_TRUE(Recurrence::of(Rule(every.constData()).value, wallOf("20000101T000000"), false, enough));
    EXPECT_GT(enough.left(), 800);
    WorkBudget little(100);
    EXPECT_FALSE(Recurrence::of(Rule(every.constData()).value, wallOf("20000101T000000"), false, little));
    EXPECT_TRUE(little.spent());
}
