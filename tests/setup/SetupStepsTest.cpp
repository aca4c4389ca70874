// The payload steps on small cabinets the test makes: names that would leave their folder, links planted
// in the way, the user's database named in a list, the library check, the help step and the work folder.
#include "setup/SetupSteps.h"
#include "setup/InstallManifest.h"
#include "tests/setup/PayloadFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Compares only the last part of each path, so a file is found however deep it landed.
QStringList filesNamed(const QString& folder, const QString& name) {
    QStringList found;
    for (const QString& entry : treeOf(folder))
        if (QFileInfo(entry).fileName() == name) found << entry;
    return found;
}

} // namespace

// Each case adds one bad name, link or list line to a payload that is otherwise good, then runs a
// whole install. It expects exactly one refusal, no trace outside the allowed folders, and the
// rest installed.
TEST(SetupSteps, NothingIsWrittenOutsideItsFolderAndTheUsersDatabaseIsNeverReplaced) {
    struct Case {
        const char* what;
        QStringList lines;                         // extra lines of upgrade.txt
        QList<QPair<QString, QByteArray>> entries; // extra entries of the program cabinet
        std::function<void(PayloadFixture&)> before;
        // The FAILED line expected, given the work and install folders.
        std::function<QString(const QString& work, const QString& install)> failed;
    };
    const QList<Case> cases{
        {"entry ../../evil",
         {},
         {{"../../evil", "x"}},
         nullptr,
         [](const QString& w, const QString&) {
             // Names from the cabinet are reported with backslashes, so ../../evil appears as
             // ..\..\evil. A name from the list is reported as it was written, as the ../evil case
             // below shows.
             return "FAILED: refused ..\\..\\evil: it would leave " + w + ".";
         }},
        {"entry /evil",
         {},
         {{"/evil", "x"}},
         nullptr,
         [](const QString& w, const QString&) {
             return "FAILED: refused \\evil: it would leave " + w + ".";
         }},
        {"entry a/../../evil",
         {},
         {{"a/../../evil", "x"}},
         nullptr,
         [](const QString& w, const QString&) {
             // The name starts harmlessly: a/ goes one level down, the first .. returns to the
             // work folder and only the second leaves it. A check of the first part alone would
             // let it through.
             return "FAILED: refused a\\..\\..\\evil: it would leave " + w + ".";
         }},
        {"entry a\\..\\..\\evil",
         {},
         {{"a\\..\\..\\evil", "x"}},
         nullptr,
         [](const QString& w, const QString&) {
             // The same path written with backslashes, which must count as separators here
             // although Linux allows them in file names.
             return "FAILED: refused a\\..\\..\\evil: it would leave " + w + ".";
         }},
        {"list line ../evil",
         {"../evil"},
         {},
         nullptr,
         [](const QString& w, const QString&) {
             return "FAILED: refused ../evil: it would leave " + w + ".";
         }},
        {"a link where a folder would go",
         {},
         {},
         [](PayloadFixture& p) {
             QDir().mkpath(p.s.env.root() + "/elsewhere");
             QDir().mkpath(p.folder());
             // By its text images/a.svg lies inside the install folder, but through this link the
             // file would land in elsewhere. The check therefore has to look at what is on disk as
             // well as at the name.
             QFile::link(p.s.env.root() + "/elsewhere", p.folder() + "/images");
         },
         [](const QString&, const QString& i) {
             return "FAILED: refused images/a.svg: it would leave " + i + ".";
         }},
        {"a link where a file would go",
         {},
         {},
         [](PayloadFixture& p) {
             writeBytes(p.s.env.root() + "/evil", "keep");
             QDir().mkpath(p.folder());
             // Writing to EULA.txt through this link would overwrite evil, whose content "keep" is
             // compared after the install.
             QFile::link(p.s.env.root() + "/evil", p.folder() + "/EULA.txt");
         },
         [](const QString&, const QString& i) {
             return "FAILED: refused EULA.txt: it would leave " + i + ".";
         }},
        {"a line naming the database",
         {"Plenwick.db"},
         {},
         [](PayloadFixture& p) {
             QDir().mkpath(p.folder());
             QFile::copy(PayloadFixture::programFolder() + "/blank/Plenwick.db", p.folder() + "/Plenwick.db");
             // The added company tells the user's database from the blank one, so a replacement
             // would show as a missing name.
             sqlValue(p.folder() + "/Plenwick.db", "insert into Company (Name) values ('Acme Tools')");
         },
         [](const QString&, const QString&) {
             return QString("FAILED: refused Plenwick.db: it would replace the user's data.");
         }},
    };
    for (const Case& c : cases) {
        PayloadFixture p;
        p.useSmallPayload(c.lines, c.entries);
        // Runs after the payload is made and before the install, so that links and files are
        // already in the way when the steps reach them.
        if (c.before) c.before(p);
        // Read after the case's own preparation. In the file link case it holds "keep" and one
        // file named evil is expected later; in the others there is no such file and the expected
        // count is 0.
        const QByteArray evil = readBytes(p.s.env.root() + "/evil");
        p.install(true);
        const QStringList report = p.report();
        EXPECT_TRUE(report.contains(c.failed(p.work(), p.folder()))) << c.what << "\n"
                                                                     << report.join("\n").toStdString();
        // Exactly one failure means that the refusal neither stops the later steps nor makes
        // another of them fail.
        EXPECT_EQ(report.filter(QRegularExpression("^FAILED: ")).size(), 1)
            << c.what << "\n"
            << report.join("\n").toStdString();
        // Nothing of the payload outside the tool's, the install and the desktop's folders.
        EXPECT_EQ(readBytes(p.s.env.root() + "/evil"), evil) << c.what;
        EXPECT_EQ(filesNamed(p.s.env.root(), "evil").size(), evil.isEmpty() ? 0 : 1) << c.what;
        // The names climb a different number of levels, so a stray file could also land just above
        // the test's root, where the search by name does not look.
        EXPECT_FALSE(QFileInfo::exists(p.s.env.root() + "/../evil")) << c.what;
        EXPECT_TRUE(treeOf(p.s.env.root() + "/elsewhere").isEmpty()) << c.what;
        EXPECT_TRUE(report.contains("Test DSN Connection Passed")) << c.what;
        const QString companies =
            sqlValue(p.folder() + "/Plenwick.db", "select group_concat(Name) from Company");
        // Two link cases have a preparation too but add no company, so the label decides as well.
        // On an empty table group_concat gives null, which compares equal to "" here.
        EXPECT_EQ(companies, c.before && QString(c.what).contains("database") ? "Acme Tools" : "") << c.what;
        // The rest of the payload is installed all the same.
        EXPECT_TRUE(QFileInfo(p.folder() + "/zarqen").isExecutable()) << c.what;
    }
}

