#pragma once

#include <QString>
#include <QStringList>

class Connection;

// What the database keeps beside its tables so that saves and searches find their rows without reading
// whole tables. None of it holds data of its own: everything is derived from the tables and kept in step
// with them by triggers, so it stays right whichever program writes the file (the sqlite3 shell
// included). It is not part of the schema of the tables (Schema::tables() does not list it) and no
// backup carries it.
//
//  - Indexes on the columns that saves and imports look rows up by: the address keys of contacts and
//    companies, the contact, company and position keys of events and the company and position keys of
//    the questionnaire answers (a save re-points them, a removal deletes by them), and the names a merge
//    import looks records up by. The name
//    indexes are partial (rows whose name is not Null), so that only a statement that asks for a name
//    can use them and no other statement changes the order it reads rows in.
//  - Full-text indexes (SQLite FTS5) over the text columns of the keyword search, with the trigram
//    tokenizer: any text of three or more characters is found through them, ignoring case.
//  - Full-text indexes over the key lists (Contact.ContactList, Contact.DocumentList,
//    Position.ContactList), whose words are the keys of the lists: the rows whose list holds a key.
//  - AddressToCheck: the keys of Address rows that may have lost their last reference since the last
//    purge (an Address row written, a contact or company deleted or given another address). Unused
//    addresses can only be among them.
namespace DerivedSchema {

// Creates whatever of the above the database lacks, in one transaction, and fills it from the tables
// (the full-text indexes of a large database take a while, once). Does nothing, beyond one read of the
// schema, when everything is there. Throws DbError.
void ensure(Connection& db);

// Drops the full-text indexes and their triggers, for a job that replaces most rows of the tables (a
// restore): it writes them faster without, and ensure() builds them again from the rows in one go. Run
// both in the job's transaction, so that a job undone leaves the indexes as they were. Throws DbError.
void dropFullText(Connection& db);

// Takes off the address check list every address that is in use or no longer there, so that what stays is
// exactly what the next purge deletes. A job that writes many addresses (a restore, an import) settles the
// list in its own transaction, so the first save after it costs what any other does. Throws DbError.
void settleAddressChecks(Connection& db);

// For a job that writes many rows in one transaction with a savepoint per record (the imports): SQLite
// writes a full-text index to the disk at every savepoint, so the indexes over the given tables are not
// written row by row from here on. Rows the job inserts are noted, and catchUpFullText() indexes them in
// one pass before the job commits; a row that was there before and is changed or deleted meanwhile leaves
// its index at once, as always. The triggers are swapped for the connection's own inside the job's
// transaction, so a job rolled back leaves them (and the indexes) as they were. Both throw DbError.
void deferFullText(Connection& db, const QStringList& tables);
void catchUpFullText(Connection& db);

// The full-text index over a text column, by table and column name (ignoring case): the index's name
// and the column's name there; empty text when the column has none.
struct TextIndex {
    QString index;
    QString column;
    QString rowKey; // the table's column that the index's rowid is ("rowid" for History)
};
TextIndex keywordIndex(const QString& table, const QString& column);
TextIndex keyListIndex(const QString& table, const QString& column);

inline const QString kAddressToCheck = QStringLiteral("AddressToCheck");

// The text of an FTS5 query that finds a phrase in one column: the phrase quoted, its quotes doubled.
QString phraseQuery(const QString& column, const QString& phrase);

} // namespace DerivedSchema
