#pragma once

#include "data/Recordset.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// Text that is already UTF-8, bound as text as it stands (a QByteArray is bound as a blob). Only for text
// that isPlainUtf8 accepts, so that it is stored exactly as the same text passed through a QString.
struct Utf8Text {
    QByteArray bytes;
};

// Whether the bytes are UTF-8 that QString takes in and gives back unchanged: well-formed, no surrogate,
// no overlong form, nothing above U+10FFFF. Noncharacters and the byte-order mark are left to QString.
bool isPlainUtf8(const char* bytes, qsizetype size);

// The values with each Utf8Text copied into a QString, for a list kept after the bytes it points to go.
QVariantList ownedValues(const QVariantList& values);

// The current row of a running statement, read where SQLite keeps it: valid only during the call it is
// handed to, and nothing is copied unless the reader copies it. Columns by 0-based index.
class StatementRow {
public:
    enum Type { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 }; // SQLite's own codes
    int columnCount() const;
    QByteArray columnName(int column) const;
    Type type(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // The bytes of a text (UTF-8, as stored) or a blob; empty for the other types.
    QByteArrayView bytes(int column) const;
    // The value with the readings of a recordset.
    StoredValue value(int column) const;
    bool isNull(int column) const { return type(column) == Null; }
    // The column of that name, ignoring case; one that is not there throws as a recordset's lookup does.
    int columnIndex(const QString& name) const;

private:
    friend class Connection;
    explicit StatementRow(sqlite3_stmt* statement) : m_stmt(statement) {}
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
    // Runs one statement and hands its rows to onRow one at a time, as SQLite steps to them, so a result
    // of any size is never held. An exception from onRow ends the run. Gives the statement's column names.
    QStringList stream(const QString& sql, const QVariantList& params,
                       const std::function<void(const StatementRow& row)>& onRow);
    // The same with the statement kept like those of execute, for the quickest read of many rows again and
    // again: onRow must not run statements on this connection. Gives the number of rows.
    qint64 forEachRow(const QString& sql, const QVariantList& params,
                      const std::function<void(const StatementRow& row)>& onRow);
    // Runs a script of several statements without parameters (schema creation).
    void executeScript(const QString& sql);

    qint64 lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;
    // SQLite's extended result code of the last failure on this connection (SQLITE_IOERR_UNLOCK, ...).
    int extendedErrorCode() const;
    sqlite3* handle() const { return m_db; }

    // The transaction guards of the gateway open on this connection. SQLite ends a whole transaction by
    // itself after some failures (a full disk, an I/O error); a statement run after that would run on its
    // own and be committed at once. So while a guard is open and the connection is no longer in a
    // transaction, every statement is refused: it throws the failure that ended the transaction, marked
    // refused (or, when the transaction ended some other way, an error that says so).
    void enterGuard() { ++m_guards; }
    void leaveGuard();
    // How many guards are open: the depth of the one opened next.
    int guardDepth() const { return m_guards; }
    bool transactionLost() const { return m_guards > 0 && !inTransaction(); }
    // The failure that ended the guarded transaction, as it was thrown (not marked refused).
    DbError lostTransaction() const;

private:
    static constexpr int kKeptStatements = 100;
    // Prepares a statement, or (keep) takes the kept one of the same text; *kept tells whether it is kept.
    sqlite3_stmt* prepare(const QString& sql, bool readOnly, bool keep, bool* kept);
    void clearStatements();
    RecordsetPtr run(const QString& sql, const QVariantList& params, bool readOnly);
    // Runs a statement (a kept one with keep), handing each row to onRow; puts its column names into
    // *names unless that is null. Gives the number of rows. Refused while a guarded transaction is lost.
    qint64 step(const QString& sql, const QVariantList& params, bool readOnly, bool keep,
                const std::function<void(sqlite3_stmt* statement, int columns)>& onRow, QStringList* names);
    qint64 runStatement(const QString& sql, const QVariantList& params, bool readOnly, bool keep,
                        const std::function<void(sqlite3_stmt* statement, int columns)>& onRow,
                        QStringList* names);
    [[noreturn]] void fail(int rc) const;
    // Throws the refusal of a statement while a guarded transaction is lost.
    void refuseWhenLost() const;
    // Keeps the failure that has just ended a guarded transaction.
    void noteFailure(const DbError& error);
    sqlite3* m_db = nullptr;
    int m_guards = 0;
    std::optional<DbError> m_lost;
    QString m_path;
    QHash<QByteArray, sqlite3_stmt*> m_statements; // prepared statements kept by their text
};

// The one transaction guard of a connection, for the length of a scope: the outermost guard begins a
// transaction (BEGIN IMMEDIATE), a guard inside an open one a savepoint, so that work that guards itself can
// be called from a larger one and stays part of it. Without commit() the guard rolls its work back when it
// goes out of scope.
// When the database ends the transaction by itself (a full disk, an I/O error), nothing that follows runs on
// its own: while the guard is open every statement on the connection, and every guard opened inside, is
// refused with the failure that ended it (see Connection::enterGuard), commit() throws that failure instead
// of committing, and the rollback finds nothing left to undo. A commit that fails only to release its lock
// after the work is committed counts as committed.
class ConnectionTransaction {
public:
    explicit ConnectionTransaction(Connection& db); // throws DbError when it cannot begin
    ~ConnectionTransaction();
    ConnectionTransaction(const ConnectionTransaction&) = delete;
    ConnectionTransaction& operator=(const ConnectionTransaction&) = delete;
    void commit(); // throws DbError; the guard then rolls back
    void rollback();

private:
    Connection& m_db;
    QString m_savepoint; // empty for the outermost level
    bool m_open = false;
};

// Whether a failure is the disk's or the machine's (an I/O error, a full disk, a file that cannot be opened
// or is damaged, no memory) rather than the statement's or its values'.
bool isDiskFailure(const DbError& error);

// The text of a statement with its parameters written in (each quoted up to 200 characters, then "…"),
// for the error log only (never run).
QString statementText(const QString& sql, const QVariantList& params);

Q_DECLARE_METATYPE(Utf8Text)
