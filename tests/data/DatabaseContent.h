#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class dataZQ;

// Views of a database's content for tests of the backup.
namespace DatabaseContent {

// Every row of every table (Status, recovery tables and the key counters included), in stored order,
// Null marked apart from empty text: equal snapshots mean the database was not changed.
QMap<QString, QStringList> snapshot(dataZQ& db);

// Every index and trigger of the database, and those the connection keeps in its temporary schema, each
// "<schema> <type> <name> on <table>: <SQL>", sorted: equal lists mean none was dropped, added or changed.
QStringList schema(dataZQ& db);

// The rows of the twelve backup tables with their keys replaced by what identifies the records
// (company name; contact names and company; position title and company; document name; the owner of an
// address), sorted: two databases that hold the same records under other keys give equal results.
// Records that share what identifies them are told apart by their own values. Keys that name no record,
// and a target's CompanyKey, stay as they are.
QMap<QString, QStringList> withoutKeys(dataZQ& db);

// Empty when both views are equal; else, for each table that differs, its first rows found on one side
// only (for a readable test failure).
QString difference(const QMap<QString, QStringList>& expected, const QMap<QString, QStringList>& actual);

} // namespace DatabaseContent
