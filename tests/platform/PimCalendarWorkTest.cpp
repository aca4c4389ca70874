// The work of reading a month from the PIM calendar file: each series and each zone pays for its own work,
// so that ordinary parts read in full whatever else the file holds, a part past its own bound loses only its
// own occurrences and is counted, and a month's appointments stay within what its grid can show.
#include "platform/PimCalendar.h"
#include "tests/platform/PimCalendarText.h"
#include "tests/support/NewYorkTime.h"
#include "tests/support/ThreadTime.h"

#include <QSet>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>

using platform::PimCalendar;

namespace {

QByteArray number(qint64 n, int width = 0) {
    return QByteArray::number(n).rightJustified(width, '0');
}
QByteArray list(int from, int to) {
    QByteArray out;
    for (int i = from; i <= to; ++i)
        out += (i == from ? "" : ",") + number(i);
    return out;
}

// The days of the month (as "d") on which a title's appointments start, and how many it has.
struct Days {
    QList<int> days;
    QStringList times;
};
Days daysOf(const PimCalendar::Month& m, const QString& title) {
    Days out;
    for (const PimCalendar::Appointment& a : m.appointments)
        if (a.summary == title) {
            out.days << a.start.date().day();
            out.times << a.start.toString(QStringLiteral("d-HH:mm"));
        }
    return out;
}
// A row of a table: a file, the title of a series of it and what the month holds of the series.
struct SeriesCase {
    const char* what;
    QByteArray file;
    QString title;
    Days expected;
};

QList<int> range(int from, int to, int step = 1) {
    QList<int> out;
    for (int d = from; d <= to; d += step)
        out << d;
    return out;
}

// Ordinary daily series begun in 1995, each of five thousand days.
QByteArray dailySeries(int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += event("UID:d" + number(i) + "@example.com\r\nSUMMARY:Series " + number(i) +
                     "\r\nDTSTART:1995" + number(1 + i % 12, 2) + number(1 + i % 28, 2) + "T" +
                     number(7 + i % 10, 2) + "0000\r\nRRULE:FREQ=DAILY;COUNT=5000\r\n");
    return out;
}

// The days of a month on which a series of COUNT occurrences from `first` has one, counted one day at a
// time from its first day as the rule's text reads: `perDay` occurrences on each day `matches` takes.
QList<int> countedDays(const QDate& first, qint64 count, const std::function<int(const QDate&)>& perDay,
                       const QDate& month) {
    QList<int> out;
    for (QDate day = first; count > 0 && day <= month.addMonths(1).addDays(-1); day = day.addDays(1)) {
        const int n = perDay(day);
        if (n > 0 && day >= month) out << day.day();
        count -= n;
    }
    return out;
}

// Outlook's zone of Central Europe, its rules from 1601.
const QByteArray kOutlookZone =
    "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\nBEGIN:STANDARD\r\nDTSTART:16011028T030000\r\n"
    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:16010325T020000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

} // namespace

