/*
 * Runs the main window's start-up and shutdown against a temporary environment and a fake
 * platform, and checks what they leave behind: registry writes, Status rows, log files, messages
 * and the shared database gateway. Most tests prepare the database or settings first, start
 * through startMainWindow, close the window and then read the results. The gateway in globalZQ is
 * dropped at shutdown, so the order of closing, saving and reading matters throughout. The later
 * tests cover owned windows that save as they close and the rereading of the company list.
 */
#include "calendar/frmReminder.h"
#include "data/Target.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmeDocument.h"
#include "planning/TargetListView.h"
#include "planning/frmTargets.h"
#include "platform/FirstStart.h"
#include "platform/OfficeProbe.h"
#include "platform/PimFolder.h"
#include "platform/ProcessLauncher.h"
#include "platform/Registry.h"
#include "records/frmeCompany.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/frmData.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
// Returns the values stored under one Status name in key order, or an empty list when there is
// none. It goes through globalZQ::data(), so it also works after a shutdown has dropped the shared
// gateway, but the environment must still exist.
QStringList usageRows(const QString& name) {
    return columnValues(globalZQ::data(),
                        QStringLiteral("SELECT StatusValue FROM Status WHERE StatusDescription=? "
                                       "ORDER BY StatusKey"),
                        {name});
}
} // namespace

TEST(Startup, FirstStartAcceptedRegistersInOrderAndWritesTheUsageRowsAtClose) {
    TestEnvironment env;
    installResource(env, QStringLiteral("eula.dat"));
    FakePlatform fake;
    {
        frmData window;
        ASSERT_TRUE(startMainWindow(window, QStringLiteral("I Agree")));
        EXPECT_EQ(window.windowTitle(), "Zarqen - Data Entry");
        EXPECT_EQ(globalZQ::eulaAccepted, 1);
        EXPECT_FALSE(platform::isFirstStart());

        QStringList written;
        // Only the last part of the key path is kept, followed by the value name, so a write of
        // Version below a key ending in \Zarqen reads "Zarqen:Version". A key's default value has
        // an empty name and leaves a bare colon, as in ".zqh:".
        for (const auto& w : std::as_const(fake.registryWrites))
            written << w.keyPath.section(QLatin1Char('\\'), -1) + QLatin1Char(':') + w.valueName;
        EXPECT_EQ(written,
                  QStringList({"Zarqen:Version", "Zarqen:AppPath", "Zarqen:DisplayName",
                               "Zarqen:UninstallString", "zqhTemplate:", "DefaultIcon:", "zqdDictionary:",
                               "DefaultIcon:", "zqGoals:", "DefaultIcon:", ".zqh:", ".zqd:", ".zqg:"}));
        // Index 1 is the AppPath entry of the order checked just above.
        EXPECT_EQ(fake.registryWrites[1].text, env.programFolder());
        EXPECT_EQ(fake.mimeRegistrations.size(), 1);
        const QString log = env.readFile(QStringLiteral("OpLog.txt"));
        EXPECT_LT(log.indexOf(QStringLiteral("EULA accepted. : ")),
                  log.indexOf(QStringLiteral("Zarqen Software Setup complete")));

        // The rest of the start-up: reminder window hidden with its timer, version text, company screen,
        // document tree root, reminder interval from the blank database.
        ASSERT_TRUE(window.reminderForm);
        EXPECT_FALSE(window.reminderForm->isVisible());
        EXPECT_TRUE(window.reminderForm->Timer1->isActive());
        EXPECT_EQ(window.reminderForm->Timer1->interval(), 64000);
        EXPECT_EQ(window.statusPanel(1)->text(), "Zarqen v.1.9.7 ");
        EXPECT_FALSE(window.companyScreen()->isHidden());
        ASSERT_EQ(window.documentScreen()->tvwDocs->topLevelItemCount(), 1);
        EXPECT_EQ(window.documentScreen()->tvwDocs->topLevelItem(0)->text(0), "Documents");
        EXPECT_EQ(globalZQ::reminderInterval, 10);
        EXPECT_EQ(globalZQ::visualPageSize, 10);
        // Nothing is logged while the program runs: the start time is held in memory, and both
        // times are written at the close.
        EXPECT_TRUE(usageRows(QStringLiteral("TimeLog")).isEmpty());
        window.close();
    }
    const QStringList times = usageRows(QStringLiteral("TimeLog"));
    // Two rows are expected, the start first and the end second; the lines below rely on that
    // order and index the list without further checks.
    ASSERT_EQ(times.size(), 2);
    // The hour may have one digit, but minutes and seconds have two, as in "9:05:07 AM".
    const QRegularExpression longTime(QStringLiteral("^\\d{1,2}:\\d{2}:\\d{2} (AM|PM)$"));
    EXPECT_TRUE(longTime.match(times[0]).hasMatch()) << times[0].toStdString();
    EXPECT_TRUE(longTime.match(times[1]).hasMatch()) << times[1].toStdString();
    // The minutes count minute boundaries passed between the two times, so a run that crosses one
    // counts 1; the expected figure comes from the two times the run wrote.
    const QTime start = QTime::fromString(times[0], QStringLiteral("h:mm:ss AP"));
    const QTime end = QTime::fromString(times[1], QStringLiteral("h:mm:ss AP"));
    ASSERT_TRUE(start.isValid() && end.isValid());
    // A day is added before the remainder is taken so that a run across midnight does not turn
    // negative: from 11:59:50 PM (1439) to 12:00:05 AM (0) gives 0 - 1439 + 1440 = 1.
    const int minutes =
        (end.hour() * 60 + end.minute() - start.hour() * 60 - start.minute() + 24 * 60) % (24 * 60);
    EXPECT_LE(minutes, 1);
    EXPECT_EQ(usageRows(QStringLiteral("MinLog")), QStringList{QString::number(minutes)});
}

