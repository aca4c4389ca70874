/*
 * Runs SQL on one SQLite database and reports failures as DbError. The calls that run a single
 * statement go through step, which refuses work once the transaction of an open guard is lost, and
 * runStatement, which prepares, binds and steps the statement and hands each row to a callback.
 * ConnectionTransaction guards a piece of work with a transaction, or with a savepoint when one is
 * already running; the connection counts the guards and keeps the failure that ended their
 * transaction until the last has left. open() must come first and also registers the SQL functions
 * zqdate and zqdatetime.
 */
#include "data/Connection.h"

#include "data/DateText.h"
#include "data/ErrorText.h"

#include <QDate>
#include <QDateTime>
#include <sqlite3.h>

namespace {

// Marks an error as SQLite's. isDiskFailure reads an error number as a SQLite code only when the
// error carries this source.
const QString kSqliteSource = QStringLiteral("SQLite");

QString argText(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    // sqlite3_value_text may convert the value, so it is called first and the length is asked for
    // afterwards; the other way round the length could belong to the old form.
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s) {
    // An empty result becomes Null, so a query can test with IS NULL for a text that gave no date.
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy at once; utf8 is gone when this function
    // returns.
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Reads 1 to maxDigits ASCII digits at s[*i].
bool readNumber(const unsigned char* s, int n, int* i, int maxDigits, int* value, int* digits) {
    *value = 0;
    *digits = 0;
    // Stops after maxDigits and leaves further digits unread, so the caller's check of the next
    // character turns longer numbers away: in "123/4/2024" the month is read as 12, and the "3" is
    // not the "/" expected there.
    while (*i < n && isDigit(s[*i]) && *digits < maxDigits) {
        *value = *value * 10 + (s[(*i)++] - '0');
        ++*digits;
    }
    return *digits > 0;
}

// The stored form "m/d/yyyy" (or "m/d/yy"), alone or with a time behind a blank, read from the text's
// bytes into "yyyy-MM-dd" without building strings: counting queries call zqdate once per row. It answers
// only for a valid date in that plain form; every other text goes through DateText, which gives the same
// answer for these.
bool plainIsoDate(const unsigned char* s, int n, char out[10]) {
    int i = 0, month = 0, day = 0, year = 0, digits = 0;
    if (!readNumber(s, n, &i, 2, &month, &digits) || i >= n || s[i++] != '/') return false;
    if (!readNumber(s, n, &i, 2, &day, &digits) || i >= n || s[i++] != '/') return false;
    if (!readNumber(s, n, &i, 4, &year, &digits)) return false;
    if (i < n) {
        // A time or other plain text behind the blank; line breaks and other characters are left to
        // DateText.
        if (s[i] != ' ') return false;
        for (int j = i; j < n; ++j)
            if (s[j] < 0x20 || s[j] > 0x7e) return false;
    }
    // Years of one or two digits are placed in 1930 to 2029: 29 becomes 2029, 30 becomes 1930. The
    // split must stay the same as DateText's, or the answer would depend on which of the two read
    // the text.
    if (digits <= 2) year += year < 30 ? 2000 : 1900;
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 and 2000 are leap years, 1900 is not.
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    // The eight digits are set one by one into their places, with blanks of the pattern left for
    // the dashes: "3/7/2024" gives 2, 0, 2, 4, 0, 3, 0, 7 and so "2024-03-07". No zero byte is
    // added; the caller passes the length 10 along.
    const int parts[] = {year / 1000, year / 100 % 10, year / 10 % 10, year % 10,
                         month / 10,  month % 10,      day / 10,       day % 10};
    const int at[] = {0, 1, 2, 3, 5, 6, 8, 9};
    for (int k = 0; k < 8; ++k)
        out[at[k]] = static_cast<char>('0' + parts[k]);
    out[4] = out[7] = '-';
    return true;
}

// The SQL function zqdate: gives a stored date text as "yyyy-MM-dd", which sorts and compares in
// date order. Null stays Null. The quick reader is tried first, and DateText gets what it
// declines.
void zqdateFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const unsigned char* text = sqlite3_value_text(argv[0]);
    char iso[10];
    if (text && plainIsoDate(text, sqlite3_value_bytes(argv[0]), iso)) {
        sqlite3_result_text(ctx, iso, 10, SQLITE_TRANSIENT);
        return;
    }
    resultText(ctx, DateText::isoDate(argText(argv[0])));
}

// The SQL function zqdatetime: the same for a date with a time, as "yyyy-MM-dd HH:mm:ss". A text
// that cannot be read gives Null, because resultText turns the empty string into Null.
void zqdatetimeFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime dt = DateText::parseDateTime(argText(argv[0]));
    resultText(ctx, dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString());
}