// The list mixes a library that is present, one that is not, a quoted path that leaves the folder,
// and two fonts, one present and one missing. Neither a missing item nor the refused one may end
// the step early.
TEST(SetupSteps, TheLibraryStepChecksTheLibrariesAndWritesNothingOfTheSystem) {
    PayloadFixture p;
    p.useSmallPayload();
    p.writeCabinet("ZQNLibrary.CAB", "library.txt",
                   {"libc.so.6 libc6", "libzqmadeup.so.9 libzqmadeup9", "\"../libc.so.6\" libc6",
                    "ZqMadeUp-Regular.ttf fonts-zq-madeup", "ZqMissing-Regular.ttf fonts-zq-missing"},
                   {});
    // A font in a subfolder of the user's fonts folder counts as installed.
    writeBytes(p.s.env.root() + "/share/fonts/truetype/zq/ZqMadeUp-Regular.ttf", "font");
    // A work folder an earlier run left, with a link to a file of the user's in it.
    writeBytes(p.s.env.root() + "/mine.txt", "mine");
    writeBytes(p.work() + "/old/list.txt", "old");
    // Clearing the old work folder has to remove this link itself and not the file it points to;
    // mine.txt is read again below.
    QFile::link(p.s.env.root() + "/mine.txt", p.work() + "/mine.txt");
    // Taken after the font is written, so the comparison at the end shows only what the step
    // itself changed in these folders.
    const QStringList xdg = treeOf(p.s.env.root() + "/share") + treeOf(p.s.env.root() + "/config");

    p.s.window->libraryCheck();
    // The whole report is compared, which fixes the order too: the old folder is noticed before
    // the new one is made, and the items follow in the order of the list.
    EXPECT_EQ(p.report(),
              QStringList({"Library File Check", "Previous Temporary Install directory found.",
                           "Temporary directory created.", "Copied Extraction files.", "libc.so.6 exists.",
                           "FAILED: libzqmadeup.so.9 is missing.  Install the Debian package libzqmadeup9.",
                           "FAILED: refused ../libc.so.6: it would leave " + p.work() + ".",
                           "ZqMadeUp-Regular.ttf exists.",
                           "FAILED: ZqMissing-Regular.ttf is missing.  Install the Debian package "
                           "fonts-zq-missing.",
                           "Library Files Installed."}));
    EXPECT_EQ(p.s.window->tempPath(), p.work());
    // The leftover old folder and the link are gone. What remains is the three copied cabinets and
    // the list taken out of the library cabinet.
    EXPECT_EQ(treeOf(p.work()), QStringList({"ZQNHelp.CAB", "ZQNLibrary.CAB", "Zarqen.CAB", "library.txt"}));
    EXPECT_EQ(readBytes(p.s.env.root() + "/mine.txt"), "mine");
    EXPECT_EQ(treeOf(p.s.env.root() + "/share") + treeOf(p.s.env.root() + "/config"), xdg);
    // isVisibleTo asks whether the label would show if the window did. Plain isVisible would be
    // false for any label while the window itself is not shown, and so would prove nothing.
    EXPECT_FALSE(p.s.window->findChild<QLabel*>("lblCurrent")->isVisibleTo(p.s.window.get()));
}