// Cancelling the agreement must leave no trace that would make the next start look like a later
// one, so the registry, the file type registrations, the usage rows and the log are each checked.
TEST(Startup, DeclinedAgreementWritesNothingAndIsAskedAgainAtTheNextStart) {
    TestEnvironment env;
    installResource(env, QStringLiteral("eula.dat"));
    FakePlatform fake;
    {
        frmData window;
        EXPECT_FALSE(startMainWindow(window, QStringLiteral("Cancel")));
        EXPECT_EQ(globalZQ::eulaAccepted, 0);
    }
    EXPECT_TRUE(fake.registryWrites.isEmpty());
    EXPECT_TRUE(fake.mimeRegistrations.isEmpty());
    EXPECT_TRUE(platform::isFirstStart());
    EXPECT_TRUE(usageRows(QStringLiteral("TimeLog")).isEmpty());
    EXPECT_TRUE(usageRows(QStringLiteral("MinLog")).isEmpty());
    EXPECT_FALSE(env.readFile(QStringLiteral("OpLog.txt")).contains(QStringLiteral("Setup complete")));

    // The next start shows the agreement again.
    TestEnvironment::resetGlobals();
    frmData again;
    EXPECT_TRUE(startMainWindow(again, QStringLiteral("I Agree")));
    // The fake platform still holds its records from the declined start, which were empty, so all
    // 13 writes come from this second start.
    EXPECT_EQ(fake.registryWrites.size(), 13);
    again.close();
}

