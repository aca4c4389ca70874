// The backup of the user's database before an upgrade: its name, its content, and a locked database.
#include "setup/DatabaseBackup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using zqsetup::DatabaseBackup;

namespace {

// The result code is not looked at, and SQLite creates a missing file on first write. The caller
// owns the handle and must close it.
sqlite3* open(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    return db;
}

// A failed ASSERT leaves only this helper: the test is marked as failed but goes on with its next
// statement.
void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

// Gives an empty name when the file can't be read as such a database.
QString firstName(const QString& path) {
    sqlite3* db = open(path);
    sqlite3_stmt* st = nullptr;
    QString name;
    if (sqlite3_prepare_v2(db, "select Name from Company order by rowid", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // The statement must go first, as sqlite3_close refuses to close a connection that still has
    // one. Finalizing a null statement does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return name;
}

// The company goes into the SQL as it is, so it may not contain a single quote. Closing the handle
// leaves no lock for the test to run into.
QString makeDatabase(const QString& path, const char* company) {
    sqlite3* db = open(path);
    exec(db, "create table Company(Name text)");
    exec(db, (QByteArray("insert into Company values('") + company + "')").constData());
    sqlite3_close(db);
    return path;
}

} // namespace

TEST(DatabaseBackup, AnEarlierBackupIsNeverTakenForTheNewOne) {
    QTemporaryDir dir;
    const QDateTime now(QDate(2024, 3, 1), QTime(9, 5, 7));
    EXPECT_EQ(DatabaseBackup::freeName(dir.path(), now), "PlenwickBKUP.db");
    // Opening for writing creates the file, and the temporary object closes it at once. An empty
    // file is enough to take the name.
    QFile(dir.path() + "/PlenwickBKUP.db").open(QIODevice::WriteOnly);
    EXPECT_EQ(DatabaseBackup::freeName(dir.path(), now), "PlenwickBKUP-20240301-090507.db");
    QFile(dir.path() + "/PlenwickBKUP-20240301-090507.db").open(QIODevice::WriteOnly);
    // The time stamp has whole seconds, so a second backup within one needs a counter, which
    // starts at 2.
    EXPECT_EQ(DatabaseBackup::freeName(dir.path(), now), "PlenwickBKUP-20240301-090507-2.db");
    // A dangling link holds its name too.
    QFile::link(dir.path() + "/nowhere", dir.path() + "/PlenwickBKUP-20240301-090507-2.db");
    // Qt's usual check for existence follows links and would call this name free.
    EXPECT_EQ(DatabaseBackup::freeName(dir.path(), now), "PlenwickBKUP-20240301-090507-3.db");
}

TEST(DatabaseBackup, TheCopyHoldsTheDatabaseAndNeverReplacesAFile) {
    QTemporaryDir dir;
    const QString source = makeDatabase(dir.path() + "/Plenwick.db", "Acme");
    const QString target = dir.path() + "/PlenwickBKUP.db";
    // An empty result means success; a failure comes back as a value.
    EXPECT_FALSE(DatabaseBackup::copy(source, target).has_value());
    EXPECT_EQ(firstName(target), "Acme");

    const auto again = DatabaseBackup::copy(source, target);
    ASSERT_TRUE(again.has_value());
    // 17 is the system's error number for a file that already exists.
    EXPECT_EQ(again->line(), "FAILED: File exists ZQSetup 17");
    EXPECT_EQ(firstName(target), "Acme");
}

TEST(DatabaseBackup, ALockedDatabaseIsWaitedForThenReportedAndNothingIsLeft) {
    QTemporaryDir dir;
    const QString source = makeDatabase(dir.path() + "/Plenwick.db", "Acme");
    sqlite3* holder = open(source);
    // An exclusive transaction with a pending insert keeps other connections from reading, so the
    // copy can't start until the holder lets go, which it never does here.
    exec(holder, "PRAGMA locking_mode=EXCLUSIVE");
    exec(holder, "BEGIN EXCLUSIVE");
    exec(holder, "insert into Company values('Pending')");

    const QString target = dir.path() + "/PlenwickBKUP.db";
    QElapsedTimer timer;
    timer.start();
    // The wait is in milliseconds. The lower bound shows that it was used up, the upper one that
    // the call then gave up.
    const auto failure = DatabaseBackup::copy(source, target, 300);
    EXPECT_GE(timer.elapsed(), 300);
    EXPECT_LT(timer.elapsed(), 5000);
    ASSERT_TRUE(failure.has_value());
    // 5 is SQLITE_BUSY.
    EXPECT_EQ(failure->line(), "FAILED: database is locked SQLite 5");
    EXPECT_FALSE(QFileInfo::exists(target));
    exec(holder, "ROLLBACK");
    // In exclusive locking mode the lock outlives the rollback, so the holder has to be closed
    // before the database is read again.
    sqlite3_close(holder);
    EXPECT_EQ(firstName(source), "Acme");

    // A file that is no database at all.
    QFile junk(dir.path() + "/junk.db");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'j'));
    junk.close();
    const auto bad = DatabaseBackup::copy(junk.fileName(), target);
    ASSERT_TRUE(bad.has_value());
    // The source tells SQLite's own errors from those reported as "ZQSetup", such as the existing
    // target above.
    EXPECT_EQ(bad->source, "SQLite");
    EXPECT_FALSE(QFileInfo::exists(target));
}
