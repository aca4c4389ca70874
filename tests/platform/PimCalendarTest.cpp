// The PIM calendar file read and written without windows: what a month holds of hostile or unusual
// files, and how an entry is added to files of other programs.
#include "platform/PimCalendar.h"
#include "tests/platform/PimCalendarText.h"
#include "tests/support/CLibraryLocale.h"
#include "tests/support/FileBytes.h"
#include "tests/support/NewYorkTime.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ThreadTime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>
#include <tuple>

using platform::PimCalendar;

namespace {

// "summary start end" of each appointment, times as written (floating times are read as written).
QStringList appointments(const PimCalendar::Month& m) {
    QStringList out;
    for (const PimCalendar::Appointment& a : m.appointments)
        out << QStringLiteral("%1 %2 %3 #%4")
                   .arg(a.summary, a.start.toString(QStringLiteral("d.M.yyyy-HH:mm")),
                        a.end.toString(QStringLiteral("d.M.yyyy-HH:mm")))
                   .arg(a.place);
    return out;
}

} // namespace

TEST(PimCalendarRead, FilesThatAreNoCalendar) {
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("BEGIN:VEVENT\r\nDTSTART:20040301T090000\r\nEND:VEVENT\r\n"),
          QByteArray("END:VCALENDAR\r\nBEGIN:VCALENDAR\r\n"),
          QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20040301T090000\r\n")}) {
        const PimCalendar::Month m = PimCalendar::readMonth(bytes, 3, 2004);
        EXPECT_FALSE(m.readable) << bytes.toStdString();
        EXPECT_EQ(m.eventCount, 0);
        EXPECT_TRUE(m.appointments.isEmpty());
    }
    EXPECT_TRUE(PimCalendar::readMonth(calendar(""), 3, 2004).readable);
}

