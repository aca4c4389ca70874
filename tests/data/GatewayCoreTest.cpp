/*
 * Checks the core of the data gateway: start-up and data source registration, running statements,
 * the error log, small text helpers, and nested transactions. Start-up happens when a dataZQ is
 * made, so a test first prepares the files, registry and settings it needs and then constructs or
 * fetches the gateway. Values in globalZQ, such as modalBusy, opLogging and connectionString, are
 * shared state that outlives a single gateway. Failures are followed along two paths, the error
 * log file and the messages that a MessageRecorder collects.
 */
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/Registry.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace reg = platform::reg;

namespace {
// Error log entries, split at the blank line that starts each one.
QStringList entries(const TestEnvironment& env) {
    // The separator itself is removed, so a shown entry starts with its description and a quiet
    // one with a line break and the word Suppressed. Skipping empty parts drops the piece before
    // the first marker.
    QStringList out = env.readFile(QStringLiteral("ErrorLog.txt")).split(QStringLiteral("\r\n>>> ERROR:"), Qt::SkipEmptyParts);
    return out;
}
// Matches a month/day/year stamp on a 12-hour clock, such as 3/15/2026 2:05:09 PM, as the end of
// an entry.
const QRegularExpression kStamp(QStringLiteral("\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d{2}:\\d{2} [AP]M\r\n$"));
} // namespace

TEST(GatewayCore, FirstStartRegistersTheDataSourceInOrderThenOpensABlankDatabase) {
    TestEnvironment env;
    installResource(env, QStringLiteral("Plenwick.dsn"));
    MessageRecorder rec;
    // The start-up under test runs inside this call, so the resource and the recorder have to be
    // in place before it.
    dataZQ& db = globalZQ::data();

    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(db.databasePath(), env.databasePath());
    EXPECT_TRUE(QFile::exists(env.databasePath()));
    EXPECT_TRUE(rec.shown.isEmpty());
    // The test query's result is the current recordset.
    ASSERT_TRUE(db.rs);
    EXPECT_EQ(db.rs->fieldNames().first(), QStringLiteral("CompanyKey"));

    const QString key = dataZQ::dataSourceKey();
    EXPECT_EQ(reg::valueNames(reg::HKEY_CURRENT_USER, key),
              (QStringList{"DBQ", "Driver", "DriverID", "FIL", "SafeTransactions", "UID", "ConnectionString"}));
    EXPECT_EQ(reg::text(reg::HKEY_CURRENT_USER, key, "DBQ"), env.databasePath());
    EXPECT_EQ(reg::number(reg::HKEY_CURRENT_USER, key, "DriverID"), 25);
    EXPECT_EQ(reg::text(reg::HKEY_CURRENT_USER, key, "FIL"), QStringLiteral("MS Access;"));
    EXPECT_TRUE(reg::text(reg::HKEY_CURRENT_USER, key, "Driver")->startsWith(db.GetWindowsSysDir()));
    EXPECT_TRUE(reg::keyExists(reg::HKEY_CURRENT_USER, key + "\\Engines"));
    EXPECT_EQ(reg::valueNames(reg::HKEY_CURRENT_USER, key + "\\Engines\\Jet"),
              (QStringList{"ImplicitCommitSync", "MaxBufferSize", "PageTimeout", "Threads", "UserCommitSync"}));
    EXPECT_EQ(reg::number(reg::HKEY_CURRENT_USER, key + "\\Engines\\Jet", "MaxBufferSize"), 2048);
    EXPECT_EQ(reg::text(reg::HKEY_CURRENT_USER, key + "\\Engines\\Jet", "UserCommitSync"), QStringLiteral("Yes"));
    EXPECT_TRUE(reg::text(reg::HKEY_CURRENT_USER, "Software\\ODBC\\ODBC.INI\\ODBC Data Sources", "Plenwick").has_value());
    // The connection string comes from the data source's setting, not from code.
    EXPECT_EQ(reg::text(reg::HKEY_CURRENT_USER, key, "ConnectionString"), QStringLiteral("PHO=Emyxuthm;rccnscvn=yikmbmia;"));
    EXPECT_EQ(globalZQ::connectionString, QStringLiteral("PHO=Emyxuthm;rccnscvn=yikmbmia;"));

    QStringList lines;
    for (const QString& l : env.readFile("OpLog.txt").split("\r\n", Qt::SkipEmptyParts))
        lines << l.section(QStringLiteral(" : "), 0, 0);
    EXPECT_EQ(lines, (QStringList{"FInstall", "DSN variables Assigned", "ODBC.INI setting created", "ODBC Engines setting created",
                                  "ODBC Jet setting created", "ODBC Data Sources Modified", "Test DSN Connection Passed"}));
}

