/*
 * Opens the program's SQLite database and runs statements on it, turning a DbError into a log
 * entry where callers want a plain result. The constructor registers the data source on a first
 * start, reads the path back from those settings, opens or creates the file and tests it; a
 * DbError on the way is kept in m_openError. After that run() and runRs() throw, while
 * execQuery(), getExecQueryRecords() and readRows() report and return false or null. The member rs
 * holds the last recordset that came through runRs(), and m_error is what logError() adds to a
 * message.
 */
#include "data/dataZQ.h"

#include "data/DerivedSchema.h"
#include "data/ErrorText.h"
#include "data/OpLog.h"
#include "data/Schema.h"
#include "data/StoredText.h"
#include "data/globalZQ.h"
#include "data/modClassIDGenerator.h"
#include "platform/FirstStart.h"
#include "platform/PathHelpers.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "platform/SystemFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <sqlite3.h>

namespace reg = platform::reg;

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kDataSourceName = QStringLiteral("Plenwick");
const QString kDatabaseFile = QStringLiteral("Plenwick.db");
const QString kBlankDatabase = QStringLiteral("blank/Plenwick.db");
const QString kDataSourceDefaults = QStringLiteral("Plenwick.dsn");

// The connection string default that registration writes; kept in a shipped file, not in code.
QString defaultConnectionString() {
    // Gives what follows the prefix "ConnectionString=" (17 characters) in the first line that
    // starts with it. A file that does not open or has no such line gives empty text, and
    // registerDataSource() then writes no value.
    QFile f(platform::shippedFile(kDataSourceDefaults));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QStringLiteral("ConnectionString="))) return line.mid(17);
    }
    return {};
}

void setText(reg::Handle key, const QString& name, const QString& text) {
    reg::setValue(key, name, reg::REG_SZ, reg::encodeText(text));
}

void setNumber(reg::Handle key, const QString& name, std::int32_t n) {
    reg::setValue(key, name, reg::REG_DWORD, QByteArray(reinterpret_cast<const char*>(&n), 4));
}

// Text that earlier versions stored decomposed, or with control characters read from files, is mended
// once, so that names read now find it. A database that cannot take it is still used, as it was; the next
// opening tries again.
void mendStoredText(Connection& db) {
    OpLog& log = globalZQ::operationLog();
    try {
        const StoredText::Mended mended = StoredText::mend(db);
        if (mended.cleaned > 0)
            log.AddLog(QStringLiteral("Stored text cleaned: %1 rows held control characters read from files")
                           .arg(mended.cleaned));
        if (mended.composed > 0)
            log.AddLog(QStringLiteral("Stored text composed: %1 rows written decomposed by earlier versions")
                           .arg(mended.composed));
    } catch (const DbError& e) {
        log.AddLog(QStringLiteral("Stored text not composed, the database is as it was: ") + e.description);
    }
}
} // namespace

QString dataZQ::dataSourceKey() {
    return QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\") + kDataSourceName;
}

dataZQ::dataZQ() : dataZQ(0) {}

dataZQ::dataZQ(int initErrorLevel) {
    m_debugId = modClassIDGenerator::nextClassId();
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(QStringLiteral("Registry creating"));
    // Comes first because it writes the DBQ path and the ConnectionString that are read below.
    if (platform::isFirstStart()) registerDataSource();
    rs = std::make_shared<Recordset>();

    // Stays empty until the file is open, so the report carries a query only when the test itself
    // failed.
    QString q;
    try {
        // A value already in globalZQ::connectionString is kept; while it is empty, the next
        // gateway looks the setting up again.
        if (globalZQ::connectionString.isEmpty())
            globalZQ::connectionString =
                reg::text(reg::HKEY_CURRENT_USER, dataSourceKey(), QStringLiteral("ConnectionString"))
                    .value_or(QString());
        openDatabase();
        // One row tells that the table can be read.
        q = QStringLiteral("Select * from Company LIMIT 1");
        runRs(q);
        globalZQ::operationLog().AddLog(QStringLiteral("Test DSN Connection Passed"));
    } catch (const DbError& e) {
        // A connection that opened but failed the test must not stay in use.
        m_conn.close();
        m_openError = e;
        report(e, QStringLiteral("DataZQ-Init"), q, {}, initErrorLevel);
    }
}

