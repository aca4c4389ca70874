#pragma once

#include <QAnyStringView>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// The database's tables and columns, read from the schema text the program is built with. Table and
// column names that reach a statement from callers or files are checked here first.
namespace Schema {

QString schemaSql();
// The tables in the order the schema creates them.
QStringList tables();
// A table's columns in stored order; empty for an unknown table. Names compare ignoring case.
QStringList columns(const QString& table);
// The name as the schema spells it, or empty text when there is no such table/column.
QString tableName(const QString& table);
QString columnName(const QString& table, const QString& column);
// The key column of a table with an automatic key, or empty text.
QString autoKeyColumn(const QString& table);
// Whether a column holds lines (notes, details, descriptions, a position's duties, an address's street),
// shown in a box of many lines, rather than one line of text: what a line break in a value read from a
// file becomes.
bool holdsLines(QAnyStringView column);
// An identifier quoted for SQL ("Index" is a keyword).
QString quoted(const QString& identifier);

using Setting = QPair<QString, QString>;
// The settings rows of a blank database, from the initial-settings text (name TAB value per line).
QVector<Setting> parseSettings(const QString& text);
QVector<Setting> initialSettings();

// Writes a blank database: every table, and the initial settings rows dated today. Replaces nothing:
// fails when the file exists. Returns false with *error set on failure.
bool createBlankDatabase(const QString& path, const QVector<Setting>& settings, QString* error);

} // namespace Schema
