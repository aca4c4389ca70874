// The PIM calendar file read and written without windows: what a month holds of hostile or unusual
// files, and how an entry is added to files of other programs.
#include "platform/PimCalendar.h"
#include "tests/support/FileBytes.h"
#include "tests/support/NewYorkTime.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using platform::PimCalendar;

namespace {

QByteArray calendar(const QByteArray& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + body + "END:VCALENDAR\r\n";
}
QByteArray event(const QByteArray& lines) {
    return "BEGIN:VEVENT\r\n" + lines + "END:VEVENT\r\n";
}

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
          calendar("") + calendar(""), QByteArray("END:VCALENDAR\r\nBEGIN:VCALENDAR\r\n"),
          QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20040301T090000\r\n")}) {
        const PimCalendar::Month m = PimCalendar::readMonth(bytes, 3, 2004);
        EXPECT_FALSE(m.readable) << bytes.toStdString();
        EXPECT_EQ(m.eventCount, 0);
        EXPECT_TRUE(m.appointments.isEmpty());
    }
    EXPECT_TRUE(PimCalendar::readMonth(calendar(""), 3, 2004).readable);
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
        // A floating time in that hour does not exist here.
        event("SUMMARY:floating in the gap\r\nDTSTART:20040404T023000\r\n") +
        // Both sides of the change, and the last evening of March in UTC, which is still March here.
        event("SUMMARY:before\r\nDTSTART:20040404T065900Z\r\n") +
        event("SUMMARY:after\r\nDTSTART:20040404T070000Z\r\nDURATION:PT1H\r\n") +
        event("SUMMARY:march\r\nDTSTART:20040401T030000Z\r\n") +
        event("SUMMARY:floating after\r\nDTSTART:20040404T033000\r\nDTEND:20040404T043000\r\n"));
    const PimCalendar::Month april = PimCalendar::readMonth(file, 4, 2004);
    EXPECT_EQ(april.unreadable, 1);
    EXPECT_EQ(appointments(april), (QStringList{
                                       "utc in the gap 3.4.2004-21:30 3.4.2004-21:30 #2",
                                       "before 4.4.2004-01:59 4.4.2004-01:59 #3",
                                       "after 4.4.2004-03:00 4.4.2004-04:00 #4",
                                       "floating after 4.4.2004-03:30 4.4.2004-04:30 #5",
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

// The usual rules are worked out by the reader itself, others by the library: both must give the same
// occurrences. A BYMONTH of every month (or of the first one's month, for a yearly rule) changes no
// rule's occurrences but leaves it to the library.
TEST(PimCalendarRead, UsualRulesGiveWhatTheLibraryGives) {
    const NewYorkTime zone;
    const char* const starts[] = {"DTSTART:20040131T093000", "DTSTART;TZID=Europe/Paris:20040131T093000",
                                  "DTSTART:20040131T143000Z", "DTSTART;VALUE=DATE:20040131"};
    const struct {
        const char* rule;
        const char* sameByLibrary;
    } rules[] = {
        {"FREQ=DAILY;COUNT=10", ";BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12"},
        {"FREQ=DAILY;INTERVAL=3;UNTIL=20040420T000000Z", ";BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12"},
        {"FREQ=WEEKLY;INTERVAL=2;COUNT=8", ";BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12"},
        {"FREQ=WEEKLY;BYDAY=MO,WE,SA;COUNT=20", ";BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12"},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SA;WKST=SU;UNTIL=20040601", ";BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12"},
        {"FREQ=MONTHLY;COUNT=5", ";BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12"},
        {"FREQ=MONTHLY;INTERVAL=2", ";BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12"},
        {"FREQ=YEARLY;COUNT=3", ";BYMONTH=1"},
    };
    for (const char* start : starts) {
        for (const auto& r : rules) {
            const auto file = [&](const QByteArray& rule) {
                return calendar(
                    event("UID:s\r\nSUMMARY:s\r\n" + QByteArray(start) + "\r\nRRULE:" + rule + "\r\n"));
            };
            const QByteArray ours = file(r.rule), library = file(QByteArray(r.rule) + r.sameByLibrary);
            QStringList found;
            for (const auto& [month, year] : {std::pair{1, 2004},
                                              {2, 2004},
                                              {3, 2004},
                                              {4, 2004},
                                              {5, 2004},
                                              {7, 2004},
                                              {1, 2005},
                                              {1, 2006},
                                              {1, 2007}}) {
                const QStringList a = appointments(PimCalendar::readMonth(ours, month, year));
                EXPECT_EQ(a, appointments(PimCalendar::readMonth(library, month, year)))
                    << start << " " << r.rule << " in " << month << "/" << year;
                found += a;
            }
            EXPECT_FALSE(found.isEmpty()) << start << " " << r.rule;
        }
    }
}

TEST(PimCalendarRead, SeriesThatWouldNeverEndAreCutShort) {
    const QByteArray file = calendar(
        event("UID:a\r\nSUMMARY:every second\r\nDTSTART:19700101T000000\r\n"
              "RRULE:FREQ=SECONDLY;COUNT=2000000000\r\n") +
        event("UID:b\r\nSUMMARY:every minute\r\nDTSTART:20040301T000000\r\nRRULE:FREQ=MINUTELY\r\n") +
        event("UID:c\r\nSUMMARY:no such day\r\nDTSTART:20040301T090000\r\n"
              "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30\r\n") +
        event("UID:d\r\nSUMMARY:plain\r\nDTSTART:20040315T090000\r\n"));
    QElapsedTimer timer;
    timer.start();
    const PimCalendar::Month m = PimCalendar::readMonth(file, 3, 2004);
    EXPECT_LT(timer.elapsed(), 5000);
    QStringList summaries;
    for (const PimCalendar::Appointment& a : m.appointments)
        if (!summaries.contains(a.summary)) summaries << a.summary;
    EXPECT_EQ(summaries, (QStringList{"every minute", "no such day", "plain"}));
    EXPECT_LE(m.appointments.size(), 1002); // a series gives at most a thousand of a month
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