int readOnlyAuthorizer(void*, int action, const char*, const char*, const char*, const char*) {
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

// Binds one value by its type; index counts from 1, as SQLite's parameters do. Texts and blobs are
// copied by SQLite, so the value need not outlive the call.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& v) {
    if (v.isNull() || !v.isValid()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    // Utf8Text holds UTF-8 already and is bound as it stands, without the way through QString.
    if (v.metaType() == QMetaType::fromType<Utf8Text>()) {
        const QByteArray& t = static_cast<const Utf8Text*>(v.constData())->bytes;
        // A text of no bytes is empty text, never Null.
        sqlite3_bind_text(stmt, index, t.isEmpty() ? "" : t.constData(), static_cast<int>(t.size()),
                          SQLITE_TRANSIENT);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, v.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        return;
    }
    // SQLite has no date type, so a date is stored as DateText's short date text.
    case QMetaType::QDate: {
        const QByteArray t = DateText::shortDate(v.toDate()).toUtf8();
        sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

// A statement while it runs. A kept statement is reset and its values cleared after each run, so it holds
// no lock in between; any other is finalized.
struct InUse {
    sqlite3_stmt* s;
    bool kept;
    // Runs on each way out of runStatement, thrown errors included. Clearing the values also frees
    // the copies SQLite made of bound texts and blobs.
    ~InUse() {
        if (kept) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        } else {
            sqlite3_finalize(s);
        }
    }
};

// Binds every value of a statement; their number must be the statement's.
void bindAll(sqlite3_stmt* stmt, const QVariantList& params) {
    // Checked beforehand because SQLite itself takes a parameter without a value as Null and would
    // run the statement with it.
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size())
        throw DbError(
            QStringLiteral("Statement expects %1 parameters, %2 given.").arg(expected).arg(params.size()),
            SQLITE_RANGE, kSqliteSource);
    for (int i = 0; i < params.size(); ++i)
        bindValue(stmt, i + 1, params[i]);
}

// Appends the statement's current row to a recordset.
void addRow(sqlite3_stmt* stmt, int columns, Recordset& out) {
    for (int i = 0; i < columns; ++i) {
        // The type is that of the value stored in this row, not of the column's declaration:
        // SQLite may hold a number in one row and a text in the next.
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            out.addInteger(sqlite3_column_int64(stmt, i));
            break;
        case SQLITE_FLOAT:
            out.addReal(sqlite3_column_double(stmt, i));
            break;
        case SQLITE_TEXT:
            out.addText(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                        sqlite3_column_bytes(stmt, i));
            break;
        case SQLITE_BLOB:
            out.addBlob(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                        sqlite3_column_bytes(stmt, i));
            break;
        default:
            out.addNull();
            break;
        }
    }
    out.endRow();
}

// Tells whether anything but separators follows the first statement: "SELECT 1; " passes, "SELECT
// 1; SELECT 2" does not. An SQL comment at the end counts as more text too.
bool onlyTrailingSeparators(const char* tail) {
    for (; tail && *tail; ++tail)
        if (*tail != ';' && *tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n') return false;
    return true;
}

} // namespace

// True when the bytes are well-formed UTF-8 and also free of U+FEFF and of the code points Unicode
// sets aside as noncharacters. Each pass of the loop takes one character: its lead byte gives the
// length, and the rebuilt code is then checked. Empty input is accepted.
bool isPlainUtf8(const char* bytes, qsizetype n) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        // C0 and C1 could only start a needlessly long form of an ASCII character, and lead bytes
        // above F4 would go past U+10FFFF, so neither is in these ranges.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        // The text ends in the middle of a character; checked before the bytes that follow are
        // read.
        if (i + length > n) return false;
        // Each following byte adds 6 bits: E2 82 AC gives 2, then 0x82, then 0x20AC, the euro
        // sign.
        for (int k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        // The smallest code that needs this many bytes. E0 80 80 would give 0, which is below
        // 0x800 and so refused as an overlong form; the surrogates D800 to DFFF are no characters
        // of their own.
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        // The last test catches the two final codes of each plane, such as U+FFFE and U+1FFFF.
        if (code == 0xFEFF || (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE) return false;
        i += length;
    }
    return true;
}

