/*
 * Copies a SQLite database into a new file and checks the copy. copy first claims the target by
 * creating it empty, then run fills it through two connections, and a failure comes back as a
 * StepFailure after the partial file is removed. freeName only proposes a name; if someone takes
 * it before copy runs, copy fails instead of overwriting.
 */
#include "setup/DatabaseBackup.h"

#include "platform/DurableFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace zqsetup {
namespace {

// exists follows links and says no for one that points nowhere, so links are asked for separately;
// such a name is not free.
bool taken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Must be called before the connection is closed, since the message belongs to it. Without a
// connection the general text for the code is used.
StepFailure sqliteFailure(sqlite3* db, int code) {
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    return {text, QStringLiteral("SQLite"), code};
}

// The first row of the integrity check: "ok" for a sound database.
QString integrity(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    // Stays empty if the check cannot be prepared or run, and since that is not "ok", the caller
    // treats it as a failed check.
    QString result;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return result;
}

std::optional<StepFailure> run(const QString& source, const QString& target, int busyMs) {
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    // SQLite ignores a null handle, so this also works before the second one is open. A failed
    // open can still leave a handle that needs closing.
    auto close = [&] {
        sqlite3_close_v2(from);
        sqlite3_close_v2(to);
    };
    int rc = sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        const StepFailure f = sqliteFailure(from, rc);
        close();
        return f;
    }
    // Without the create flag the file must already exist; copy has made it, and SQLite takes an
    // empty file as an empty database. A symbolic link in its place is refused.
    rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &to,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        const StepFailure f = sqliteFailure(to, rc);
        close();
        return f;
    }
    // Kept short so that the loop below, not SQLite, decides how long to wait in all.
    sqlite3_busy_timeout(from, 100);
    sqlite3_busy_timeout(to, 100);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        // SQLite stores the error of a failed backup start in the target's connection, not the
        // source's.
        const StepFailure f = sqliteFailure(to, sqlite3_errcode(to));
        close();
        return f;
    }
    // The whole database in one step; a lock held by another program is waited for, but not for ever.
    QElapsedTimer waited;
    waited.start();
    // Tries at least once, even with busyMs 0. Only a lock is tried again; other errors end the
    // loop at once. The time is looked at after each try, so the wait can run slightly past
    // busyMs.
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
    } while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited.elapsed() < busyMs);
    sqlite3_backup_finish(backup);
    // A complete copy ends with SQLITE_DONE; SQLITE_OK would mean that pages are still left.
    if (rc != SQLITE_DONE) {
        const StepFailure f{QString::fromUtf8(sqlite3_errstr(rc)), QStringLiteral("SQLite"), rc};
        close();
        return f;
    }
    const QString check = integrity(to);
    close();
    if (check != QLatin1String("ok"))
        return StepFailure{QStringLiteral("The backup failed its integrity check: %1").arg(check),
                           QStringLiteral("SQLite"), SQLITE_CORRUPT};
    return std::nullopt;
}

} // namespace

QString StepFailure::line() const {
    return QStringLiteral("FAILED: %1 %2 %3").arg(description, source).arg(number);
}

QString DatabaseBackup::freeName(const QString& folder, const QDateTime& now) {
    const QString plain = QStringLiteral("PlenwickBKUP.db");
    if (!taken(folder + QLatin1Char('/') + plain)) return plain;
    const QString stem = QStringLiteral("PlenwickBKUP-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem + QStringLiteral(".db");
    // Counting starts at 2 because the name without a number was the first try.
    for (int n = 2; taken(folder + QLatin1Char('/') + name); ++n)
        name = stem + QStringLiteral("-%1.db").arg(n);
    return name;
}

std::optional<StepFailure> DatabaseBackup::copy(const QString& source, const QString& target, int busyMs) {
    // The name is taken here, atomically, so that no file that was there before is ever written or removed.
    const int fd =
        ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd < 0) {
        // Saved at once, as later calls may change errno. Nothing is removed on this path, because
        // the file at target may be someone else's.
        const int error = errno;
        return StepFailure{platform::systemError(error), QStringLiteral("ZQSetup"), error};
    }
    ::close(fd);
    std::optional<StepFailure> failure = run(source, target, busyMs);
    if (failure) {
        // Only the copy this run began is removed; the database itself was only read.
        QFile::remove(target);
        // SQLite's rollback journal has the database's name with this ending and may be left
        // behind by a broken copy.
        QFile::remove(target + QStringLiteral("-journal"));
    }
    return failure;
}

} // namespace zqsetup
