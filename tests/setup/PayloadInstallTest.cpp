// The whole install of the real payload: a first install, upgrades that keep the user's database, and an
// upgrade while the database is locked.
#include "platform/Registry.h"
#include "setup/DesktopMenu.h"
#include "setup/InstallManifest.h"
#include "tests/setup/PayloadFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace platform::reg;

namespace {

const QString kDataSource = "SOFTWARE\\ODBC\\ODBC.INI\\Plenwick";

// Only the permission bits are kept. A file that cannot be examined gives 0, which none of the
// expected modes equals, so a missing file fails the comparison.
unsigned mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Takes every double quote out of a line of a list file, leaving the bare path as it is on disk
// and in the manifest.
QString fileName(const QString& line) {
    QString name = line;
    return name.remove('"');
}

// The names of an ELF file's sections that hold debugging information.
QStringList debugSections(const QString& path) {
    QProcess readelf;
    // The wide format keeps each section on one line, so that the pattern below meets its name
    // whole.
    readelf.start("readelf", {"-S", "-W", path});
    EXPECT_TRUE(readelf.waitForFinished(30000) && readelf.exitCode() == 0) << path.toStdString();
    const QString out = QString::fromUtf8(readelf.readAllStandardOutput());
    // An empty result is what the callers hope for in a packed program, so output without any
    // section table must not pass for one.
    EXPECT_TRUE(out.contains(".text")) << "no section table read from " << path.toStdString();
    QStringList names;
    // The name must follow white space. This finds .debug_info and the compressed form
    // .zdebug_info, but not .rela.debug_info, where the same letters stand in the middle of a
    // name.
    static const QRegularExpression debug(R"(\s(\.z?debug_\S*))");
    for (auto it = debug.globalMatch(out); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

} // namespace

TEST(PayloadInstall, AFirstInstallPutsEveryFileInPlaceAndReportsEachStep) {
    PayloadFixture p;
    // The three lists are read from the cabinets themselves, and the expected report and manifest
    // are built from them, so the test follows the payload when files are added to it.
    const QStringList libraries = p.list("ZQNLibrary.CAB", "library.txt");
    const QStringList upgrade = p.list("Zarqen.CAB", "upgrade.txt");
    const QStringList help = p.list("ZQNHelp.CAB", "help.txt");
    // Lists that could not be read would be empty and would quietly take their lines out of the
    // expectation, so they are checked before the install runs.
    ASSERT_FALSE(libraries.isEmpty());
    ASSERT_TRUE(upgrade.contains("zarqen") && upgrade.contains("ZQUninstall") &&
                upgrade.contains("blank/Plenwick.db"));
    ASSERT_TRUE(help.contains("Content.zqh"));
    p.install(true);
    const QString folder = p.folder();

    // The report, line by line.
    QStringList expected{"Library File Check", "Temporary directory created.", "Copied Extraction files."};
    // A library's line may carry more after the first space; only the part before it is reported.
    // From "libc.so.6 libc6" comes "libc.so.6 exists."
    for (const QString& line : libraries)
        expected << line.section(' ', 0, 0) + " exists.";
    expected << "Library Files Installed."
             << "Folder not found, newly created."
             << "--- Key & Directory Validation Complete"
             << ""
             << "Eula Accepted"
             << "DATABASE Upgrade Installation"
             << "Database not found, Creating blank database."
             << "Extracting database to " + p.work() << "Copying database"
             << "ODBC.INI Registry check"
             << "ODBC Initialization registers complete."
             << "ODBC Engine registers complete."
             << "ODBC Engines\\Jet registers complete."
             << "ODBC Data Sources registers complete. DSN Complete."
             << "Test DSN Connection Passed"
             << "--- Database Install Complete"
             << ""
             << "Environment Settings Check"
             << "Inconsistent new path value."
             << "Primary id variables complete."
             << "PIM folder set: " + folder + "/PIM"
             << "Resetting icon variables."
             << "--- Environment values completed."
             << ""
             << "--- Install Executables"
             << "Extracting Files to temporary directory";
    // The report repeats a line as it stands in the list, quotes included, unlike the manifest
    // further down.
    for (const QString& line : upgrade)
        expected << "Extracting and Installing " + line;
    expected << "Extraction and copy complete"
             << "Completing extraction check and copy complete"
             << "Creating Icons"
             << "Help folders creating, extracting files"
             << "Extracting All Help Files";
    for (const QString& line : help)
        expected << "Copying " + line;
    expected << "INSTALL COMPLETE"
             << "Deleting temporary data"
             << "Install Complete.";
    // The report is compared as a whole, so an extra, missing or misplaced line fails the test,
    // and so does a blank line between two steps.
    EXPECT_EQ(p.report(), expected);

    // The program files as the build made them; the programs without the debugging information that the
    // build's own copies keep, and runnable.
    const QStringList programs{"zarqen", "ZQUninstall"};
    for (const QString& name : upgrade) {
        if (!programs.contains(name)) {
            EXPECT_EQ(readBytes(folder + "/" + name), readBytes(PayloadFixture::programFolder() + "/" + name))
                << name.toStdString();
        }
    }
    for (const QString& program : programs) {
        EXPECT_EQ(debugSections(folder + "/" + program), QStringList()) << program.toStdString();
        // The build's own copy must have the information that the installed one lacks; if neither
        // had it, the empty list above would prove nothing about the packing.
        EXPECT_TRUE(debugSections(PayloadFixture::programFolder() + "/" + program).contains(".debug_info"))
            << program.toStdString();
    }
    EXPECT_EQ(mode(folder + "/zarqen"), 0755u);
    EXPECT_EQ(mode(folder + "/ZQUninstall"), 0755u);
    EXPECT_EQ(mode(folder + "/eula.dat"), 0644u);
    // This only asks that the names are in the list; the loop over that list has already compared
    // the files' contents with the build's.
    for (const QString name : {"zarq2.ico", "books05.ico", "goaltarget.ico", "target.bmp", "EULA.txt"})
        EXPECT_TRUE(upgrade.contains(name)) << name.toStdString();

    // The help set.
    const QString helpFolder = PayloadFixture::programFolder() + "/ZQHelp";
    EXPECT_EQ(readBytes(folder + "/ZQHelp/Content.zqh"), readBytes(helpFolder + "/Content.zqh"));
    // The pages are taken from the build's folder and not from help.txt, so a page forgotten in
    // the list fails here too.
    for (const QString& page : QDir(helpFolder + "/ZQHelpContent").entryList(QDir::Files))
        EXPECT_EQ(readBytes(folder + "/ZQHelp/ZQHelpContent/" + page),
                  readBytes(helpFolder + "/ZQHelpContent/" + page));

    // The blank database and the data source.
    const QString database = folder + "/Plenwick.db";
    // SQLite's own tables also stand in sqlite_master and are left out of the count. sqlValue()
    // returns text, so the number is compared as a string.
    EXPECT_EQ(
        sqlValue(database,
                 "select count(*) from sqlite_master where type = 'table' and name not like 'sqlite_%'"),
        "17");
    // A first install must bring a database without any company.
    EXPECT_EQ(sqlValue(database, "select count(*) from Company"), "0");
    EXPECT_EQ(mode(database), 0644u);
    // The names are compared as a whole list, so a value too many fails as well as one too few.
    EXPECT_EQ(valueNames(HKEY_CURRENT_USER, kDataSource),
              QStringList({"DBQ", "Driver", "DriverID", "FIL", "SafeTransactions", "UID"}));
    // The data source has to point at the database in the install folder, the one just checked.
    EXPECT_EQ(text(HKEY_CURRENT_USER, kDataSource, "DBQ"), database);
    // Only the end of the path is compared, because the front depends on the test's temporary
    // root. A missing value becomes an empty text and fails without being dereferenced.
    EXPECT_TRUE(
        text(HKEY_CURRENT_USER, kDataSource, "Driver").value_or("").endsWith("/system32/libsqlite3.so.0"));
    EXPECT_EQ(number(HKEY_CURRENT_USER, kDataSource, "DriverID"), 25);
    EXPECT_EQ(text(HKEY_CURRENT_USER, kDataSource, "FIL"), "MS Access;");
    EXPECT_EQ(number(HKEY_CURRENT_USER, kDataSource, "SafeTransactions"), 0);
    EXPECT_EQ(text(HKEY_CURRENT_USER, kDataSource, "UID"), "");
    // The key between the data source and its Jet settings is checked on its own, since it is
    // listed with no values here.
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, kDataSource + "\\Engines"));
    EXPECT_EQ(
        valueNames(HKEY_CURRENT_USER, kDataSource + "\\Engines\\Jet"),
        QStringList({"ImplicitCommitSync", "MaxBufferSize", "PageTimeout", "Threads", "UserCommitSync"}));
    EXPECT_EQ(number(HKEY_CURRENT_USER, kDataSource + "\\Engines\\Jet", "MaxBufferSize"), 2048);
    EXPECT_EQ(text(HKEY_CURRENT_USER, kDataSource + "\\Engines\\Jet", "UserCommitSync"), "Yes");
    EXPECT_EQ(text(HKEY_CURRENT_USER, "Software\\ODBC\\ODBC.INI\\ODBC Data Sources", "Plenwick"),
              "SQLite 3 (Zarqen)");