// Returns a copy of the list in which each Utf8Text has become a QString with storage of its own,
// so those texts no longer depend on the buffer behind the original bytes. The list passed in is
// not changed.
QVariantList ownedValues(const QVariantList& values) {
    QVariantList owned = values;
    for (QVariant& v : owned)
        if (v.metaType() == QMetaType::fromType<Utf8Text>())
            v = QString::fromUtf8(static_cast<const Utf8Text*>(v.constData())->bytes);
    return owned;
}

Connection::~Connection() {
    close();
}

void Connection::open(const QString& path, bool create) {
    // An earlier database is closed first, so it is gone even when opening the new one fails.
    close();
    // Without create, a path with no file is an error instead of a new empty database.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails; it carries the message and
        // still has to be closed. Only when there was no memory for one is it null, and the text
        // then comes from the code.
        const QString msg =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(msg + QStringLiteral(": ") + path, rc, kSqliteSource);
    }
    m_db = db;
    m_path = path;
    // Result codes stay the plain primary ones; the one place that needs the finer code asks for
    // it through extendedErrorCode().
    sqlite3_extended_result_codes(m_db, 0);
    // A statement that meets another connection's lock keeps trying for up to 2 seconds before it
    // fails as busy.
    sqlite3_busy_timeout(m_db, 2000);
    // One plan per statement whatever its values: else SQLite prepares a kept statement again each time a
    // new value is bound where it would look at it for a plan (a LIKE pattern, which the keyword search
    // binds for every field it searches).
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_QPSG, 1, nullptr);
    // Functions belong to the connection, so they are registered at each opening.
    // SQLITE_DETERMINISTIC promises the same answer for the same text, which allows them in
    // indexes; the functions must keep to that.
    sqlite3_create_function_v2(m_db, "zqdate", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, zqdateFunc,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "zqdatetime", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               zqdatetimeFunc, nullptr, nullptr, nullptr);
}

