// Writing one event or task into the PIM calendar file.
#include "platform/PimCalendar.h"

#include "platform/DurableFile.h"
#include "platform/PimCalendarLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <libical/ical.h>
#include <memory>

namespace platform {
namespace {

using ComponentPtr = CalendarComponentPtr;

// The fields are read only after the conversion to UTC, and the zone is set to match, so the
// library writes the value with a trailing Z. 14:30 at two hours ahead of UTC becomes 12:30:00Z.
// Milliseconds are dropped.
icaltimetype utcTime(const QDateTime& moment) {
    const QDateTime u = moment.toUTC();
    icaltimetype t = icaltime_null_time();
    t.year = u.date().year();
    t.month = u.date().month();
    t.day = u.date().day();
    t.hour = u.time().hour();
    t.minute = u.time().minute();
    t.second = u.time().second();
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

// The null date carries the date-only flag, so the value is written without time or zone and names
// the same day in every time zone.
icaltimetype dateValue(const QDate& day) {
    icaltimetype t = icaltime_null_date();
    t.year = day.year();
    t.month = day.month();
    t.day = day.day();
    return t;
}

// A text as a calendar may hold it: control characters other than tab and line break are not allowed
// there (the library drops some of them and writes the others raw, which other programs reject).
QByteArray textValue(const QString& text) {
    QString out;
    out.reserve(text.size());
    // A carriage return is dropped too, so "a\r\nb" becomes "a\nb" and counts as one line break.
    for (const QChar c : text)
        if ((c.unicode() >= 0x20 && c.unicode() != 0x7f) || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            out += c;
    return out.toUtf8();
}

// UID, DTSTAMP, SUMMARY and DESCRIPTION, which both kinds of entry carry.
void addCommon(icalcomponent* c, const QString& summary, const QString& description, const QDateTime& stamp) {
    // The UID is new on every call, so writing the same entry twice gives two entries, not an
    // update of the first.
    const QByteArray uid =
        (QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@zarqen")).toUtf8();
    icalcomponent_add_property(c, icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(c, icalproperty_new_dtstamp(utcTime(stamp)));
    icalcomponent_add_property(c, icalproperty_new_summary(textValue(summary).constData()));
    icalcomponent_add_property(c, icalproperty_new_description(textValue(description).constData()));
}

// A display alarm that shows the title.
void addAlarm(icalcomponent* c, const QString& summary, const icaltriggertype& trigger) {
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, icalproperty_new_description(textValue(summary).constData()));
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    // The alarm now belongs to the entry and is freed with it; it must not be freed here.
    icalcomponent_add_component(c, alarm);
}

QByteArray textOf(icalcomponent* c) {
    // The _r variant hands over a buffer that the caller owns, so the text is copied before the
    // buffer is released.
    char* text = icalcomponent_as_ical_string_r(c);
    const QByteArray out(text);
    icalmemory_free_buffer(text);
    return out;
}

// The component must end with its own line break, because END:VCALENDAR is joined directly to it.
QByteArray newCalendar(const QByteArray& component) {
    return QByteArrayLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvelle Software//Zarqen//EN\r\n") +
           component + QByteArrayLiteral("END:VCALENDAR\r\n");
}

bool isLine(const QByteArray& content, qsizetype start, qsizetype end, const char* text) {
    // Trimming removes a trailing carriage return, so files with either kind of line ending match.
    return content.mid(start, end - start).trimmed().compare(text, Qt::CaseInsensitive) == 0;
}

// Where the last "END:VCALENDAR" line starts; -1 when there is none.
qsizetype lastEndLine(const QByteArray& content) {
    // Lines are tried from the end backwards. For "A\nEND:VCALENDAR\n" (16 bytes) the first pass
    // sees the empty line at 16, the second the line from 2 to 15, and 2 is returned.
    qsizetype lineEnd = content.size();
    for (;;) {
        // With lineEnd at 0, a start position of -1 would mean the last byte, and the search would
        // begin again from the end without stopping.
        const qsizetype newline = lineEnd > 0 ? content.lastIndexOf('\n', lineEnd - 1) : -1;
        const qsizetype start = newline + 1;
        if (isLine(content, start, lineEnd, "END:VCALENDAR")) return start;
        if (newline < 0) return -1;
        lineEnd = newline;
    }
}

// The first line that is not blank (after a byte-order mark) opens a calendar.
bool opensCalendar(const QByteArray& content) {
    qsizetype start = content.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        if (end < 0) end = content.size();
        if (!content.mid(start, end - start).trimmed().isEmpty())
            return isLine(content, start, end, "BEGIN:VCALENDAR");
        start = end + 1;
    }
    // Reached when there is nothing but blanks, for example after a lone byte-order mark.
    return false;
}

} // namespace

QByteArray PimCalendar::eventText(const Event& event, const QDateTime& stamp) {
    prepareLibrary();
    const CalendarLibraryLocale names;
    const ComponentPtr c(icalcomponent_new_vevent());
    addCommon(c.get(), event.summary, event.description, stamp);
    icalcomponent_add_property(c.get(), icalproperty_new_dtstart(utcTime(event.start)));
    icalcomponent_add_property(c.get(), icalproperty_new_dtend(utcTime(event.end)));
    icalcomponent_add_property(c.get(), icalproperty_new_location(textValue(event.location).constData()));
    // The test is for presence, so a reminder of 0 minutes still gets an alarm, at the start
    // itself.
    if (event.reminderMinutes) {
        // The lead is written in minutes as the editor gives it ("-PT120M"), not as hours and days.
        icaltriggertype trigger{icaltime_null_time(), icaldurationtype_null_duration()};
        // A positive lead lies before the start, hence the negative sign; -15 gives a trigger 15
        // minutes after it.
        trigger.duration.is_neg = *event.reminderMinutes >= 0 ? 1 : 0;
        trigger.duration.minutes = static_cast<unsigned int>(std::abs(*event.reminderMinutes));
        addAlarm(c.get(), event.summary, trigger);
    }
    return textOf(c.get());
}

QByteArray PimCalendar::taskText(const Task& task, const QDateTime& stamp) {
    prepareLibrary();
    const CalendarLibraryLocale names;
    const ComponentPtr c(icalcomponent_new_vtodo());
    addCommon(c.get(), task.summary, task.description, stamp);
    if (task.due) icalcomponent_add_property(c.get(), icalproperty_new_due(dateValue(*task.due)));
    // Unlike an event's reminder, this trigger is a fixed moment in UTC: the time is set and the
    // duration stays null, so it does not depend on the due day.
    if (task.alarm) addAlarm(c.get(), task.summary, {utcTime(*task.alarm), icaldurationtype_null_duration()});
    return textOf(c.get());
}

// Adds a component, as eventText or taskText returns it, to the calendar at path, creating the
// file if needed. The new content is built in memory first, so a failure before the replace leaves
// the file as it was. The error pointer may be null and is left untouched on success.
bool PimCalendar::append(const QString& path, const QByteArray& component, QString* error) {
    const QString shown = QDir::toNativeSeparators(path);
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!QFileInfo(path).dir().exists())
        return fail(QStringLiteral("the folder of %1 does not exist.").arg(shown));

    QByteArray content;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("%1 could not be read: %2.").arg(shown, file.errorString()));
        content = file.readAll();
        // readAll returns whatever it got even when reading fails midway. Without this check, the
        // shortened content could replace the whole calendar.
        if (file.error() != QFileDevice::NoError)
            return fail(QStringLiteral("%1 could not be read: %2.").arg(shown, file.errorString()));
        file.close();
    }

    // A missing file and a blank one are treated alike: both get a new calendar around the
    // component.
    if (content.trimmed().isEmpty()) {
        content = newCalendar(component);
    } else {
        const qsizetype end = opensCalendar(content) ? lastEndLine(content) : -1;
        if (end < 0) return fail(QStringLiteral("%1 is not a calendar file.").arg(shown));
        // The component goes just before the last closing line, so existing entries keep their
        // bytes and order; in a file with several calendars it joins the last one.
        content.insert(end, component);
    }
    QString why;
    if (!DurableFile::replace(path, content, &why))
        return fail(QStringLiteral("%1 could not be written: %2.").arg(shown, why));
    return true;
}

} // namespace platform
