#include "calendar/CalendarImport.h"

#include "calendar/EventTimes.h"
#include "data/DateText.h"
#include "data/ErrorText.h"
#include "data/OpLog.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"

#include <algorithm>

namespace {
// "h:mm" on the twelve-hour clock, 12 for the hours 0 and 12.
QString clockText(const QTime& t) {
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2").arg(hour).arg(t.minute(), 2, 10, QLatin1Char('0'));
}
QString halfOf(const QTime& t) {
    return t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
}
} // namespace

bool CalendarImport::isPresent(const Appointment& a, const QList<Known>& known) {
    const QDate day = a.start.date();
    return std::any_of(known.cbegin(), known.cend(), [&](const Known& k) {
        return k.date == day && k.name == a.summary &&
               a.description.contains(k.description, Qt::CaseSensitive);
    });
}

EventRow CalendarImport::rowOf(const Appointment& a) {
    EventRow row;
    row.event = a.summary;
    row.description = a.description;
    row.eventDate = DateText::shortDate(a.start.date());
    row.eventTime = clockText(a.start.time());
    row.ampm = halfOf(a.start.time());
    // An event has one day: an all-day appointment, or one that ends on a later day, lasts to the last
    // minute of its first day.
    const QTime end = a.allDay || a.end.date() > a.start.date() ? QTime(23, 59) : a.end.time();
    row.eventDuration = EventTimes::durationBetween(row.eventTime, clockText(end), row.ampm, halfOf(end));
    row.eventType = QStringLiteral("Event");
    return row;
}

QList<EventRow> CalendarImport::newRows(const QList<Appointment>& appointments, QList<Known> known,
                                        const std::function<void(int)>& progress) {
    QList<EventRow> rows;
    for (const Appointment& a : appointments) {
        if (progress) progress(a.place);
        if (isPresent(a, known)) continue;
        rows.append(rowOf(a));
        known.append({a.summary, a.start.date(), a.description});
    }
    return rows;
}

bool CalendarImport::store(dataZQ& db, const QList<EventRow>& rows) {
    try {
        const int errorsBefore = db.trappedErrorCount();
        dataZQ::Transaction tx(db);
        EventStore events(db);
        for (const EventRow& row : rows)
            if (events.insert(row) == 0) return false;
        if (db.trappedErrorCount() != errorsBefore) return false;
        tx.commit();
        return true;
    } catch (const DbError& e) {
        ErrLogger().AddLog(ErrorText::message(e.description, e.number, e.source,
                                              QStringLiteral("frmEvCal - cmdImportFromOutlook_Click")),
                           0);
    }
    return false;
}