TEST(SetupSteps, AToolFolderThatCannotBeWrittenGetsAPrivateWorkFolder) {
    SetupFixture s;
    // The process's own folder of /proc takes no new folder, not even from the administrator.
    zqsetup::frmUpgradeInstall window("/proc/self", std::make_unique<zqsetup::SetupSteps>());
    // The fixture set the pause step only on its own window. This second window needs one as well,
    // or its pauses would not move the fake clock.
    window.setPauseStep([&] { s.fake.clock.advanceMSecs(500); });
    window.libraryCheck();
    const QString work = window.tempPath();
    // Only the beginning is compared, because the part after the hyphen is not fixed.
    EXPECT_TRUE(work.startsWith(QDir::tempPath() + "/ZQUpTemp-")) << work.toStdString();
    EXPECT_TRUE(QFileInfo(work).isDir());
    const QStringList report = window.reportText().split("\r\n");
    // value() gives an empty string past the end of the list, so a report that is too short fails
    // the comparison instead of crashing the test.
    EXPECT_EQ(report.value(1), "The tool's folder cannot be written; the work folder is " + work + ".");
    EXPECT_EQ(report.value(2), "Temporary directory created.");
    // /proc/self holds no cabinets, so the step gets its work folder and then has to report the
    // missing library cabinet.
    EXPECT_TRUE(report.contains("FAILED: ZQNLibrary.CAB could not be read."));
    // This folder lies in the system's temporary folder, outside the fixture's root, so the test
    // has to remove it itself.
    QDir(work).removeRecursively();
}

