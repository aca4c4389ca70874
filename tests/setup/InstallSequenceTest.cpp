// The install sequence with recorded payload steps: its order, its report, the registry environment,
// the report file and the launch at the end.
#include "platform/FirstStart.h"
#include "platform/OfficeProbe.h"
#include "platform/PimFolder.h"
#include "platform/Registration.h"
#include "platform/Registry.h"
#include "platform/Version.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QueuedInput.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using platform::reg::HKEY_CLASSES_ROOT;
using platform::reg::HKEY_CURRENT_USER;

namespace {

// Gives an empty array when the file cannot be opened, so a missing report file fails the
// comparisons with report text below.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Stores the folder an earlier install would have left. It has to run before runInstall: with
// AppPath present the check takes the upgrade path and reports a previous install at that folder.
void setAppPath(const QString& folder) {
    platform::reg::setText(HKEY_CURRENT_USER, platform::programKeyPath(), QStringLiteral("AppPath"), folder);
}

// Runs a step the moment a widget is enabled.
class OnEnabled : public QObject {
public:
    OnEnabled(QWidget* widget, std::function<void()> step) : m_step(std::move(step)) {
        widget->installEventFilter(this);
    }
    bool seen = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // EnabledChange is sent for both directions, so isEnabled picks out the change to enabled.
        // The cast holds because the filter is installed on a widget alone.
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled() && !seen) {
            // Set before the step runs, so that another change to enabled, even one the step
            // itself causes, does not start it a second time.
            seen = true;
            m_step();
        }
        return false;
    }

private:
    std::function<void()> m_step;
};

} // namespace