QString dataZQ::dataSourceFile() {
    return reg::text(reg::HKEY_CURRENT_USER, dataSourceKey(), QStringLiteral("DBQ")).value_or(QString());
}

void dataZQ::logOpenError(const QString& text, int level) {
    // m_error is lent the opening error for this one message and then reset, so later messages do
    // not carry it; m_openError stays and can be logged again.
    m_error = m_openError;
    logError(text, level);
    m_error.reset();
}

dataZQ::~dataZQ() {
    if (m_conn.isOpen()) m_conn.close();
}

void dataZQ::registerDataSource() {
    OpLog& log = globalZQ::operationLog();
    log.AddLog(QStringLiteral("FInstall"));
    const QString dbq = QDir(platform::programFolder()).filePath(kDatabaseFile);
    // The program's driver is the SQLite library it is linked with.
    const QString driver = GetWindowsSysDir() + QStringLiteral("libsqlite3.so.0");
    const QString fil = QStringLiteral("MS Access;");
    log.AddLog(QStringLiteral("DSN variables Assigned"));

    reg::Handle key = 0;
    reg::createKey(reg::HKEY_CURRENT_USER, dataSourceKey(), &key);
    setText(key, QStringLiteral("DBQ"), dbq);
    setText(key, QStringLiteral("Driver"), driver);
    setNumber(key, QStringLiteral("DriverID"), 25);
    setText(key, QStringLiteral("FIL"), fil);
    setNumber(key, QStringLiteral("SafeTransactions"), 0);
    setText(key, QStringLiteral("UID"), QString());
    const QString connection = defaultConnectionString();
    // An empty default is not written, so it cannot blank a value that is already there.
    if (!connection.isEmpty()) setText(key, QStringLiteral("ConnectionString"), connection);
    reg::closeKey(key);
    log.AddLog(QStringLiteral("ODBC.INI setting created"));

    reg::createKey(reg::HKEY_CURRENT_USER, dataSourceKey() + QStringLiteral("\\Engines"), &key);
    reg::closeKey(key);
    log.AddLog(QStringLiteral("ODBC Engines setting created"));

    reg::createKey(reg::HKEY_CURRENT_USER, dataSourceKey() + QStringLiteral("\\Engines\\Jet"), &key);
    setText(key, QStringLiteral("ImplicitCommitSync"), QString());
    setNumber(key, QStringLiteral("MaxBufferSize"), 2048);
    setNumber(key, QStringLiteral("PageTimeout"), 5);
    setNumber(key, QStringLiteral("Threads"), 3);
    setText(key, QStringLiteral("UserCommitSync"), QStringLiteral("Yes"));
    reg::closeKey(key);
    log.AddLog(QStringLiteral("ODBC Jet setting created"));

    reg::setText(reg::HKEY_CURRENT_USER, QStringLiteral("Software\\ODBC\\ODBC.INI\\ODBC Data Sources"),
                 kDataSourceName, QStringLiteral("SQLite 3 (Zarqen)"));
    log.AddLog(QStringLiteral("ODBC Data Sources Modified"));
}

void dataZQ::openDatabase() {
    const QString dbq = dataSourceFile();
    // Thrown with SQLITE_CANTOPEN, so the constructor handles a missing registration like a
    // failure of SQLite itself.
    if (dbq.isEmpty())
        throw DbError(QStringLiteral("Data source name not found: ") + kDataSourceName, SQLITE_CANTOPEN,
                      QStringLiteral("SQLite"));
    if (!QFileInfo::exists(dbq)) {
        // A first start puts a blank database where the data source points; later runs never do,
        // so a database that went missing is reported instead of silently replaced by an empty one.
        if (!platform::isFirstStart())
            throw DbError(QStringLiteral("Could not find file '") + dbq + QStringLiteral("'."),
                          SQLITE_CANTOPEN, QStringLiteral("SQLite"));
        // QFile::copy does not create folders, so the one for the database is made first.
        QDir().mkpath(QFileInfo(dbq).absolutePath());
        const QString blank = platform::shippedFile(kBlankDatabase);
        QString error;
        // A shipped blank database is copied; without one the schema builds it. QFile::copy takes
        // over the permissions of its source, so a read-only shipped file would give a database
        // that cannot be written; that is why they are set afterwards.
        const bool made =
            QFileInfo::exists(blank)
                ? QFile::copy(blank, dbq) && QFile(dbq).setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                                                                       QFile::ReadGroup | QFile::ReadOther)
                : Schema::createBlankDatabase(dbq, Schema::initialSettings(), &error);
        if (!made)
            throw DbError(QStringLiteral("Could not create the database '") + dbq + QStringLiteral("'. ") +
                              error,
                          SQLITE_CANTOPEN, QStringLiteral("SQLite"));
    }
    // A DbError here or in DerivedSchema::ensure() ends the opening, whereas the two steps after
    // them catch their own and let it go on.
    m_conn.open(dbq, false);
    // The indexes of saves and searches, built for a database that does not have them yet.
    DerivedSchema::ensure(m_conn);
    addLookupIndexes();
    mendStoredText(m_conn);
}

