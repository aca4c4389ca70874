// ZQUninstall after an install: what it removes, what it keeps, and its answers to No and to a folder
// without an install.
#include "platform/DesktopIntegration.h"
#include "platform/FirstStart.h"
#include "platform/Registration.h"
#include "platform/Registry.h"
#include "setup/DesktopMenu.h"
#include "setup/InstallManifest.h"
#include "setup/UninstallDialogs.h"
#include "setup/Uninstaller.h"
#include "tests/setup/PayloadFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace platform::reg;

namespace {

// Compared letter for letter with the text of the dialog, including the two spaces between the
// sentences.
const QString kQuestion = "Remove Zarqen from this computer?  Your database and backups will be kept.";

// Answers the question, then the closing message, and keeps their texts.
void answer(const QString& button, QStringList& shown) {
    // Only schedules the answer, so it has to be called before the uninstaller opens its dialog.
    // The list is held by reference and must live until the last dialog has closed.
    ModalAnswerer::whenShown([button, &shown](QWidget* question) {
        shown << ModalAnswerer::messageText(question);
        // The second answer is scheduled before Yes is clicked, because the closing message may
        // open while that click is still running. After No there is no such message, and a waiting
        // answer could hit a dialog of a later test.
        if (button == "Yes")
            ModalAnswerer::whenShown([&shown](QWidget* done) {
                shown << ModalAnswerer::messageText(done);
                ModalAnswerer::clickButton(done, "OK");
            });
        ModalAnswerer::clickButton(question, button);
    });
}

} // namespace

// Installs twice, adds the kind of data a user and a first start leave, and uninstalls. It then
// checks files, menu entries and registry in turn, and ends with a new install over the kept
// database.
TEST(Uninstall, YesRemovesWhatTheSetupInstalledAndKeepsTheUsersData) {
    PayloadFixture p;
    p.useSmallPayload();
    p.install(true);
    const QString folder = p.folder();
    // Marks the database, so that the last part can tell that it was kept and not made anew.
    sqlValue(folder + "/Plenwick.db", "insert into Company (Name) values ('Acme Tools')");
    p.newWindow();
    p.install(true); // makes PlenwickBKUP.db
    ASSERT_TRUE(QFileInfo::exists(folder + "/PlenwickBKUP.db"));

    // What the user and the program's first start add.
    writeBytes(folder + "/backup.xml", "<backup/>");
    writeBytes(folder + "/notes.txt", "mine");
    writeBytes(folder + "/ErrorLog.txt", "log");
    writeBytes(p.s.env.root() + "/share/outside.txt", "not ours");
    const QString programKey = platform::programKeyPath();
    // Version and MapService stand in the same key, but only Version may go. The uninstaller
    // therefore has to delete single values and cannot drop the whole key.
    setText(HKEY_CURRENT_USER, programKey, "Version", "1.9.7");
    setText(HKEY_CURRENT_USER, programKey, "MapService", "https://maps.example/?q=");
    setText(HKEY_CURRENT_USER, programKey + "\\PIM", "Folder", "/home/me/pim");
    writeBytes(platform::mimePackageFile(), "<mime-info/>");
    // A manifest that names the user's file and one outside the folder: neither is removed.
    QString error;
    // The install folder is share/Zarqen, so ../outside.txt means share/outside.txt, which exists.
    // backup.xml lies inside the folder but is the user's. Being listed is thus not enough for a
    // file to be removed.
    ASSERT_TRUE(zqsetup::InstallManifest::add(folder, {"backup.xml", "../outside.txt"}, &error));
    // Makes sure the file type was registered, since the checks for missing keys below would
    // otherwise pass without proving anything.
    ASSERT_TRUE(text(HKEY_CLASSES_ROOT, ".zqh", "").has_value());

    QStringList shown;
    answer("Yes", shown);
    EXPECT_EQ(zqsetup::UninstallDialogs::run(folder, folder + "/ZQUninstall"), 0);
    EXPECT_EQ(shown, QStringList({kQuestion, "Zarqen was removed.  Your database and backups are kept in " +
                                                 folder + "."}));

    // ZQUninstall, the program files and the help set are gone. Both databases stay, and so do the
    // log and the user's own files.
    EXPECT_EQ(treeOf(folder),
              QStringList({"ErrorLog.txt", "Plenwick.db", "PlenwickBKUP.db", "backup.xml", "notes.txt"}));
    EXPECT_EQ(readBytes(p.s.env.root() + "/share/outside.txt"), "not ours");
    for (const QString title : {"Zarqen v.1.9.5", "EULA", "ZQUninstall"})
        EXPECT_FALSE(QFileInfo::exists(zqsetup::DesktopMenu::itemFile(title))) << title.toStdString();
    EXPECT_FALSE(QFileInfo::exists(zqsetup::DesktopMenu::directoryFile("Zarqen")));
    EXPECT_FALSE(QFileInfo::exists(zqsetup::DesktopMenu::menuFile("Zarqen")));
    EXPECT_FALSE(QFileInfo::exists(platform::mimePackageFile()));

    // The key itself survives because the user's MapService is still in it.
    EXPECT_EQ(valueNames(HKEY_CURRENT_USER, programKey), QStringList({"MapService"}));
    EXPECT_EQ(text(HKEY_CURRENT_USER, programKey + "\\PIM", "Folder"), "/home/me/pim");
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, platform::uninstallKeyPath()));
    // Goes through the program's own table of file types, so a type added there is checked here
    // too, for its class and for its extension.
    for (const platform::FileType& type : platform::fileTypes()) {
        EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, type.className)) << type.className.toStdString();
        EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, type.extension)) << type.extension.toStdString();
    }
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, "SOFTWARE\\ODBC\\ODBC.INI\\Plenwick"));
    // The shared list of data sources is checked for its values only; whether the empty key
    // remains does not matter.
    EXPECT_TRUE(valueNames(HKEY_CURRENT_USER, "Software\\ODBC\\ODBC.INI\\ODBC Data Sources").isEmpty());

    // A new install finds the database kept and keeps it in turn.
    p.newWindow();
    p.install(true);
    EXPECT_TRUE(p.report().contains("Database exists.  Making backup and keeping it."));
    EXPECT_EQ(sqlValue(folder + "/Plenwick.db", "select group_concat(Name) from Company"), "Acme Tools");
    EXPECT_TRUE(QFileInfo(folder + "/zarqen").isExecutable());
}