// The default answers leave help out, so three payload steps are recorded. The checks then go
// through what the run left behind and end with a click on Complete.
TEST(InstallSequence, FirstInstallRunsEveryStepInOrderAndWritesTheEnvironment) {
    SetupFixture s;
    SetupFixture::Answers answers;
    s.runInstall(answers);

    const QString folder = s.defaultFolder();
    EXPECT_TRUE(answers.folderDialogOpened);
    EXPECT_EQ(answers.folderShown, folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(s.window->installPath(), folder);
    EXPECT_EQ(s.calls, QStringList({"library", "database", "program files"}));

    // Compared whole, so a missing, extra or moved line fails. The line about an inconsistent path
    // belongs to a first install as well: no AppPath is stored yet, so it differs from the chosen
    // folder.
    const QStringList expected{
        "Library File Check",
        "Folder not found, newly created.",
        "--- Key & Directory Validation Complete",
        "",
        "Eula Accepted",
        "DATABASE Upgrade Installation",
        "Environment Settings Check",
        "Inconsistent new path value.",
        "Primary id variables complete.",
        "PIM folder set: " + folder + "/PIM",
        "Resetting icon variables.",
        "--- Environment values completed.",
        "",
        "--- Install Executables",
        "INSTALL COMPLETE",
        "Deleting temporary data",
        "Install Complete.",
    };
    EXPECT_EQ(s.reportLines(), expected);
    EXPECT_EQ(s.window->failures(), 0);
    // The full track is 8775 twips for 90 lines, or 97.5 a line. The seventeen lines above account
    // for just 1657.5, so the end of the install fills the bar itself instead of leaving it where
    // the count stood.
    EXPECT_FLOAT_EQ(s.window->progressTwips(), 8775.0f);
    EXPECT_FALSE(QFileInfo::exists(s.toolFolder() + "/ZQUpTemp"));

    // The registry in the order of the environment step, with its values.
    struct Write {
        platform::reg::Handle hive;
        QString key, name, text;
    };
    const QString uninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zarqen\\";
    // The order counts, since the loop compares by index: program key, uninstall entry, the three
    // file types with their icons, and last the extensions that point to those types. A write
    // added to or moved in the environment step has to be entered at the same place here.
    const std::vector<Write> writes{
        {HKEY_CURRENT_USER, platform::programKeyPath(), "AppPath", folder},
        {HKEY_CURRENT_USER, platform::programKeyPath(), "Legal", platform::versionInfo().legalCopyright},
        {HKEY_CURRENT_USER, uninstallKey, "DisplayName", "Zarqen " + platform::versionText()},
        {HKEY_CURRENT_USER, uninstallKey, "UninstallString", "\"" + folder + "/ZQUninstall\""},
        {HKEY_CLASSES_ROOT, "zqhTemplate", "", "Zarqen Help File"},
        {HKEY_CLASSES_ROOT, "zqhTemplate\\DefaultIcon", "", folder + "/zarq2.ico,0"},
        {HKEY_CLASSES_ROOT, "zqdDictionary", "", "Zarqen Dictionary File"},
        {HKEY_CLASSES_ROOT, "zqdDictionary\\DefaultIcon", "", folder + "/books05.ico,0"},
        {HKEY_CLASSES_ROOT, "zqGoals", "", "Zarqen Goals File"},
        {HKEY_CLASSES_ROOT, "zqGoals\\DefaultIcon", "", folder + "/goaltarget.ico,0"},
        {HKEY_CLASSES_ROOT, ".zqh", "", "zqhTemplate"},
        {HKEY_CLASSES_ROOT, ".zqd", "", "zqdDictionary"},
        {HKEY_CLASSES_ROOT, ".zqg", "", "zqGoals"},
    };
    // Stops the test on a different count, because the loop takes its indexes from the expected
    // list and would read past the end of a shorter recording.
    ASSERT_EQ(s.fake.registryWrites.size(), qsizetype(writes.size()));
    for (size_t i = 0; i < writes.size(); ++i) {
        const auto& got = s.fake.registryWrites[qsizetype(i)];
        EXPECT_EQ(got.hive, writes[i].hive) << i;
        EXPECT_EQ(got.keyPath, writes[i].key) << i;
        EXPECT_EQ(got.valueName, writes[i].name) << i;
        EXPECT_EQ(got.text, writes[i].text) << i;
    }
    EXPECT_EQ(s.fake.mimeRegistrations.size(), 1);
    // The user had no PIM folder: an empty one in the install folder.
    EXPECT_EQ(platform::pimFolder(), folder + "/PIM");
    EXPECT_TRUE(platform::isUntouchedPimLayout(folder + "/PIM"));
    // The key written with its closing backslash is the key the program writes without one.
    EXPECT_EQ(platform::reg::text(HKEY_CURRENT_USER, platform::uninstallKeyPath(), "DisplayName"),
              "Zarqen " + platform::versionText());
    EXPECT_EQ(platform::reg::valueNames(HKEY_CURRENT_USER, platform::uninstallKeyPath()),
              QStringList({"DisplayName", "UninstallString"}));

    // Complete saves the report as it stands and starts the installed program.
    EXPECT_TRUE(s.window->cmdClose->isEnabled());
    EXPECT_TRUE(s.window->chkLaunch->isEnabled());
    EXPECT_FALSE(s.window->cmdInstall->isEnabled());
    s.window->chkLaunch->setChecked(true);
    s.window->cmdClose->click();
    const QByteArray saved = readBytes(s.toolFolder() + "/ZQInstall.dbg");
    EXPECT_EQ(saved, s.window->reportText().toUtf8());
    EXPECT_TRUE(saved.startsWith("Library File Check\r\nFolder not found"));
    ASSERT_EQ(s.fake.launches.size(), 1);
    EXPECT_EQ(s.fake.launches[0].program, folder + "/zarqen");
    EXPECT_TRUE(s.fake.launches[0].arguments.isEmpty());
}

// The earlier install is made of three things the check looks for: the stored path, the executable
// and the database. With them the validation completes and no folder dialog opens; the help answer
// adds a fourth step after the program files.
TEST(InstallSequence, UpgradeReportsTheEarlierInstallAndRunsHelpWhenChosen) {
    SetupFixture s;
    const QString folder = s.env.root() + "/earlier";
    writeProgram(folder + "/zarqen");
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. An empty database is enough, since the check reports that the file is there.
    QFile(folder + "/Plenwick.db").open(QIODevice::WriteOnly);
    setAppPath(folder + "/");
    SetupFixture::Answers answers;
    answers.help = true;
    s.runInstall(answers);

    EXPECT_FALSE(answers.folderDialogOpened);
    EXPECT_EQ(s.calls, QStringList({"library", "database", "program files", "help"}));
    const QStringList lines = s.reportLines();
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.mid(1, 5),
              QStringList({"Previous Install at : " + folder, "Previous Executable found.",
                           "Previous Database found.", "--- Key & Directory Validation Complete", ""}));
    // The stored path had a closing "/": it differs from the folder in use and is written again.
    EXPECT_TRUE(lines.contains("Inconsistent new path value."));
    EXPECT_EQ(platform::reg::text(HKEY_CURRENT_USER, platform::programKeyPath(), "AppPath"), folder);

    // A second run into the same folder finds the path consistent.
    s.calls.clear();
    s.window->cmdInstall->setEnabled(true);
    SetupFixture::Answers again;
    s.runInstall(again);
    // The first run did report this line, so its absence also shows that a second run starts its
    // report afresh instead of adding to the earlier one.
    EXPECT_FALSE(s.reportLines().contains("Inconsistent new path value."));
    EXPECT_TRUE(s.reportLines().contains("Previous Database found."));
    // The PIM folder set by the first run is kept as it is.
    EXPECT_TRUE(s.reportLines().contains("PIM folder kept: " + folder + "/PIM"));
}

