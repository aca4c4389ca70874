/*
 * Changes, finds, adds and removes single UProfile rows, with the values bound as parameters. An
 * update or delete succeeds only if changes() then reports a row, so a key that no longer exists
 * gives false just as a failed statement does. setCategory alone opens a transaction, because its
 * two updates must take effect together.
 */
#include "profile/UProfileStore.h"

#include "data/ErrorText.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"

namespace {
const QString kTable = QStringLiteral("UProfile");
} // namespace

UProfileStore::UProfileStore(dataZQ& db) : m_db(db) {}

// column becomes part of the SQL text, so only fixed names may be passed. changes() must be read
// straight after the update, before another statement replaces its count.
bool UProfileStore::setColumn(int key, const QString& column, const QString& value) {
    // Column names come from the editor's own rules, never from typed text.
    return m_db.execQuery(QStringLiteral("Update UProfile set ") + column +
                              QStringLiteral("=? where UProfileKey=?"),
                          {value, key}) &&
           m_db.changes() > 0;
}

bool UProfileStore::setCategory(int key, const QString& category, const QString& subcategory) {
    const int errorsBefore = m_db.trappedErrorCount();
    try {
        dataZQ::Transaction tx(m_db);
        // The second update does not run if the first failed or found no row, and returning
        // without the commit keeps a lone Category from being stored.
        const bool ok = setColumn(key, QStringLiteral("Category"), category) &&
                        setColumn(key, QStringLiteral("Subcategory"), subcategory);
        if (!ok || m_db.trappedErrorCount() != errorsBefore || !m_db.inTransaction()) return false;
        tx.commit();
        return true;
    } catch (const DbError& e) {
        ErrLogger().AddLog(
            ErrorText::message(e.description, e.number, e.source, QStringLiteral("User Profile - Category")),
            0);
        return false;
    }
}

// Both texts must be equal for a hit. A query that gives no recordset returns false, the same as
// no such entry.
bool UProfileStore::entryExists(const QString& title, const QString& subtitle) {
    const RecordsetPtr r = m_db.getExecQueryRecords(
        QStringLiteral("Select UProfileKey from UProfile where Title=? AND Subtitle=?"), {title, subtitle});
    return r && !r->isEmpty();
}

// Does not look for an existing title and subtitle; a caller that wants them unique asks
// entryExists first. The result is insertRow's, where ProfileStore::saveProfile takes 0 to mean
// that no row was written.
int UProfileStore::insertEntry(const Entry& e, const QDate& today) {
    const dataZQ::RowValues row{
        {QStringLiteral("Title"), e.title},
        {QStringLiteral("TimeStart"), e.startMonth},
        {QStringLiteral("TimeEnd"), e.endMonth},
        {QStringLiteral("Category"), e.category},
        {QStringLiteral("Function1"), e.p},
        {QStringLiteral("Function2"), e.a},
        {QStringLiteral("Function3"), e.r},
        {QStringLiteral("Index"), QStringLiteral("Index")},
        {QStringLiteral("ExperienceTime"), 0},
        {QStringLiteral("Location"), e.location},
        {QStringLiteral("Notes"), e.notes},
        {QStringLiteral("Subcategory"), e.subcategory},
        {QStringLiteral("Subtitle"), e.subtitle},
        {QStringLiteral("TimeStartYear"), e.startYear},
        {QStringLiteral("TimeEndYear"), e.endYear},
        {QStringLiteral("EntryDate"), today.toString(QStringLiteral("M/d/yyyy"))},
    };
    return m_db.insertRow(kTable, row);
}

// False also when no row has the key, so removing the same entry twice succeeds only the first
// time.
bool UProfileStore::removeEntry(int key) {
    return m_db.execQuery(QStringLiteral("Delete from UProfile where UProfileKey=?"), {key}) &&
           m_db.changes() > 0;
}
