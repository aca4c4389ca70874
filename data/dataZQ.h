#pragma once

#include "data/Connection.h"
#include "data/Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class Dox;
class QFile;
class Target;

// The database gateway: every access of the program to its database goes through an instance of this
// class. Each instance owns one connection and one current recordset `rs`, which every reader replaces;
// a recordset already handed to a caller stays readable.
//
// Every value reaches SQL as a bound parameter. Trapped errors are reported through logError with
// "DataZQ-" and the operation's label, a line break, "Query: " and the statement.
class dataZQ {
public:
    dataZQ();
    // initErrorLevel: the level a failed connection is reported at (1: written only, for a caller that
    // reports the failure itself, as the start-up does).
    explicit dataZQ(int initErrorLevel);
    ~dataZQ();
    dataZQ(const dataZQ&) = delete;
    dataZQ& operator=(const dataZQ&) = delete;

    RecordsetPtr rs; // the current recordset

    // A listed name with the key of the row it was read from.
    struct NamedKey {
        QString name;
        int key = 0;
    };
    static QStringList namesOf(const QList<NamedKey>& entries);

    // ---- Statement runners ------------------------------------------------------------------------
    // Runs one statement of any kind, holding modalBusy while it runs; its result becomes rs.
    bool execQuery(const QString& sql, const QVariantList& params = {});
    // Runs a SELECT and returns the new rs; null after a reported error.
    RecordsetPtr getExecQueryRecords(const QString& sql, const QVariantList& params = {});
    // Runs a SELECT and hands its rows to onRow as they are read, none of them kept (rs stays as it was):
    // for readers of many rows that keep only a part of each. onRow must not run statements. False after
    // a failure, reported as getExecQueryRecords reports it; rows handed out before it do not count.
    bool readRows(const QString& sql, const QVariantList& params,
                  const std::function<void(const StatementRow& row)>& onRow);

    // ---- Row writer -------------------------------------------------------------------------------
    // Column values by column name; names compare ignoring case.
    using RowValues = QHash<QString, QVariant>;
    // Inserts one row into table: every column but the first (the key), in stored order, each with the
    // value of its name in values (Null when values has none), all bound. A recovery table carries the
    // columns of its table under the same names: its copy names that table as columnsOf, whose column
    // list is then written. Returns the new row's key; 0 after a failure, which is reported as
    // execQuery reports its own (and counted in trappedErrorCount), at the given level (1: written to
    // the error log only, for a caller that sums its failures up itself).
    int insertRow(const QString& table, const RowValues& values, const QString& columnsOf = QString(),
                  int level = 0);

    // ---- Errors -----------------------------------------------------------------------------------
    // Writes the error being handled (description, number, source) with text to the error log; levels
    // 0 and below become 2 (written and shown), 1 is written only.
    void logError(const QString& text, int level);

    // ---- Settings store ---------------------------------------------------------------------------
    QString getStatusValue(const QString& name, bool quietErrors);
    void writeStatus(const QString& name, const QString& value, bool replace);
    bool delStatus(const QString& name, int reserved = 0);
    int getStatusHours(const QDateTime& fromDate, const QDateTime& toDate);

    // ---- XML backup -------------------------------------------------------------------------------
    // Writes the whole database (every table but Status and the recovery tables) as a backup file into
    // the program folder; fileName must name a file there. restore marks a restore file. The file is
    // written under a temporary name and renamed into place, so a failed export leaves any earlier file
    // of that name as it was: every write and the flush are checked and the file is synced before it
    // replaces the old one. A name of the program's own files (database, logs, executables, shipped files)
    // is refused. False after a reported failure ("DataZQ-CreateXML", shown), which names the system's
    // reason ("No space left on device").
    bool createXML(const QString& fileName, bool restore);
    // Reads back a restore file of the program folder that createXML wrote and checks that it is whole:
    // well-formed, one root element with the Restore mark, and for each of the twelve tables a Data element
    // with as many records as the table has rows. Nothing when it is whole, else what is wrong with it.
    std::optional<QString> backupShortfall(const QString& fileName);
    // Reads a backup file (full path): a restore file replaces the database, any other file is merged.
    // The whole file is read and checked first, and everything is written in one transaction: a bad file
    // or a failed statement changes nothing, is reported ("DataZQ-ImportXML", shown) and gives false.
    // globalZQ::xmlImportStatus follows the progress and ends with kXmlImportComplete after a success,
    // kXmlImportFailed after a failure. Contacts and positions of no company of the file, and history
    // entries of no contact it reads, are not written: after a success that left some out, the status goes
    // on to say how many of each (". 2 contacts and 5 history entries were left out: …"), and the operation
    // log says it too. The import holds modalBusy and yields to the event loop as it
    // goes; a call made while an import is running (from any instance) is refused: it returns false and
    // leaves the status alone. With mergeOnly a file marked for restore is merged like any other: the
    // database is never emptied (the import window merges; restoring is the File menu's command).
    bool importXML(const QString& fileName, bool mergeOnly = false);
    static inline const QString kXmlImportComplete = QStringLiteral("Import Complete");
    static inline const QString kXmlImportFailed = QStringLiteral("Import Failed");