// The folder exists but holds no executable, so the check stops there. The agreement and the
// payload steps still follow.
TEST(InstallSequence, UpgradeWithoutTheProgramAbortsTheCheckAndInstallsHelpAnyway) {
    SetupFixture s;
    const QString folder = s.env.root() + "/broken";
    QDir().mkpath(folder);
    setAppPath(folder);
    SetupFixture::Answers answers;
    s.runInstall(answers);

    // These answers do not ask for help; the same defaults give three steps in the first-install
    // test. The fourth step comes from the aborted check.
    EXPECT_EQ(s.calls, QStringList({"library", "database", "program files", "help"}));
    const QStringList lines = s.reportLines();
    EXPECT_EQ(lines.mid(1, 3), QStringList({"Previous Install at : " + folder,
                                            "Executable not found - aborting upgrade.", "Eula Accepted"}));
    EXPECT_FALSE(lines.contains("--- Key & Directory Validation Complete"));
}

// The library step comes before the agreement, so it is recorded even when the user declines. From
// there the run skips to its closing part, which still deletes the temporary folder and enables
// Complete.
TEST(InstallSequence, DeclinedAgreementInstallsNothingAndStillCleansUp) {
    SetupFixture s;
    SetupFixture::Answers answers;
    answers.agree = false;
    s.runInstall(answers);

    EXPECT_TRUE(answers.agreementOpened);
    EXPECT_EQ(s.calls, QStringList({"library"}));
    EXPECT_TRUE(s.fake.registryWrites.isEmpty());
    EXPECT_FALSE(platform::reg::keyExists(HKEY_CURRENT_USER, platform::programKeyPath()));
    EXPECT_FALSE(QFileInfo::exists(s.env.root() + "/share/applications"));
    EXPECT_FALSE(QFileInfo::exists(s.toolFolder() + "/ZQUpTemp"));
    // The folder the check created stays.
    EXPECT_TRUE(QFileInfo(s.defaultFolder()).isDir());
    // Four lines come before: the library line and the three of the folder check. After them the
    // closing part has to stand alone, with nothing about the database, environment or
    // executables.
    EXPECT_EQ(s.reportLines().mid(4),
              QStringList({"INSTALL COMPLETE", "Deleting temporary data", "Install Complete."}));
    EXPECT_TRUE(s.window->cmdClose->isEnabled());
}