// A COUNT is counted by arithmetic whatever the rule's parts: no series begun after 1600 is cut for its
// own age, and its last occurrence is where counting its days one by one puts it. The days of each month
// below are counted so here.
TEST(PimCalendarWork, ACountIsCountedWhateverTheRuleAndTheSeriesAge) {
    // The machine's days are the zone's.
    const MachineTimeZone zone("Europe/Berlin");
    const auto lastSunday = [](const QDate& day, int month) {
        return day.month() == month && day.dayOfWeek() == 7 && day.addDays(7).month() != month;
    };
    // Whether Berlin's clocks show 2:30 on a day, by the offset Qt gives at each moment.
    const QTimeZone berlin("Europe/Berlin");
    const auto shows230 = [&berlin](const QDate& day) {
        const QDateTime wall(day, QTime(2, 30), Qt::UTC);
        for (const int hours : {-14, 14}) {
            const int offset = berlin.offsetFromUtc(wall.addSecs(hours * 3600));
            if (berlin.offsetFromUtc(wall.addSecs(-offset)) == offset) return 1;
        }
        return 0;
    };
    const struct {
        const char* what;
        QByteArray lines;
        QDate first;
        qint64 count;
        std::function<int(const QDate&)> perDay;
        QList<QDate> months;
    } cases[] = {
        {"weekly in three months from 1970",
         "DTSTART:19700703T090000\r\nRRULE:FREQ=WEEKLY;BYMONTH=7,10,12;COUNT=876\r\n",
         QDate(1970, 7, 3),
         876,
         [](const QDate& d) {
             return d.dayOfWeek() == 5 && (d.month() == 7 || d.month() == 10 || d.month() == 12);
         },
         {QDate(2025, 12, 1), QDate(2035, 10, 1), QDate(2035, 12, 1), QDate(2036, 7, 1)}},
        {"hourly on Friday the 13th from 1970",
         "DTSTART:19700213T000000\r\nRRULE:FREQ=HOURLY;BYDAY=FR;BYMONTHDAY=13;COUNT=3005\r\n",
         QDate(1970, 2, 13),
         3005,
         [](const QDate& d) { return d.dayOfWeek() == 5 && d.day() == 13 ? 24 : 0; },
         {QDate(2035, 7, 1), QDate(2043, 2, 1), QDate(2043, 3, 1)}},
        {"every seven hours on Friday the 13th from 1970",
         "DTSTART:19700213T000000\r\nRRULE:FREQ=HOURLY;INTERVAL=7;BYDAY=FR;BYMONTHDAY=13;COUNT=700\r\n",
         QDate(1970, 2, 13),
         700,
         [](const QDate& d) {
             if (d.dayOfWeek() != 5 || d.day() != 13) return 0;
             const qint64 firstHour = QDate(1970, 2, 13).daysTo(d) * 24;
             return int((firstHour + 23) / 7 - (firstHour + 6) / 7 + 1);
         },
         {QDate(2035, 7, 1), QDate(2071, 3, 1), QDate(2071, 11, 1)}},
        {"daily from 1601 in a zone of rules from 1601",
         "DTSTART;TZID=W. Europe Standard Time:16010101T090000\r\nRRULE:FREQ=DAILY;COUNT=160000\r\n",
         QDate(1601, 1, 1),
         160000,
         [](const QDate&) { return 1; },
         {QDate(2026, 3, 1), QDate(2039, 1, 1), QDate(2039, 2, 1)}},
        // The night the clocks skip 2:30 gives no occurrence, and it is not counted (RFC 5545 3.3.10).
        {"daily at 2:30 from 1601 in a zone of rules from 1601",
         "DTSTART;TZID=W. Europe Standard Time:16010101T023000\r\nRRULE:FREQ=DAILY;COUNT=160000\r\n",
         QDate(1601, 1, 1),
         160000,
         [&](const QDate& d) { return lastSunday(d, 3) ? 0 : 1; },
         {QDate(2026, 3, 1), QDate(2040, 3, 1), QDate(2040, 4, 1)}},
        {"daily at 2:30 from 1601 in the system's Berlin",
         "DTSTART;TZID=Europe/Berlin:16010101T023000\r\nRRULE:FREQ=DAILY;COUNT=160000\r\n",
         QDate(1601, 1, 1),
         160000,
         shows230,
         {QDate(2039, 3, 1), QDate(2039, 4, 1)}},
        {"weekdays of three months, every other day, from 1610",
         "DTSTART:16100104T090000\r\nRRULE:FREQ=DAILY;INTERVAL=2;BYMONTH=1,4,9;BYDAY=MO,WE,FR;COUNT="
         "20000\r\n",
         QDate(1610, 1, 4),
         20000,
         [](const QDate& d) {
             return QDate(1610, 1, 4).daysTo(d) % 2 == 0 &&
                    (d.month() == 1 || d.month() == 4 || d.month() == 9) && d.dayOfWeek() % 2 == 1 &&
                    d.dayOfWeek() < 6;
         },
         {QDate(2004, 4, 1), QDate(2026, 9, 1)}},
        {"monthly on the last weekday from 1700",
         "DTSTART:17000129T090000\r\nRRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=4000\r\n",
         QDate(1700, 1, 29),
         4000,
         [](const QDate& d) {
             QDate last(d.year(), d.month(), d.daysInMonth());
             while (last.dayOfWeek() > 5)
                 last = last.addDays(-1);
             return d == last ? 1 : 0;
         },
         {QDate(2026, 3, 1), QDate(2033, 4, 1), QDate(2033, 5, 1)}},
    };
    for (const auto& c : cases) {
        // The zone is Outlook's, whose rules differ from the system's Berlin before 1980.
        const QByteArray file = calendar(kOutlookZone + event("UID:c\r\nSUMMARY:Counted\r\n" + c.lines));
        for (const QDate& month : c.months) {
            const qint64 before = threadMilliseconds();
            const PimCalendar::Month m = PimCalendar::readMonth(file, month.month(), month.year());
            EXPECT_LT(threadMilliseconds() - before, 2000) << c.what;
            EXPECT_EQ(daysOf(m, "Counted").days, countedDays(c.first, c.count, c.perDay, month))
                << c.what << " " << month.toString("yyyy-MM").toStdString();
            EXPECT_EQ(m.cutSeries, 0) << c.what;
        }
    }
}

