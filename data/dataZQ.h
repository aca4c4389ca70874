#pragma once

#include "data/Connection.h"
#include "data/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>

// The database gateway: every access of the program to its database goes through an instance of this
// class. Each instance owns one connection and one current recordset `rs`, which every reader replaces;
// a recordset already handed to a caller stays readable.
//
// Every value reaches SQL as a bound parameter. Trapped errors are reported through logError with
// "DataZQ-" and the operation's label, a line break, "Query: " and the statement.
class dataZQ {
public:
    dataZQ();
    ~dataZQ();
    dataZQ(const dataZQ&) = delete;
    dataZQ& operator=(const dataZQ&) = delete;

    RecordsetPtr rs; // the current recordset

    // ---- Statement runners ------------------------------------------------------------------------
    // Runs one statement of any kind, holding modalBusy while it runs; its result becomes rs.
    bool execQuery(const QString& sql, const QVariantList& params = {});
    // Runs a SELECT and returns the new rs; null after a reported error.
    RecordsetPtr getExecQueryRecords(const QString& sql, const QVariantList& params = {});

    // ---- Errors -----------------------------------------------------------------------------------
    // Writes the error being handled (description, number, source) with text to the error log; levels
    // 0 and below become 2 (written and shown), 1 is written only.
    void logError(const QString& text, int level);

    // ---- Settings store ---------------------------------------------------------------------------
    QString getStatusValue(const QString& name, bool quietErrors);
    void writeStatus(const QString& name, const QString& value, bool replace);
    bool delStatus(const QString& name, int reserved = 0);
    int getStatusHours(const QDateTime& fromDate, const QDateTime& toDate);

    // ---- Utilities --------------------------------------------------------------------------------
    std::int32_t ClassDebugID() const { return m_debugId; }
    QString GetWindowsSysDir();
    static void AddDirSep(QString& path);
    static QString StripTerminator(const QString& s);
    template <class T> static bool isNothing(const T& object) { return !object; }
    static QString errType(const QString& code);
    // The word list behind parsePositionText: the first word always, then every further word longer
    // than three characters, once per appearance.
    static QStringList splitWords(const QString& text);
    // Empty text for Null, else the value as text.
    static QString nzString(const QVariant& value);

    // ---- Transactions -----------------------------------------------------------------------------
    // A scoped transaction: the outermost guard opens a transaction, a guard inside an open one opens a
    // savepoint. Without commit() the guard rolls its work back when it goes out of scope, so an
    // operation that guards itself can be called from a larger save and stays part of it.
    class Transaction {
    public:
        explicit Transaction(dataZQ& db); // throws DbError when it cannot begin
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit(); // throws DbError; the guard then rolls back
        void rollback();

    private:
        dataZQ& m_db;
        QString m_savepoint; // empty for the outermost level
        bool m_open = false;
    };

    // The database file this instance has open, and whether it is open.
    bool isOpen() const { return m_conn.isOpen(); }
    QString databasePath() const { return m_conn.path(); }
    // The data source's registry key.
    static QString dataSourceKey();

private:
    friend class Transaction;

    // Runs a statement on the connection (no modalBusy, rs untouched); throws DbError.
    RecordsetPtr run(const QString& sql, const QVariantList& params = {});
    // Runs a statement and makes its result the current rs.
    RecordsetPtr runRs(const QString& sql, const QVariantList& params = {});
    // Reports a trapped error: label, CR LF, "Query: ", statement (with its values written in).
    void report(const DbError& error, const QString& label, const QString& sql, const QVariantList& params, int level);
    // Writes a level-1 entry (or other level) that is not about a database error (description empty).
    void note(const QString& text, int level);
    // A table/column name from a caller, checked against the schema; throws DbError when unknown.
    static QString checkedTable(const QString& table);
    static QString checkedColumn(const QString& table, const QString& column);

    void registerDataSource();
    void openDatabase();

    Connection m_conn;
    std::int32_t m_debugId = 0;
    std::optional<DbError> m_error; // the error being handled while logError runs
    int m_txDepth = 0;
};