TEST(Startup, AStartWithoutAPimFolderMakesAnEmptyOneAndOneWithAFolderChangesNothing) {
    using namespace platform::reg;
    const QString key = platform::pimFolderKeyPath();
    for (const bool folderSet : {false, true}) {
        SCOPED_TRACE(folderSet);
        TestEnvironment env;
        FakePlatform fake;
        env.openDatabase();
        const QString mine = env.root() + QStringLiteral("/my-pim");
        // The value is set before the start, as the start-up decides then whether a folder has to
        // be made.
        if (folderSet) setText(HKEY_CURRENT_USER, key, QStringLiteral("Folder"), mine);
        frmData window;
        ASSERT_TRUE(startMainWindow(window));
        window.close();
        const QString pim = env.programFolder() + QStringLiteral("/PIM");
        EXPECT_EQ(text(HKEY_CURRENT_USER, key, QStringLiteral("Folder")), folderSet ? mine : pim);
        // Exactly one value may stand under the key in both rounds, so the start-up adds nothing
        // besides Folder.
        EXPECT_EQ(valueNames(HKEY_CURRENT_USER, key), QStringList{QStringLiteral("Folder")});
        // The program's own PIM folder appears only when no folder was set. A folder that was set
        // is left alone even though it does not exist on disk: it is neither created nor replaced.
        EXPECT_EQ(QFileInfo::exists(pim), !folderSet);
        EXPECT_FALSE(QFileInfo::exists(mine));
        if (!folderSet) {
            EXPECT_TRUE(platform::isUntouchedPimLayout(pim));
        }
    }
}

TEST(Startup, ReminderIntervalAndAutosaveSettings) {
    // Each case gives the two stored texts, then the interval in use, the row expected afterwards
    // and the autosave flag. A missing or unusable interval becomes 10 and is stored as "10",
    // while "15" is kept. Autosave is on for "1" and off for "0", "yes" and no row.
    const struct {
        const char* timeDelta; // null: no row
        const char* autosave;  // null: no row
        int interval;
        QStringList storedTimeDelta;
        bool autosaveOn;
    } cases[] = {
        {nullptr, "1", 10, {"10"}, true},
        {"15", "0", 15, {"15"}, false},
        {"abc", "yes", 10, {"10"}, false},
        {"70000", nullptr, 10, {"10"}, false}, // beyond 16 bits: like a non-numeric value
    };
    for (const auto& c : cases) {
        TestEnvironment env;
        FakePlatform fake;
        dataZQ& db = env.openDatabase();
        // Rows the opened database may already hold are removed first; otherwise a null in the
        // table would not mean that the row is missing.
        db.execQuery(
            QStringLiteral("DELETE FROM Status WHERE StatusDescription IN ('TimeDelta','Autosave')"));
        if (c.timeDelta) db.writeStatus(QStringLiteral("TimeDelta"), QString::fromLatin1(c.timeDelta), false);
        if (c.autosave) db.writeStatus(QStringLiteral("Autosave"), QString::fromLatin1(c.autosave), false);
        {
            frmData window;
            ASSERT_TRUE(startMainWindow(window));
            EXPECT_EQ(globalZQ::reminderInterval, c.interval) << c.timeDelta;
            EXPECT_EQ(globalZQ::autosaveOn, c.autosaveOn) << c.autosave;
            // Read while the window is still open, so the corrected interval must have been stored
            // by the start-up and not by the close.
            EXPECT_EQ(usageRows(QStringLiteral("TimeDelta")), c.storedTimeDelta) << c.timeDelta;
            EXPECT_EQ(window.windowTitle(), "Zarqen - Data Entry");
            window.close();
        }
    }
}

TEST(Startup, MinutesOfARunPastMidnightCountFromTheFullDateAndTime) {
    TestEnvironment env;
    FakePlatform fake;
    env.openDatabase();
    {
        frmData window;
        ASSERT_TRUE(startMainWindow(window));
        // A run that began 25 hours ago, late in the evening of the day before yesterday or so.
        globalZQ::sessionStart = QDateTime::currentDateTime().addSecs(-25 * 3600);
        // The close works out the minutes, so the changed session start has to be in place before
        // it.
        window.close();
    }
    const QStringList minutes = usageRows(QStringLiteral("MinLog"));
    ASSERT_EQ(minutes.size(), 1);
    // 25 hours are 1500 minutes; the times of day alone would give only 60. The tolerance of 1
    // covers a minute boundary passed between setting the start and closing.
    EXPECT_NEAR(minutes[0].toInt(), 1500, 1);
}

