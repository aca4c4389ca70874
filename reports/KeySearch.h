#pragma once

#include "reports/KeySearchArea.h"

#include <QHash>
#include <QList>
#include <QString>

class dataZQ;

// One record found by the keyword search: its key and the name it is listed under. A hit node reads
// name + "#" + key.
struct KeySearchHit {
    int key = 0;
    QString name;
};

// The database side of one keyword search, without the window: the hits of each field of an area,
// named, and the "Searched Fields" figure. The names come in the search's own statement, one per field,
// and a record's name is made once per search, however often it is hit, so one object serves one search.
class KeySearch {
public:
    explicit KeySearch(dataZQ& db);

    // The records whose field (0-based place in the area's list) holds the text, ignoring case, in the
    // order the gateway lists them (a history row gives its contact, once per matching row). A search the
    // gateway could not run counts as finding nothing.
    QList<KeySearchHit> fieldHits(const KeySearchArea& area, int field, const QString& text);
    // The number of field values examined: the table's rows times its field count; for the contact
    // history 5 times the contacts times the history rows. 64-bit, as the product outgrows 32 bits.
    qint64 searchedFields(const KeySearchArea& area);

private:
    // The name as the area's reader reads it by key: for a hit whose row the search could not name
    // for certain, or whose reader fails on it (it then reports the failure).
    KeySearchHit named(const KeySearchArea& area, int key);
    qint64 rows(const QString& table);

    dataZQ& m_db;
    QHash<int, KeySearchHit> m_names;
};