    // The manifest lists what was installed; the work folder is gone.
    QStringList installed;
    for (const QString& line : upgrade)
        installed << fileName(line);
    // The table of contents lies directly in ZQHelp and the pages one folder deeper. The name is
    // compared without regard to case, while the path keeps the spelling of the list.
    for (const QString& line : help)
        installed << (fileName(line).compare("content.zqh", Qt::CaseInsensitive) == 0
                          ? "ZQHelp/"
                          : "ZQHelp/ZQHelpContent/") +
                         fileName(line);
    // Order counts here: first the program files, then the help, each in the order of its list.
    // The copy of the database made during the install adds no line of its own.
    EXPECT_EQ(zqsetup::InstallManifest::read(folder), installed);
    EXPECT_FALSE(QFileInfo::exists(p.work()));

    // The three menu entries, accepted by the desktop's validator.
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    for (const QString title : {"Zarqen v.1.9.5", "EULA", "ZQUninstall"}) {
        const QString entry = zqsetup::DesktopMenu::itemFile(title);
        ASSERT_TRUE(QFileInfo::exists(entry)) << title.toStdString();
        // Without the validator only this part is passed over. The entry must still exist, and the
        // rest of the test still runs.
        if (validator.isEmpty()) continue;
        QProcess check;
        check.start(validator, {entry});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    }
    EXPECT_TRUE(readBytes(zqsetup::DesktopMenu::itemFile("Zarqen v.1.9.5"))
                    .contains(QFile::encodeName(folder + "/zarqen")));

