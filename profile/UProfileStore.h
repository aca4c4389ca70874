#pragma once

#include <QDate>
#include <QString>

class dataZQ;

// The self-profile editor's writes of UProfile rows, without widgets. Every value is bound; a failed
// statement is reported by the gateway.
class UProfileStore {
public:
    // A new entry as the editor's boxes and lists hold it.
    struct Entry {
        QString title, subtitle, category, subcategory;
        QString startMonth, endMonth, startYear, endYear;
        QString p, a, r, location, notes;
    };

    explicit UProfileStore(dataZQ& db);

    // Writes one column of the row with that key; false when no row changed.
    bool setColumn(int key, const QString& column, const QString& value);
    // Writes the category and the subcategory of the row together; false when nothing was stored.
    bool setCategory(int key, const QString& category, const QString& subcategory);
    // Whether a row with exactly this title and subtitle exists.
    bool entryExists(const QString& title, const QString& subtitle);
    // Inserts the entry (Index "Index", ExperienceTime 0, EntryDate today as "M/d/yyyy"); the new row's
    // key, 0 when nothing was stored.
    int insertEntry(const Entry& entry, const QDate& today);
    // Deletes the row with that key; false when no row was deleted.
    bool removeEntry(int key);

private:
    dataZQ& m_db;
};