// Files as other programs write them: with a byte-order mark, several calendars one after the other (two
// exports joined, each with its own zone of one name), a last line lost; and the damaged ones beside them.
TEST(PimCalendarRead, FilesAsTheirWritersMeantThem) {
    const MachineTimeZone utc("UTC");
    const QByteArray mark = "\xEF\xBB\xBF";
    const auto zone = [](const QByteArray& offset) {
        return "BEGIN:VTIMEZONE\r\nTZID:Office\r\nBEGIN:STANDARD\r\nDTSTART:"
               "19700101T000000\r\nTZOFFSETFROM:" +
               offset + "\r\nTZOFFSETTO:" + offset + "\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    };
    const QByteArray berlin =
        calendar(zone("+0100") + event("SUMMARY:berlin\r\nDTSTART;TZID=Office:20040302T090000\r\n"));
    const QByteArray tokyo =
        calendar(zone("+0900") + event("SUMMARY:tokyo\r\nDTSTART;TZID=Office:20040301T090000\r\n"));
    const QByteArray lastLineLost = berlin.chopped(int(qstrlen("END:VCALENDAR\r\n")));
    using Fault = PimCalendar::Fault;
    const struct {
        const char* what;
        QByteArray bytes;
        Fault fault;
        int calendars;
        bool endMissing;
        QStringList appointments;
    } cases[] = {
        {"mark", mark + berlin, Fault::None, 1, false, {"berlin 2.3.2004-08:00 2.3.2004-08:00 #1"}},
        {"mark, lines ended by LF",
         mark + QByteArray(berlin).replace("\r\n", "\n"),
         Fault::None,
         1,
         false,
         {"berlin 2.3.2004-08:00 2.3.2004-08:00 #1"}},
        {"mark alone", mark + "\r\n", Fault::Empty, 0, false, {}},
        {"stream",
         berlin + tokyo,
         Fault::None,
         2,
         false,
         {"tokyo 1.3.2004-00:00 1.3.2004-00:00 #1", "berlin 2.3.2004-08:00 2.3.2004-08:00 #2"}},
        {"stream of files with marks",
         mark + berlin + mark + tokyo + calendar(""),
         Fault::None,
         3,
         false,
         {"tokyo 1.3.2004-00:00 1.3.2004-00:00 #1", "berlin 2.3.2004-08:00 2.3.2004-08:00 #2"}},
        {"last line lost", lastLineLost, Fault::None, 1, true, {"berlin 2.3.2004-08:00 2.3.2004-08:00 #1"}},
        {"last line of a stream lost",
         tokyo + lastLineLost,
         Fault::None,
         2,
         true,
         {"tokyo 1.3.2004-00:00 1.3.2004-00:00 #1", "berlin 2.3.2004-08:00 2.3.2004-08:00 #2"}},
        {"lost without line end",
         berlin.chopped(2),
         Fault::None,
         1,
         false,
         {"berlin 2.3.2004-08:00 2.3.2004-08:00 #1"}},
        {"cut inside an entry", berlin.left(berlin.indexOf("END:VEVENT")), Fault::CutShort, 0, false, {}},
        {"cut inside a zone", berlin.left(berlin.indexOf("END:STANDARD")), Fault::CutShort, 0, false, {}},
        {"an entry between calendars",
         berlin + event("SUMMARY:x\r\nDTSTART:20040303T090000\r\n") + tokyo,
         Fault::CutShort,
         0,
         false,
         {}},
        {"closed before opened", "END:VCALENDAR\r\n" + lastLineLost, Fault::CutShort, 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PimCalendar::Month m = PimCalendar::readMonth(c.bytes, 3, 2004);
        EXPECT_EQ(m.fault, c.fault);
        EXPECT_EQ(m.readable, c.fault == Fault::None);
        EXPECT_EQ(m.calendarCount, c.calendars);
        EXPECT_EQ(m.endMissing, c.endMissing);
        EXPECT_EQ(appointments(m), c.appointments);
    }
}

// A zone a file names without defining it: a zone of the system by its name, or of Windows by its name
// (as Outlook writes it), read after 2037 as in any year; one the computer does not know is read on its
// clock, and the appointments so read are named.
TEST(PimCalendarRead, ZonesNamedWithoutTheirRules) {
    const NewYorkTime zone;
    const QByteArray file =
        calendar(event("SUMMARY:windows\r\nDTSTART;TZID=W. Europe Standard Time:20261222T090000\r\n") +
                 event("SUMMARY:windows summer\r\nDTSTART;TZID=W. Europe Standard Time:20260622T090000\r\n") +
                 event("SUMMARY:eastern\r\nDTSTART;TZID=Eastern Standard Time:20261223T090000\r\n"
                       "DTEND;TZID=Nowhere/Else:20261223T100000\r\n") +
                 event("SUMMARY:unknown\r\nDTSTART;TZID=Nowhere/Zone:20261224T090000\r\n") +
                 event("UID:w\r\nSUMMARY:weekly berlin\r\nDTSTART;TZID=Europe/Berlin:20260605T090000\r\n"
                       "RRULE:FREQ=WEEKLY\r\n") +
                 event("UID:u\r\nSUMMARY:weekly unknown\r\nDTSTART;TZID=Nowhere/Zone:20260605T090000\r\n"
                       "RRULE:FREQ=WEEKLY;BYDAY=FR\r\n"));
    const PimCalendar::Month december = PimCalendar::readMonth(file, 12, 2026);
    QStringList shown = appointments(december).filter(QRegularExpression("^(windows|eastern|unknown) "));
    EXPECT_EQ(shown, (QStringList{"windows 22.12.2026-03:00 22.12.2026-03:00 #4",
                                  "eastern 23.12.2026-09:00 23.12.2026-10:00 #5",
                                  "unknown 24.12.2026-09:00 24.12.2026-09:00 #6"}));
    EXPECT_EQ(december.cutZones, 2);
    EXPECT_EQ(december.cutZoneTitles, (QStringList{"eastern", "unknown", "weekly unknown"}));
    EXPECT_EQ(appointments(PimCalendar::readMonth(file, 6, 2026)).filter("windows summer"),
              QStringList{"windows summer 22.6.2026-03:00 22.6.2026-03:00 #3"});
    // Summer time in Berlin in 2038, 2050 and 2099: 9:00 there is 3:00 here.
    for (const int year : {2038, 2050, 2099}) {
        const PimCalendar::Month june = PimCalendar::readMonth(file, 6, year);
        const QStringList weekly = appointments(june).filter("weekly berlin");
        ASSERT_GE(weekly.size(), 4) << year;
        for (const QString& a : weekly)
            EXPECT_TRUE(a.contains("-03:00 ")) << a.toStdString();
    }
}

// Zones of the system in years their data holds no change for, only a rule (past 2037), in each hemisphere:
// the offsets of summer and winter, the hour the clocks skip (read with the offset before) and the one
// they pass twice (the first), as zoneinfo gives them (zdump).
TEST(PimCalendarRead, SystemZonesInEveryYearTheirRulesReach) {
    const MachineTimeZone utc("UTC");
    const struct {
        const char* start; // zone:local time
        const char* utc;
    } cases[] = {
        {"Europe/Berlin:20380115T120000", "15.1.2038-11:00"},
        {"Europe/Berlin:20380615T120000", "15.6.2038-10:00"},
        {"Europe/Berlin:20380328T023000", "28.3.2038-01:30"},  // skipped
        {"Europe/Berlin:20381031T023000", "31.10.2038-00:30"}, // twice
        {"Europe/Berlin:20500701T090000", "1.7.2050-07:00"},
        {"Europe/Berlin:20500327T023000", "27.3.2050-01:30"},
        {"Europe/Berlin:20501030T023000", "30.10.2050-00:30"},
        {"Europe/Berlin:20990801T090000", "1.8.2099-07:00"},
        {"Europe/Berlin:20991201T090000", "1.12.2099-08:00"},
        {"Europe/Berlin:20990329T023000", "29.3.2099-01:30"},
        {"Europe/Berlin:20991025T023000", "25.10.2099-00:30"},
        {"America/New_York:20380104T120000", "4.1.2038-17:00"},
        {"America/New_York:20380704T120000", "4.7.2038-16:00"},
        {"America/New_York:20380314T023000", "14.3.2038-07:30"},
        {"America/New_York:20381107T013000", "7.11.2038-05:30"},
        {"America/New_York:20500313T023000", "13.3.2050-07:30"},
        {"America/New_York:20501106T013000", "6.11.2050-05:30"},
        {"America/New_York:20990601T120000", "1.6.2099-16:00"},
        {"America/New_York:20990308T023000", "8.3.2099-07:30"},
        {"America/New_York:20991101T013000", "1.11.2099-05:30"},
        {"Australia/Sydney:20380115T120000", "15.1.2038-01:00"},
        {"Australia/Sydney:20380615T120000", "15.6.2038-02:00"},
        {"Australia/Sydney:20380404T023000", "3.4.2038-15:30"},
        {"Australia/Sydney:20381003T023000", "2.10.2038-16:30"},
        {"Australia/Sydney:20500403T023000", "2.4.2050-15:30"},
        {"Australia/Sydney:20501002T023000", "1.10.2050-16:30"},
        {"Australia/Sydney:20990405T023000", "4.4.2099-15:30"},
        {"Australia/Sydney:20991004T023000", "3.10.2099-16:30"},
        {"America/Santiago:20380115T120000", "15.1.2038-15:00"},
        {"America/Santiago:20380715T120000", "15.7.2038-16:00"},
        {"America/Santiago:20380403T233000", "4.4.2038-02:30"}, // twice, the evening before
        {"America/Santiago:20380905T003000", "5.9.2038-04:30"}, // skipped at midnight
        {"America/Santiago:20500402T233000", "3.4.2050-02:30"},
        {"America/Santiago:20500904T003000", "4.9.2050-04:30"},
        {"America/Santiago:20990404T233000", "5.4.2099-02:30"},
        {"America/Santiago:20990906T003000", "6.9.2099-04:30"},
    };
    for (const auto& c : cases) {
        const QByteArray file = calendar(event("SUMMARY:x\r\nDTSTART;TZID=" + QByteArray(c.start) + "\r\n"));
        const QDate date = QDate::fromString(QString::fromLatin1(c.utc).section('-', 0, 0), "d.M.yyyy");
        const PimCalendar::Month m = PimCalendar::readMonth(file, date.month(), date.year());
        EXPECT_EQ(m.appointments.value(0).start.toString(QStringLiteral("d.M.yyyy-HH:mm")),
                  QLatin1String(c.utc))
            << c.start;
    }
    // Noon of the 1st and 15th of each month over the years around 2038 and at the end of the century, in
    // zones of each hemisphere, of half-hour summer time and of none, against the offset Qt gives at the
    // moment itself (which it works out from the zone's rule in every year).
    for (const char* id : {"Europe/Berlin", "America/New_York", "Australia/Sydney", "America/Santiago",
                           "Australia/Lord_Howe", "Asia/Tokyo"}) {
        const QTimeZone zone(id);
        for (const int year : {2036, 2037, 2038, 2039, 2040, 2041, 2099}) {
            QByteArray body;
            for (int month = 1; month <= 12; ++month)
                for (const int day : {1, 15})
                    body += event("SUMMARY:x\r\nDTSTART;TZID=" + QByteArray(id) + ":" +
                                  QDate(year, month, day).toString("yyyyMMdd").toLatin1() + "T120000\r\n");
            const QByteArray file = calendar(body);
            for (int month = 1; month <= 12; ++month) {
                const PimCalendar::Month m = PimCalendar::readMonth(file, month, year);
                QList<QDateTime> expected, read;
                for (const int day : {1, 15}) {
                    const QDateTime noon(QDate(year, month, day), QTime(12, 0), Qt::UTC);
                    expected << noon.addSecs(-zone.offsetFromUtc(noon.addSecs(-zone.offsetFromUtc(noon))));
                }
                for (const PimCalendar::Appointment& a : m.appointments)
                    read << a.start.toUTC();
                EXPECT_EQ(read, expected) << id << " " << year << "-" << month;
            }
        }
    }
    // A daily series at a time the clocks skip has no occurrence that night.
    for (const auto& [zone, start, month, skipped] :
         {std::tuple{"Europe/Berlin", "20360301T023000", QDate(2038, 3, 1), 28},
          std::tuple{"America/Santiago", "20360901T003000", QDate(2050, 9, 1), 4},
          std::tuple{"Australia/Sydney", "20361001T023000", QDate(2099, 10, 1), 4}}) {
        const QByteArray file = calendar(event("UID:d\r\nSUMMARY:daily\r\nDTSTART;TZID=" + QByteArray(zone) +
                                               ":" + start + "\r\nRRULE:FREQ=DAILY\r\n"));
        const PimCalendar::Month m = PimCalendar::readMonth(file, month.month(), month.year());
        QSet<int> days;
        for (const PimCalendar::Appointment& a : m.appointments)
            days.insert(a.start.toTimeZone(QTimeZone(zone)).date().day());
        EXPECT_FALSE(days.contains(skipped)) << zone;
        EXPECT_EQ(days.size(), month.daysInMonth() - 1) << zone;
    }
}

// The machine's zone in each form TZ may give it: a floating daily series at 2:30 has no occurrence on the
// night the clocks skip that hour, and the times around it read as the C library reads them.
TEST(PimCalendarRead, TheMachineZoneInEveryFormOfTz) {
    const QByteArray file = calendar(event("UID:d\r\nSUMMARY:daily\r\nDTSTART:20260301T023000\r\n"
                                           "DTEND:20260301T033000\r\nRRULE:FREQ=DAILY\r\n"));
    for (const char* tz : {"Europe/Berlin", ":Europe/Berlin", ":/usr/share/zoneinfo/Europe/Berlin",
                           "/usr/share/zoneinfo/Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
        const MachineTimeZone zone(tz);
        const QStringList month = appointments(PimCalendar::readMonth(file, 3, 2026));
        EXPECT_EQ(month.size(), 30) << tz;
        EXPECT_EQ(month.filter(QRegularExpression("^daily 2[89]\\.|^daily 30\\.")),
                  (QStringList{"daily 28.3.2026-02:30 28.3.2026-03:30 #1",
                               "daily 30.3.2026-02:30 30.3.2026-03:30 #1"}))
            << tz;
    }
}

// Each occurrence lasts as the first one does: DTEND's exact time after DTSTART whatever the offsets of the
// occurrence's own day, and far from the month as near it; a DURATION's days and weeks nominal (the same time
// of day so many days on, in the start's zone), its hours exact (RFC 5545 3.3.6, 3.8.5.3).
TEST(PimCalendarRead, EachOccurrenceLastsAsTheFirst) {
    const NewYorkTime machine; // its clocks change three weeks before Berlin's
    const QTimeZone berlin("Europe/Berlin");
    const struct {
        const char* what;
        QByteArray lines;
        QDate month;
        QDate day;            // of an occurrence, in Berlin
        const char* expected; // its start and end in Berlin
    } cases[] = {
        {"night shift on the night of the change, in a zone of the file",
         "DTSTART;TZID=Office:20240331T010000\r\nDTEND;TZID=Office:20240331T040000\r\nRRULE:FREQ=DAILY\r\n",
         QDate(2024, 3, 1), QDate(2024, 3, 31), "31.3-01:00 31.3-04:00"},
        {"the same in April", "", QDate(2024, 4, 1), QDate(2024, 4, 10), "10.4-01:00 10.4-03:00"},
        {"the same in May", "", QDate(2024, 5, 1), QDate(2024, 5, 10), "10.5-01:00 10.5-03:00"},
        {"the same years on", "", QDate(2031, 7, 1), QDate(2031, 7, 10), "10.7-01:00 10.7-03:00"},
        {"a day, on the day before the change",
         "DTSTART;TZID=Europe/Berlin:20260307T100000\r\nDURATION:P1D\r\n"
         "RRULE:FREQ=WEEKLY\r\n",
         QDate(2026, 3, 1), QDate(2026, 3, 28), "28.3-10:00 29.3-10:00"},
        {"a day, before the machine's change", "", QDate(2026, 3, 1), QDate(2026, 3, 7),
         "7.3-10:00 8.3-10:00"},
        {"a week", "DTSTART;TZID=Europe/Berlin:20260307T100000\r\nDURATION:P1W\r\nRRULE:FREQ=WEEKLY\r\n",
         QDate(2026, 3, 1), QDate(2026, 3, 28), "28.3-10:00 4.4-10:00"},
        {"twenty-four hours",
         "DTSTART;TZID=Europe/Berlin:20260307T100000\r\nDURATION:PT24H\r\n"
         "RRULE:FREQ=WEEKLY\r\n",
         QDate(2026, 3, 1), QDate(2026, 3, 28), "28.3-10:00 29.3-11:00"},
        {"a day and an hour",
         "DTSTART;TZID=Europe/Berlin:20260307T100000\r\nDURATION:P1DT1H\r\n"
         "RRULE:FREQ=WEEKLY\r\n",
         QDate(2026, 3, 1), QDate(2026, 3, 28), "28.3-10:00 29.3-11:00"},
        {"a day, alone", "DTSTART;TZID=Europe/Berlin:20260328T100000\r\nDURATION:P1D\r\n", QDate(2026, 3, 1),
         QDate(2026, 3, 28), "28.3-10:00 29.3-10:00"},
    };
    QByteArray lines;
    for (const auto& c : cases) {
        if (!c.lines.isEmpty()) lines = c.lines;
        const QByteArray file = calendar(europeanZone("Office") + event("UID:s\r\nSUMMARY:s\r\n" + lines));
        const PimCalendar::Month m = PimCalendar::readMonth(file, c.month.month(), c.month.year());
        QString found;
        for (const PimCalendar::Appointment& a : m.appointments)
            if (a.start.toTimeZone(berlin).date() == c.day)
                found = a.start.toTimeZone(berlin).toString("d.M-HH:mm ") +
                        a.end.toTimeZone(berlin).toString("d.M-HH:mm");
        EXPECT_EQ(found, QLatin1String(c.expected)) << c.what;
    }
}

TEST(PimCalendarRead, TimesThatCannotBeReadOrNeedCare) {
    const QByteArray file = calendar(
        // A zone whose rule recurs every second would keep the expansion busy for hours: not used.
        "BEGIN:VTIMEZONE\r\nTZID:Busy\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
        "RRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n" +
        event("SUMMARY:busy zone\r\nDTSTART;TZID=Busy:20040301T090000\r\n") +
        // No such zone, and a name leading out of the zone folder: both taken as written.
        event("SUMMARY:unknown zone\r\nDTSTART;TZID=Nowhere/Zone:20040302T090000\r\n") +
        event("SUMMARY:path\r\nDTSTART;TZID=../../../../etc/localtime:20040303T090000\r\n") +
        // Impossible dates and times, a missing start, a start of a kind that is no time.
        event("SUMMARY:month 13\r\nDTSTART:20041301T090000\r\n") +
        event("SUMMARY:30 February\r\nDTSTART:20040230T090000\r\n") +
        event("SUMMARY:hour 25\r\nDTSTART:20040301T250000\r\n") + event("SUMMARY:no start\r\n") +
        event("SUMMARY:text start\r\nDTSTART;VALUE=TEXT:soon\r\n") +
        // Ends: an unreadable DTEND ends at the start, a negative DURATION before it, a huge one at it.
        event("SUMMARY:bad end\r\nDTSTART:20040304T090000\r\nDTEND:20040399T100000\r\n") +
        event("SUMMARY:negative\r\nDTSTART:20040305T090000\r\nDURATION:-PT30M\r\n") +
        event("SUMMARY:huge\r\nDTSTART:20040306T090000\r\nDURATION:P99999999W\r\n") +
        event("SUMMARY:days\r\nDTSTART:20040307T090000\r\nDURATION:P1DT2H\r\n") +
        // Same start: file order kept.
        event("SUMMARY:second\r\nDTSTART:20040301T090000\r\n"));
    QElapsedTimer timer;
    timer.start();
    const PimCalendar::Month m = PimCalendar::readMonth(file, 3, 2004);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(m.readable);
    EXPECT_EQ(m.eventCount, 13);
    EXPECT_EQ(m.unreadable, 5);
    EXPECT_EQ(appointments(m), (QStringList{
                                   "busy zone 1.3.2004-09:00 1.3.2004-09:00 #1",
                                   "second 1.3.2004-09:00 1.3.2004-09:00 #2",
                                   "unknown zone 2.3.2004-09:00 2.3.2004-09:00 #3",
                                   "path 3.3.2004-09:00 3.3.2004-09:00 #4",
                                   "bad end 4.3.2004-09:00 4.3.2004-09:00 #5",
                                   "negative 5.3.2004-09:00 5.3.2004-08:30 #6",
                                   "huge 6.3.2004-09:00 6.3.2004-09:00 #7",
                                   "days 7.3.2004-09:00 8.3.2004-11:00 #8",
                               }));
}

TEST(PimCalendarRead, TimesAroundTheChangesOfSummerTime) {
    const NewYorkTime zone;
    const QByteArray file = calendar(
        // UTC digits that fall into the local hour skipped in spring: a moment like any other.
        event("SUMMARY:utc in the gap\r\nDTSTART:20040404T023000Z\r\n") +
        // A floating time in that hour does not exist here: it is read with the offset before the gap.
        event("SUMMARY:floating in the gap\r\nDTSTART:20040404T023000\r\n") +
        // Both sides of the change, and the last evening of March in UTC, which is still March here.
        event("SUMMARY:before\r\nDTSTART:20040404T065900Z\r\n") +
        event("SUMMARY:after\r\nDTSTART:20040404T070000Z\r\nDURATION:PT1H\r\n") +
        event("SUMMARY:march\r\nDTSTART:20040401T030000Z\r\n") +
        event("SUMMARY:floating after\r\nDTSTART:20040404T033000\r\nDTEND:20040404T043000\r\n"));
    const PimCalendar::Month april = PimCalendar::readMonth(file, 4, 2004);
    EXPECT_EQ(april.unreadable, 0);
    EXPECT_EQ(appointments(april), (QStringList{
                                       "utc in the gap 3.4.2004-21:30 3.4.2004-21:30 #2",
                                       "before 4.4.2004-01:59 4.4.2004-01:59 #3",
                                       "after 4.4.2004-03:00 4.4.2004-04:00 #4",
                                       "floating in the gap 4.4.2004-03:30 4.4.2004-03:30 #5",
                                       "floating after 4.4.2004-03:30 4.4.2004-04:30 #6",
                                   }));
    EXPECT_EQ(appointments(PimCalendar::readMonth(file, 3, 2004)),
              QStringList{"march 31.3.2004-22:00 31.3.2004-22:00 #1"});
}

TEST(PimCalendarRead, RepeatingAppointmentsGiveEachOccurrenceOfTheMonth) {
    const NewYorkTime zone;
    const QByteArray file = calendar(
        // Five days in a row inside March.
        event("UID:daily\r\nSUMMARY:daily\r\nDTSTART:20040308T090000\r\nDTEND:20040308T093000\r\n"
              "RRULE:FREQ=DAILY;COUNT=5\r\n") +
        // Weekly from 17 March on, into April: 24 March left out, 31 March moved to 1 April.
        event("UID:weekly\r\nSUMMARY:weekly\r\nDTSTART:20040317T100000\r\nDTEND:20040317T110000\r\n"
              "RRULE:FREQ=WEEKLY\r\nEXDATE:20040324T100000\r\n") +
        event("UID:weekly\r\nRECURRENCE-ID:20040331T100000\r\nSUMMARY:weekly, moved\r\n"
              "DTSTART:20040401T140000\r\nDTEND:20040401T150000\r\n") +
        // 9:00 in Paris, week by week over both changes of summer time.
        event("UID:paris\r\nSUMMARY:paris\r\nDTSTART;TZID=Europe/Paris:20040322T090000\r\n"
              "DURATION:PT1H\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n") +
        // A yearly all-day appointment from long ago, and extra dates of their own.
        event("UID:birthday\r\nSUMMARY:birthday\r\nDTSTART;VALUE=DATE:19800310\r\n"
              "DTEND;VALUE=DATE:19800311\r\nRRULE:FREQ=YEARLY\r\n") +
        event("UID:extra\r\nSUMMARY:extra\r\nDTSTART:20040301T080000\r\n"
              "RDATE:20040320T080000,20040322T080000\r\n"));
    const auto times = [](const PimCalendar::Month& m) {
        QStringList out;
        for (const PimCalendar::Appointment& a : m.appointments)
            out << QStringLiteral("%1 %2 %3%4")
                       .arg(a.summary, a.start.toString(QStringLiteral("d.M-HH:mm")),
                            a.end.toString(QStringLiteral("d.M-HH:mm")),
                            a.allDay ? QStringLiteral(" all day") : "");
        return out;
    };
    const PimCalendar::Month march = PimCalendar::readMonth(file, 3, 2004);
    EXPECT_EQ(march.eventCount, 6);
    EXPECT_EQ(times(march), (QStringList{
                                "extra 1.3-08:00 1.3-08:00",
                                "daily 8.3-09:00 8.3-09:30",
                                "daily 9.3-09:00 9.3-09:30",
                                "birthday 10.3-00:00 11.3-00:00 all day",
                                "daily 10.3-09:00 10.3-09:30",
                                "daily 11.3-09:00 11.3-09:30",
                                "daily 12.3-09:00 12.3-09:30",
                                "weekly 17.3-10:00 17.3-11:00",
                                "extra 20.3-08:00 20.3-08:00",
                                "paris 22.3-03:00 22.3-04:00",
                                "extra 22.3-08:00 22.3-08:00",
                                "paris 29.3-02:00 29.3-03:00",
                            }));
    EXPECT_EQ(times(PimCalendar::readMonth(file, 4, 2004)), (QStringList{
                                                                "weekly, moved 1.4-14:00 1.4-15:00",
                                                                "paris 5.4-03:00 5.4-04:00",
                                                                "weekly 7.4-10:00 7.4-11:00",
                                                                "weekly 14.4-10:00 14.4-11:00",
                                                                "weekly 21.4-10:00 21.4-11:00",
                                                                "weekly 28.4-10:00 28.4-11:00",
                                                            }));
    // An occurrence takes the place of the last event that starts at or before it.
    QList<int> places;
    for (const PimCalendar::Appointment& a : march.appointments)
        places << a.place;
    EXPECT_EQ(places, (QList<int>{2, 3, 3, 3, 3, 3, 3, 4, 4, 5, 5, 5}));
}

// Google Calendar, Exchange and phone calendars write an occurrence the organiser cancelled as a VEVENT
// of the series' UID with a RECURRENCE-ID and STATUS:CANCELLED. It removes its occurrence as an EXDATE
// does and is no appointment itself, wherever its own start lies; a moved occurrence and an EXDATE work
// as before, and a single appointment marked cancelled stays, as the other program shows it too.
TEST(PimCalendarRead, ACancelledOccurrenceIsLeftOutLikeAnExdate) {
    const NewYorkTime zone;
    const QByteArray series =
        "UID:7kq2@google.com\r\nSUMMARY:Recruiter check-in\r\n"
        "DTSTART;TZID=America/New_York:20260304T110000\r\nDTEND;TZID=America/New_York:20260304T113000\r\n"
        "RRULE:FREQ=WEEKLY;BYDAY=WE\r\nEXDATE;TZID=America/New_York:20260311T110000\r\n";
    const auto override = [](const QByteArray& day, const QByteArray& lines) {
        return event("UID:7kq2@google.com\r\nSUMMARY:Recruiter check-in\r\n"
                     "RECURRENCE-ID;TZID=America/New_York:202603" +
                     day + "T110000\r\n" + lines);
    };
    const QByteArray file = calendar(
        event(series) +
        // Cancelled, as Google writes it: its own start is the occurrence's.
        override("25", "STATUS:CANCELLED\r\nDTSTART;TZID=America/New_York:20260325T110000\r\n"
                       "DTEND;TZID=America/New_York:20260325T113000\r\n") +
        // One without a start of its own, and one cancelled after it had been moved into March.
        override("18", "STATUS:CANCELLED\r\n") +
        event("UID:7kq2@google.com\r\nSUMMARY:Recruiter check-in\r\nSTATUS:CANCELLED\r\n"
              "RECURRENCE-ID;TZID=America/New_York:20260408T110000\r\nDTSTART:20260319T150000Z\r\n") +
        // Moved to Friday at 2 PM, confirmed.
        event("UID:7kq2@google.com\r\nRECURRENCE-ID;TZID=America/New_York:20260401T110000\r\n"
              "SUMMARY:Recruiter check-in, moved\r\nSTATUS:CONFIRMED\r\n"
              "DTSTART;TZID=America/New_York:20260403T140000\r\n"
              "DTEND;TZID=America/New_York:20260403T143000\r\n") +
        // A single appointment that is cancelled, without RECURRENCE-ID.
        event("UID:single\r\nSUMMARY:Job fair\r\nSTATUS:CANCELLED\r\nDTSTART:20260320T090000\r\n"));

    const auto starts = [](const PimCalendar::Month& m) {
        QStringList out;
        for (const PimCalendar::Appointment& a : m.appointments)
            out << a.summary + a.start.toString(QStringLiteral(" d.M-HH:mm"));
        return out;
    };
    const PimCalendar::Month march = PimCalendar::readMonth(file, 3, 2026);
    EXPECT_EQ(march.eventCount, 6);
    EXPECT_EQ(march.unreadable, 0);
    EXPECT_EQ(starts(march), (QStringList{"Recruiter check-in 4.3-11:00", "Job fair 20.3-09:00"}));
    EXPECT_EQ(starts(PimCalendar::readMonth(file, 4, 2026)),
              (QStringList{"Recruiter check-in, moved 3.4-14:00", "Recruiter check-in 15.4-11:00",
                           "Recruiter check-in 22.4-11:00", "Recruiter check-in 29.4-11:00"}));
}

// A date is a day, not its midnight (RFC 5545 3.3.4): on the one day a year whose midnight the clocks of
// Chile or the Azores skip, an all-day appointment, a series of dates and a birthday first dated on that
// day are read on it. A time the clocks skip is read with the offset before the change, one they pass
// twice is the first (3.3.5); a rule's occurrence at a time the clocks skip is no occurrence and does not
// count (3.3.10), in a zone of the file, of the system, or on the machine's clock.
TEST(PimCalendarRead, DatesAreDaysAndTimesTheClocksSkipOrRepeat) {
    const QByteArray paris = europeanZone("Paris");
    const struct {
        const char* machine;
        const char* what;
        QByteArray body;
        int month, year;
        QStringList expected; // "d.M day" for all-day appointments, else the start in UTC
    } cases[] = {
        {"America/Santiago",
         "all day on a day whose midnight is skipped",
         event("SUMMARY:a\r\nDTSTART;VALUE=DATE:20240908\r\nDTEND;VALUE=DATE:20240909\r\n"),
         9,
         2024,
         {"8.9 day"}},
        {"America/Santiago",
         "a series of dates over it",
         event("UID:s\r\nSUMMARY:a\r\nDTSTART;VALUE=DATE:20240906\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"),
         9,
         2024,
         {"6.9 day", "7.9 day", "8.9 day", "9.9 day", "10.9 day"}},
        {"America/Santiago",
         "a birthday first dated on it, six years on",
         event("UID:b\r\nSUMMARY:a\r\nDTSTART;VALUE=DATE:20240908\r\nRRULE:FREQ=YEARLY\r\n"),
         9,
         2030,
         {"8.9 day"}},
        {"Atlantic/Azores",
         "all day on the Azores' day",
         event("SUMMARY:a\r\nDTSTART;VALUE=DATE:20240331\r\n"),
         3,
         2024,
         {"31.3 day"}},
        {"America/New_York",
         "floating, in the hour skipped",
         event("SUMMARY:a\r\nDTSTART:20070311T023000\r\n"),
         3,
         2007,
         {"11.3 07:30"}},
        {"America/New_York",
         "floating, in the hour passed twice",
         event("SUMMARY:a\r\nDTSTART:20071104T013000\r\n"),
         11,
         2007,
         {"4.11 05:30"}},
        {"America/New_York",
         "the standard's example of the hour skipped",
         event("SUMMARY:a\r\nDTSTART;TZID=America/New_York:20070311T023000\r\n"),
         3,
         2007,
         {"11.3 07:30"}},
        {"America/New_York",
         "the standard's example of the hour passed twice",
         event("SUMMARY:a\r\nDTSTART;TZID=America/New_York:20071104T013000\r\n"),
         11,
         2007,
         {"4.11 05:30"}},
        {"UTC",
         "a rule's time skipped in a zone of the system: left out, and one more at the end",
         event("UID:n\r\nSUMMARY:a\r\nDTSTART;TZID=America/New_York:20070308T023000\r\n"
               "RRULE:FREQ=DAILY;COUNT=6\r\n"),
         3,
         2007,
         {"8.3 07:30", "9.3 07:30", "10.3 07:30", "12.3 06:30", "13.3 06:30", "14.3 06:30"}},
        {"America/New_York",
         "a rule's time skipped on the machine's clock",
         event("UID:f\r\nSUMMARY:a\r\nDTSTART:20070310T023000\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"),
         3,
         2007,
         {"10.3 07:30", "12.3 06:30", "13.3 06:30"}},
        {"UTC",
         "a rule's time skipped in a zone of the file",
         paris + event("UID:p\r\nSUMMARY:a\r\nDTSTART;TZID=Paris:20070324T023000\r\n"
                       "RRULE:FREQ=DAILY;COUNT=3\r\n"),
         3,
         2007,
         {"24.3 01:30", "26.3 00:30", "27.3 00:30"}},
        // 48 hours but the one skipped: the last is at midnight of the third day.
        {"America/New_York",
         "every hour over the night the clocks skip",
         event("UID:h\r\nSUMMARY:a\r\nDTSTART;TZID=America/New_York:20070310T000000\r\n"
               "RRULE:FREQ=HOURLY;COUNT=48\r\n"),
         3,
         2007,
         {"10.3 05:00", "11.3 05:00", "12.3 04:00"}},
        {"UTC",
         "a rule's time passed twice: the first",
         event("UID:o\r\nSUMMARY:a\r\nDTSTART;TZID=America/New_York:20071103T013000\r\n"
               "RRULE:FREQ=DAILY;COUNT=2\r\n"),
         11,
         2007,
         {"3.11 05:30", "4.11 05:30"}},
    };
    for (const auto& c : cases) {
        const MachineTimeZone machine(c.machine);
        const PimCalendar::Month m = PimCalendar::readMonth(calendar(c.body), c.month, c.year);
        QStringList found;
        for (const PimCalendar::Appointment& a : m.appointments)
            found << (a.allDay ? a.start.toString(QStringLiteral("d.M")) + QStringLiteral(" day")
                               : a.start.toUTC().toString(QStringLiteral("d.M HH:mm")));
        EXPECT_EQ(found, c.expected) << c.what;
        EXPECT_EQ(m.unreadable, 0) << c.what;
        // A date's end is the start of its day too.
        if (c.body.contains("DTEND;VALUE=DATE")) {
            for (const PimCalendar::Appointment& a : m.appointments)
                EXPECT_EQ(a.start.date().addDays(1), a.end.date()) << c.what;
        }
    }
}

// Series that never end, or whose COUNT runs past the month from long ago, give their first occurrence of
// each day of the month; a rule whose parts never meet gives its first start only.
TEST(PimCalendarRead, SeriesThatNeverEndGiveEachDayOfTheMonth) {
    const NewYorkTime zone;
    const QByteArray file = calendar(
        event("UID:a\r\nSUMMARY:every second\r\nDTSTART:19700101T000000\r\n"
              "RRULE:FREQ=SECONDLY;COUNT=2000000000\r\n") +
        event("UID:b\r\nSUMMARY:every minute\r\nDTSTART:20040301T000000\r\nRRULE:FREQ=MINUTELY\r\n") +
        event("UID:c\r\nSUMMARY:no such day\r\nDTSTART:20040301T090000\r\n"
              "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30\r\n") +
        event("UID:d\r\nSUMMARY:plain\r\nDTSTART:20040315T090000\r\n"));
    const qint64 before = threadMilliseconds();
    const PimCalendar::Month m = PimCalendar::readMonth(file, 3, 2004);
    EXPECT_LT(threadMilliseconds() - before, 1000);
    QStringList summaries;
    for (const PimCalendar::Appointment& a : m.appointments)
        if (!summaries.contains(a.summary)) summaries << a.summary;
    EXPECT_EQ(summaries, (QStringList{"every second", "every minute", "no such day", "plain"}));
    EXPECT_EQ(m.appointments.size(), 31 + 31 + 1 + 1);
    EXPECT_EQ(m.appointments.last().start.toString(QStringLiteral("d.M-HH:mm:ss")),
              QLatin1String("31.3-00:00:00"));
    EXPECT_EQ(m.cutSeries, 0);
}

// Shapes of files that kept the read busy for seconds, minutes or hours (or ended the program), each read
// at once: rules whose parts never meet at every frequency, the longest lists of every part, zones that
// start in the year 1 or whose rule names every day of the year, and components nested past any
// calendar's depth.
TEST(PimCalendarRead, HostileShapesAreReadAtOnce) {
    const NewYorkTime zone;
    const auto never = [](const char* freq) {
        return calendar(event("UID:n\r\nSUMMARY:never\r\nDTSTART:20040301T090000\r\nRRULE:FREQ=" +
                              QByteArray(freq) + ";BYMONTH=2;BYMONTHDAY=30\r\n"));
    };
    QByteArray everyPart = "FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYMONTHDAY=1";
    for (int d = 2; d <= 31; ++d)
        everyPart += "," + QByteArray::number(d);
    everyPart += ";BYHOUR=0";
    for (int h = 1; h <= 23; ++h)
        everyPart += "," + QByteArray::number(h);
    for (const char* part : {";BYMINUTE=0", ";BYSECOND=0"}) {
        everyPart += part;
        for (int m = 1; m <= 59; ++m)
            everyPart += "," + QByteArray::number(m);
    }
    QByteArray longLists;
    for (int i = 0; i < 40; ++i)
        longLists += event("UID:l" + QByteArray::number(i) +
                           "\r\nSUMMARY:lists\r\nDTSTART:20040301T090000\r\nRRULE:" + everyPart + "\r\n");
    // Zones of the European rules from the year 1, each named by one event at 16:00, 10:00 in New York.
    QByteArray oldZones;
    for (int i = 0; i < 200; ++i) {
        const QByteArray id = "Old " + QByteArray::number(i);
        oldZones +=
            "BEGIN:VTIMEZONE\r\nTZID:" + id +
            "\r\nBEGIN:STANDARD\r\nDTSTART:00011025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
            "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
            "DTSTART:00010329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nTZOFFSETFROM:+0100\r\n"
            "TZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n" +
            event("SUMMARY:old zone\r\nDTSTART;TZID=" + id + ":20040302T160000\r\n");
    }
    // A zone whose standard time starts again every day of the year, from 1970.
    const QByteArray everyDay =
        "BEGIN:VTIMEZONE\r\nTZID:Daily\r\nBEGIN:STANDARD\r\nDTSTART:19700101T030000\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYMONTHDAY=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,"
        "16,"
        "17,18,19,20,21,22,23,24,25,26,27,28,29,30,31\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\n"
        "END:STANDARD\r\nEND:VTIMEZONE\r\n";
    QByteArray deep = "BEGIN:VCALENDAR\r\n";
    deep += QByteArray("BEGIN:A\r\n").repeated(300000) + QByteArray("END:A\r\n").repeated(300000) +
            "END:VCALENDAR\r\n";
    const struct {
        const char* what;
        QByteArray file;
        QStringList expected; // "summary start" of each appointment, or its count
    } cases[] = {
        {"hourly, on a day that never comes", never("HOURLY"), {"never 1.3-09:00"}},
        {"every minute of it", never("MINUTELY"), {"never 1.3-09:00"}},
        {"every second of it", never("SECONDLY"), {"never 1.3-09:00"}},
        {"every part's every value, 40 times", calendar(longLists), {"1240 appointments"}},
        {"200 zones from the year 1", calendar(oldZones), {"200 at old zone 2.3-10:00"}},
        {"a zone that changes every day",
         calendar(everyDay + event("SUMMARY:daily zone\r\nDTSTART;TZID=Daily:20040302T160000\r\n")),
         {"daily zone 2.3-10:00"}},
        {"nested 300,000 deep", deep, {"damaged"}},
    };
    for (const auto& c : cases) {
        // The processor time of this thread: other work on the machine does not count.
        const qint64 before = threadMilliseconds();
        const PimCalendar::Month m = PimCalendar::readMonth(c.file, 3, 2004);
        EXPECT_LT(threadMilliseconds() - before, 3000) << c.what;
        QStringList found;
        for (const PimCalendar::Appointment& a : m.appointments)
            found << a.summary + a.start.toString(QStringLiteral(" d.M-HH:mm"));
        if (m.tooDeep)
            found = QStringList{"damaged"};
        else if (found.size() > 1 && found.count(found.front()) == found.size())
            found = QStringList{QStringLiteral("%1 at %2").arg(found.size()).arg(found.front())};
        else if (found.size() > 1)
            found = QStringList{QStringLiteral("%1 appointments").arg(found.size())};
        EXPECT_EQ(found, c.expected) << c.what;
    }
}

// The library frees a parsed file by recursion, a frame of the stack for each level: past 100 levels a
// file is damaged (and not read), at 100 it reads; a folded BEGIN counts as it does for the library.
TEST(PimCalendarRead, ComponentsNestedPastAHundredLevelsAreDamage) {
    const auto nested = [](int levels, const QByteArray& begin) {
        return "BEGIN:VCALENDAR\r\n" + event("SUMMARY:inside\r\nDTSTART:20040301T090000\r\n") +
               begin.repeated(levels) + QByteArray("END:X-A\r\n").repeated(levels) + "END:VCALENDAR\r\n";
    };
    const PimCalendar::Month fits = PimCalendar::readMonth(nested(99, "BEGIN:X-A\r\n"), 3, 2004);
    EXPECT_TRUE(fits.readable);
    EXPECT_FALSE(fits.tooDeep);
    EXPECT_EQ(fits.appointments.size(), 1);
    for (const QByteArray& begin : {QByteArray("BEGIN:X-A\r\n"), QByteArray("begin;x=\"a:b\":X-A\r\n"),
                                    QByteArray("BEG\r\n IN:X-A\r\n")}) {
        const PimCalendar::Month m = PimCalendar::readMonth(nested(100, begin), 3, 2004);
        EXPECT_FALSE(m.readable) << begin.toStdString();
        EXPECT_TRUE(m.tooDeep) << begin.toStdString();
        EXPECT_EQ(m.eventCount, 0);
        EXPECT_TRUE(m.appointments.isEmpty());
    }
    // ENDs that close nothing do not let the nesting grow past the bound unseen.
    EXPECT_TRUE(PimCalendar::readMonth("END:X\r\n" + nested(100, "BEGIN:X-A\r\n"), 3, 2004).tooDeep);
}

// The program sets the C library's locale from the desktop, and the library compares names with it:
// under a Turkish locale "i" and "I" are no pair. Files written in lower case (as the standard allows)
// read the same under Turkish as under Russian and American English.
TEST(PimCalendarRead, NamesReadTheSameUnderEveryLocale) {
    const NewYorkTime zone;
    const QByteArray file =
        "begin:vcalendar\r\nversion:2.0\r\nbegin:vevent\r\nuid:a\r\nSummary:Lower case\r\n"
        "Description:Their notes\r\ndtstart;tzid=Europe/Berlin:20040302T160000\r\n"
        "duration:PT1H\r\nrrule:freq=daily;count=3;byday=mo,tu,we,th,fr\r\n"
        "exdate;value=date:20040304\r\nend:vevent\r\nend:vcalendar\r\n";
    const QStringList expected{"Lower case (Their notes) 2.3-10:00 2.3-11:00",
                               "Lower case (Their notes) 3.3-10:00 3.3-11:00"};
    const auto read = [&] {
        QStringList out;
        for (const PimCalendar::Appointment& a : PimCalendar::readMonth(file, 3, 2004).appointments)
            out << QStringLiteral("%1 (%2) %3 %4")
                       .arg(a.summary, a.description, a.start.toString(QStringLiteral("d.M-HH:mm")),
                            a.end.toString(QStringLiteral("d.M-HH:mm")));
        return out;
    };
    EXPECT_EQ(read(), expected);
    CLibraryLocale::prepare({"tr_TR.UTF-8", "ru_RU.UTF-8", "en_US.UTF-8"});
    for (const char* name : {"tr_TR.UTF-8", "ru_RU.UTF-8", "en_US.UTF-8"}) {
        const CLibraryLocale locale(name);
        if (!locale.active()) GTEST_SKIP() << name << ": " << locale.why().toStdString();
        EXPECT_EQ(read(), expected) << name;
        // What is written reads back under the same locale.
        PimCalendar::Event e{QStringLiteral("Written"),
                             {},
                             {},
                             QDateTime(QDate(2004, 3, 15), QTime(14, 0), Qt::UTC),
                             QDateTime(QDate(2004, 3, 15), QTime(15, 0), Qt::UTC),
                             30};
        const QByteArray written =
            calendar(PimCalendar::eventText(e, QDateTime(QDate(2004, 3, 1), QTime(8, 0), Qt::UTC)));
        EXPECT_EQ(PimCalendar::readMonth(written, 3, 2004).appointments.value(0).summary,
                  QLatin1String("Written"))
            << name;
    }
}

// Zones of the file, worked out by the reader: standard and summer time, the hour skipped and the hour
// passed twice (both read with the offset before the change, as RFC 5545 3.3.5 says), a time before the
// zone's first change (its first offset), a zone of dates only (RDATE), one whose rule ends (UNTIL) or
// counts (COUNT), and the system's zones far ahead.
TEST(PimCalendarRead, ZonesConvertAsTheStandardSays) {
    const NewYorkTime zone;
    const QByteArray paris = europeanZone("Paris");
    // Summer time from 2 April to 29 October 2000 only, given as dates.
    const QByteArray dates = "BEGIN:VTIMEZONE\r\nTZID:Dates\r\nBEGIN:DAYLIGHT\r\nDTSTART:20000402T020000\r\n"
                             "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\n"
                             "DTSTART:19700101T000000\r\nRDATE;VALUE=DATE:20001029\r\nTZOFFSETFROM:-0400\r\n"
                             "TZOFFSETTO:-0500\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    // Summer time on the first Sunday of April for three years from 1990, then never again.
    const QByteArray ended =
        "BEGIN:VTIMEZONE\r\nTZID:Ended\r\nBEGIN:DAYLIGHT\r\nDTSTART:19900401T020000\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;COUNT=3\r\nTZOFFSETFROM:+0000\r\n"
        "TZOFFSETTO:+0100\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\nDTSTART:19901001T030000\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=10;BYMONTHDAY=1;UNTIL=19921001T020000Z\r\n"
        "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    const struct {
        const char* start;
        const char* expected; // New York
    } cases[] = {
        {"Paris:20040302T160000", "2.3.2004-10:00"},
        {"Paris:20040702T160000", "2.7.2004-10:00"},
        {"Paris:20040328T023000", "27.3.2004-20:30"},
        {"Paris:20041031T023000", "30.10.2004-20:30"},
        {"Paris:19700615T120000", "15.6.1970-07:00"},
        {"Dates:20000615T120000", "15.6.2000-12:00"},
        {"Dates:20001115T120000", "15.11.2000-12:00"},
        {"Dates:20010615T120000", "15.6.2001-13:00"},
        {"Ended:19910615T120000", "15.6.1991-07:00"},
        {"Ended:19930615T120000", "15.6.1993-08:00"},
        {"Ended:19921115T120000", "15.11.1992-07:00"},
        {"Europe/Paris:20500702T160000", "2.7.2050-10:00"},
        {"Europe/Paris:20500102T160000", "2.1.2050-10:00"},
    };
    for (const auto& c : cases) {
        const QByteArray file = calendar(paris + dates + ended +
                                         event("SUMMARY:x\r\nDTSTART;TZID=" + QByteArray(c.start) + "\r\n"));
        const QString day = QString::fromLatin1(c.expected).section(QLatin1Char('-'), 0, 0);
        const QDate date = QDate::fromString(day, QStringLiteral("d.M.yyyy"));
        const PimCalendar::Month m = PimCalendar::readMonth(file, date.month(), date.year());
        EXPECT_EQ(m.appointments.value(0).start.toString(QStringLiteral("d.M.yyyy-HH:mm")),
                  QLatin1String(c.expected))
            << c.start;
    }
}

// The occurrences of a series share its title and description: a month of an hourly series with long
// notes holds one a day, each holding them once would hold them that many times.
TEST(PimCalendarRead, OccurrencesShareTheirSeriesTexts) {
    const QByteArray notes = QByteArray("Notes of the interview. ").repeated(40);
    const QByteArray file = calendar(event("UID:h\r\nSUMMARY:Hourly\r\nDESCRIPTION:" + notes +
                                           "\r\nDTSTART:20040301T000000Z\r\nRRULE:FREQ=HOURLY\r\n"));
    const PimCalendar::Month m = PimCalendar::readMonth(file, 3, 2004);
    ASSERT_GE(m.appointments.size(), 30);
    for (const PimCalendar::Appointment& a : m.appointments) {
        EXPECT_EQ(a.description.constData(), m.appointments.front().description.constData());
        EXPECT_EQ(a.summary.constData(), m.appointments.front().summary.constData());
    }
    EXPECT_EQ(m.appointments.front().description, QString::fromLatin1(notes.trimmed()));
}

// Lines of any length, ended by CR LF, LF or CR alone (some servers write no LF), folded or not: each
// reads whole. A file that holds an LF is read at its LFs up to the last one.
TEST(PimCalendarRead, LinesOfEveryEndAndLength) {
    const QByteArray words = QByteArray("a few words ").repeated(40).trimmed();
    const QByteArray folded = QByteArray(words).replace("words", "wo\r\n rds");
    const QByteArray one = calendar(event("SUMMARY:" + words + "\r\nDTSTART:20040301T090000\r\n") +
                                    event("SUMMARY:" + folded + "\r\nDTSTART:20040302T090000\r\n"));
    const QByteArray crOnly = QByteArray(one).replace("\r\n", "\r");
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"CR LF", one},
        {"LF", QByteArray(one).replace("\r\n", "\n")},
        {"CR alone", crOnly},
        {"CR alone after the last LF", crOnly.left(crOnly.indexOf("BEGIN:VEVENT")).replace('\r', '\n') +
                                           crOnly.mid(crOnly.indexOf("BEGIN:VEVENT"))},
    };
    for (const auto& c : cases) {
        const PimCalendar::Month m = PimCalendar::readMonth(c.file, 3, 2004);
        ASSERT_EQ(m.appointments.size(), 2) << c.what;
        EXPECT_EQ(m.appointments[0].summary, QString::fromLatin1(words)) << c.what;
        EXPECT_EQ(m.appointments[1].summary, QString::fromLatin1(words)) << c.what;
    }
}