    // ---- Companies, counts and column names -------------------------------------------------------
    // Readers of Company and counters over any table. Table and column names from callers are checked
    // against the schema; names compare ignoring case. A reader that walks its rows answers with the last
    // match, a first-row reader with the first; a first-row reader reports an empty result as its trap.
    int getCount(const QString& table, bool countRows, const QString& keyField, int keyValue,
                 const QString& orderBy);
    // As getCount with a where-text of the caller's; it runs read-only, so the text can only read.
    int getCountSp(const QString& table, bool countRows, const QString& whereText, const QString& orderField,
                   int whereFlag, const QString& orderBy);
    // Runs a counting statement of the action plan's rules, read-only, and returns the first column of
    // its first row; 0 when it returns no row.
    int getCounter(const QString& statement, const QVariantList& params = {});
    QDate getFirstEntryDate(); // the zero date when there is no company
    std::optional<QStringList> getFields(const QString& table);
    RecordsetPtr getCompany(const QString& name); // name "*": every company
    QString getCompanyNameByKey(int key, int level);
    std::optional<QStringList> getCompanyNames();
    std::optional<QList<NamedKey>> getCompanyEntries(); // getCompanyNames with each row's CompanyKey
    int getCompanyKey(const QString& name, bool quiet);
    int getLastKeyInTable(const QString& table, const QString& keyField);
    bool keyVerification(int key, const QString& keyField, const QString& table, bool skip);

    // ---- Contacts and addresses -------------------------------------------------------------------
    // Full names split at their first blank: first name before, last name (further blanks included) after.
    int getContactKey(const QString& firstName, const QString& lastName, const QString& companyName,
                      bool quiet);
    std::optional<QStringList> getContactAll();            // traps nothing: throws DbError
    std::optional<QList<NamedKey>> getContactAllEntries(); // with each row's ContactKey; throws DbError
    QString getContactByKey(int contactKey, int level);
    std::optional<QList<int>> getContactKeys(int companyKey);
    RecordsetPtr getContact(const QString& companyName, const QString& fullName);
    RecordsetPtr getContactDataByKey(int contactKey);
    int getAddressKey(const QString& fullName);
    RecordsetPtr getAddress(int addressKey); // as is: empty when there is no row
    RecordsetPtr getAddressAll();
    std::optional<QStringList> getContactNames(const QString& companyName);       // empty list when none
    std::optional<QList<NamedKey>> getContactEntries(const QString& companyName); // with ContactKey
    int getContactCountByCompanyKey(int companyKey);
    int getContactKeyFull(const QString& fullName, int companyKey);
    int getCompanyKeyByContact(const QString& firstName, const QString& lastName, bool quiet);

