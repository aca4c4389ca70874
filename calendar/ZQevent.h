#pragma once

#include "data/DateText.h"

#include <QDate>
#include <QString>
#include <cstdint>

// One row of the Event table in memory: a calendar event or a task. A plain record: every property
// holds what was last stored in it, unchecked. The calendar fills all twelve from a row.
class ZQevent {
public:
    ZQevent();

    int eventKey = 0;                      // EventKey
    QDate eventDate = DateText::kZeroDate; // EventDate read as a date; the zero date when it is none
    QString eventTime;                     // EventTime: hours, a colon and two-digit minutes
    QString eventDuration;                 // EventDuration: hours as text
    QString eventDescription;              // Description
    QString eventName;                     // Event: the title
    QString reminder1;                     // Reminder1: lead time in hours as text
    QString reminder2;                     // Reminder2
    QString ampm;                          // AMPM: "AM" or "PM"
    QString medium;                        // Medium: the medium word
    QString eventType;                     // EventType: "Event" or "Task"
    QString complete;                      // Complete: "", "Complete" or "OkEvent"

    std::int32_t ClassDebugID() const { return m_debugId; }

private:
    std::int32_t m_debugId;
};