void Connection::close() {
    if (m_db) {
        // The kept statements go first: sqlite3_close_v2 holds a connection alive as long as one
        // of its statements exists.
        clearStatements();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_lost.reset();
}

// Throws the error SQLite has just reported. It has to be called before the next call on the
// connection, which would replace the message.
void Connection::fail(int rc) const {
    DbError error(QString::fromUtf8(sqlite3_errmsg(m_db)), rc, kSqliteSource);
    // A failure of the disk met inside a step of SQLite's own (a full-text index opening its tables) comes
    // with the step's message; the disk's reason is added, so the user learns what went wrong.
    if (const QString reason = QString::fromUtf8(sqlite3_errstr(rc));
        isDiskFailure(error) && !error.description.contains(reason))
        error.description += QStringLiteral(" (") + reason + QLatin1Char(')');
    throw error;
}

bool isDiskFailure(const DbError& error) {
    if (error.source != kSqliteSource) return false;
    // The low byte of an extended code is its primary code, so a finer one such as 266, a read
    // error, is recognised as SQLITE_IOERR, 10.
    switch (error.number & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_READONLY:
        return true;
    default:
        return false;
    }
}

RecordsetPtr Connection::execute(const QString& sql, const QVariantList& params) {
    return run(sql, params, false);
}

RecordsetPtr Connection::executeReadOnly(const QString& sql, const QVariantList& params) {
    return run(sql, params, true);
}

sqlite3_stmt* Connection::prepare(const QString& sql, bool readOnly, bool keep, bool* kept) {
    const QByteArray text = sql.toUtf8();
    *kept = false;
    // Statements are found by their exact text, so only those that keep their values in parameters
    // are met again.
    if (keep && !readOnly) {
        if (sqlite3_stmt* stmt = m_statements.value(text)) {
            *kept = true;
            return stmt;
        }
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // SQLite asks the authorizer while it compiles, so it is set for this one call only. It is
    // taken off before the result is checked; otherwise a failure would leave it in force for
    // later statements.
    if (readOnly) sqlite3_set_authorizer(m_db, readOnlyAuthorizer, nullptr);
    const int prc = sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &stmt, &tail);
    if (readOnly) sqlite3_set_authorizer(m_db, nullptr, nullptr);
    if (prc != SQLITE_OK) fail(prc);
    // SQLite reports success without a statement when the text is empty or holds only comments.
    if (!stmt)
        throw DbError(QStringLiteral("Command text was not set for the command object."), SQLITE_MISUSE,
                      kSqliteSource);
    const bool several = !onlyTrailingSeparators(tail);
    // Nobody owns the statement yet, so it is finalized here before either error is thrown.
    if (several || (readOnly && !sqlite3_stmt_readonly(stmt))) {
        sqlite3_finalize(stmt);
        if (several)
            throw DbError(QStringLiteral("Only one statement can be run at a time."), SQLITE_ERROR,
                          kSqliteSource);
        throw DbError(QStringLiteral("not authorized"), SQLITE_AUTH, kSqliteSource);
    }
    // Statements that may only read are prepared under the authorizer each time; the others are kept, so a
    // statement run again and again (the rows of an import) is prepared once.
    if (keep && !readOnly) {
        // A full store is emptied as a whole before the new statement goes in; those still needed
        // are simply prepared again at their next use.
        if (m_statements.size() >= kKeptStatements) clearStatements();
        m_statements.insert(text, stmt);
        *kept = true;
    }
    return stmt;
}

void Connection::clearStatements() {
    for (sqlite3_stmt* stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    m_statements.clear();
}

// Collects the rows in memory. The names are read before the first row, so a query that finds
// nothing still returns a recordset with its fields.
RecordsetPtr Connection::run(const QString& sql, const QVariantList& params, bool readOnly) {
    auto result = std::make_shared<Recordset>();
    QStringList names;
    step(
        sql, params, readOnly, true,
        [&result](sqlite3_stmt* stmt, int columns) { addRow(stmt, columns, *result); }, &names);
    result->setFieldNames(std::move(names));
    return result;
}

// The row given to onRow is a view of the running statement and is valid only during that call,
// since the next step replaces its values.
QStringList Connection::stream(const QString& sql, const QVariantList& params,
                               const std::function<void(const StatementRow& row)>& onRow) {
    // A statement whose rows are handed out one at a time is its own: the receiver may run statements.
    QStringList names;
    step(
        sql, params, false, false, [&onRow](sqlite3_stmt* stmt, int) { onRow(StatementRow(stmt)); }, &names);
    return names;
}

// Uses a kept statement, unlike stream: if onRow ran the same text on this connection, it would
// get this very statement and reset it in the middle of its rows. Returns the number of rows
// handed out.
qint64 Connection::forEachRow(const QString& sql, const QVariantList& params,
                              const std::function<void(const StatementRow& row)>& onRow) {
    return step(
        sql, params, false, true, [&onRow](sqlite3_stmt* stmt, int) { onRow(StatementRow(stmt)); }, nullptr);
}

ConnectionTransaction::ConnectionTransaction(Connection& db) : m_db(db) {
    // Inside a guard whose transaction the database has ended, this is refused like any statement.
    if (m_db.inTransaction()) {
        // The depth makes the name unique among the open guards: with one guard open, the next
        // savepoint is zq_save_2.
        m_savepoint = QStringLiteral("zq_save_%1").arg(m_db.guardDepth() + 1);
        m_db.execute(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else {
        // IMMEDIATE takes the write lock now, so a conflict with another writer shows here and not
        // halfway through the work.
        m_db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    }
    // Reached only when the statement above succeeded; if it throws, the guard was never counted
    // and no destructor runs.
    m_open = true;
    m_db.enterGuard();
}

ConnectionTransaction::~ConnectionTransaction() {
    // Does nothing after a successful commit; leaving the scope in any other way, by an exception
    // for instance, undoes the work.
    rollback();
}

// When it throws, m_open stays set, so the destructor still rolls back and leaves the guard.
void ConnectionTransaction::commit() {
    if (!m_open) return;
    // The database has rolled the work back already: the guard's end gives the failure that did it, as it
    // was met, instead of committing what ran after it.
    if (m_db.transactionLost()) throw m_db.lostTransaction();
    if (m_savepoint.isEmpty()) {
        try {
            m_db.execute(QStringLiteral("COMMIT"));
        } catch (const DbError&) {
            // The work is committed once the journal is gone; the lock that could not be released after
            // that, as the last step, takes nothing back (the next statement takes the lock afresh).
            if (m_db.inTransaction() || m_db.extendedErrorCode() != SQLITE_IOERR_UNLOCK) throw;
        }
    } else {
        // Only folds the work into the level outside; it is lost all the same if that level rolls
        // back.
        m_db.execute(QStringLiteral("RELEASE ") + m_savepoint);
    }
    m_open = false;
    m_db.leaveGuard();
}

void ConnectionTransaction::rollback() {
    if (!m_open) return;
    // Cleared first, so a second call, such as the destructor's after an explicit rollback, does
    // nothing.
    m_open = false;
    // Leaves the guard on each way out below, the early return included, and only after the
    // rollback has run.
    struct Leave {
        Connection& db;
        ~Leave() { db.leaveGuard(); }
    } leave{m_db};
    // SQLite ends the whole transaction by itself after some errors; then there is nothing to undo.
    if (!m_db.inTransaction()) return;
    try {
        if (m_savepoint.isEmpty()) {
            m_db.execute(QStringLiteral("ROLLBACK"));
        } else {
            // ROLLBACK TO undoes the changes but keeps the savepoint itself open; RELEASE then
            // removes it.
            m_db.execute(QStringLiteral("ROLLBACK TO ") + m_savepoint);
            m_db.execute(QStringLiteral("RELEASE ") + m_savepoint);
        }
    } catch (const DbError&) {
        // Nothing more can be done here; the outer level still rolls back.
    }
}

void Connection::leaveGuard() {
    if (m_guards > 0) --m_guards;
    // Kept until the outermost guard has left, so that each level in between is refused and is
    // given the same cause.
    if (m_guards == 0) m_lost.reset();
}

DbError Connection::lostTransaction() const {
    // The recorded failure, if one was noted; the general text stands in when the transaction
    // ended without it.
    if (m_lost) return *m_lost;
    return DbError(QStringLiteral("The transaction was ended before its work was complete; nothing of it "
                                  "was kept."),
                   SQLITE_ABORT, kSqliteSource);
}

void Connection::refuseWhenLost() const {
    if (!transactionLost()) return;
    DbError refusal = lostTransaction();
    // Set on a copy, so that a caller can tell a statement that was turned away from the failure
    // that caused it.
    refusal.refused = true;
    throw refusal;
}

void Connection::noteFailure(const DbError& error) {
    // Only the first failure is kept, as it is the one that ended the transaction.
    if (!m_lost && transactionLost()) m_lost = error;
}

qint64 Connection::step(const QString& sql, const QVariantList& params, bool readOnly, bool keep,
                        const std::function<void(sqlite3_stmt* statement, int columns)>& onRow,
                        QStringList* names) {
    if (!m_db)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), SQLITE_MISUSE,
                      kSqliteSource);
    // Outside the try block, so a refusal is not itself noted as a failure.
    refuseWhenLost();
    try {
        return runStatement(sql, params, readOnly, keep, onRow, names);
    } catch (const DbError& e) {
        // Errors of type DbError that onRow throws come through here as well.
        noteFailure(e);
        throw;
    }
}

qint64 Connection::runStatement(const QString& sql, const QVariantList& params, bool readOnly, bool keep,
                                const std::function<void(sqlite3_stmt* statement, int columns)>& onRow,
                                QStringList* names) {
    bool kept = false;
    sqlite3_stmt* stmt = prepare(sql, readOnly, keep, &kept);
    // Set up before the values are bound, so a wrong number of parameters also gives the statement
    // back.
    const InUse inUse{stmt, kept};
    bindAll(stmt, params);

    const int cols = sqlite3_column_count(stmt);
    if (names) {
        names->reserve(cols);
        for (int i = 0; i < cols; ++i)
            *names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    }
    qint64 rows = 0;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        // A statement without result rows ends here on its first step and returns 0.
        if (rc == SQLITE_DONE) return rows;
        if (rc != SQLITE_ROW) fail(rc);
        ++rows;
        onRow(stmt, cols);
    }
}

int StatementRow::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QByteArray StatementRow::columnName(int column) const {
    return QByteArray(sqlite3_column_name(m_stmt, column));
}

StatementRow::Type StatementRow::type(int column) const {
    // A plain cast, so the values of Type must equal SQLite's own column type codes.
    return static_cast<Type>(sqlite3_column_type(m_stmt, column));
}

qint64 StatementRow::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double StatementRow::real(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

// Gives a view into SQLite's memory without copying; it ends with the next step or reset of the
// statement. Numbers and Null give an empty view, so the type must be asked for to tell them from
// an empty text.
QByteArrayView StatementRow::bytes(int column) const {
    const void* data = nullptr;
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_TEXT:
        data = sqlite3_column_text(m_stmt, column);
        break;
    case SQLITE_BLOB:
        data = sqlite3_column_blob(m_stmt, column);
        break;
    default:
        return {};
    }
    return QByteArrayView(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, column));
}