TEST(GatewayCore, TracingAddsRegistryCreatingAndAPresetConnectionStringIsKept) {
    TestEnvironment env;
    env.openDatabase();
    // The first gateway has done the first-start work; dropping it and its log leaves only what
    // the second one writes. The settings are changed before that one is constructed because its
    // start-up uses them.
    globalZQ::sharedData.reset();
    QFile::remove(env.file("OpLog.txt"));
    globalZQ::opLogging = true;
    globalZQ::connectionString = QStringLiteral("preset");
    dataZQ db;
    EXPECT_EQ(globalZQ::connectionString, QStringLiteral("preset"));
    const QStringList lines = env.readFile("OpLog.txt").split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2); // not a first start: no registration
    EXPECT_TRUE(lines[0].startsWith("Registry creating : "));
    EXPECT_TRUE(lines[1].startsWith("Test DSN Connection Passed : "));
}

TEST(GatewayCore, AMissingDatabaseAfterTheFirstStartIsReportedNotReplaced) {
    TestEnvironment env;
    // This is the state after an earlier start, but without the database file. A first start would
    // create a blank one; doing so here would hide that the data is gone.
    env.markInstalled();
    env.setDataSource(env.databasePath());
    MessageRecorder rec;
    dataZQ db;
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(QFile::exists(env.databasePath()));
    ASSERT_EQ(rec.shown.size(), 1);
    EXPECT_TRUE(rec.shown[0].text.startsWith("Error Occurred :Could not find file"));
    EXPECT_TRUE(rec.shown[0].text.endsWith("DataZQ-Init\r\nQuery: \r\n-------"));
    // Every later operation reports its own failure.
    EXPECT_FALSE(db.execQuery("Select * from Company"));
    EXPECT_EQ(rec.shown.size(), 2);
    EXPECT_EQ(db.getStatusValue("TimeDelta", true), QString());
}

TEST(GatewayCore, ExecQueryReportsAMalformedStatementAndRestoresModalBusy) {
    TestEnvironment env;
    dataZQ& db = env.openDatabase();
    MessageRecorder rec;
    // Both starting values are tried because the gateway must put back the earlier value, not
    // simply clear the flag.
    for (bool before : {false, true}) {
        SCOPED_TRACE(before);
        globalZQ::modalBusy = before;
        rec.shown.clear();
        QFile::remove(env.file("ErrorLog.txt"));
        EXPECT_FALSE(db.execQuery("Updat Company set Name='x'"));
        EXPECT_EQ(globalZQ::modalBusy, before);
        const QStringList e = entries(env);
        ASSERT_EQ(e.size(), 1);
        // After the description the entry carries the error number, the source, the calling
        // routine and the statement; 1 is SQLite's general error code.
        EXPECT_TRUE(e[0].contains("\r\n1\r\nSQLite\r\nDataZQ-ExecQuery\r\nQuery: Updat Company set Name='x'\r\n-------"));
        EXPECT_TRUE(kStamp.match(e[0]).hasMatch());
        ASSERT_EQ(rec.shown.size(), 1);
        // The flag is raised while the message is up, even in the round where it was false before.
        EXPECT_TRUE(rec.shown[0].modalBusyWhileShown);

        // The name is bound as a parameter, so its apostrophe needs no doubling.
        EXPECT_TRUE(db.execQuery("INSERT INTO Company (Name) VALUES (?)", {QStringLiteral("O'Brien")}));
        EXPECT_EQ(globalZQ::modalBusy, before);
    }
    EXPECT_TRUE(db.execQuery("SELECT Name FROM Company"));
    db.rs->moveFirst();
    EXPECT_EQ(db.rs->text("Name"), QStringLiteral("O'Brien"));
    // A failed query gives a null pointer, which differs from a result without rows.
    EXPECT_EQ(db.getExecQueryRecords("SELECT nothing FROM nowhere"), nullptr);
}

