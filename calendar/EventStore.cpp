/*
 * Writes calendar events, and the positions linked to them, through one database gateway. A save
 * runs through store, which may first create a position, then inserts the event with insertRows
 * and finally deletes the row it replaces. Failures show in a call's result or in the watch, and
 * leaving before the commit undoes the steps taken so far. A DbError thrown inside a transaction
 * is logged and turned into the method's failure value. Changes of a single statement pass the
 * gateway's result straight on.
 */
#include "calendar/EventStore.h"

#include "data/ErrorText.h"
#include "data/FailureWatch.h"
#include "data/OpLog.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"

EventStore::EventStore(dataZQ& db) : m_db(db) {}

void EventStore::reportAborted(const QString& source, const DbError& e) {
    ErrLogger().AddLog(ErrorText::message(e.description, e.number, e.source, source), 0);
}

int EventStore::insert(const EventRow& row) {
    try {
        const FailureWatch watch(m_db);
        dataZQ::Transaction tx(m_db);
        // The transaction is already open here, so returning 0 below drops the Event row together
        // with its copy.
        const int key = insertRows(row);
        if (key == 0 || watch.failed()) return 0;
        tx.commit();
        return key;
    } catch (const DbError& e) {
        reportAborted(QStringLiteral("frmEvCal - saveEvent"), e);
    }
    return 0;
}

// Opens no transaction of its own: both callers hold one, and a 0 from here makes them leave
// without committing.
int EventStore::insertRows(const EventRow& r) {
    const dataZQ::RowValues values{
        {QStringLiteral("Event"), r.event},
        {QStringLiteral("EventDate"), r.eventDate},
        {QStringLiteral("EventTime"), r.eventTime},
        {QStringLiteral("EventDuration"), r.eventDuration},
        {QStringLiteral("AMPM"), r.ampm},
        {QStringLiteral("Reminder1"), r.reminder1},
        {QStringLiteral("Reminder2"), r.reminder2},
        {QStringLiteral("Description"), r.description},
        {QStringLiteral("PositionKey"), r.positionKey},
        {QStringLiteral("ContactKey"), r.contactKey},
        {QStringLiteral("CompanyKey"), r.companyKey},
        {QStringLiteral("Medium"), r.medium},
        {QStringLiteral("EventType"), r.eventType},
        {QStringLiteral("Complete"), r.complete},
    };
    // Must start before the first insert: the result of the copy's insert is not looked at, so
    // only the watch reveals that it failed.
    const FailureWatch watch(m_db);
    const int key = m_db.insertRow(QStringLiteral("Event"), values);
    if (key == 0 || watch.failed()) return 0;
    // The copy is bound from the same values: what the row holds, the copy holds.
    m_db.insertRow(QStringLiteral("EventRecovery"), values, QStringLiteral("Event"));
    if (watch.failed()) return 0;
    return key;
}

// Takes the row by value, so the placeholder's key that store writes into it does not reach the
// caller's record. The keys are handed out only after the commit; those of a failed attempt are
// dropped.
std::optional<EventStore::Saved> EventStore::save(EventRow row, int oldKey,
                                                  const std::optional<PlaceholderPosition>& placeholder) {
    Saved saved;
    try {
        if (store(row, oldKey, placeholder, saved)) return saved;
    } catch (const DbError& e) {
        reportAborted(QStringLiteral("frmEvCal - saveEvent"), e);
    }
    return std::nullopt;
}

bool EventStore::store(EventRow& row, int oldKey, const std::optional<PlaceholderPosition>& placeholder,
                       Saved& saved) {
    const FailureWatch watch(m_db);
    dataZQ::Transaction tx(m_db);
    if (placeholder) {
        const dataZQ::RowValues position{
            {QStringLiteral("Title"), placeholder->title},
            {QStringLiteral("EntryDate"), placeholder->entryDate},
            {QStringLiteral("Notes"), QStringLiteral("Zarqen Generated Position")},
            {QStringLiteral("ContactList"), placeholder->contactList},
            {QStringLiteral("CompanyKey"), placeholder->companyKey},
        };
        // The key goes into the row before insertRows binds its values, which is what links the
        // event to the position: with key 57, the Event row is written with PositionKey 57.
        row.positionKey = m_db.insertRow(QStringLiteral("Position"), position);
        if (watch.failed() || row.positionKey == 0) return false;
        m_db.insertRow(QStringLiteral("PositionRecovery"), position, QStringLiteral("Position"));
        if (watch.failed()) return false;
    }
    saved.positionKey = row.positionKey;
    // The new row first: the old one goes only once its replacement is there.
    saved.eventKey = insertRows(row);
    if (watch.failed() || saved.eventKey == 0) return false;
    // Key 0 means there is nothing to replace. When row 12 is saved again as row 40, row 12 goes,
    // so callers must carry on with the returned key.
    if (oldKey > 0) {
        m_db.execQuery(QStringLiteral("DELETE FROM EVENT where eventKey=?"), {oldKey});
        if (watch.failed()) return false;
    }
    tx.commit();
    return true;
}

bool EventStore::remove(int eventKey) {
    return m_db.execQuery(QStringLiteral("DELETE FROM EVENT where eventKey=?"), {eventKey});
}

bool EventStore::setTaskComplete(int eventKey, bool complete) {
    return m_db.execQuery(complete ? QStringLiteral("Update Event set Complete='Complete' where EventKey=?")
                                   : QStringLiteral("Update Event set Complete='' where EventKey=?"),
                          {eventKey});
}

bool EventStore::moveTo(int eventKey, const QString& date) {
    return m_db.execQuery(QStringLiteral("Update Event set EventDate=? where EventKey=?"), {date, eventKey});
}

bool EventStore::acknowledge(int eventKey, const std::optional<InterviewStep>& step) {
    try {
        dataZQ::Transaction tx(m_db);
        if (step) {
            // The same flag picks both columns, so date and medium land on one step: followUp true
            // fills FollowUp and FollowUpMedium.
            const QString dateSql =
                step->followUp ? QStringLiteral("Update Position set FollowUp=? where positionKey=?")
                               : QStringLiteral("Update Position set interview=? where positionkey=?");
            const QString mediumSql =
                step->followUp ? QStringLiteral("Update Position set FollowUpMedium=? where positionkey=?")
                               : QStringLiteral("Update Position set interviewMedium=? where positionkey=?");
            if (!m_db.execQuery(dateSql, {step->date, step->positionKey}) ||
                !m_db.execQuery(mediumSql, {step->medium, step->positionKey}))
                return false;
        }
        // Runs with or without a step; if it fails, the position updates above stay uncommitted
        // too.
        if (!m_db.execQuery(QStringLiteral("Update Event set Complete='OkEvent' where EventKey=?"),
                            {eventKey}))
            return false;
        tx.commit();
        return true;
    } catch (const DbError& e) {
        reportAborted(QStringLiteral("frmReminder - cmdOK_Click"), e);
    }
    return false;
}