// Series that are ordinary on their own, many of them: each reads in full, whatever the others cost, and
// none is counted as cut.
TEST(PimCalendarWork, EverySeriesOfAnOrdinaryFileReadsInFull) {
    const NewYorkTime zone;
    // 700 daily series of five thousand days from 1995, then two series of March 2004.
    const QByteArray daily =
        calendar(dailySeries(700) +
                 event("UID:review\r\nSUMMARY:Weekly review\r\nDTSTART:20030106T160000\r\n"
                       "RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=200\r\n") +
                 event("UID:standup\r\nSUMMARY:Daily stand-up\r\nDTSTART:20040315T091500\r\n"
                       "RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;COUNT=10\r\n"));
    // 310 weekly series of a thousand weeks from 2010, then a weekly meeting from 2025.
    QByteArray weekly;
    for (int i = 0; i < 310; ++i)
        weekly += event("UID:w" + number(i) + "\r\nSUMMARY:Weekly " + number(i) + "\r\nDTSTART:2010" +
                        number(1 + i % 12, 2) + number(1 + i % 28, 2) +
                        "T100000\r\nRRULE:FREQ=WEEKLY;COUNT=1000\r\n");
    weekly = calendar(weekly + event("UID:meeting\r\nSUMMARY:Team meeting\r\nDTSTART:20250106T110000\r\n"
                                     "RRULE:FREQ=WEEKLY;BYDAY=MO\r\n"));
    // A zone whose yearly rule has a COUNT, and a well-formed zone of Berlin after it: 9:00 in Berlin is
    // 3:00 in New York.
    const QByteArray countedZone =
        "BEGIN:VTIMEZONE\r\nTZID:Counted\r\nBEGIN:STANDARD\r\nDTSTART:19700101T030000\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=" +
        list(1, 12) + ";BYMONTHDAY=" + list(1, 31) +
        ";COUNT=2000000000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    const QByteArray zones = calendar(
        countedZone + europeanZone("W. Europe Standard Time") +
        event("UID:x\r\nSUMMARY:Counted zone\r\nDTSTART;TZID=Counted:20040302T090000\r\n") +
        event("UID:i\r\nSUMMARY:Interview\r\nDTSTART;TZID=W. Europe Standard Time:20040310T090000\r\n"
              "DTEND;TZID=W. Europe Standard Time:20040310T100000\r\n"));
    // Zones of many observances, one a year over sixty years, as some programs write them, each named by
    // an appointment at 16:00 of its zone, 10:00 in New York.
    QByteArray manyObservances;
    for (int z = 0; z < 25; ++z) {
        manyObservances += "BEGIN:VTIMEZONE\r\nTZID:Zone " + number(z) + "\r\n";
        for (int y = 1950; y < 2010; ++y)
            manyObservances += "BEGIN:DAYLIGHT\r\nDTSTART:" + number(y) +
                               "0329T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\n"
                               "BEGIN:STANDARD\r\nDTSTART:" +
                               number(y) +
                               "1025T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n";
        manyObservances +=
            "END:VTIMEZONE\r\n" + event("UID:z" + number(z) + "\r\nSUMMARY:Zone " + number(z) +
                                        "\r\nDTSTART;TZID=Zone " + number(z) + ":20040310T160000\r\n");
    }

    const PimCalendar::Month march = PimCalendar::readMonth(daily, 3, 2004);
    EXPECT_EQ(march.appointments.size(), 21715);
    EXPECT_EQ(daysOf(march, "Weekly review").days, (QList<int>{1, 8, 15, 22, 29}));
    EXPECT_EQ(daysOf(march, "Daily stand-up").days, (QList<int>{15, 16, 17, 18, 19, 22, 23, 24, 25, 26}));
    EXPECT_EQ(daysOf(march, "Series 699").days, range(1, 31));
    EXPECT_EQ(march.cutSeries, 0);

    const PimCalendar::Month june = PimCalendar::readMonth(weekly, 6, 2025);
    EXPECT_EQ(daysOf(june, "Team meeting").days, (QList<int>{2, 9, 16, 23, 30}));
    EXPECT_EQ(daysOf(june, "Weekly 309").days.size(), 4);
    EXPECT_EQ(june.cutSeries, 0);

    const PimCalendar::Month interview = PimCalendar::readMonth(zones, 3, 2004);
    EXPECT_EQ(daysOf(interview, "Interview").times, QStringList{"10-03:00"});
    EXPECT_EQ(daysOf(interview, "Counted zone").times, QStringList{"2-03:00"});
    EXPECT_EQ(interview.cutZones, 0);

    const PimCalendar::Month observances = PimCalendar::readMonth(calendar(manyObservances), 3, 2004);
    QSet<QString> times;
    for (const PimCalendar::Appointment& a : observances.appointments)
        times << a.start.toString(QStringLiteral("d-HH:mm"));
    EXPECT_EQ(observances.appointments.size(), 25);
    EXPECT_EQ(times, QSet<QString>{"10-10:00"});
    EXPECT_EQ(observances.cutZones, 0);
}