TEST(Startup, AMissingDatabaseEndsTheStartUpWithOneMessageAndNoBoxAtShutdown) {
    TestEnvironment env;
    FakePlatform fake;
    // Marked as installed so that the start-up does not take the first-start path with its
    // agreement and goes on to the database.
    env.markInstalled();
    const QString missing = env.root() + QStringLiteral("/missing/Plenwick.db");
    env.setDataSource(missing);
    MessageRecorder messages;
    {
        frmData window;
        EXPECT_FALSE(startMainWindow(window));
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(window.reminderForm);
        // Closing a window whose start-up failed must add no message of its own; the count below
        // is taken after this close and after the gateway is dropped, so it would include one.
        window.close();
    }
    globalZQ::sharedData.reset(); // as the program's end does
    ASSERT_EQ(messages.shown.size(), 1);
    const QString shown = messages.shown[0].text;
    // The message has to name the missing file, the data source, the reason, the blank database as
    // a way on, and the error log to look in.
    for (const QString& part :
         {missing, QStringLiteral("\"Plenwick\""), QStringLiteral("Could not find file"),
          QStringLiteral("blank database"), env.file(QStringLiteral("ErrorLog.txt"))})
        EXPECT_TRUE(shown.contains(part)) << part.toStdString() << "\n" << shown.toStdString();
    EXPECT_EQ(env.readFile(QStringLiteral("OpLog.txt")).count(QStringLiteral("Test DSN Connection Passed")),
              0);
    const QString errors = env.readFile(QStringLiteral("ErrorLog.txt"));
    EXPECT_TRUE(errors.contains(QStringLiteral("DataZQ-Init")));
    EXPECT_TRUE(errors.contains(QStringLiteral("Error onload.")));
    EXPECT_FALSE(QFileInfo::exists(missing)); // nothing is made in its place
}

TEST(Startup, AFailedStartUpEndsWithAFailingCodeAndSaysFirstHowToGoOn) {
    // A missing database makes run return 1, while a declined agreement is an ordinary end with
    // code 0.
    const struct {
        const char* what;
        bool databaseMissing;
        int code;
    } cases[] = {
        {"database missing", true, 1},
        {"agreement declined", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment env;
        FakePlatform fake;
        MessageRecorder messages;
        installResource(env, QStringLiteral("eula.dat"));
        const QString missing = env.root() + QStringLiteral("/gone/Plenwick.db");
        if (c.databaseMissing) {
            env.markInstalled();
            env.setDataSource(missing);
        }
        ModalAnswerer::whenShown(QStringLiteral("frmSplash"),
                                 [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); });
        // Only the case that is not marked as installed reaches the agreement, so only that one
        // gets a handler for it.
        if (!c.databaseMissing)
            ModalAnswerer::whenShown(QStringLiteral("frmEULA"), [](QWidget* w) {
                ModalAnswerer::clickButton(w, QStringLiteral("Cancel"));
            });
        // run goes through the whole start-up itself, splash included, and does not return before
        // it is over; the handlers above must already be registered.
        EXPECT_EQ(frmData::run(), c.code);
        globalZQ::sharedData.reset();
        if (!c.databaseMissing) {
            EXPECT_TRUE(messages.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1);
        // The message uses CR LF between its lines, so the split gives whole lines and the first
        // can be compared exactly.
        const QStringList lines = messages.shown[0].text.split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.first(), "The database of the data source \"Plenwick\" cannot be opened: " + missing);
        // The raw lines of the error (its number and source) are for the error log only.
        for (const QString& raw : {QStringLiteral("Error Occurred :"), QStringLiteral("Error onload."),
                                   QStringLiteral("14"), QStringLiteral("SQLite"), QStringLiteral("-------")})
            EXPECT_FALSE(lines.contains(raw) ||
                         messages.shown[0].text.contains(QStringLiteral("Error Occurred")))
                << raw.toStdString();
        // Contains on a string list compares whole entries, so each raw part must stand on a line
        // of its own in the log; a "14" inside a path or a time would not count.
        const QStringList logged = env.readFile(QStringLiteral("ErrorLog.txt")).split(QStringLiteral("\r\n"));
        for (const QString& raw :
             {QStringLiteral("Error onload."), QStringLiteral("14"), QStringLiteral("SQLite")})
            EXPECT_TRUE(logged.contains(raw)) << raw.toStdString();
    }
}