TEST(PimCalendarRead, TextsAreUnescapedAndDecoded) {
    const QByteArray file =
        calendar(event("SUMMARY:Caf\xc3\xa9\\, bar\\; \\\\ and\\nnext\r\nDTSTART:20040301T090000\r\n") +
                 event("SUMMARY:R\xe9sum\xe9 (Windows-1252)\r\nDTSTART:20040302T090000\r\n") +
                 event("SUMMARY;VALUE=INTEGER:12\r\nDTSTART:20040303T090000\r\n") +
                 // Outside the month: neither in the list nor in the places of those taken.
                 event("SUMMARY:April\r\nDTSTART:20040401T090000\r\n") +
                 event("SUMMARY:February\r\nDTSTART:20040201T090000\r\n"));
    const PimCalendar::Month m = PimCalendar::readMonth(file, 3, 2004);
    ASSERT_EQ(m.appointments.size(), 3);
    EXPECT_EQ(m.appointments[0].summary, QString::fromUtf8("Café, bar; \\ and\nnext"));
    EXPECT_EQ(m.appointments[0].place, 2);
    EXPECT_EQ(m.appointments[1].summary, QString::fromUtf8("Résumé (Windows-1252)"));
    EXPECT_EQ(m.appointments[2].summary, QLatin1String("12"));
    EXPECT_EQ(m.appointments[2].place, 4);
}