TEST(Uninstall, NoRemovesNothingAndAFolderWithoutAnInstallIsLeftAlone) {
    PayloadFixture p;
    p.useSmallPayload();
    p.install(true);
    const QStringList installed = treeOf(p.folder());
    QStringList shown;
    answer("No", shown);
    // Answering No is a normal end and also returns 0. Only the folder without an install, further
    // down, gives 1.
    EXPECT_EQ(zqsetup::UninstallDialogs::run(p.folder(), p.folder() + "/ZQUninstall"), 0);
    EXPECT_EQ(shown, QStringList({kQuestion}));
    EXPECT_EQ(treeOf(p.folder()), installed);
    EXPECT_TRUE(QFileInfo::exists(zqsetup::DesktopMenu::itemFile("EULA")));
    EXPECT_EQ(text(HKEY_CURRENT_USER, platform::programKeyPath(), "AppPath"), p.folder());

    const QString other = p.s.env.root() + "/other";
    // A file called zarqen is not enough to make a folder count as an installation.
    writeBytes(other + "/zarqen", "a program of the user's");
    shown.clear();
    ModalAnswerer::whenShown([&shown](QWidget* box) {
        shown << ModalAnswerer::messageText(box);
        ModalAnswerer::clickButton(box, "OK");
    });
    EXPECT_EQ(zqsetup::UninstallDialogs::run(other, other + "/ZQUninstall"), 1);
    EXPECT_EQ(shown, QStringList({"No Zarqen installation was found in " + other + "."}));
    EXPECT_EQ(treeOf(other), QStringList({"zarqen"}));
    // The refused run was about another folder, so the registration of the real install must still
    // point to its own.
    EXPECT_EQ(text(HKEY_CURRENT_USER, platform::programKeyPath(), "AppPath"), p.folder());
}