// The reminder window saves its interval as it unloads and needs the gateway for that. It must
// therefore close before the gateway is dropped, and nothing may open a new connection afterwards.
TEST(Startup, ShutdownClosesTheReminderWindowBeforeTheGatewayAndOpensNoFurtherConnection) {
    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder messages;
    env.openDatabase();
    {
        frmData window;
        ASSERT_TRUE(startMainWindow(window));
        // Only typed here; the value reaches the database when the reminder window unloads during
        // the close.
        window.reminderForm->txtInterval->setText(QStringLiteral("25"));
        window.close();
        EXPECT_FALSE(globalZQ::sharedData);
    }
    // Checked again after the window is destroyed, since a destructor that touched
    // globalZQ::data() would have opened the gateway anew.
    EXPECT_FALSE(globalZQ::sharedData);
    EXPECT_TRUE(messages.shown.isEmpty());
    // This count has to be taken before usageRows is called below, because that call needs a
    // connection of its own now that the shared one is gone.
    EXPECT_EQ(env.readFile(QStringLiteral("OpLog.txt")).count(QStringLiteral("Test DSN Connection Passed")),
              1);
    // The reminder window's unload stored its interval through the run's one connection.
    EXPECT_EQ(usageRows(QStringLiteral("TimeDelta")), QStringList{QStringLiteral("25")});
}

TEST(Startup, PdfReaderIsTheSettingWhenItNamesAProgramElseTheDesktopOpener) {
    // The shell stands for any program that exists; the test cannot go on without one, as an empty
    // path would be the same as the third setting.
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    ASSERT_FALSE(sh.isEmpty());
    // The three settings are an existing program, a path that names none and an empty text; the
    // last two must both fall back to the desktop opener.
    for (const QString& setting : {sh, QStringLiteral("/nonexistent/acroRd32"), QString()}) {
        TestEnvironment env;
        FakePlatform fake;
        env.openDatabase().writeStatus(QStringLiteral("PDFViewer"), setting, true);
        frmData window;
        ASSERT_TRUE(startMainWindow(window));
        EXPECT_EQ(globalZQ::pdfViewerPath, setting == sh ? sh : platform::desktopOpener())
            << setting.toStdString();
        EXPECT_EQ(globalZQ::manualPath, "/ZQHelp/Zarqen-Dox.pdf");
        window.close();
    }
}