    // The installed programs start (on the offscreen desktop each waits for its first dialog); they run in
    // a home of their own, so that they change nothing of this test's.
    QTemporaryDir home;
    // The programs start from the test's own environment, with the data and configuration folders
    // replaced, so that they do not inherit the ones this test installs into.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_DATA_HOME", home.path() + "/share");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QString program : {"zarqen", "ZQUninstall"}) {
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(folder + "/" + program, {});
        ASSERT_TRUE(run.waitForStarted(10000)) << program.toStdString();
        // Still running after three seconds is the success here, so the wait is meant to time out.
        // If a program ends early, its error output is shown with the failure.
        EXPECT_FALSE(run.waitForFinished(3000))
            << program.toStdString() << " ended: " << run.readAllStandardError().toStdString();
        // The process is waited for after the kill, so that it has ended before the next one
        // starts and before its temporary home is removed.
        run.kill();
        run.waitForFinished();
    }
}

// The package carries every program without its debugging information, ZQSetup too; the one the build
// links keeps it.
TEST(PayloadInstall, ZQSetupIsPackedWithoutItsDebuggingInformation) {
    const QString packed = PayloadFixture::payloadFolder() + "/ZQSetup";
    // This is false for a missing file too, so it also covers the existence of the packed program.
    ASSERT_TRUE(QFileInfo(packed).isExecutable());
    EXPECT_EQ(debugSections(packed), QStringList());
    // Canonical paths follow links, so a packed ZQSetup that was merely a link to the linked
    // program would be found out here.
    EXPECT_NE(QFileInfo(packed).canonicalFilePath(), QFileInfo(ZQ_SETUP_LINKED).canonicalFilePath());
    EXPECT_TRUE(debugSections(ZQ_SETUP_LINKED).contains(".debug_info"));
}