TEST(GatewayCore, LogErrorLevels) {
    TestEnvironment env;
    dataZQ& db = env.openDatabase();
    MessageRecorder rec;
    struct Case {
        int level;
        bool shown;
    };
    // Of these levels 1 alone keeps the message from the user; 0, the negative one and the higher
    // ones show it. The entry reaches the log in each case.
    for (const Case c : {Case{0, true}, Case{-5, true}, Case{1, false}, Case{2, true}, Case{3, true}}) {
        SCOPED_TRACE(c.level);
        rec.shown.clear();
        QFile::remove(env.file("ErrorLog.txt"));
        db.logError("x", c.level);
        const QString log = env.readFile("ErrorLog.txt");
        // No error is being handled: empty description, number 0, empty source.
        const QString body = QStringLiteral("\r\n0\r\n\r\nx\r\n-------");
        EXPECT_TRUE(log.startsWith(c.shown ? "\r\n>>> ERROR:" + body : "\r\n>>> ERROR:\r\nSuppressed " + body)) << qPrintable(log);
        EXPECT_EQ(log.split("\n").filter(QRegularExpression("^---")).size(), 1);
        EXPECT_EQ(rec.shown.size(), c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(rec.shown[0].text, "Error Occurred :" + body);
        }
    }
}

TEST(GatewayCore, PathAndTextUtilities) {
    struct Sep {
        const char* in;
        const char* out;
    };
    // Trailing blanks are dropped before the check, so "/data  " becomes "/data/". An ending slash
    // or backslash already counts as a separator, and an empty path becomes "/".
    for (const Sep c : {Sep{"/data", "/data/"}, Sep{"/data  ", "/data/"}, Sep{"/data/", "/data/"}, Sep{"C:\\Data\\", "C:\\Data\\"},
                        Sep{"C:/Data/", "C:/Data/"}, Sep{"", "/"}}) {
        QString p = QString::fromUtf8(c.in);
        dataZQ::AddDirSep(p);
        EXPECT_EQ(p, QString::fromUtf8(c.out)) << c.in;
    }
    EXPECT_EQ(dataZQ::StripTerminator(QStringLiteral("abc") + QChar(0) + QStringLiteral("def")), QStringLiteral("abc"));
    EXPECT_EQ(dataZQ::StripTerminator(QStringLiteral("abc")), QStringLiteral("abc"));

    struct Words {
        const char* in;
        QStringList out;
    };
    // Punctuation and the small words "of", "the" and "and" are dropped, while repeats stay. A
    // leading blank yields an empty first word, and empty text yields one empty word, so callers
    // cannot take the first item as non-empty.
    const Words words[] = {
        {"Senior Sales Engineer, Boston", {"Senior", "Sales", "Engineer", "Boston"}},
        {"IT Manager - Networks", {"IT", "Manager", "Networks"}},
        {"Engineer", {"Engineer"}},
        {"VP of the Sales and Marketing", {"VP", "Sales", "Marketing"}},
        {" Sales Engineer", {"", "Sales", "Engineer"}},
        {"", {""}},
        {"Sales Sales: Sales;", {"Sales", "Sales", "Sales"}},
    };
    for (const auto& w : words)
        EXPECT_EQ(dataZQ::splitWords(QString::fromUtf8(w.in)), w.out) << w.in;

    EXPECT_EQ(dataZQ::nzString(QVariant()), QString());
    EXPECT_EQ(dataZQ::nzString(QVariant(12)), QStringLiteral("12"));
    EXPECT_EQ(dataZQ::errType("001"), QStringLiteral("AdjustJProfile - frmData"));
    EXPECT_EQ(dataZQ::errType("002"), QString());
    EXPECT_EQ(dataZQ::errType("999"), QString());
    std::shared_ptr<int> none, some = std::make_shared<int>(1);
    EXPECT_TRUE(dataZQ::isNothing(none));
    EXPECT_FALSE(dataZQ::isNothing(some));
}

