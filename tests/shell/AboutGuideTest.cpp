/*
 * Drives the about box and the launch guide as live widgets and checks what a user would see:
 * label texts, panes shown and hidden, the marker's place, programs started and notices given.
 * Each test first prepares its files, database or registry values, then makes the window and acts
 * on it by mouse clicks or direct calls. Results are read from the window's own controls, the
 * recorded launches and messages, and the log. Launches and messages add up within a test, so
 * later counts depend on the steps before them.
 */
#include "platform/Registry.h"
#include "platform/Version.h"
#include "shell/ImageButton.h"
#include "shell/frmAbout.h"
#include "shell/frmLaunchGuide.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace platform::reg;

namespace {
// StartSysInfo asks this key first, whose PATH value is the program's whole path; under kLocation
// the MSINFO value is only a folder.
const QString kMsinfo = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kLocation = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

// Adds the owner's execute right to the rights the new file already has, so that it counts as a
// program.
void makeProgram(const QString& path) {
    writeTextFile(path, QStringLiteral("#!/bin/sh\n"));
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

// The members are made in the order declared, before the constructor's body uses env. Tests
// declare the box after this fixture, so the box is destroyed first, while its environment still
// stands.
struct About {
    About() {
        env.openDatabase();
        installResource(env, QStringLiteral("eula.dat"));
    }
    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder messages;
};
} // namespace

TEST(AboutBox, VersionLineNamesTheProgramAndTheSystem) {
    EXPECT_EQ(frmAbout::versionLine(QStringLiteral("1.9.7"), {QStringLiteral("Windows NT"),
                                                              QStringLiteral("5.1"), QStringLiteral("2600")}),
              "Version 1.9.7 OS: Windows NT 5.1 2600");
    // An empty system name keeps its separator, hence the two spaces before 5.1.
    EXPECT_EQ(frmAbout::versionLine(QStringLiteral("1.9.7"),
                                    {QString(), QStringLiteral("5.1"), QStringLiteral("2600")}),
              "Version 1.9.7 OS:  5.1 2600");

    About a;
    frmAbout box;
    EXPECT_EQ(box.windowTitle(), "About Zarqen");
    EXPECT_EQ(box.lblTitle->text(), "Zarqen");
    // Only the front is compared, since the rest names the system the test runs on.
    EXPECT_TRUE(box.lblVersion->text().startsWith("Version " + platform::versionText() + " OS: "));
    const platform::VersionInfo& info = platform::versionInfo();
    EXPECT_EQ(box.lblDisclaimer->text(), info.legalCopyright + "\n\n" + info.legalTrademarks);
    EXPECT_EQ(box.lblDescription->text(), info.fileDescription + "\n" + info.comments + "\n");
    // The box is never shown here, so making it is enough to write the log entry.
    EXPECT_TRUE(a.env.readFile(QStringLiteral("OpLog.txt")).contains("Opened About Screen"));
}

TEST(AboutBox, ShowsAndHidesTheAgreement) {
    About a;
    frmAbout box;
    // isVisible() is true only while the window itself is shown, so the box must be shown before
    // the checks below.
    box.show();
    EXPECT_TRUE(box.rtf1->isHidden());
    QTest::mouseClick(box.cmdEULA, Qt::LeftButton);
    EXPECT_TRUE(box.rtf1->isVisible());
    EXPECT_TRUE(box.rtf1->toPlainText().contains("Terms of Use"));
    // A text browser takes its mouse events on its viewport, so the click is sent there.
    QTest::mouseClick(box.rtf1->viewport(), Qt::LeftButton);
    EXPECT_TRUE(box.rtf1->isHidden());
    QTest::mouseClick(box.cmdEULA, Qt::LeftButton);
    EXPECT_TRUE(box.rtf1->isVisible());
}

TEST(AboutBox, StartsTheConfiguredSystemInformationProgram) {
    About a;
    frmAbout box;
    box.StartSysInfo(); // neither value in the registry
    ASSERT_EQ(a.messages.shown.size(), 1);
    EXPECT_EQ(a.messages.shown[0].text, kUnavailable);

    // The second key names a folder without the program: the same notice, nothing started.
    const QString folder = a.env.root() + QStringLiteral("/sysinfo");
    setText(HKEY_LOCAL_MACHINE, kLocation, QStringLiteral("MSINFO"), folder);
    box.StartSysInfo();
    EXPECT_EQ(a.messages.shown.size(), 2);
    EXPECT_TRUE(a.fake.launches.isEmpty());
    // Only the file is added; the same call now starts it, so the lookup is made afresh on each
    // call.
    makeProgram(folder + QStringLiteral("/MSINFO32.EXE"));
    box.StartSysInfo();
    ASSERT_EQ(a.fake.launches.size(), 1);
    EXPECT_EQ(a.fake.launches[0].program, folder + QStringLiteral("/MSINFO32.EXE"));
    EXPECT_TRUE(a.fake.launches[0].arguments.isEmpty());

    // The first key wins; a program that will not start is reported.
    const QString program = a.env.root() + QStringLiteral("/bin/system info");
    makeProgram(program);
    // The folder value from above stays in place, so both keys now lead to a program and the order
    // of the lookup decides.
    setText(HKEY_LOCAL_MACHINE, kMsinfo, QStringLiteral("PATH"), program);
    QTest::mouseClick(box.cmdSysInfo, Qt::LeftButton);
    ASSERT_EQ(a.fake.launches.size(), 2);
    // The path holds a space and must arrive whole as the program, not split into program and
    // argument.
    EXPECT_EQ(a.fake.launches[1].program, program);
    // The file still exists and can be found; only the start itself fails now.
    a.fake.launchSucceeds = false;
    box.StartSysInfo();
    EXPECT_EQ(a.messages.shown.last().text, kUnavailable);
}

TEST(AboutBox, ReadsRegistryTextsAndNumbers) {
    TestEnvironment env;
    const QString key = QStringLiteral("Software\\Test");
    setText(HKEY_LOCAL_MACHINE, key, QStringLiteral("Text"), QStringLiteral("abc"));
    // Numbers come back as "&h" and whole bytes of two digits: 0x0102 gives "&h0102", not "&h102",
    // and zero keeps one byte, "&h00".
    setNumber(HKEY_LOCAL_MACHINE, key, QStringLiteral("Number"), 0x0102);
    setNumber(HKEY_LOCAL_MACHINE, key, QStringLiteral("Zero"), 0);
    const struct {
        const char* name;
        bool found;
        const char* value;
    } cases[] = {
        {"Text", true, "abc"}, {"Number", true, "&h0102"}, {"Zero", true, "&h00"}, {"Missing", false, ""}};
    for (const auto& c : cases) {
        // A text that is not empty to begin with shows that a missing value clears the result as
        // well as returning false.
        QString value = QStringLiteral("before");
        EXPECT_EQ(frmAbout::GetKeyValue(HKEY_LOCAL_MACHINE, key, QString::fromLatin1(c.name), value), c.found)
            << c.name;
        EXPECT_EQ(value, QString::fromLatin1(c.value)) << c.name;
    }
}

TEST(LaunchGuide, EachButtonShowsItsPageWithTheMarkerUnderIt) {
    TestEnvironment env;
    // The pages must be there before the guide is made, since it shows its first page without a
    // click.
    installHelpSet(env.programFolder());
    frmLaunchGuide guide;
    guide.show();
    EXPECT_TRUE(guide.rtfLaunch->toPlainText().contains("Overview - Main Screens"));
    EXPECT_EQ(guide.shpLaunch->x(), guide.imgMainScreens->x());

    const struct {
        // A pointer to member lets the table name a button without a guide at hand;
        // guide.*c.button below picks it out of this one.
        ImageButton* frmLaunchGuide::*button;
        const char* heading;
    } cases[] = {
        {&frmLaunchGuide::imgHistory, "The Document Screen"},      // tool tip "Document Screen": page 4
        {&frmLaunchGuide::imgActionPlan, "Action Plan and Goals"}, // page 8
        {&frmLaunchGuide::imgTarget, "Target Companies"},          // page 7, although it stands to the right
        {&frmLaunchGuide::imgPipeline, "The Pipeline Screen"},
    };
    for (const auto& c : cases) {
        ImageButton* b = guide.*c.button;
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_TRUE(guide.rtfLaunch->toPlainText().contains(QString::fromLatin1(c.heading))) << c.heading;
        // The marker shares the button's left edge, whichever page number the button leads to.
        EXPECT_EQ(guide.shpLaunch->x(), b->x()) << c.heading;
    }
    EXPECT_EQ(guide.imgHistory->toolTip(), "Document Screen");

    // A missing page: the marker moves, the page stays.
    QFile::remove(env.file(QStringLiteral("launchGuide1.zqh")));
    // The loop ended on the pipeline's page, so that is the page which must still be shown; a new
    // last row in the table changes the text expected below.
    QTest::mouseClick(guide.imgCompany, Qt::LeftButton);
    EXPECT_EQ(guide.shpLaunch->x(), guide.imgCompany->x());
    EXPECT_TRUE(guide.rtfLaunch->toPlainText().contains("The Pipeline Screen"));
}
