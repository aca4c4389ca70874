// The database step: the user's database kept (with a backup) or the blank one installed, then the data
// source the program opens it through, proved by a query.
#include "setup/SetupSteps.h"

#include "platform/Environment.h"
#include "platform/Registry.h"
#include "setup/Cabinet.h"
#include "setup/DatabaseBackup.h"
#include "setup/InstallContext.h"
#include "setup/basCommon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <sqlite3.h>

namespace zqsetup {
namespace {

namespace reg = platform::reg;

// The name serves twice: as the last part of the data source's key and as the value's name in the
// list of data sources. Uninstaller.cpp spells out the same key and value, so a change here must
// be made there too.
const QString kDataSource = QStringLiteral("Plenwick");
const QString kDataSourceKey = QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\") + kDataSource;
const QString kDataSourceList = QStringLiteral("Software\\ODBC\\ODBC.INI\\ODBC Data Sources");
const QString kCrLf = QStringLiteral("\r\n");

// A value the step writes: text (REG_SZ) or a 32-bit number (REG_DWORD).
struct Value {
    QString name;
    // Decides which of the next two fields writeKey stores; the other one is ignored.
    std::uint32_t type;
    QString text;
    std::int32_t number = 0;
};

// A value reads empty when it is missing or is an empty text.
bool readsEmpty(const QString& key, const QString& name) {
    // A number counts as set whatever its value, so a SafeTransactions of 0 does not read empty.
    // The number is asked for only when the registry gives no text under that name.
    if (const std::optional<QString> text = reg::text(reg::HKEY_CURRENT_USER, key, name))
        return text->isEmpty();
    return !reg::number(reg::HKEY_CURRENT_USER, key, name).has_value();
}

// Creates (or opens) the key and sets the values in their order.
std::optional<StepFailure> writeKey(const QString& key, const QList<Value>& values) {
    reg::Handle handle = 0;
    // With an empty list of values this call is all that happens: the key exists afterwards and
    // nothing is set in it.
    long rc = reg::createKey(reg::HKEY_CURRENT_USER, key, &handle);
    if (rc != reg::SUCCESS)
        return StepFailure{QStringLiteral("The registry key %1 could not be made").arg(key),
                           QStringLiteral("Registry"), int(rc)};
    for (const Value& v : values) {
        // A number is stored as its four bytes in the machine's own byte order; a text goes
        // through the registry's encoding.
        const QByteArray data = v.type == reg::REG_DWORD
                                    ? QByteArray(reinterpret_cast<const char*>(&v.number), sizeof v.number)
                                    : reg::encodeText(v.text);
        rc = reg::setValue(handle, v.name, v.type, data);
        if (rc != reg::SUCCESS) {
            // The handle is closed on this path too. Values written before the failing one stay in
            // the key.
            reg::closeKey(handle);
            return StepFailure{
                QStringLiteral("The registry value %1\\%2 could not be written").arg(key, v.name),
                QStringLiteral("Registry"), int(rc)};
        }
    }
    reg::closeKey(handle);
    return std::nullopt;
}

// "Select * from Company" on the database the data source names, opened for reading only.
bool dataSourceAnswers() {
    // The path is read back from the registry instead of being passed in, so the test covers what
    // was really stored there.
    const QString dbq =
        reg::text(reg::HKEY_CURRENT_USER, kDataSourceKey, QStringLiteral("DBQ")).value_or(QString());
    if (dbq.isEmpty()) return false;
    sqlite3* db = nullptr;
    // Opening for reading only also keeps SQLite from creating an empty file when the path names
    // none, which would hide a missing database.
    bool ok =
        sqlite3_open_v2(QFile::encodeName(dbq).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    // Starts as null because the clean-up below runs on every path past this point, and
    // sqlite3_finalize does nothing with a null statement.
    sqlite3_stmt* st = nullptr;
    if (ok) {
        // Waits up to two seconds for a lock held by another process before the query counts as
        // failed.
        sqlite3_busy_timeout(db, 2000);
        ok = sqlite3_prepare_v2(db, "Select * from Company", -1, &st, nullptr) == SQLITE_OK;
    }
    if (ok) {
        const int rc = sqlite3_step(st);
        // One step is enough. SQLITE_DONE means the table exists but has no rows, which is what a
        // Company table without records gives, so it passes as well.
        ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    }
    // The statement goes before its connection. The close is needed even after a failed open,
    // since SQLite usually hands out a connection then too.
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return ok;
}

// The blank database from the program cabinet, copied in under the database's name; never over a file.
std::optional<StepFailure> installBlank(InstallContext& ctx, const QString& database) {
    // The library step must have run before: it sets this work folder and copies Zarqen.CAB into
    // it.
    const QString work = ctx.tempPath();
    ctx.rept(QStringLiteral("Extracting database to ") + work);
    Cabinet cabinet(work + QStringLiteral("/Zarqen.CAB"));
    const QStringList failed = cabinet.extract(work, QStringLiteral("Plenwick.db"));
    if (!failed.isEmpty()) {
        QString description = failed.first();
        // Cuts off the eight characters of the "FAILED: " prefix, so that the description holds
        // only the reason. Just the first failure line is passed on.
        description.remove(0, QStringLiteral("FAILED: ").size());
        return StepFailure{description, QStringLiteral("Cabinet"), 0};
    }
    ctx.rept(QStringLiteral("Copying database"));
    const QString blank = work + QStringLiteral("/Plenwick.db");
    // The copy is made under a second name in the same folder, so a copy that breaks off never
    // stands under the database's own name, and the rename stays within one folder.
    const QString part = database + QStringLiteral(".new");
    // QFile::copy refuses to overwrite, so a part file left by an interrupted run would otherwise
    // make every later run fail.
    QFile::remove(part);
    QFile source(blank);
    if (!source.copy(part))
        return StepFailure{source.errorString(), QStringLiteral("ZQSetup"), int(source.error())};
    // The copy takes over the permissions of the extracted file. These let the owner write the
    // database and the others only read it.
    QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // rename() here does not replace: a database that appeared meanwhile is kept.
    QFile made(part);
    if (!made.rename(database)) {
        // The error is noted first, then the part file is removed, so a failed rename leaves no
        // ".new" file behind.
        const StepFailure f{made.errorString(), QStringLiteral("ZQSetup"), int(made.error())};
        QFile::remove(part);
        return f;
    }
    return std::nullopt;
}

} // namespace

// The second argument is ignored. Either branch leaves its outcome in one failure variable, so a
// failed backup and a failed blank install end the step in the same way.
void SetupSteps::dbCheck(InstallContext& ctx, bool) {
    ctx.rept(QStringLiteral("DATABASE Upgrade Installation"));
    ctx.showCurrent(QStringLiteral("Database"));
    const QString install = ctx.installPath();
    const QString database = install + QStringLiteral("/Plenwick.db");

    std::optional<StepFailure> failure;
    if (QFileInfo::exists(database)) {
        // The user's records stay where the program finds them; the backup is a copy beside them.
        ctx.rept(QStringLiteral("Database exists.  Making backup and keeping it."));
        const QString name = DatabaseBackup::freeName(install, platform::now());
        failure = DatabaseBackup::copy(database, install + QLatin1Char('/') + name);
        if (!failure) ctx.rept(QStringLiteral("Backup saved as %1.").arg(name));
    } else {
        ctx.rept(QStringLiteral("Database not found, Creating blank database."));
        failure = installBlank(ctx, database);
    }
    // Returning here keeps the registry from being pointed at a database that may not be there.
    if (failure) {
        ctx.rept(failure->line());
        ctx.dumpRpt();
        return;
    }
    registerDataSource(ctx);
}

// Works down through the keys by lengthening one key string, then enters the name in the list of
// data sources and runs the query last. A failed write ends it at once, and what was written
// before stays.
void SetupSteps::registerDataSource(InstallContext& ctx) {
    auto fail = [&ctx](const StepFailure& f) {
        ctx.rept(f.line());
        ctx.dumpRpt();
    };
    const QString dbq = ctx.installPath() + QStringLiteral("/Plenwick.db");
    ctx.rept(QStringLiteral("ODBC.INI Registry check"));

    QString key = kDataSourceKey;
    const QStringList others{QStringLiteral("Driver"), QStringLiteral("DriverID"), QStringLiteral("FIL"),
                             QStringLiteral("SafeTransactions"), QStringLiteral("UID")};
    // DBQ is compared with the wanted path, while the other values need only be non-empty. After a
    // move from /a to /b the stored /a/Plenwick.db differs from /b/Plenwick.db, and the whole set
    // is written again.
    bool needed = reg::text(reg::HKEY_CURRENT_USER, key, QStringLiteral("DBQ")).value_or(QString()) != dbq;
    for (const QString& name : others)
        needed = needed || readsEmpty(key, name);
    if (!needed) {
        ctx.rept(QStringLiteral("Current ODBC.INI registers set."));
    } else if (auto f = writeKey(key, {{QStringLiteral("DBQ"), reg::REG_SZ, dbq},
                                       {QStringLiteral("Driver"), reg::REG_SZ,
                                        basCommon::GetSystemDir() + QStringLiteral("libsqlite3.so.0")},
                                       {QStringLiteral("DriverID"), reg::REG_DWORD, {}, 25},
                                       {QStringLiteral("FIL"), reg::REG_SZ, QStringLiteral("MS Access;")},
                                       {QStringLiteral("SafeTransactions"), reg::REG_DWORD, {}, 0},
                                       {QStringLiteral("UID"), reg::REG_SZ, QString()}})) {
        return fail(*f);
    }
    ctx.rept(QStringLiteral("ODBC Initialization registers complete."));

    key += QStringLiteral("\\Engines");
    if (readsEmpty(key, QStringLiteral("(Default)"))) {
        if (auto f = writeKey(key, {})) return fail(*f);
    } else {
        ctx.rept(QStringLiteral("Current ODBC Engine registers set."));
    }
    ctx.rept(QStringLiteral("ODBC Engine registers complete."));

    // The key is now SOFTWARE\ODBC\ODBC.INI\Plenwick\Engines\Jet. One name that reads empty is
    // enough for the set below to be written.
    key += QStringLiteral("\\Jet");
    bool jetSet = true;
    for (const QString& name :
         {QStringLiteral("(Default)"), QStringLiteral("ImplicitCommitSync"), QStringLiteral("MaxBufferSize"),
          QStringLiteral("PageTimeout"), QStringLiteral("Threads"), QStringLiteral("UserCommitSync")})
        jetSet = jetSet && !readsEmpty(key, name);
    if (jetSet) {
        ctx.rept(QStringLiteral("ODBC Engines\\Jet registers set."));
    } else if (auto f =
                   writeKey(key, {{QStringLiteral("ImplicitCommitSync"), reg::REG_SZ, QString()},
                                  {QStringLiteral("MaxBufferSize"), reg::REG_DWORD, {}, 2048},
                                  {QStringLiteral("PageTimeout"), reg::REG_DWORD, {}, 5},
                                  {QStringLiteral("Threads"), reg::REG_DWORD, {}, 3},
                                  {QStringLiteral("UserCommitSync"), reg::REG_SZ, QStringLiteral("Yes")}})) {
        return fail(*f);
    }
    ctx.rept(QStringLiteral("ODBC Engines\\Jet registers complete."));

    if (readsEmpty(kDataSourceList, kDataSource)) {
        // This call reports only success or failure, so the failure carries ACCESS_DENIED as its
        // code.
        if (!platform::environment().registry->setValue(reg::HKEY_CURRENT_USER, kDataSourceList, kDataSource,
                                                        QStringLiteral("SQLite 3 (Zarqen)")))
            return fail({QStringLiteral("The registry value %1\\%2 could not be written")
                             .arg(kDataSourceList, kDataSource),
                         QStringLiteral("Registry"), int(reg::ACCESS_DENIED)});
    } else {
        ctx.rept(QStringLiteral("ODBC Data Sources Registers set."));
    }
    ctx.rept(QStringLiteral("ODBC Data Sources registers complete. DSN Complete."));

    // A failed query is reported but is no StepFailure: the report is not dumped, and the database
    // and registry values stay as they are.
    if (!dataSourceAnswers()) {
        ctx.rept(QStringLiteral(
            "Test DSN Failed.  DSN Connection not available on current system or registry blocked."));
        ctx.rept(QStringLiteral("--- Database Install Complete (Failed)") + kCrLf);
        ctx.hideCurrent();
        return;
    }
    ctx.rept(QStringLiteral("Test DSN Connection Passed"));
    ctx.rept(QStringLiteral("--- Database Install Complete") + kCrLf);
    ctx.hideCurrent();
}

} // namespace zqsetup