    // ---- Deletion and re-keying -------------------------------------------------------------------
    // Each cascade and each re-keying runs in one transaction (a savepoint inside a caller's): a failure
    // part-way leaves the database as it was. Key lists are edited item by item, whole keys only.
    bool removeRec(const QString& name, const QString& table); // traps nothing: throws DbError
    void delContactsByCompany(int companyKey);
    // Deletes by key and leaves a suppressed "DELETE RECORD...irrecoverable" entry; false on success, true
    // after a trapped error; key 0 does nothing.
    bool delRecord(int key, const QString& table);
    // Re-points Position, Contact, CProfile and JProfile from oldKey to the key of the last company of that
    // name; true only for oldKey 0 (nothing done).
    bool updateCompanySubset(const QString& companyName, int oldKey);
    // Re-points events and history of oldKey to newKey and rebuilds the history keys; always false.
    bool updateContactSubset(int newKey, int oldKey);
    // Replace oldKey by newKey (0: empties the item) in the ContactList / DocumentList of every row of
    // table; the number of rows rewritten, 0 after a trapped error.
    int updateContactList(int newKey, int oldKey, const QString& table, int level);
    // Deletes the Address rows that no contact and no company refers to, in key order, each through
    // delRecord (with its audit entry). A failure is reported (and counted in trappedErrorCount) and ends
    // the purge.
    void purgeOrphanAddresses();
    int updateDocList(int newKey, int oldKey, const QString& table, int level);

    // ---- Positions and pipeline -------------------------------------------------------------------
    QString getPositionNameByKey(int key, int level);
    RecordsetPtr getPosition(const QString& companyName, const QString& title); // title "*": every position
    RecordsetPtr getPositionByKey(int key);
    // The company's positions whose expiry date lies before today; "no expiry" never counts.
    int getPositionsExpiredCount(int companyKey);
    // Positions whose date column lies strictly between the two dates, moved past the last row.
    RecordsetPtr getProgressCount(const QString& column, const QDateTime& fromDate, const QDateTime& toDate,
                                  int unused = 0);
    // Steps done strictly between the two dates ("Offers" counts Hired), of one medium when above 0.
    int getProgressDateCount(const QString& stepName, const QDateTime& fromDate, const QDateTime& toDate,
                             int medium);
    // Rows entered strictly between the two dates; "Contact" counts first conversations (History).
    int getNewTableCount(const QString& table, const QDateTime& fromDate, const QDateTime& toDate);
    std::optional<QStringList> getPositionNames(const QString& companyName);       // no list for "<New>"
    std::optional<QList<NamedKey>> getPositionEntries(const QString& companyName); // with PositionKey
    int getPositionKey(const QString& title, const QString& companyName, bool quiet);
    std::optional<QList<int>> getPositionKeysAll();
    std::optional<QStringList> parsePositionText(int key, bool full);

    // ---- Events, history and self-profile ---------------------------------------------------------
    int getHistoryCount(int contactKey);
    RecordsetPtr getHistoryByContactKeyCnt(int contactKey); // empty or not
    RecordsetPtr getHistoryByContactKey(int contactKey);    // empty or not
    RecordsetPtr getEventByKey(int eventKey);               // empty or not
    RecordsetPtr getEventByPositionKey(int positionKey);    // empty or not
    int getLastEventAddedKey();
    RecordsetPtr getEventAll(const QString& eventType); // empty type: events and tasks
    // Every Event row, events and tasks, handed to onRow as SQLite reads it, in table order (the caller
    // puts them in date order); onRow must not run statements. False after a failure, reported as
    // getEventAll reports its own; rows handed out before it do not count.
    bool readEventAll(const std::function<void(const StatementRow& row)>& onRow);
    // Without a key the key is looked up by title and subtitle.
    RecordsetPtr getUProfile(const QString& title, const QString& subtitle,
                             std::optional<int> key = std::nullopt);
    int getUProfileCount(bool quiet);
    RecordsetPtr getUProfileByKey(int key);
    std::optional<QList<int>> getUProfileKeyAll(); // no list when the table is empty
    int getUProfileKey(const QString& title, const QString& subtitle);