TEST(PimCalendarWrite, WrittenEntriesReadBack) {
    const QString long1 =
        QString::fromUtf8("Entretien à Genève, 2e tour; \\ notes: ") + QString(100, QChar(0x00e9));
    PimCalendar::Event e{long1,
                         QStringLiteral("line one\r\nline\ttwo\b\x7f"),
                         QStringLiteral("Meeting\x1b"),
                         QDateTime(QDate(2004, 3, 15), QTime(14, 0), Qt::UTC),
                         QDateTime(QDate(2004, 3, 15), QTime(15, 30), Qt::UTC),
                         45};
    const QByteArray text = PimCalendar::eventText(e, QDateTime(QDate(2004, 3, 1), QTime(8, 0), Qt::UTC));
    for (const QByteArray& line : text.split('\n'))
        EXPECT_LE(line.size(), 76) << line.toStdString(); // folded: 75 octets and the CR
    const PimCalendar::Month m = PimCalendar::readMonth(calendar(text), 3, 2004);
    ASSERT_EQ(m.appointments.size(), 1);
    EXPECT_EQ(m.appointments[0].summary, long1);
    // Control characters other than tab and line break have no place in a calendar's texts.
    EXPECT_EQ(m.appointments[0].description, QLatin1String("line one\nline\ttwo"));
    EXPECT_TRUE(text.contains("\r\nLOCATION:Meeting\r\n"));
    EXPECT_EQ(m.appointments[0].start.toUTC(), e.start);
    EXPECT_EQ(m.appointments[0].end.toUTC(), e.end);
    // Two entries never share a UID.
    const QByteArray again = PimCalendar::eventText(e, QDateTime(QDate(2004, 3, 1), QTime(8, 0), Qt::UTC));
    const auto uid = [](const QByteArray& t) { return t.mid(t.indexOf("UID:"), 40); };
    EXPECT_NE(uid(text), uid(again));
}

