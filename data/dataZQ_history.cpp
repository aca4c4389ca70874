// Readers of History, Event and UProfile. Text dates are ordered as dates.
#include "data/DateText.h"
#include "data/GatewayReads.h"
#include "data/dataZQ.h"

#include <QByteArrayView>
#include <QHash>
#include <algorithm>
#include <vector>

using namespace GatewayReads;

// Hands back whatever the statement found, without a note when there are no rows and without
// moving to a row. Null means only that the read failed, so callers have to check for null first
// and then for an empty recordset.
RecordsetPtr dataZQ::readAsIs(const QString& sql, const QVariantList& params, const QString& label) {
    try {
        return runRs(sql, params);
    } catch (const DbError& e) {
        report(e, label, sql, params, 0);
        return nullptr;
    }
}

// The stricter partner of readAsIs: a non-null result has at least one row and stands on the
// first. Null covers both no rows, noted with notFound at notFoundLevel, and a failed read,
// reported at level 0.
RecordsetPtr dataZQ::readFirstRow(const QString& sql, const QVariantList& params, const QString& notFound,
                                  int notFoundLevel, const QString& label, const QString& queryLabel) {
    try {
        RecordsetPtr r = runRs(sql, params);
        if (r->isEmpty()) {
            note(notFound, notFoundLevel);
            return nullptr;
        }
        r->moveFirst();
        return r;
    } catch (const DbError& e) {
        reportAs(e, label, queryLabel, sql, params, 0);
        return nullptr;
    }
}

// The number is not a count of the rows read: it is the ContactCount value stored in one of the
// contact's History rows. Both a contact without history and a failed read give 0.
int dataZQ::getHistoryCount(int contactKey) {
    const QString sql = QStringLiteral("Select * from History where ContactKey=?");
    try {
        RecordsetPtr r = runRs(sql, {contactKey});
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-GetHistoryCount") + kCrLf + QStringLiteral("Query: ") +
                     statementText(sql, {contactKey}) + QStringLiteral(" - No contacts found."),
                 1);
            return 0;
        }
        return lastInt(*r, QStringLiteral("ContactCount"));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetHistoryCount"), sql, {contactKey}, 0);
        return 0;
    }
}

// ContactDate is text, and as text 12/31/1999 would sort after 01/15/2000, hence zqdate.
// ContactCount then settles the order of conversations held on the same day.
RecordsetPtr dataZQ::getHistoryByContactKeyCnt(int contactKey) {
    return readAsIs(
        QStringLiteral(
            "Select * from History where ContactKey = ? Order by zqdate(ContactDate),ContactCount"),
        {contactKey}, QStringLiteral("DataZQ-GetHistoryByContactKeyCnt"));
}

// Unlike getHistoryByContactKeyCnt, this sorts by date alone, so callers should not rely on the
// order of rows within one day.
RecordsetPtr dataZQ::getHistoryByContactKey(int contactKey) {
    return readAsIs(QStringLiteral("Select * from History where ContactKey = ? Order by zqdate(ContactDate)"),
                    {contactKey}, QStringLiteral("DataZQ-GetHistoryByContactKey"));
}

RecordsetPtr dataZQ::getEventByKey(int eventKey) {
    return readAsIs(QStringLiteral("Select * from Event where EventKey = ? Order by zqdate(EventDate)"),
                    {eventKey}, QStringLiteral("DataZQ-GetEventByKey"));
}

RecordsetPtr dataZQ::getEventByPositionKey(int positionKey) {
    return readAsIs(QStringLiteral("Select * from Event where PositionKey = ? Order by zqdate(EventDate)"),
                    {positionKey}, QStringLiteral("DataZQ-GetEventByPositionKey"));
}