// A part whose own work reaches its bound loses only its own occurrences, and is counted: a series begun
// a thousand years ago that counts week by week (BYSETPOS chooses among each week's days), a zone whose
// rule recurs every second. Ordinary parts around them,
// before and after, read in full.
TEST(PimCalendarWork, APartPastItsBoundLosesOnlyItsOwnAndIsCounted) {
    const NewYorkTime zone;
    const QByteArray busySeries =
        event("UID:busy\r\nSUMMARY:Busy\r\nDTSTART:10000101T090000\r\n"
              "RRULE:FREQ=WEEKLY;INTERVAL=2;BYMONTH=1,3,5,7,9,11;BYDAY=MO,WE,FR;BYSETPOS=1,-1;"
              "COUNT=2000000000\r\n");
    const QByteArray busyZone =
        "BEGIN:VTIMEZONE\r\nTZID:Busy zone\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
        "RRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    const QByteArray ordinary =
        event("UID:a\r\nSUMMARY:Stand-up\r\nDTSTART:20030303T091500\r\nRRULE:FREQ=DAILY;COUNT=1000\r\n") +
        europeanZone("Berlin") +
        event("UID:b\r\nSUMMARY:Interview\r\nDTSTART;TZID=Berlin:20040310T090000\r\n");
    const QByteArray file =
        calendar(busySeries + busyZone +
                 event("UID:c\r\nSUMMARY:Odd zone\r\nDTSTART;TZID=Busy zone:20040302T090000\r\n") + ordinary +
                 busySeries);
    const qint64 before = threadMilliseconds();
    const PimCalendar::Month m = PimCalendar::readMonth(file, 3, 2004);
    EXPECT_LT(threadMilliseconds() - before, 2000);
    EXPECT_EQ(m.cutSeries, 2);
    EXPECT_EQ(m.cutZones, 1);
    EXPECT_EQ(daysOf(m, "Stand-up").days, range(1, 31));
    EXPECT_EQ(daysOf(m, "Interview").times, QStringList{"10-03:00"});
    // The zone's times are read on the machine's clock.
    EXPECT_EQ(daysOf(m, "Odd zone").times, QStringList{"2-09:00"});
}