namespace {
// A started, active main window over a blank database with the targets window opened from its menu
// and a new target typed and stored there: an edit the targets window keeps until it closes.
struct OpenTargetsAtQuit {
    // Fatal assertions cannot be used in a constructor, so each failed step simply returns and
    // leaves ready false. A test must check ready before it uses the rest.
    OpenTargetsAtQuit() {
        env.openDatabase();
        installPictures(env.programFolder());
        started = startMainWindow(window);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        window.menuEntry(QStringLiteral("targets"))->trigger();
        const QList<frmTargets*> open = window.findChildren<frmTargets*>();
        // value(0) gives null for an empty list instead of failing, and the next line tests the
        // number of windows before it follows the pointer.
        targets = open.value(0);
        if (!started || open.size() != 1 || !targets->isVisible()) return;
        targets->activateWindow();
        // (a window whose owner is active counts as active itself: wait for this one to be the active one)
        if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == targets; })) return;
        // The target is typed into the "<New>" row, so exactly one such row must be there to be
        // clicked.
        const QList<QTreeWidgetItem*> newRow =
            targets->lvwTargets->findItems(QStringLiteral("<New>"), Qt::MatchExactly);
        if (newRow.size() != 1) return;
        // The click goes to the viewport because that is the widget which receives an item view's
        // mouse events, and visualItemRect gives its rectangle in viewport coordinates.
        QTest::mouseClick(targets->lvwTargets->viewport(), Qt::LeftButton, {},
                          targets->lvwTargets->visualItemRect(newRow.first()).center());
        targets->txtCompany->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(targets->txtCompany, QStringLiteral("Northwind"));
        // This button moves the typed name into the window's own list; the Target table stays
        // empty until the window closes.
        QTest::mouseClick(targets->cmdModifyTarget1, Qt::LeftButton);
        ready = true;
    }
    ~OpenTargetsAtQuit() {
        delete targets.data(); // a window left open by a failed check asks nothing at the close below
        window.close();
    }
    // Leaves through the Exit entry of the menu and not by closing the window directly, so the
    // tests cover the way a user quits.
    void quit() { window.menuEntry(QStringLiteral("FileExit"))->trigger(); }
    QStringList storedTargets() {
        return columnValues(globalZQ::data(), QStringLiteral("SELECT Name FROM Target"));
    }

    // The order of the members matters: they are destroyed from last to first, so the window goes
    // while the message recorder, the fake platform and the environment still exist.
    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder messages;
    frmData window;
    bool started = false;
    bool ready = false;
    // The main window owns the targets window and may delete it; a QPointer then turns null by
    // itself, which is why the tests accept either null or hidden as closed.
    QPointer<frmTargets> targets;
};
} // namespace

TEST(Startup, QuittingClosesTheOwnedWindowsSoThatTheirSaveOnCloseRunsFirst) {
    OpenTargetsAtQuit s;
    ASSERT_TRUE(s.ready);
    EXPECT_TRUE(s.storedTargets().isEmpty()); // the window stores its list as it closes
    s.quit();
    EXPECT_FALSE(s.window.isVisible());
    EXPECT_TRUE(!s.targets || !s.targets->isVisible());
    // The stored name shows that the targets window saved during the quit, and the two time rows
    // below show that the shutdown still ran to its end.
    EXPECT_EQ(s.storedTargets(), QStringList{QStringLiteral("Northwind")});
    EXPECT_EQ(usageRows(QStringLiteral("TimeLog")).size(), 2);
    EXPECT_TRUE(s.messages.shown.isEmpty());
}

TEST(Startup, AnOwnedWindowThatRefusesToCloseKeepsTheProgramOpen) {
    OpenTargetsAtQuit s;
    ASSERT_TRUE(s.ready);
    // The trigger aborts each insert into Target, so the save on close fails and the window has to
    // ask. Other tables are not affected, so the usage rows can still be written later.
    globalZQ::data().execQuery(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Target BEGIN SELECT RAISE(ABORT, 'x'); END"));
    QString asked;
    // The answer is prepared before quitting, because the question comes up inside quit.
    answerNextMessage(&asked, 7); // No: keep the targets window and its changes
    s.quit();
    EXPECT_EQ(asked, "The target list could not be saved. Close the window and lose its changes?");
    EXPECT_TRUE(s.window.isVisible());
    ASSERT_TRUE(s.targets);
    EXPECT_TRUE(s.targets->isVisible());
    // After No, the window must still hold the edit in its list, although the database refused it.
    ASSERT_EQ(s.targets->targets().size(), 1);
    EXPECT_EQ(s.targets->targets().at(0)->TargetName, "Northwind");
    EXPECT_TRUE(globalZQ::sharedData); // the shutdown did not begin
    EXPECT_TRUE(usageRows(QStringLiteral("TimeLog")).isEmpty());

    // Yes gives the changes up: the program then ends as usual.
    answerNextMessage(&asked, 6);
    s.quit();
    EXPECT_FALSE(s.window.isVisible());
    EXPECT_TRUE(!s.targets || !s.targets->isVisible());
    // The trigger is still in place, so answering Yes really loses the target; only the usage rows
    // are written as the program ends.
    EXPECT_TRUE(s.storedTargets().isEmpty());
    EXPECT_EQ(usageRows(QStringLiteral("TimeLog")).size(), 2);
}

namespace {
// Counts the statements that read the company list, on every connection opened while it lives.
int companyListReads = 0;
// SQLite calls this as a statement begins to run and passes the prepared statement, from which the
// SQL text is read. The comparison is case-sensitive and exact: if the program's query is worded
// differently, the counter stays at 0 and the test has to follow.
int countCompanyList(unsigned, void*, void* statement, void*) {
    if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
            .contains("Name from company order by name"))
        ++companyListReads;
    return 0;
}
// Called by SQLite for each connection as it is opened, to attach the counter to it. Any result
// other than SQLITE_OK would make the opening of that connection fail.
int traceCompanyList(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, countCompanyList, nullptr);
    return SQLITE_OK;
}
// Holds the registration for the length of a test, so that connections opened by later tests are
// not traced. SQLite takes the entry point as a plain function without parameters, hence the
// casts, and calls it with its real arguments.
struct CompanyListReads {
    CompanyListReads() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceCompanyList)); }
    ~CompanyListReads() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(traceCompanyList)); }
};

