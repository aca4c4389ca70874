#pragma once

#include "data/Recordset.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// One row of a statement as SQLite steps through it, read where SQLite holds it: valid only while it is
// handed out. Its readings are those of a recordset (StoredValue); columns by 0-based index.
class StatementRow {
public:
    explicit StatementRow(sqlite3_stmt* statement) : m_stmt(statement) {}
    StoredValue value(int column) const;
    bool isNull(int column) const { return value(column).type == StoredValue::Null; }
    // The column of that name, ignoring case; one that is not there throws as a recordset's lookup does.
    int columnIndex(const QString& name) const;

private:
    sqlite3_stmt* m_stmt;
};

// One SQLite connection. Statements take their values as bound parameters ("?" placeholders), so no
// value can change what a statement does. Each statement's result is read completely into a Recordset.
// Every connection registers the SQL functions the program's queries use:
//   zqdate(text)      the date of a stored date text as "yyyy-MM-dd", NULL when the text is no date,
//                     so text dates order and compare as dates;
//   zqdatetime(text)  the same with the time, "yyyy-MM-dd HH:mm:ss".
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file (or creates it when create is set). Throws DbError.
    void open(const QString& path, bool create = false);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // Runs exactly one statement; trailing blanks and semicolons are allowed, a second statement is not.
    RecordsetPtr execute(const QString& sql, const QVariantList& params = {});
    // Runs one statement that may only read: anything that would write, attach or change the schema is
    // refused before it runs. For statement texts that come from files.
    RecordsetPtr executeReadOnly(const QString& sql, const QVariantList& params = {});
    // Runs one statement and hands its rows to onRow one at a time, each as a recordset of that one row
    // (on it), so a result of any size is never held whole. An exception from onRow ends the run. Gives the
    // statement's column names.
    QStringList stream(const QString& sql, const QVariantList& params,
                       const std::function<void(const Recordset& row)>& onRow);
    // Runs one statement and hands its rows to onRow as SQLite steps through them, none of them kept: the
    // quickest read of many rows. The statement is kept like those of execute, so onRow must not run
    // statements on this connection. An exception from onRow ends the run. Gives the number of rows.
    qint64 forEachRow(const QString& sql, const QVariantList& params,
                      const std::function<void(const StatementRow& row)>& onRow);
    // Runs a script of several statements without parameters (schema creation).
    void executeScript(const QString& sql);

    qint64 lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;
    sqlite3* handle() const { return m_db; }

private:
    static constexpr int kKeptStatements = 100;
    // Prepares a statement, or (keep) takes the kept one of the same text; *kept tells whether it is kept.
    sqlite3_stmt* prepare(const QString& sql, bool readOnly, bool keep, bool* kept);
    void clearStatements();
    RecordsetPtr run(const QString& sql, const QVariantList& params, bool readOnly);
    // Runs a statement into out: every row, or (with onRow) one row at a time.
    void step(const QString& sql, const QVariantList& params, bool readOnly, Recordset& out,
              const std::function<void(const Recordset& row)>& onRow);
    [[noreturn]] void fail(int rc) const;
    sqlite3* m_db = nullptr;
    QString m_path;
    QHash<QByteArray, sqlite3_stmt*> m_statements; // prepared statements kept by their text
};

// The text of a statement with its parameters written in (each quoted up to 200 characters, then "…"),
// for the error log only (never run).
QString statementText(const QString& sql, const QVariantList& params);