// An empty eventType selects all events. The rows are read once, each gets a numeric date key, and
// the recordset is rearranged only if those keys turn out to be out of order.
RecordsetPtr dataZQ::getEventAll(const QString& eventType) {
    // The rows are put in date order here, not by the statement: SQLite would call zqdate for every row and
    // sort them all with their every column. The order is the one "Order by zqdate(EventDate)" gives: rows
    // without a date first, then by date, rows of the same date in table order (SQLite's sort keeps them so).
    RecordsetPtr r = eventType.isEmpty() ? readAsIs(QStringLiteral("Select * from Event"), {},
                                                    QStringLiteral("DataZQ-GetEventAll"))
                                         : readAsIs(QStringLiteral("Select * from Event where eventType=?"),
                                                    {eventType}, QStringLiteral("DataZQ-GetEventAll"));
    // A column of -1 stands for a failed read as well as for a missing EventDate. In both cases,
    // and with fewer than two rows, there is nothing to sort and r goes back as it is, possibly
    // null.
    const int column = r ? r->fieldIndex(QStringLiteral("EventDate")) : -1;
    if (column < 0 || r->recordCount() < 2) return r;
    const int rows = r->recordCount();
    const auto dateKey = [](const QString& text) {
        const QDate d = DateText::parseDate(text);
        // Packing the date into one number lets plain integer comparison order it: 3/15/2024
        // becomes 2024 * 10000 + 3 * 100 + 15 = 20240315. The -1 for an unreadable date is below
        // the key of any date from year 1 on, which puts those rows first.
        return d.isValid() ? d.year() * 10000 + d.month() * 100 + d.day() : -1;
    };
    std::vector<std::pair<int, int>> keyed; // (the date as yyyymmdd, -1 for none; row)
    keyed.reserve(static_cast<size_t>(rows));
    // Many events share a day: each date text is read once.
    QHash<QByteArrayView, int> keyOf;
    bool sorted = true;
    for (int row = 0; row < rows; ++row) {
        const StoredValue date = r->storedAt(row, column);
        int key = -1;
        if (date.type == StoredValue::Text) {
            // The view owns no bytes, yet as a key of keyOf it outlives the local date value. The
            // recordset's stored bytes must therefore stay in place until the loop is done; the
            // reordering comes only afterwards.
            const QByteArrayView bytes(date.bytes, date.size);
            auto known = keyOf.constFind(bytes);
            if (known == keyOf.constEnd()) known = keyOf.insert(bytes, dateKey(date.text()));
            key = *known;
        } else if (date.type != StoredValue::Null) {
            // A value stored as something other than text is converted and parsed each time,
            // bypassing the hash. A Null keeps the -1 set above.
            key = dateKey(date.text());
        }
        // Stays true while no key is smaller than the one before it. Keys -1, 20240101, 20240101,
        // 20240315 pass; a further -1 would clear it. The test for empty keeps back() from being
        // called on the first row.
        sorted = sorted && (keyed.empty() || keyed.back().first <= key);
        keyed.emplace_back(key, row);
    }
    if (sorted) return r;
    // Only the date keys are compared, so it is the stability of the sort that keeps rows of one
    // day in table order.
    std::stable_sort(
        keyed.begin(), keyed.end(),
        [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
    // Lists the old row number for each new position. Keys 20240315, -1 and 20240101 in rows 0, 1
    // and 2 give the order 1, 2, 0.
    std::vector<int> order;
    order.reserve(keyed.size());
    for (const auto& k : keyed)
        order.push_back(k.second);
    r->reorder(order);
    return r;
}

// Passes the rows to onRow one by one instead of building a recordset, and in no promised order,
// unlike getEventAll. If the read fails midway, onRow may already have received some rows by the
// time false is returned.
bool dataZQ::readEventAll(const std::function<void(const StatementRow& row)>& onRow) {
    const QString sql = QStringLiteral("Select * from Event");
    try {
        m_conn.forEachRow(sql, {}, onRow);
        return true;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetEventAll"), sql, {}, 0);
        return false;
    }
}

// Takes the highest EventKey by sorting downwards and reading the first row. An empty table gives
// 0 silently; a failed read also gives 0, after a report.
int dataZQ::getLastEventAddedKey() {
    const QString sql = QStringLiteral("Select * from Event Order by EventKey DESC");
    try {
        RecordsetPtr r = runRs(sql);
        if (r->isEmpty()) return 0;
        return firstInt(*r, QStringLiteral("EventKey"));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetLastEventAddedKey"), sql, {}, 0);
        return 0;
    }
}

// A key that is given wins, even 0, and title and subtitle are then not looked at. The lookup by
// name runs only when key holds no value.
RecordsetPtr dataZQ::getUProfile(const QString& title, const QString& subtitle, std::optional<int> key) {
    // Without a key, the key of the title and subtitle (0 after that lookup has reported no entry).
    return readFirstRow(QStringLiteral("Select * from UProfile where UProfileKey=?"),
                        {key ? *key : getUProfileKey(title, subtitle)},
                        QStringLiteral("DataZQ-GetUProfile- UProfile not found."), 0,
                        QStringLiteral("DataZQ-GetUProfile"));
}

// The quiet flag suppresses only the extra note below; what getUProfileKeyAll notes or reports
// itself still appears.
int dataZQ::getUProfileCount(bool quiet) {
    const std::optional<QList<int>> keys = getUProfileKeyAll();
    if (keys) return static_cast<int>(keys->size());
    // No list to count: an empty table, or a failure that getUProfileKeyAll has reported.
    if (!quiet) note(QStringLiteral("DataZQ-GetUProfileCount") + kCrLf, 0);
    return 0;
}

RecordsetPtr dataZQ::getUProfileByKey(int key) {
    return readFirstRow(QStringLiteral("Select * from UProfile where UProfileKey=?"), {key},
                        QStringLiteral("DataZQ-GetUProfileByKey - UProfile not found."), 0,
                        QStringLiteral("DataZQ-GetUProfileKey"));
}

// An empty table gives nullopt here, not an empty list as in getPositionKeysAll. getUProfileCount
// relies on this to reach its own note.
std::optional<QList<int>> dataZQ::getUProfileKeyAll() {
    const QString sql = QStringLiteral("Select * from UProfile");
    try {
        RecordsetPtr r = runRs(sql);
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ - GetUProfileKeyAll - No UProfiles found"), 1);
            return std::nullopt;
        }
        QList<int> keys;
        keys.reserve(r->recordCount());
        for (r->moveFirst(); !r->eof(); r->moveNext())
            keys << r->integer(QStringLiteral("UProfileKey"));
        return keys;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetUProfileKeyAll"), sql, {}, 0);
        return std::nullopt;
    }
}

// Both title and subtitle have to match. The result is 0 when no row does or when the read fails,
// and getUProfile passes that 0 on as the key to search for.
int dataZQ::getUProfileKey(const QString& title, const QString& subtitle) {
    const QString sql = QStringLiteral("Select * from UProfile where title=? AND subTitle=?");
    const QVariantList params{title, subtitle};
    try {
        RecordsetPtr r = runRs(sql, params);
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-GetUProfileKey - UProfileKey not found."), 0);
            return 0;
        }
        return firstInt(*r, QStringLiteral("UProfileKey"));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetUProfileKey"), sql, params, 0);
        return 0;
    }
}
