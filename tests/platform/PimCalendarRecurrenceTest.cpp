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
    const std::optional<Recurrence> r =
        Recurrence::of(Rule(rule).value, first, QByteArray(start).size() == 8);
    if (!r) return {QStringLiteral("none")};
    QStringList out{shown(first)};
    WorkBudget budget(10000000);
    r->occurrences(first, wallOf(until), budget, [&](qint64 wall) {
        out << shown(wall);
        return out.size() < most;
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
        const std::optional<Recurrence> r = Recurrence::of(Rule(rule).value, first, false);
        ASSERT_TRUE(r) << rule;
        WorkBudget budget(10000000);
        int taken = 0;
        QElapsedTimer timer;
        timer.start();
        const Recurrence::Walk walk =
            r->occurrences(from, to, budget, [&](qint64) { return ++taken < 1000; });
        EXPECT_NE(walk, Recurrence::Walk::OutOfBudget) << rule;
        EXPECT_LT(10000000 - budget.left(), 200000) << rule;
        EXPECT_LT(timer.elapsed(), 500) << rule;
        // With a COUNT the walk starts at the first: it ends when its budget is spent.
        const QByteArray counted = QByteArray(rule) + ";COUNT=5";
        const std::optional<Recurrence> c = Recurrence::of(Rule(counted.constData()).value, first, false);
        WorkBudget small(100000);
        const Recurrence::Walk countedWalk = c->occurrences(from, to, small, [](qint64) { return true; });
        EXPECT_TRUE(countedWalk == Recurrence::Walk::OutOfBudget || countedWalk == Recurrence::Walk::Finished)
            << counted.constData();
        EXPECT_LT(timer.elapsed(), 1000) << counted.constData();
    }
}