QStringList selectorItems(frmData& window) {
    QStringList items;
    for (int i = 0; i < window.cmbSelection->count(); ++i)
        items << window.cmbSelection->itemText(i);
    return items;
}

// A window that is already active gets no new activation, so another one takes the focus first and
// hands it back. Gives false when either change does not happen in time; the helper window goes
// away on return.
bool activateAgain(frmData& window) {
    QWidget other;
    other.show();
    other.activateWindow();
    if (!QTest::qWaitForWindowActive(&other)) return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}
} // namespace

TEST(Startup, TheCompanyListIsReadAgainOnlyAfterAChangeAndShowsEveryChange) {
    // Must come before the database is opened, as connections that already exist are not traced.
    CompanyListReads counting;
    TestEnvironment env;
    FakePlatform fake;
    dataZQ& db = env.openDatabase();
    db.execQuery(QStringLiteral("INSERT INTO Company (Name) VALUES ('Beta')"));
    frmData window;
    // The counter is shared by the whole file and is not reset by CompanyListReads, so it starts
    // from zero here, just before the start-up whose reads are to be counted.
    companyListReads = 0;
    ASSERT_TRUE(startMainWindow(window));
    EXPECT_EQ(companyListReads, 1);
    EXPECT_EQ(selectorItems(window), QStringList({"<New>", "Beta"}));

    // Another connection adds a company between the start-up and the activation: the activation lists it.
    {
        // A separate connection stands for another program changing the same file. It is traced
        // too, but its insert does not match the counted text, and it is gone before the window is
        // activated.
        Connection other;
        other.open(env.databasePath());
        other.execute(QStringLiteral("INSERT INTO Company (Name) VALUES ('Alpha')"));
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(selectorItems(window), QStringList({"<New>", "Alpha", "Beta"}));
    // One read from the start-up and one from this activation.
    EXPECT_EQ(companyListReads, 2);

    // Nothing changed: the list is filled again as it was, without reading it.
    ASSERT_TRUE(activateAgain(window));
    EXPECT_EQ(companyListReads, 2);
    EXPECT_EQ(selectorItems(window), QStringList({"<New>", "Alpha", "Beta"}));
    // After the list is filled again, the selector must show no company as chosen.
    EXPECT_EQ(window.cmbSelection->currentText(), "");

    // A change through the program's own connection is found as well, a rename included.
    db.execQuery(QStringLiteral("UPDATE Company SET Name='Aardvark' WHERE Name='Beta'"));
    ASSERT_TRUE(activateAgain(window));
    EXPECT_EQ(selectorItems(window), QStringList({"<New>", "Aardvark", "Alpha"}));
    EXPECT_EQ(companyListReads, 3);
    window.close();
}