// This ends earlier than a declined agreement: the agreement is not shown and no folder is
// created, since none was chosen. The closing lines are the same.
TEST(InstallSequence, ClosingTheFolderDialogEndsTheInstallLikeADeclinedAgreement) {
    SetupFixture s;
    SetupFixture::Answers answers;
    answers.closeFolderDialog = true;
    s.runInstall(answers);

    EXPECT_TRUE(answers.folderDialogOpened);
    EXPECT_FALSE(answers.agreementOpened);
    EXPECT_EQ(s.calls, QStringList({"library"}));
    EXPECT_EQ(s.reportLines(),
              QStringList({"Library File Check", "No install folder was chosen.", "INSTALL COMPLETE",
                           "Deleting temporary data", "Install Complete."}));
    EXPECT_FALSE(QFileInfo::exists(s.defaultFolder()));
    EXPECT_TRUE(s.fake.registryWrites.isEmpty());
}

TEST(InstallSequence, RefusedRegistryWritesAreReportedAndTheInstallGoesOn) {
    SetupFixture s;
    // Refusal goes by key, not by value. Both values under the program key fail, AppPath and
    // Legal, and with the goals icon that makes three failures from two keys.
    s.fake.failingKeys = {platform::programKeyPath(), "zqGoals\\DefaultIcon"};
    SetupFixture::Answers answers;
    s.runInstall(answers);

    const QStringList lines = s.reportLines();
    const QStringList failed = lines.filter(QRegularExpression("^FAILED: "));
    EXPECT_EQ(failed, QStringList({"FAILED: could not write Software\\Orvelle Software\\Zarqen AppPath.",
                                   "FAILED: could not write Software\\Orvelle Software\\Zarqen Legal.",
                                   "FAILED: could not write zqGoals\\DefaultIcon (Default)."}));
    EXPECT_EQ(s.calls, QStringList({"library", "database", "program files"}));
    EXPECT_TRUE(lines.contains("--- Environment values completed."));
    EXPECT_EQ(lines.last(), "The install had 3 failures; see the lines beginning with FAILED.");
    EXPECT_EQ(lines[lines.size() - 2], "Install Complete.");
    EXPECT_FLOAT_EQ(s.window->progressTwips(), 8775.0f);
    // The writes that were not refused are there.
    EXPECT_EQ(platform::reg::text(HKEY_CLASSES_ROOT, ".zqg", ""), "zqGoals");
}