    // ---- Questionnaires and keyword search --------------------------------------------------------
    // Profile type 0 is the company questionnaire (CProfile by CompanyKey), any other the position
    // questionnaire (JProfile by PositionKey).
    std::optional<QStringList> getCQuestions(int profileType);
    std::optional<QStringList> getPrefAnswers(int profileType);
    QString getProfileAnswers(int profileType, int questionNumber, int key);
    int getProfileRank(int profileType, int key);             // -1 when there is no profile
    int getProfileCount(int profileType);                     // -1 when there is no profile
    int getAnswerNumber(int profileType, int index, int key); // whole item index + 1 of the chosen answers
    QString getAnswers(int profileType, int itemNumber, int questionNumber);
    int getQKey(const QString& text, const QVariant& unused = {});
    // Keys of the rows whose column holds the search text anywhere, ignoring case; the text matches
    // literally. History rows give their contact's key, once per matching row.
    std::optional<QList<int>> getKSearch(const QString& table, const QString& column,
                                         const QString& searchText);
    // getKSearch with what names each hit, read in the same statement and handed to onHit with each hit in
    // order: the key, and the row the name readers would read for it, the first row of nameTable whose key
    // column (nameTable + "Key") holds the key, with nameColumns as its columns 0, 1, ... That row is null
    // where the statement cannot tell it for certain (no such row, a key not stored as a whole number, a
    // history key whose contact differs from its row's ContactKey): the caller asks the reader then, after
    // the search (onHit must not run statements). False after a reported failure; hits handed out before
    // it do not count.
    bool getKSearchNamed(const QString& table, const QString& column, const QString& searchText,
                         const QString& nameTable, const QStringList& nameColumns,
                         const std::function<void(int key, const StatementRow* names)>& onHit);

    // ---- Documents --------------------------------------------------------------------------------
    std::optional<QList<std::shared_ptr<Dox>>> loadDox(); // every row; no list when there is none
    void delDox();
    RecordsetPtr getDocument(int resumeKey);
    QString getDocumentByKey(int resumeKey);
    int getDocumentKey(const QString& name, int unused = 0);
    // Contacts whose DocumentList holds the key as a whole item; empty list when no contact has documents.
    std::optional<QList<int>> getContactKeyFromDocumentKey(int docKey, int level);

    // ---- Target companies -------------------------------------------------------------------------
    std::shared_ptr<Target> getTargetByKey(int targetKey);
    std::optional<QList<std::shared_ptr<Target>>> getTargets(); // every row; no list when there is none
    QString getTargetName(const QString& name); // the name as passed when a target of that name exists
    int getTargetCount();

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

    // ---- Long jobs inside one transaction ----------------------------------------------------------
    // An import's bulk upkeep of what the database keeps beside its tables (see DerivedSchema): the
    // full-text indexes of the tables it inserts into caught up in one pass at its end instead of at every
    // record's savepoint, and the address check list settled. Run inside the job's transaction; each
    // throws DbError.
    void deferTextIndexes(const QStringList& tables);
    void catchUpTextIndexes();
    void settleAddressChecks();

    // ---- Transactions -----------------------------------------------------------------------------
    // The connection's one transaction guard (ConnectionTransaction) on this instance's connection: the
    // outermost guard opens a transaction, a guard inside an open one a savepoint, and without commit()
    // the guard rolls its work back when it goes out of scope, so an operation that guards itself can be
    // called from a larger save and stays part of it. When the database ends the transaction by itself (a
    // full disk, an I/O error), every statement and guard that follows while a guard is open is refused
    // with the failure that ended it (marked refused, and only written to the error log when a gateway
    // call traps it, the failure having been reported once), and commit() throws that failure.
    class Transaction : public ConnectionTransaction {
    public:
        explicit Transaction(dataZQ& db); // throws DbError when it cannot begin
    };

    // How many database errors this instance has trapped and reported so far. A save made of several
    // gateway calls under one Transaction compares the count before and after each call: the calls
    // report their own failures, and a save that sees the count grow rolls everything back.
    int trappedErrorCount() const { return m_trappedErrors; }
    // The last error this instance trapped and reported, for a caller that reports it again in its own
    // words; none before the first.
    const std::optional<DbError>& lastTrappedError() const { return m_lastTrapped; }
    // Whether a transaction is open on this instance's connection. The database can end one by itself
    // after some failures (a full disk, a trigger's ROLLBACK); the guards then refuse what follows.
    bool inTransaction() const { return m_conn.inTransaction(); }
    // Rows changed by the last INSERT, UPDATE or DELETE this instance ran.
    int changes() const { return m_conn.changes(); }

