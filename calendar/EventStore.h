#pragma once

#include <QString>
#include <optional>

class dataZQ;
class DbError;

// One Event row as the calendar writes it, every column but the key.
struct EventRow {
    QString event;                           // the title
    QString eventDate;                       // "m/d/yyyy" without leading zeros; "12/31/1999" for no date
    QString eventTime;                       // the start time as typed, "h:mm"; may be empty for a task
    QString eventDuration;                   // hours as decimal text
    QString ampm;                            // "AM" or "PM" of the start
    QString reminder1 = QStringLiteral("0"); // lead time in whole hours
    QString reminder2 = QStringLiteral("0");
    QString description;
    int positionKey = 0;
    int contactKey = 0;
    int companyKey = 0;
    QString medium;    // the medium word, empty, or "Clear Setting"
    QString eventType; // "Event" or "Task"
    QString complete;  // "Complete" (a task), "OkEvent" (an event) or ""
};

// A placeholder position made by an event save for a company that has no position yet.
struct PlaceholderPosition {
    QString title;       // "Position" and the seconds since midnight
    QString entryDate;   // today, "m/d/yyyy"
    QString contactList; // the linked contact's key, or empty without a contact
    int companyKey = 0;
};

// The database work of the calendar's events, without windows. A stored event is never updated in
// place: a save writes a new Event row (and its EventRecovery copy, which nothing reads and nothing
// deletes) and then deletes the row it replaces, all in one transaction. A step that fails undoes the
// whole save; the gateway has reported it.
class EventStore {
public:
    explicit EventStore(dataZQ& db);

    // Writes one Event row and its EventRecovery copy; returns the new EventKey, 0 after a failure
    // (nothing is then written). Inside an open transaction it becomes part of it.
    int insert(const EventRow& row);

    struct Saved {
        int eventKey = 0;
        int positionKey = 0; // the placeholder's key, or the row's own position key
    };
    // The editor's save: the placeholder position and its PositionRecovery copy when one is given (the
    // row then links to it), the row, and the delete of the row oldKey it replaces (0: a new item).
    // Nothing when a step failed.
    std::optional<Saved> save(EventRow row, int oldKey,
                              const std::optional<PlaceholderPosition>& placeholder);

    // Deletes the Event row; its EventRecovery copies stay. False after a reported failure.
    bool remove(int eventKey);
    // Marks a task done ("Complete") or not done (""). False after a reported failure.
    bool setTaskComplete(int eventKey, bool complete);
    // Gives the row another EventDate ("m/d/yyyy"); every other column stays, and no EventRecovery copy
    // is written. False after a reported failure.
    bool moveTo(int eventKey, const QString& date);

    // The pipeline step an acknowledged interview reminder records in its position.
    struct InterviewStep {
        int positionKey = 0;
        bool followUp = false; // false: the interview's date and medium; true: the follow-up's
        QString date;          // the event's date text
        int medium = 0;        // the pipeline's medium code
    };
    // An acknowledged reminder: the step (when given) goes into its position and the event is marked
    // "OkEvent", together. False after a reported failure; nothing is then written.
    bool acknowledge(int eventKey, const std::optional<InterviewStep>& step);

private:
    bool store(EventRow& row, int oldKey, const std::optional<PlaceholderPosition>& placeholder,
               Saved& saved);
    int insertRows(const EventRow& row);
    void reportAborted(const QString& source, const DbError& e);

    dataZQ& m_db;
};