TEST(PayloadInstall, AnUpgradeKeepsTheUsersDatabaseAndEveryEarlierBackup) {
    PayloadFixture p;
    // Both later runs are measured against these bytes: an upgrade may copy the database but must
    // not change it in any way.
    const QByteArray before = p.installWithCompany();
    const QString database = p.folder() + "/Plenwick.db";

    p.newWindow();
    p.install(false);
    EXPECT_TRUE(p.report().contains("Database exists.  Making backup and keeping it."));
    EXPECT_TRUE(p.report().contains("Backup saved as PlenwickBKUP.db."));
    EXPECT_FALSE(p.report().contains("Previous Database NOT found at " + database));
    EXPECT_EQ(sqlValue(database, "select group_concat(Name) from Company"), "Acme Tools");
    // The bytes say more than the query above, which would not notice a change outside the Company
    // table.
    EXPECT_EQ(readBytes(database), before);
    EXPECT_EQ(sqlValue(p.folder() + "/PlenwickBKUP.db", "select group_concat(Name) from Company"),
              "Acme Tools");
    EXPECT_EQ(p.report().filter(QRegularExpression("^FAILED")).size(), 0)
        << p.report().join("\n").toStdString();
    // Kept to show after the third run that a later backup does not overwrite this one.
    const QByteArray firstBackup = readBytes(p.folder() + "/PlenwickBKUP.db");

    // A third run: a backup of its own, the first one as it was.
    p.s.fake.clock.set(QDateTime(QDate(2024, 3, 2), QTime(10, 11, 12)));
    p.newWindow();
    p.install(false);
    const QStringList saved = p.report().filter("Backup saved as ");
    // This has to be an assertion that stops the test, because the first element is used right
    // after it.
    ASSERT_EQ(saved.size(), 1);
    // "Backup saved as " is 16 characters long and the line ends with a full stop. From "Backup
    // saved as PlenwickBKUP.db." this would leave PlenwickBKUP.db.
    const QString dated = saved[0].mid(16).chopped(1);
    // The date and time come from the test's clock, set to 10:11:12 above. The seconds are left
    // open because each pause of the run adds half a second; 95 pauses would reach 10:11:59.5,
    // still within the minute.
    EXPECT_TRUE(QRegularExpression("^PlenwickBKUP-20240302-1011\\d\\d\\.db$").match(dated).hasMatch())
        << dated.toStdString();
    EXPECT_EQ(readBytes(p.folder() + "/PlenwickBKUP.db"), firstBackup);
    EXPECT_EQ(sqlValue(p.folder() + "/" + dated, "select group_concat(Name) from Company"), "Acme Tools");
    EXPECT_EQ(readBytes(database), before);
}

TEST(PayloadInstall, ALockedDatabaseEndsTheDatabaseStepAndTheReportIsWrittenAtOnce) {
    PayloadFixture p;
    // The bytes are read before the lock is taken and again only after the holder has closed.
    // Closing another handle on the file within this process would drop the POSIX locks that
    // SQLite relies on.
    const QByteArray before = p.installWithCompany();
    const QString database = p.folder() + "/Plenwick.db";
    // The data source is changed by hand; a step that stops at the backup leaves it as it is.
    setText(HKEY_CURRENT_USER, kDataSource, "DBQ", "/elsewhere/Plenwick.db");

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(database).constData(), &holder), SQLITE_OK);
    // The exclusive transaction keeps other connections from reading as well as writing. The
    // insert stays open for the whole run, and the results need no check here: without the lock
    // the expected failure line would be missing.
    sqlite3_exec(holder,
                 "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                 "insert into Company (Name) values ('Uncommitted')",
                 nullptr, nullptr, nullptr);
    p.newWindow();
    p.install(false);
    // The lock is held until the install has ended. The rollback takes the insert back, and the
    // close is needed as well, because in exclusive locking mode the lock outlasts the
    // transaction.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    const QStringList report = p.report();
    const qsizetype at = report.indexOf("Database exists.  Making backup and keeping it.");
    // The lines after this one are looked up by position, so the test cannot go on if it is
    // missing.
    ASSERT_GE(at, 0);
    // value() gives an empty string past the end of the report, so a report that is too short
    // fails the comparison and does not crash the test.
    EXPECT_EQ(report.value(at + 1), "FAILED: database is locked SQLite 5");
    // The next step follows directly on the failure: the database step is left, but the install
    // goes on.
    EXPECT_EQ(report.value(at + 2), "Environment Settings Check");
    // The failed attempt must not leave an empty or half-written backup behind.
    EXPECT_FALSE(QFileInfo::exists(p.folder() + "/PlenwickBKUP.db"));
    EXPECT_EQ(readBytes(database), before);
    EXPECT_EQ(text(HKEY_CURRENT_USER, kDataSource, "DBQ"), "/elsewhere/Plenwick.db");
    // Written when the step failed: it ends with the failure line.
    const QString written = QString::fromUtf8(readBytes(p.s.window->reportFile()));
    // The file ends with CR LF lines up to the failure, although the report in the window has gone
    // on since. Had it been written only at the end, the later steps would follow here.
    EXPECT_TRUE(written.endsWith(
        "Database exists.  Making backup and keeping it.\r\nFAILED: database is locked SQLite 5\r\n"))
        << written.right(200).toStdString();
    EXPECT_TRUE(report.endsWith("The install had 1 failures; see the lines beginning with FAILED."));
}