TEST(GatewayCore, InstancesTakeSerialNumbersAndWindowsSysDirEndsInASeparator) {
    TestEnvironment env;
    env.openDatabase();
    dataZQ a;
    dataZQ b;
    // The numbers are compared with each other, not with fixed values, since the gateway opened by
    // the environment has already drawn from the counter.
    EXPECT_EQ(b.ClassDebugID(), a.ClassDebugID() + 1);
    const QString sys = a.GetWindowsSysDir();
    EXPECT_TRUE(sys.startsWith(env.root() + "/share/")) << qPrintable(sys);
    EXPECT_TRUE(sys.endsWith("/system32/"));
}

TEST(GatewayCore, TransactionsNestAsSavepointsAndRollBackWhenNotCommitted) {
    TestEnvironment env;
    dataZQ& db = env.openDatabase();
    auto names = [&] {
        QStringList n;
        for (const auto& row : db.getExecQueryRecords("SELECT Name FROM Company ORDER BY CompanyKey")->rows())
            n << row[0].toString();
        return n;
    };
    {
        dataZQ::Transaction outer(db);
        db.execQuery("INSERT INTO Company (Name) VALUES ('kept')");
        {
            // This guard leaves scope without a commit, so only the work since it began is undone;
            // the row 'kept' belongs to the outer guard and stays.
            dataZQ::Transaction inner(db);
            db.execQuery("INSERT INTO Company (Name) VALUES ('inner, undone')");
        }
        {
            dataZQ::Transaction inner(db);
            db.execQuery("INSERT INTO Company (Name) VALUES ('inner, kept')");
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(names(), (QStringList{"kept", "inner, kept"}));
    {
        // Guards end in reverse order of declaration: inner goes first, already committed into
        // outer, then outer rolls back and takes the row with it.
        dataZQ::Transaction outer(db);
        dataZQ::Transaction inner(db);
        db.execQuery("INSERT INTO Company (Name) VALUES ('gone')");
        inner.commit();
        // the outer guard is not committed: everything inside goes
    }
    EXPECT_EQ(names(), (QStringList{"kept", "inner, kept"}));
}

// SQLite ends the whole transaction by itself on an I/O error (or a trigger's ROLLBACK); nothing that a
// caller runs after that may run on its own and be committed.
TEST(GatewayCore, AfterTheDatabaseEndsATransactionEveryStatementAndGuardIsRefusedWithItsFailure) {
    // Each row is one way for SQLite to end a transaction on its own, with the text its failure
    // must carry. A null trigger selects the injected I/O error.
    const struct {
        const char* how;
        const char* trigger; // none: the first file-system call of the statement fails
        const char* reason;
    } ways[] = {
        {"an I/O error", nullptr, "disk I/O error"},
        {"a trigger's ROLLBACK",
         "CREATE TRIGGER t BEFORE INSERT ON Company WHEN NEW.Name='lost' BEGIN "
         "SELECT RAISE(ROLLBACK, 'gone'); END",
         "gone"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // Declared before the environment, so it exists when the database is opened and is
        // destroyed after the environment.
        FaultVfs vfs;
        TestEnvironment env;
        dataZQ& db = env.openDatabase();
        MessageRecorder rec;
        if (way.trigger) {
            // The trigger fires only for the name 'lost', so it has no part in the failure of
            // 'after' or the success of 'next'. RAISE(ROLLBACK) undoes the whole transaction, not
            // just the inner savepoint.
            ASSERT_TRUE(db.execQuery(way.trigger));
        }
        // The names of the companies and documents, in the order they were written.
        const auto names = [&] {
            QStringList n;
            for (const char* sql : {"SELECT Name FROM Company ORDER BY CompanyKey",
                                    "SELECT Document FROM Document ORDER BY ResumeKey"})
                for (const auto& row : db.getExecQueryRecords(sql)->rows())
                    n << row[0].toString();
            return n;
        };
        const auto insert = [&](const char* name) {
            return db.execQuery("INSERT INTO Company (Name) VALUES (?)", {QString::fromLatin1(name)});
        };
        // Turns the outcome of a call into text: a DbError marked refused gives "refused: gone",
        // the same failure without the mark gives "gone", and a call that returns gives "nothing
        // thrown".
        const auto thrown = [](const std::function<void()>& call) {
            try {
                call();
            } catch (const DbError& e) {
                return QString(e.refused ? "refused: " : "") + e.description;
            }
            return QString("nothing thrown");
        };
        {
            dataZQ::Transaction outer(db);
            // Written before the failure and to another table, so its absence at the end shows
            // that the earlier work was undone too.
            ASSERT_TRUE(db.execQuery("INSERT INTO Document (Document) VALUES ('before')"));
            {
                dataZQ::Transaction inner(db);
                // The insert's first file-system call writes the first page of Company it changes to the
                // journal.
                if (!way.trigger) vfs.arm(FaultVfs::Fault::IoError, 1);
                EXPECT_FALSE(insert("lost"));
                // From here on the file system works again, so later failures come from the
                // gateway's refusal, not from the fault.
                vfs.disarm();
                // SQLite has already left the transaction although both guards are still alive. A
                // statement run now would commit by itself, which is what the refusals below
                // prevent.
                ASSERT_FALSE(db.inTransaction());
                ASSERT_EQ(rec.shown.size(), 1);
                EXPECT_TRUE(rec.shown[0].text.contains(way.reason)) << rec.shown[0].text.toStdString();

                // Statements, reads included, and guards opened inside are refused with the failure; the
                // refusals are written to the error log, not shown again.
                const int trapped = db.trappedErrorCount();
                EXPECT_FALSE(insert("after"));
                EXPECT_TRUE(db.getExecQueryRecords("SELECT count(*) FROM Company") == nullptr);
                EXPECT_EQ(db.trappedErrorCount(), trapped + 2);
                EXPECT_EQ(rec.shown.size(), 1);
                EXPECT_TRUE(entries(env).last().startsWith("\r\nSuppressed " + QString(way.reason)))
                    << entries(env).last().toStdString();
                // A new guard must fail as well, or it could begin a fresh transaction and its
                // commit would keep part of the lost work.
                EXPECT_EQ(thrown([&] { dataZQ::Transaction nested(db); }), "refused: " + QString(way.reason));
                // The guard's end gives the failure instead of committing, at every level.
                EXPECT_EQ(thrown([&] { inner.commit(); }), way.reason);
            }
            // The inner guard's failed commit does not clear the state: the outer commit must fail
            // too, so no caller believes that 'before' was stored.
            EXPECT_EQ(thrown([&] { outer.commit(); }), way.reason);
        }
        // Nothing of the transaction stays, and the next one works as ever.
        EXPECT_EQ(names(), QStringList());
        {
            dataZQ::Transaction next(db);
            ASSERT_TRUE(insert("next"));
            next.commit();
        }
        EXPECT_EQ(names(), QStringList{"next"});
        EXPECT_EQ(rec.shown.size(), 1);
    }
}

TEST(GatewayCore, TrappedErrorsAreCountedAndChangesReadBack) {
    TestEnvironment env;
    dataZQ& db = env.openDatabase();
    MessageRecorder rec;
    ASSERT_TRUE(db.execQuery("INSERT INTO Company (Name) VALUES (?), (?)", {"a", "b"}));
    EXPECT_EQ(db.changes(), 2);
    const int before = db.trappedErrorCount();
    // Not-found notes and successful statements are no errors; refused statements and failed reads are.
    db.getContactNames("a");
    // Company has no key 0, so the statement succeeds without touching a row: changes() falls from
    // 2 to 0 and the trapped count stays.
    ASSERT_TRUE(db.execQuery("UPDATE Company SET Notes='x' WHERE CompanyKey=0"));
    EXPECT_EQ(db.changes(), 0);
    EXPECT_EQ(db.trappedErrorCount(), before);
    EXPECT_FALSE(db.execQuery("INSERT INTO NoSuchTable VALUES (1)"));
    // The empty answer for a key that does not exist counts as a failed read even at level 1, so
    // the insert above and this call make up the 2.
    EXPECT_EQ(db.getContactByKey(99, 1), "");
    EXPECT_EQ(db.trappedErrorCount(), before + 2);
}
