// The month reader of the PIM calendar file. The input's first byte chooses the month (0 to 13, so that
// months that do not exist are asked for too), the next two the year (1 to 9999); the rest is the file.
// The machine runs on New York time, so that zones, UTC and summer time all take part.
//
// The target runs under the C library's locale of its environment, as the program does (FuzzSupport), and
// takes inputs of up to 4 MB (ics_fuzz.options): the files that kept the read busy or ended it were tens
// of kilobytes to megabytes (their shapes are in the corpus under names of their own).
//
// What must hold: no crash, leak or hang inside the iCalendar library, repeating events and zones
// included; a file that is no calendar has no appointments and says why; the counts agree (the series cut
// are some of the events and each is named, a month holds at most an appointment a day of each, a file
// read holds a calendar or a stream of them); every appointment (each
// day's first occurrence of a series) starts in the month asked for, in start order, with its place among
// the readable ones; the month reads the same under the "C" locale as under the environment's; and an
// appointment written back as the export writes it reads back with the same title, description (less the
// control characters a calendar cannot hold and the blanks around them) and times.
#include "fuzz/FuzzSupport.h"
#include "platform/PimCalendar.h"

#include <QRegularExpression>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <ctime>

using fuzz::check;
using platform::PimCalendar;

namespace {

// A text as it reads back: control characters other than tab and line break are not written, and the
// library drops the spaces and tabs around a value when it reads it.
QString written(QString text) {
    static const QRegularExpression controls(QStringLiteral("[\\x{0}-\\x{8}\\x{b}-\\x{1f}\\x{7f}]"));
    static const QRegularExpression ends(QStringLiteral("^[ \\t]+|[ \\t]+\\z"));
    return text.remove(controls).remove(ends);
}

void readsBack(const PimCalendar::Appointment& a) {
    PimCalendar::Event e;
    e.summary = a.summary;
    e.description = a.description;
    e.start = a.start;
    e.end = a.end;
    const QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" +
                            PimCalendar::eventText(e, QDateTime(QDate(2004, 3, 10), QTime(12, 0), Qt::UTC)) +
                            "END:VCALENDAR\r\n";
    const QDate day = a.start.date();
    const PimCalendar::Month back = PimCalendar::readMonth(file, day.month(), day.year());
    check(back.readable && back.eventCount == 1 && back.appointments.size() == 1,
          "a written event reads back");
    const PimCalendar::Appointment& b = back.appointments.front();
    check(b.summary == written(a.summary), "a written title reads back");
    check(b.description == written(a.description), "a written description reads back");
    check(b.start == a.start && b.end == a.end, "written times read back");
}

// The month read with the C library's "C" locale on this thread.
PimCalendar::Month readInC(const QByteArray& bytes, int month, int year) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const locale_t before = uselocale(c);
    PimCalendar::Month m = PimCalendar::readMonth(bytes, month, year);
    uselocale(before);
    return m;
}

bool same(const PimCalendar::Month& a, const PimCalendar::Month& b) {
    if (a.readable != b.readable || a.fault != b.fault || a.tooDeep != b.tooDeep ||
        a.eventCount != b.eventCount || a.unreadable != b.unreadable || a.cutSeries != b.cutSeries ||
        a.cutZones != b.cutZones || a.cutSeriesTitles != b.cutSeriesTitles ||
        a.cutZoneTitles != b.cutZoneTitles || a.endMissing != b.endMissing ||
        a.calendarCount != b.calendarCount || a.appointments.size() != b.appointments.size())
        return false;
    for (qsizetype i = 0; i < a.appointments.size(); ++i) {
        const PimCalendar::Appointment &x = a.appointments[i], &y = b.appointments[i];
        if (x.summary != y.summary || x.description != y.description || x.start != y.start ||
            x.end != y.end || x.allDay != y.allDay || x.place != y.place)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "America/New_York", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int month = data[0] % 14;
    const int year = 1 + ((data[1] << 8) | data[2]) % 9999;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 3, qsizetype(size - 3));

    const PimCalendar::Month m = PimCalendar::readMonth(bytes, month, year);
    check(same(m, readInC(bytes, month, year)), "the month reads the same under the C locale");
    check(m.readable == (m.fault == PimCalendar::Fault::None), "a file not read says why");
    if (!m.readable) {
        check(m.eventCount == 0 && m.unreadable == 0 && m.appointments.isEmpty() && m.cutSeries == 0 &&
                  m.cutZones == 0 && m.cutSeriesTitles.isEmpty() && m.cutZoneTitles.isEmpty() &&
                  m.calendarCount == 0 && !m.endMissing,
              "no calendar, no appointments");
        return 0;
    }
    check(!m.tooDeep, "a damaged file is not read");
    check(m.unreadable >= 0 && m.unreadable <= m.eventCount, "the unreadable events are some of the events");
    check(m.appointments.isEmpty() || m.eventCount > m.unreadable, "appointments come of readable events");
    check(m.cutSeries >= 0 && m.cutSeries <= m.eventCount - m.unreadable,
          "the series cut are some of the events");
    check(m.cutZones >= 0, "a count of zones");
    check(m.calendarCount >= 1, "a file read holds a calendar");
    check(m.cutSeriesTitles.size() == m.cutSeries, "each cut series is named");
    check(m.cutZoneTitles.isEmpty() || m.cutZones > 0,
          "appointments read on this clock name a zone not worked out");
    check(m.cutZoneTitles.size() <= m.eventCount - m.unreadable, "each such appointment is named once");
    // A series gives one occurrence a day: the month holds at most one a day of each readable event.
    check(m.appointments.size() <= qsizetype(m.eventCount - m.unreadable) * 31,
          "one appointment a day an event");
    QDateTime lastStart;
    for (const PimCalendar::Appointment& a : m.appointments) {
        check(a.start.isValid() && a.end.isValid(), "an appointment's times are valid");
        check(a.start.date().month() == month && a.start.date().year() == year,
              "an appointment lies in the month");
        check(a.place >= 1 && a.place <= m.eventCount - m.unreadable, "places lie among readable events");
        check(!lastStart.isValid() || lastStart <= a.start, "appointments come in start order");
        lastStart = a.start;
    }
    if (!m.appointments.isEmpty()) readsBack(m.appointments.front());
    return 0;
}