// Sets the type and only the members that belong to it; for Null the value stays as it was
// constructed.
StoredValue StatementRow::value(int column) const {
    StoredValue v;
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        v.type = StoredValue::Integer;
        v.integer = sqlite3_column_int64(m_stmt, column);
        break;
    case SQLITE_FLOAT:
        v.type = StoredValue::Real;
        v.real = sqlite3_column_double(m_stmt, column);
        break;
    case SQLITE_TEXT:
        v.type = StoredValue::Text;
        v.bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        v.size = sqlite3_column_bytes(m_stmt, column);
        break;
    case SQLITE_BLOB:
        v.type = StoredValue::Blob;
        v.bytes = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        v.size = sqlite3_column_bytes(m_stmt, column);
        break;
    default:
        break;
    }
    return v;
}

// Compares the names anew on each call, ignoring case, and returns the first match. An unknown
// name is an error, never -1.
int StatementRow::columnIndex(const QString& name) const {
    const int columns = sqlite3_column_count(m_stmt);
    for (int i = 0; i < columns; ++i)
        if (name.compare(QString::fromUtf8(sqlite3_column_name(m_stmt, i)), Qt::CaseInsensitive) == 0)
            return i;
    throwItemNotFound();
}

void Connection::executeScript(const QString& sql) {
    if (!m_db)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), SQLITE_MISUSE,
                      kSqliteSource);
    refuseWhenLost();
    char* err = nullptr;
    // sqlite3_exec runs the statements one after another and stops at the first that fails;
    // outside a transaction the ones before it remain done.
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        // SQLite allocated the message, so it is freed here, after msg has taken its copy.
        sqlite3_free(err);
        const DbError error(msg, rc, kSqliteSource);
        noteFailure(error);
        throw error;
    }
}

