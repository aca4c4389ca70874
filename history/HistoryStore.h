#pragma once

#include "history/History.h"

#include <QList>

class dataZQ;

// The database work of the history window's save, without windows: the contact's whole history written
// back, its last contact date, and the two pipeline steps that the history feeds, all in one
// transaction. A statement that fails undoes the whole save; the failure has been reported.
class HistoryStore {
public:
    explicit HistoryStore(dataZQ& db);

    // Sorts the entries by contact date with the window's exchange procedure, renumbers them (ContactCount
    // from 1, HistKey "<ContactKey>-<n>") and writes them as the contact's only History rows. Then the
    // contact's LastContact becomes the latest contact date (1/1/1999 when every entry is older), and each
    // position of the contact's own company whose ContactList holds the contact's key gets, from the rows
    // just written: InfoFollow the date of the last row after the first "Follow-up" return, SentResume the
    // date of the last row with documents given, each with medium 7. A contact whose row or company is
    // missing changes no position. False when nothing was changed.
    bool save(int contactKey, QList<History> entries);

    // The exchange sort: for each place i, every later entry strictly earlier than the earliest date seen
    // so far changes places with entry i. Entries of one date end in the order this gives.
    static void sortByContactDate(QList<History>& entries);

private:
    bool store(int contactKey, const QList<History>& entries);
    bool updatePipeline(int contactKey);

    dataZQ& m_db;
};