    // A mark of what the database holds, which differs after any change committed since it was taken,
    // through this instance's connection (its count of changed rows) or through another connection
    // (SQLite's data_version); none when it cannot be read. A window may keep what it read under a mark
    // and read again only when the mark has changed.
    struct ContentMark {
        std::int32_t gateway = 0; // the instance's ClassDebugID
        qint64 dataVersion = 0;
        qint64 ownChanges = 0;
        bool operator==(const ContentMark&) const = default;
    };
    std::optional<ContentMark> contentMark();

    // The database file this instance has open, and whether it is open.
    bool isOpen() const { return m_conn.isOpen(); }
    QString databasePath() const { return m_conn.path(); }
    // The data source's registry key, and the database file its DBQ names (empty when it names none).
    static QString dataSourceKey();
    static QString dataSourceFile();
    // Why the constructor could not open the database; none when it opened it.
    const std::optional<DbError>& openError() const { return m_openError; }
    // logError with the open failure as the error being handled.
    void logOpenError(const QString& text, int level);

private:
    // execQuery with the level its failure is reported at.
    bool execAt(const QString& sql, const QVariantList& params, int level);
    // Runs a statement on the connection (no modalBusy, rs untouched); throws DbError.
    RecordsetPtr run(const QString& sql, const QVariantList& params = {});
    // Runs a statement and makes its result the current rs.
    RecordsetPtr runRs(const QString& sql, const QVariantList& params = {});
    // Reports a trapped error: label, CR LF, "Query: ", statement (with its values written in).
    void report(const DbError& error, const QString& label, const QString& sql, const QVariantList& params,
                int level);
    // Writes a level-1 entry (or other level) that is not about a database error (description empty).
    void note(const QString& text, int level);
    // A table/column name from a caller, checked against the schema; throws DbError when unknown.
    static QString checkedTable(const QString& table);
    static QString checkedColumn(const QString& table, const QString& column);

    // ---- Query helpers ----------------------------------------------------------------------------
    // Runs a statement that may only read (texts from rule files); its result becomes rs.
    RecordsetPtr runReadOnlyRs(const QString& sql, const QVariantList& params = {});
    // Reports a trapped error as label, CR LF, queryLabel ("Query: " or "Query:") and the statement.
    void reportAs(const DbError& error, const QString& label, const QString& queryLabel, const QString& sql,
                  const QVariantList& params, int level);
    // Runs a reader whose recordset goes back as is (empty or not); no recordset after a trapped error.
    RecordsetPtr readAsIs(const QString& sql, const QVariantList& params, const QString& label);
    // Runs a reader whose recordset goes back on its first row. No row writes notFound at notFoundLevel;
    // no recordset then, nor after a trapped error (label, queryLabel and the statement).
    RecordsetPtr readFirstRow(const QString& sql, const QVariantList& params, const QString& notFound,
                              int notFoundLevel, const QString& label,
                              const QString& queryLabel = QStringLiteral("Query: "));
    // Checked names, quoted where SQL needs it.
    static QString sqlTable(const QString& table);
    static QString sqlColumn(const QString& table, const QString& column);
    // " order by " with orderBy (a column, optionally ASC or DESC), else with orderField; empty for neither.
    static QString orderByClause(const QString& table, const QString& orderBy, const QString& orderField);
    // The company list's statement, its rows handed to onRow as they are read; false after its failure or
    // its empty result, both reported as getCompanyNames reports them.
    bool readCompanyNames(const std::function<void(const StatementRow& row)>& onRow);
    // The key-list rewrite behind updateContactList and updateDocList.
    int rewriteKeyLists(int newKey, int oldKey, const QString& table, int level, const QString& listColumn,
                        const QString& rowKeyColumn, const QString& label);

    // The parts of backupShortfall: a table's rows in the file against the database, and the check of a
    // file read whole.
    std::optional<QString> rowCountShortfall(const QString& table, qint64 inFile);
    std::optional<QString> wholeBackupShortfall(QFile& file);

    void registerDataSource();
    void openDatabase();
    // Creates the indexes of the contact import's lookups when the database lacks them.
    void addLookupIndexes();

    Connection m_conn;
    std::int32_t m_debugId = 0;
    std::optional<DbError> m_error; // the error being handled while logError runs
    std::optional<DbError> m_openError;
    int m_trappedErrors = 0;
    std::optional<DbError> m_lastTrapped;
};