void dataZQ::addLookupIndexes() {
    // Databases made before the contact import looked streets and names up get the indexes on opening.
    static const char* const kIndexes[][2] = {
        {"AddressStreet", "CREATE INDEX IF NOT EXISTS AddressStreet ON Address(Address1)"},
        {"ContactName", "CREATE INDEX IF NOT EXISTS ContactName ON Contact(LastName, FirstName)"}};
    try {
        // The name is looked up first, so a database that has both indexes sees only reads here.
        // The first failure ends the loop, leaving the rest to the next opening. run() is used so
        // that rs is not touched.
        for (const auto& index : kIndexes) {
            const RecordsetPtr found =
                run(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?"),
                    {QString::fromLatin1(index[0])});
            if (found->isEmpty()) run(QString::fromLatin1(index[1]));
        }
    } catch (const DbError&) {
        // A database that cannot take them (read-only, busy) is still used; its lookups are only slower.
    }
}

RecordsetPtr dataZQ::run(const QString& sql, const QVariantList& params) {
    return m_conn.execute(sql, params);
}

RecordsetPtr dataZQ::runRs(const QString& sql, const QVariantList& params) {
    // When execute() throws, the assignment does not happen and rs still holds the recordset from
    // before.
    rs = m_conn.execute(sql, params);
    return rs;
}

void dataZQ::report(const DbError& error, const QString& label, const QString& sql,
                    const QVariantList& params, int level) {
    reportAs(error, label, QStringLiteral("Query: "), sql, params, level);
}

void dataZQ::note(const QString& text, int level) {
    // Without this, the text would be logged along with an error left from before.
    m_error.reset();
    logError(text, level);
}

QString dataZQ::checkedTable(const QString& table) {
    // Table names cannot be bound as parameters, so a caller that builds a statement should put in
    // the name returned here, not the text it was given. An unknown name throws in the manner of
    // SQLite.
    const QString name = Schema::tableName(table);
    if (name.isEmpty())
        throw DbError(QStringLiteral("no such table: ") + table, SQLITE_ERROR, QStringLiteral("SQLite"));
    return name;
}

QString dataZQ::checkedColumn(const QString& table, const QString& column) {
    const QString name = Schema::columnName(table, column);
    if (name.isEmpty())
        throw DbError(QStringLiteral("no such column: ") + column, SQLITE_ERROR, QStringLiteral("SQLite"));
    return name;
}

bool dataZQ::execQuery(const QString& sql, const QVariantList& params) {
    return execAt(sql, params, 0);
}

bool dataZQ::execAt(const QString& sql, const QVariantList& params, int level) {
    // Held until the method returns, so it covers the report of a failure too.
    globalZQ::ModalBusyHold hold;
    try {
        runRs(sql, params);
        return true;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-ExecQuery"), sql, params, level);
        return false;
    }
}

RecordsetPtr dataZQ::getExecQueryRecords(const QString& sql, const QVariantList& params) {
    try {
        return runRs(sql, params);
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetExecQueryRecords"), sql, params, 0);
        // Null means that the statement failed; a query that finds no row gives an empty recordset
        // instead. Callers have to test for null before they use the result.
        return nullptr;
    }
}

