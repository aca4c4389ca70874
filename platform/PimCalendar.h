#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The calendar of the PIM folder: one iCalendar file (RFC 5545), "calendar.ics", which other desktop
// calendars import and export. The program reads the appointments of one month from it and adds one event
// or task at a time. What other programs wrote is never parsed and written back: a new entry goes in as
// text before the calendar's closing line and every other byte stays as it was.
//
// The iCalendar library stays behind this class; callers see Qt types only.
namespace platform {

class PimCalendar {
public:
    // "calendar.ics"
    static QString fileName();
    // The file in the configured PIM folder; empty text when no folder is configured.
    static QString path();

    // ---- Reading ----------------------------------------------------------------------------------
    // One appointment (VEVENT), its times in the machine's local time: a time with a zone (its
    // VTIMEZONE, the system's zone data, or UTC) is converted; a floating time is taken as written; a
    // date is a day and starts at its first moment (its midnight, or the end of an hour skipped at
    // midnight). A time the clocks skip or pass twice is read with the offset before the change (RFC 5545
    // 3.3.5).
    struct Appointment {
        QString summary;
        QString description;
        QDateTime start;
        QDateTime end;       // DTEND, else the start plus DURATION, else the start
        bool allDay = false; // its start is a date without a time
        // Where it stands among the file's readable appointments in start order, from 1; an occurrence
        // of a series takes the place of the last one that starts at or before it.
        int place = 0;
    };
    // Why a file is not read.
    enum class Fault {
        None,
        Empty,      // no text but blanks
        NoCalendar, // no calendar in it (no BEGIN:VCALENDAR line)
        TooDeep,    // damaged: components nested deeper than any calendar's
        CutShort,   // damaged: it ends inside a component, or closes one it never opened
        // Not given any more: calendars one after the other (a stream, RFC 5545 3.4) are read, each of them.
        // Kept so that callers' lists of faults stay whole.
        SeveralCalendars,
    };
    struct Month {
        bool readable = false; // false: see fault
        Fault fault = Fault::None;
        bool tooDeep = false; // components nested deeper than any calendar's
        int eventCount = 0;   // every VEVENT of the file, readable or not
        int unreadable = 0;   // VEVENTs without a start that can be read
        // Repeating appointments whose work reached their own bound: some of their occurrences in the
        // month may be missing.
        int cutSeries = 0;
        // Time zones named by times of the file that could not be worked out (rules no real zone has, work
        // past their own bound, a name neither the file nor the system knows): those times are read on
        // the machine's clock.
        int cutZones = 0;
        // The titles (SUMMARY) of the cut series, one per series in file order (cutSeries of them), and of
        // the events with appointments in the month whose start or end was read on the machine's clock for
        // a zone that could not be worked out, each once, in file order; an untitled one counts with an
        // empty title.
        QStringList cutSeriesTitles;
        QStringList cutZoneTitles;
        // The file's calendars were read although its last "END:VCALENDAR" line is missing (every entry
        // in it is whole).
        bool endMissing = false;
        // How many calendars the file holds one after the other (a stream of exports joined): their
        // appointments are read together, each time with the zones of its own calendar.
        int calendarCount = 0;
        QList<Appointment> appointments; // those starting in the month, in start order
    };
    // The appointments of the file that start in the month (1-12) of the year, read the same under any
    // locale of the C library. A repeating event gives its first occurrence of each day of the month
    // (RRULE, RDATE, less EXDATE; the later ones of a day are duplicates to the import), each as long as
    // its first; an occurrence of a rule at a time the clocks skip is none and does not count (RFC 5545
    // 3.3.10). An override of one occurrence (RECURRENCE-ID) stands in its place as an appointment of its
    // own, on its own start, unless it is cancelled (STATUS:CANCELLED): then it only removes its
    // occurrence, as an EXDATE does. A single appointment marked cancelled is read as any other. Each
    // series and each zone is worked out from a budget of its own (cutSeries, cutZones).
    static Month readMonth(const QByteArray& bytes, int month, int year);

    // ---- Writing ----------------------------------------------------------------------------------
    struct Event {
        QString summary;
        QString description;
        QString location;
        QDateTime start; // in any time zone; written as UTC
        QDateTime end;
        std::optional<int> reminderMinutes; // an alarm that many minutes before the start
    };
    struct Task {
        QString summary;
        QString description;
        std::optional<QDate> due;
        std::optional<QDateTime> alarm; // an alarm at this moment, written as UTC
    };
    // The text of one VEVENT or VTODO (CR LF lines, folded and escaped), with a new UID and the stamp
    // as its DTSTAMP.
    static QByteArray eventText(const Event& event, const QDateTime& stamp);
    static QByteArray taskText(const Task& task, const QDateTime& stamp);

    // Adds one component's text to the calendar file at path: a missing (or empty) file becomes a new
    // calendar holding it; an existing calendar gets it before its last "END:VCALENDAR" line. The file
    // is replaced as a whole through a temporary file. False, with the file as it was, when the folder is
    // missing, the file is no calendar, or it cannot be read or written; *error then gives the reason,
    // naming the file.
    static bool append(const QString& path, const QByteArray& component, QString* error = nullptr);

private:
    // The library's set-up, once per process: its errors never end the program.
    static void prepareLibrary();
};

} // namespace platform