// Shapes that cost seconds of the window's thread: rules of every minute and second of each hour counted
// from long ago, one event of thousands of yearly rules of every time of day. Each reads its month at once,
// and a series gives its first occurrence of each day.
TEST(PimCalendarWork, RulesOfEveryTimeOfTheDayReadAtOnce) {
    const NewYorkTime zone;
    QByteArray everySecond;
    for (int i = 0; i < 10; ++i)
        everySecond += event("UID:s" + number(i) + "\r\nSUMMARY:Every second " + number(i) +
                             "\r\nDTSTART:19800101T000000\r\nRRULE:FREQ=HOURLY;BYMINUTE=" + list(0, 59) +
                             ";BYSECOND=" + list(0, 59) + ";COUNT=2147483647\r\n");
    QByteArray rules;
    for (int i = 0; i < 3000; ++i)
        rules += "RRULE:FREQ=YEARLY;BYMONTH=" + number(1 + i % 12) + ";BYHOUR=" + list(0, 23) +
                 ";BYMINUTE=" + list(0, 59) + ";BYSECOND=" + list(0, 59) + "\r\n";
    const SeriesCase cases[] = {
        {"every second of each hour since 1980, 10 events", calendar(everySecond), "Every second 9",
         Days{range(1, 31), {}}},
        // A yearly rule of a month and no day is on the first one's day of the month.
        {"thousands of yearly rules of every time of the day",
         calendar(event("UID:y\r\nSUMMARY:Yearly\r\nDTSTART:20000101T000000\r\n" + rules)), "Yearly",
         Days{{1}, {}}},
    };
    for (const auto& c : cases) {
        const qint64 before = threadMilliseconds();
        const PimCalendar::Month m = PimCalendar::readMonth(c.file, 3, 2004);
        EXPECT_LT(threadMilliseconds() - before, 2000) << c.what;
        const Days found = daysOf(m, c.title);
        EXPECT_EQ(found.days, c.expected.days) << c.what;
        EXPECT_EQ(found.times.value(0), QLatin1String("1-00:00")) << c.what;
        EXPECT_EQ(m.cutSeries, 0) << c.what;
    }
}