TEST(SetupSteps, TheHelpStepPlacesTheIndexAndPagesAndSaysWhenTheIndexListIsMissing) {
    PayloadFixture p;
    p.useSmallPayload();
    // The index goes to ZQHelp and the page to ZQHelpContent below it. The quotes keep the name
    // with a space together: they appear in the report line but not in the file's name on disk.
    p.writeCabinet("ZQNHelp.CAB", "help.txt", {"Content.ZQH", "\"page one.zqh\""},
                   {{"Content.ZQH", "index"}, {"page one.zqh", "page"}});
    p.install(true);
    EXPECT_EQ(readBytes(p.folder() + "/ZQHelp/Content.ZQH"), "index");
    EXPECT_EQ(readBytes(p.folder() + "/ZQHelp/ZQHelpContent/page one.zqh"), "page");
    EXPECT_TRUE(p.report().contains("Copying \"page one.zqh\""));
    EXPECT_TRUE(p.s.window->findChild<QLabel*>("lblCurrent")->text() == "Help Files");

    PayloadFixture q;
    q.useSmallPayload();
    // The cabinet does contain the index file, but its list is called index.txt instead of
    // help.txt. The step must stop because the list is missing, and must not copy the index on its
    // own.
    q.writeCabinet("ZQNHelp.CAB", "index.txt", {"Content.zqh"}, {{"Content.zqh", "index"}});
    q.install(true);
    const QStringList report = q.report();
    const qsizetype at = report.indexOf("Extracting All Help Files");
    ASSERT_GE(at, 0);
    EXPECT_EQ(report.value(at + 1), "Help index not found, aborting help install");
    EXPECT_FALSE(QFileInfo::exists(q.folder() + "/ZQHelp/Content.zqh"));
}

// A point in a folder's name does not count, with either separator: dir.x/file and dir.x\file both
// give "". A point at the very end gives "" as well.
TEST(SetupSteps, ExtensionIsTheTextAfterTheLastPoint) {
    const QList<QPair<QString, QString>> cases{{"zarqen.exe", "exe"}, {"a.b.txt", "txt"},  {"zarqen", ""},
                                               {"dir.x/file", ""},    {"dir.x\\file", ""}, {"name.", ""}};
    for (const auto& [name, extension] : cases)
        EXPECT_EQ(zqsetup::frmUpgradeInstall::Extension(name), extension) << name.toStdString();
}

TEST(SetupSteps, AFileThatCannotBeInstalledIsReportedAndLeftOutOfTheManifest) {
    PayloadFixture p;
    p.useSmallPayload();
    // A folder of the user's stands where EULA.txt would go; the rename cannot replace it.
    writeBytes(p.folder() + "/EULA.txt/kept.txt", "mine");
    p.install(false);
    // The ending is the system's own text for a rename of a file onto a folder.
    EXPECT_TRUE(p.report().contains("FAILED: EULA.txt could not be installed: Is a directory."))
        << p.report().join("\n").toStdString();
    EXPECT_EQ(readBytes(p.folder() + "/EULA.txt/kept.txt"), "mine");
    EXPECT_TRUE(QFileInfo(p.folder() + "/zarqen").isExecutable());
    // (The folder held no program, so the help set was installed as well.)
    EXPECT_EQ(zqsetup::InstallManifest::read(p.folder()),
              QStringList({"zarqen", "ZQUninstall", "images/a.svg", "ZQHelp/Content.zqh",
                           "ZQHelp/ZQHelpContent/page.zqh"}));
    // A name with .new- in it would be a new file still waiting for its rename. The failed rename
    // must not leave one behind.
    EXPECT_TRUE(treeOf(p.folder()).filter(".new-").isEmpty());
}

TEST(SetupSteps, ARefusedRegistryWriteEndsTheDatabaseStepWithTheReportWritten) {
    PayloadFixture p;
    p.useSmallPayload();
    // From here the fake registry refuses writes to this key. The name in the expected message is
    // longer because the value's name, Plenwick, follows the key.
    p.s.fake.failingKeys.insert("Software\\ODBC\\ODBC.INI\\ODBC Data Sources");
    p.install(false);
    const QStringList report = p.report();
    const QString failure = "FAILED: The registry value Software\\ODBC\\ODBC.INI\\ODBC Data "
                            "Sources\\Plenwick could not be written Registry 5";
    const qsizetype at = report.indexOf(failure);
    ASSERT_GE(at, 0) << report.join("\n").toStdString();
    // The lines on both sides fix the place of the failure: the engine entries were already
    // written, and the run goes on with the environment check.
    EXPECT_EQ(report.value(at - 1), "ODBC Engines\\Jet registers complete.");
    EXPECT_EQ(report.value(at + 1), "Environment Settings Check");
    // The window's report continues after the failure, while the file ends with it. The file was
    // therefore written at the moment the database step gave up.
    EXPECT_TRUE(QString::fromUtf8(readBytes(p.s.window->reportFile())).endsWith(failure + "\r\n"));
}