// Runs once in an empty home and once with desktop folders that were there before. The uninstaller
// must remove the folders the install made and leave the others, even an empty one.
TEST(Uninstall, AfterAnInstallIntoANewHomeOnlyTheUsersDataAndWhatTheUserHadAreLeft) {
    for (const bool userHadFolders : {false, true}) {
        SCOPED_TRACE(userHadFolders);
        PayloadFixture p;
        p.useSmallPayload();
        const QString root = p.s.env.root();
        // Shared folders of the desktop the user had before: the install never takes them away.
        if (userHadFolders) {
            QDir().mkpath(root + "/config/menus/applications-merged");
            writeBytes(root + "/share/desktop-directories/mine.directory", "[Desktop Entry]\n");
        }
        p.install(true);
        // What the program's first start adds to the install's.
        setText(HKEY_CURRENT_USER, platform::programKeyPath(), "Version", "1.9.7");
        // These folders are made by the install. Checking them first gives the comparison below
        // something to prove, as neither may be left.
        ASSERT_TRUE(QFileInfo(p.folder() + "/PIM/mail/Inbox/cur").isDir());
        ASSERT_TRUE(QFileInfo(root + "/share/zarqen/system/system32").isDir());

        QStringList shown;
        answer("Yes", shown);
        EXPECT_EQ(zqsetup::UninstallDialogs::run(p.folder(), p.folder() + "/ZQUninstall"), 0);
        QStringList left;
        for (const QString top : {"config", "share"})
            for (const QString& entry : treeOf(root + "/" + top))
                left << top + "/" + entry;
        // Only one install ran, so there is no PlenwickBKUP.db to expect here.
        QStringList expected{"share/Zarqen", "share/Zarqen/Plenwick.db"};
        if (userHadFolders)
            expected << "config/menus"
                     << "config/menus/applications-merged"
                     << "share/desktop-directories"
                     << "share/desktop-directories/mine.directory";
        // The config entries were appended after the share ones, while left begins with config.
        // Sorting also puts share/Zarqen before share/desktop-directories, as capitals come first.
        expected.sort();
        EXPECT_EQ(left, expected);
    }
}

// Builds the folder by hand and runs no install, so the manifest alone decides what is removed.
TEST(Uninstall, ListedFilesGoWithTheFoldersTheyLeaveEmptyButNothingThroughALink) {
    PayloadFixture p;
    const QString folder = p.folder();
    const QString outside = p.s.env.root() + "/outside";
    writeBytes(folder + "/ZQHelp/ZQHelpContent/page.htm", "page");
    writeBytes(folder + "/ZQHelp/notes.txt", "not listed");
    writeBytes(folder + "/images/big/small/picture.png", "picture");
    writeBytes(outside + "/theirs.txt", "theirs");
    // The manifest names linked/theirs.txt, which by its text is inside the folder but is reached
    // through this link in outside.
    ASSERT_TRUE(QFile::link(outside, folder + "/linked"));
    // A damaged line of a great many folders, none of them there.
    QString deep;
    // Gives 2,000 levels in 4,000 characters. The uninstaller has to get past such a line without
    // reporting an error or giving up on the other lines.
    for (int i = 0; i < 2000; ++i)
        deep += "a/";
    QString error;
    ASSERT_TRUE(
        zqsetup::InstallManifest::add(folder,
                                      {"ZQHelp/ZQHelpContent/page.htm", "images/big/small/picture.png",
                                       "linked/theirs.txt", deep + "f.txt"},
                                      &error))
        << error.toStdString();

    // The returned list is empty, so neither the line through the link nor the very deep one is
    // reported as a failure.
    EXPECT_EQ(zqsetup::Uninstaller(folder).removeAll(folder + "/ZQUninstall"), QStringList());
    // With picture.png gone, small, big and images go too, each left empty in turn. ZQHelpContent
    // goes the same way, but ZQHelp stays because notes.txt is not listed.
    EXPECT_EQ(treeOf(folder), QStringList({"ZQHelp", "ZQHelp/notes.txt", "linked"}));
    EXPECT_EQ(readBytes(outside + "/theirs.txt"), "theirs");
}