TEST(InstallSequence, WithoutTheCabinetsEveryStepSaysWhatIsMissing) {
    TestEnvironment env;
    FakePlatform fake;
    fake.clock.set(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    const QString tool = env.root() + "/tool";
    QDir().mkpath(tool);
    QFile eula(tool + "/Eula.txt");
    ASSERT_TRUE(eula.open(QIODevice::WriteOnly));
    eula.write("Terms\n");
    eula.close();
    // The window is built from the tool folder alone, with no recorded steps handed in, so its own
    // steps run and look for their cabinets.
    zqsetup::frmUpgradeInstall window(tool);
    // The fake clock stands still unless it is moved, and the pauses of the report wait for it.
    // Without this step the first pause would not end.
    window.setPauseStep([&] { fake.clock.advanceSecs(1); });
    DialogScript script;
    script.on("frmInstallDirectory", [](QWidget* w) { w->findChild<QPushButton*>("cmdSubmit")->click(); });
    script.on("frmEULA", [](QWidget* w) { w->findChild<QPushButton*>("cmdIread")->click(); });
    script.on("frmOptions", [](QWidget* w) { w->findChild<QPushButton*>("cmdAccept")->click(); });
    window.cmdInstall_Click();

    const QStringList failed = window.reportText().split("\r\n").filter(QRegularExpression("^FAILED: "));
    // A missing cabinet is counted and the install goes on, so the line for the library is
    // followed by two for Zarqen.CAB.
    EXPECT_EQ(failed, QStringList({"FAILED: ZQNLibrary.CAB could not be read.",
                                   "FAILED: Zarqen.CAB could not be read. Cabinet 0",
                                   "FAILED: Zarqen.CAB could not be read."}));
    EXPECT_TRUE(window.reportText().endsWith(
        "Install Complete.\r\nThe install had 3 failures; see the lines beginning with FAILED.\r\n"));
    // The folder check reports an earlier database by the file's presence, so a failed step must
    // not leave one behind for the next install to find.
    EXPECT_FALSE(QFileInfo::exists(window.installPath() + "/Plenwick.db"));
    EXPECT_FALSE(QFileInfo::exists(window.installPath() + "/ZQInstall.lst"));
}

// The install yields to the event loop at every line of its report. What the user does meanwhile to the
// window (a click on the picture that shows the long-install choice, the window manager's close box) does
// nothing; Cancel still asks, and answered No the install goes on to its end. Afterwards the picture
// takes its click again.
TEST(InstallSequence, WhileItRunsOnlyCancelTakesTheUsersInput) {
    SetupFixture s;
    s.window->show();
    bool queued = false;
    QString asked;
    s.window->setPauseStep([&] {
        // Waits for this line so that the agreement is already answered and the input falls in the
        // middle of the install.
        if (!queued && s.window->reportText().contains(QStringLiteral("Eula Accepted"))) {
            queued = true;
            // These are queued, not delivered: processEvents below hands them out while the
            // install is still running.
            QueuedInput::click(s.window->Image1);
            QueuedInput::closeBox(s.window.get());
            QueuedInput::click(s.window->cmdCancelInstall);
            // Registered before events are processed, because the message box runs its own loop
            // until something answers it.
            ModalAnswerer::whenShown([&](QWidget* box) {
                asked = ModalAnswerer::messageText(box);
                ModalAnswerer::clickButton(box, "No");
            });
        }
        // The pause yields, as its loop does on a desktop.
        QCoreApplication::processEvents();
        s.fake.clock.advanceMSecs(500);
    });
    SetupFixture::Answers answers;
    s.runInstall(answers);
    EXPECT_TRUE(queued);
    EXPECT_EQ(asked, "Are you sure you want to cancel this install?");
    EXPECT_TRUE(s.window->isVisible());
    EXPECT_TRUE(s.window->frmeLong->isHidden());
    EXPECT_EQ(s.calls, QStringList({"library", "database", "program files"}));
    EXPECT_TRUE(s.window->reportText().contains(QStringLiteral("Install Complete.")));

    // The same click that was ignored during the install. It is queued, so its effect is waited
    // for; the limit is there to end a hang and is not a time the window has to meet.
    QueuedInput::click(s.window->Image1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.window->frmeLong->isHidden(); }, EventLoop::kOnlyAHangMs));
}

// Complete comes on at the end of the install: a click on it as soon as it is enabled saves the report
// and closes the window.
TEST(InstallSequence, CompleteClickedAsSoonAsItIsEnabledCloses) {
    SetupFixture s;
    s.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.window.get()));
    // The click is queued from inside the change to enabled, before the install has returned, so
    // it arrives at the first chance. If the button came on while input was still being ignored,
    // the click would be lost and the window would stay open.
    OnEnabled enabled(s.window->cmdClose, [&] { QueuedInput::click(s.window->cmdClose); });
    s.window->setPauseStep([&] {
        // The pause yields, as its loop does on a desktop.
        QCoreApplication::processEvents();
        s.fake.clock.advanceMSecs(500);
    });
    SetupFixture::Answers answers;
    s.runInstall(answers);
    ASSERT_TRUE(enabled.seen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.window->isVisible(); }, EventLoop::kOnlyAHangMs));
    // The file equals the finished report, so the click was not handled while lines were still to
    // come.
    EXPECT_EQ(readBytes(s.toolFolder() + "/ZQInstall.dbg"), s.window->reportText().toUtf8());
}
