#pragma once

#include "calendar/EventStore.h"
#include "platform/PimCalendar.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class dataZQ;

// The PIM calendar's appointments of one month taken in as new events, without windows: the duplicate
// test, the Event row of an appointment, and the store of all rows in one transaction.
class CalendarImport {
public:
    using Appointment = platform::PimCalendar::Appointment;

    // An event the calendar holds, as the duplicate test sees it.
    struct Known {
        QString name;
        QDate date;
        QString description;
    };

    // The appointment is present when a known event has its title, lies on its day, and has a
    // description equal to the appointment's or occurring in it (an empty one occurs in every
    // description). Texts are compared with case.
    static bool isPresent(const Appointment& a, const QList<Known>& known);
    // The event made of an appointment's own values: title, description, date, start and duration. It
    // has no links, medium or reminder. An event lies on one day: an all-day appointment is stored from
    // 12:00 AM to 11:59 PM of its first day, one that ends on a later day until 11:59 PM of its first.
    static EventRow rowOf(const Appointment& a);
    // The rows of the appointments not present yet (as isPresent tells), in their order; each one taken
    // counts as known for those after it. progress gets each appointment's place before it is tested.
    // The known events are looked up by day and title, and a description is read once for all those known
    // of its day and title, whatever their lengths.
    static QList<EventRow> newRows(const QList<Appointment>& appointments, const QList<Known>& known,
                                   const std::function<void(int)>& progress = {});
    // What the import says of a file it refuses, and what to do about it: the text before the file's
    // path and the text after it.
    static std::pair<QString, QString> refusal(platform::PimCalendar::Fault fault);
    // What the import says when it is done: "Import complete.", then on the next line what the read
    // skipped, left out or mended. For the message box it names the first three of the cut series and of
    // the appointments read on this computer's clock, each title as `shown` gives it, then how many more;
    // the operation log gets the sentences of what was left out or mended with every title whole. An
    // untitled appointment is "(untitled)".
    struct DoneReport {
        QString shown;
        QStringList logged;
    };
    static DoneReport doneReport(const platform::PimCalendar::Month& month,
                                 const std::function<QString(const QString&)>& shown);
    // Stores every row with its recovery copy in one transaction. False, with nothing stored, when one
    // failed; the failure has been reported.
    static bool store(dataZQ& db, const QList<EventRow>& rows);
};