TEST(PimCalendarWrite, AppendKeepsEveryOtherByte) {
    TestEnvironment env;
    const QString path = env.root() + QStringLiteral("/calendar.ics");
    const QByteArray entry = "BEGIN:VTODO\r\nSUMMARY:x\r\nEND:VTODO\r\n";
    struct Case {
        const char* what;
        QByteArray before;
        QByteArray after; // "(same)": unchanged, and append fails
    };
    const QByteArray fresh = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvelle Software//Zarqen//EN\r\n" +
                             entry + "END:VCALENDAR\r\n";
    const std::vector<Case> cases{
        {"missing", "(missing)", fresh},
        {"empty", "", fresh},
        {"blank lines only", "\r\n\r\n", fresh},
        {"LF line ends, a byte-order mark, lower case, a trailing line",
         "\xEF\xBB\xBF\nbegin:vcalendar\nX-A:1\nend:vcalendar \n; comment\n",
         "\xEF\xBB\xBF\nbegin:vcalendar\nX-A:1\n" + entry + "end:vcalendar \n; comment\n"},
        {"two calendars: the last one", "BEGIN:VCALENDAR\nEND:VCALENDAR\nBEGIN:VCALENDAR\nEND:VCALENDAR",
         "BEGIN:VCALENDAR\nEND:VCALENDAR\nBEGIN:VCALENDAR\n" + entry + "END:VCALENDAR"},
        {"no end line", "BEGIN:VCALENDAR\r\nEND:VCALENDARX\r\n", "(same)"},
        {"an end inside a line", "BEGIN:VCALENDAR\r\nX-A:END:VCALENDAR\r\n", "(same)"},
        {"no begin line first", "VERSION:2.0\r\nBEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", "(same)"},
    };
    for (const Case& c : cases) {
        QFile::remove(path);
        if (c.before != "(missing)") writeBytes(path, c.before);
        QString error;
        const bool ok = PimCalendar::append(path, entry, &error);
        if (c.after == "(same)") {
            EXPECT_FALSE(ok) << c.what;
            EXPECT_EQ(error, QDir::toNativeSeparators(path) + QStringLiteral(" is not a calendar file."))
                << c.what;
            EXPECT_EQ(readBytes(path), c.before) << c.what;
        } else {
            EXPECT_TRUE(ok) << c.what << " " << error.toStdString();
            EXPECT_EQ(readBytes(path), c.after) << c.what;
        }
    }

    // A folder where the file should be cannot be read.
    QFile::remove(path);
    QDir().mkpath(path);
    QString error;
    EXPECT_FALSE(PimCalendar::append(path, entry, &error));
    EXPECT_TRUE(error.startsWith(QDir::toNativeSeparators(path) + QStringLiteral(" could not be read: ")))
        << error.toStdString();
}