qint64 Connection::lastInsertRowId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}
int Connection::changes() const {
    return m_db ? sqlite3_changes(m_db) : 0;
}
int Connection::extendedErrorCode() const {
    return m_db ? sqlite3_extended_errcode(m_db) : SQLITE_MISUSE;
}
bool Connection::inTransaction() const {
    // SQLite switches autocommit off for as long as a transaction is open, whether BEGIN or a
    // savepoint started it.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

// Puts the values in place of the question marks, in order, to give a text for reading. It is not
// meant to be run: quotes inside a value are not doubled.
QString statementText(const QString& sql, const QVariantList& params) {
    if (params.isEmpty()) return sql;
    QString out;
    int next = 0;
    bool inQuote = false;
    for (QChar c : sql) {
        // A question mark inside quotes is ordinary text and takes no value. A doubled quote
        // switches the flag twice and so leaves it as it was.
        if (c == QLatin1Char('\'')) inQuote = !inQuote;
        // When the values run out, the remaining question marks stay in the text.
        if (c == QLatin1Char('?') && !inQuote && next < params.size()) {
            const QVariant& v = params[next++];
            if (v.isNull() || !v.isValid())
                out += QStringLiteral("Null");
            else if (v.metaType() == QMetaType::fromType<Utf8Text>())
                out += QLatin1Char('\'') +
                       ErrorText::clipped(
                           QString::fromUtf8(static_cast<const Utf8Text*>(v.constData())->bytes)) +
                       QLatin1Char('\'');
            else if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QDate)
                out += QLatin1Char('\'') +
                       (v.typeId() == QMetaType::QDate ? DateText::shortDate(v.toDate())
                                                       : ErrorText::clipped(v.toString())) +
                       QLatin1Char('\'');
            else
                out += ErrorText::clipped(variantText(v));
        } else {
            out += c;
        }
    }
    return out;
}