bool dataZQ::readRows(const QString& sql, const QVariantList& params,
                      const std::function<void(const StatementRow& row)>& onRow) {
    try {
        // Rows go straight to onRow and rs is not changed. When the result is false, onRow may
        // already have had some rows, so a caller must not take them for the whole answer.
        m_conn.forEachRow(sql, params, onRow);
        return true;
    } catch (const DbError& e) {
        // The label is that of getExecQueryRecords(), so an entry with it can come from either
        // method.
        report(e, QStringLiteral("DataZQ-GetExecQueryRecords"), sql, params, 0);
        return false;
    }
}

void dataZQ::logError(const QString& text, int level) {
    const QString message =
        ErrorText::message(m_error ? m_error->description : QString(), m_error ? m_error->number : 0,
                           m_error ? m_error->source : QString(), text);
    ErrLogger logger;
    // Levels of 0 or less become 2, so a caller that passes 0 gets that default; 1 or 3 goes on as
    // it is.
    logger.AddLog(message, level <= 0 ? 2 : level);
}

QString dataZQ::GetWindowsSysDir() {
    const QString folder = platform::systemFolder();
    if (folder.isEmpty()) return {};
    QString path = StripTerminator(folder);
    AddDirSep(path);
    return path;
}

// The gateway offers the shared path helpers under its own name, as its callers expect.
void dataZQ::AddDirSep(QString& path) {
    platform::AddDirSep(path);
}

QString dataZQ::StripTerminator(const QString& s) {
    return platform::StripTerminator(s);
}

QString dataZQ::errType(const QString& code) {
    return code == QLatin1String("001") ? QStringLiteral("AdjustJProfile - frmData") : QString();
}

// Gives the first word as written, whatever its length, and of the others those longer than three
// characters. "Smith, Bob Field-Sales" gives "Smith,", "Field" and "Sales": Bob is too short, and
// the hyphen separates words. The list has at least one entry, which is empty for empty text or a
// leading blank.
QStringList dataZQ::splitWords(const QString& text) {
    QStringList words;
    const int blank = text.indexOf(QLatin1Char(' '));
    words << (blank < 0 ? text : text.left(blank)).trimmed();
    if (blank < 0) return words;
    QString rest = text;
    rest.remove(QLatin1Char(',')).remove(QLatin1Char(':')).remove(QLatin1Char(';'));
    rest.replace(QLatin1Char('-'), QLatin1Char(' '));
    // The first word is taken from the original text; the further words come after the first blank of
    // the cleaned text.
    const int restBlank = rest.indexOf(QLatin1Char(' '));
    // A hyphen in the first word becomes the first blank of rest: "North-East Sales" gives
    // "North-East", "East" and "Sales". restBlank is found in any case, since text has a blank and
    // the cleaning removes none.
    const QStringList pieces = rest.mid(restBlank + 1).split(QLatin1Char(' '));
    for (const QString& piece : pieces) {
        const QString w = piece.trimmed();
        if (w.size() > 3) words << w;
    }
    return words;
}

QString dataZQ::nzString(const QVariant& value) {
    return variantText(value);
}

void dataZQ::deferTextIndexes(const QStringList& tables) {
    // A DbError passes to the caller here and in catchUpTextIndexes(); neither reports it.
    DerivedSchema::deferFullText(m_conn, tables);
}

void dataZQ::catchUpTextIndexes() {
    DerivedSchema::catchUpFullText(m_conn);
}

// ---- Transactions ------------------------------------------------------------------------------------

dataZQ::Transaction::Transaction(dataZQ& db) : ConnectionTransaction(db.m_conn) {}

std::optional<dataZQ::ContentMark> dataZQ::contentMark() {
    if (!m_conn.isOpen()) return std::nullopt;
    try {
        // data_version moves with every commit of another connection; this connection's own changes
        // leave it alone, so its count of changed rows goes with it.
        const RecordsetPtr r = m_conn.execute(QStringLiteral("PRAGMA data_version"));
        if (r->isEmpty()) return std::nullopt;
        // Both numbers belong to this connection, so the gateway's id goes along to keep the marks
        // of different gateways apart. Three rows updated here move the count from 10 to 13 while
        // data_version stays.
        return ContentMark{m_debugId, r->at(0, 0).toLongLong(), sqlite3_total_changes64(m_conn.handle())};
    } catch (const DbError&) {
        // The failure is not logged; a caller without a mark cannot tell whether the content
        // changed.
        return std::nullopt;
    }
}