// A series gives its first occurrence of each day of the month (the import takes one event of a title and
// description a day: the later ones of a day are its duplicates), never a fixed number that a series of
// every quarter hour reaches in ten days. So a month holds no more appointments than its series have days.
TEST(PimCalendarWork, SubHourlySeriesGiveEveryDayOfTheMonth) {
    const NewYorkTime zone;
    QByteArray minutely;
    for (int i = 0; minutely.size() < 64 * 1024; ++i)
        minutely += event("UID:m" + number(i) + "\r\nSUMMARY:Minutely " + number(i) +
                          "\r\nDTSTART:20040201T000" + number(i % 10) +
                          "00\r\n"
                          "RRULE:FREQ=MINUTELY;UNTIL=30000101T000000Z\r\n");
    const int minutelySeries = int(minutely.count("BEGIN:VEVENT"));
    const SeriesCase cases[] = {
        {"every quarter hour",
         calendar(event("UID:q\r\nSUMMARY:Quarter\r\nDTSTART:20040301T080000\r\nRRULE:FREQ=MINUTELY;"
                        "INTERVAL=15\r\n")),
         "Quarter", Days{range(1, 31), {"1-08:00", "2-00:00"}}},
        {"hourly at :00 and :30",
         calendar(event("UID:h\r\nSUMMARY:Half\r\nDTSTART:20040301T081500\r\nRRULE:FREQ=HOURLY;"
                        "BYMINUTE=0,30\r\n")),
         "Half", Days{range(1, 31), {"1-08:15", "2-00:00"}}},
        {"daily three times, on weekdays",
         calendar(event("UID:t\r\nSUMMARY:Thrice\r\nDTSTART:20040301T090000\r\nRRULE:FREQ=DAILY;"
                        "BYDAY=MO,TU,WE,TH,FR;BYHOUR=9,13,17\r\n")),
         "Thrice",
         Days{{1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 22, 23, 24, 25, 26, 29, 30, 31},
              {"1-09:00", "2-09:00"}}},
        {"64 KB of minutely series", calendar(minutely), "Minutely 7",
         Days{range(1, 31), {"1-00:00", "2-00:00"}}},
    };
    for (const auto& c : cases) {
        const PimCalendar::Month m = PimCalendar::readMonth(c.file, 3, 2004);
        const Days found = daysOf(m, c.title);
        EXPECT_EQ(found.days, c.expected.days) << c.what;
        EXPECT_EQ(found.times.mid(0, 2), c.expected.times) << c.what;
        EXPECT_EQ(m.cutSeries, 0) << c.what;
    }
    EXPECT_EQ(PimCalendar::readMonth(calendar(minutely), 3, 2004).appointments.size(), minutelySeries * 31);
}

// A file that names every zone of the system: each is worked out from the system's zone data for the years
// its times need, and what the read keeps of them afterwards is small beside the zones themselves.
TEST(PimCalendarWork, EveryZoneOfTheSystemNamedByAFile) {
    const NewYorkTime zone;
    QByteArray body;
    // The zone data's names ("UTC+01:00" is Qt's name of an offset, no zone of the data).
    QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
    ids.removeIf([](const QByteArray& id) { return id.contains(':'); });
    ASSERT_GT(ids.size(), 300);
    for (const QByteArray& id : ids)
        body += event("UID:" + id + "\r\nSUMMARY:" + id + "\r\nDTSTART;TZID=" + id + ":20040310T120000\r\n");
    const QByteArray file = calendar(body);
#if defined(__SANITIZE_ADDRESS__)
    const bool measured = false; // the sanitizer's allocator keeps no count of its own
#else
    const bool measured = true;
#endif
    const size_t before = mallinfo2().uordblks;
    const PimCalendar::Month m = PimCalendar::readMonth(file, 3, 2004);
    const size_t kept = mallinfo2().uordblks - std::min(before, mallinfo2().uordblks);
    EXPECT_EQ(m.appointments.size(), ids.size());
    EXPECT_EQ(m.cutZones, 0);
    for (const PimCalendar::Appointment& a : m.appointments) {
        const QTimeZone z(a.summary.toLatin1());
        const QDateTime expected(QDate(2004, 3, 10), QTime(12, 0), z);
        EXPECT_EQ(a.start.toUTC(), expected.toUTC()) << a.summary.toStdString();
    }
    // The appointments themselves are held; the zones add little.
    if (measured) {
        EXPECT_LT(kept, size_t(8 * file.size() + 4 * 1024 * 1024)) << kept;
    }
}
