// The desktop's shared folders an install records as made by it, and when the uninstaller takes one away.
#include "setup/MadeFolders.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace zqsetup;

TEST(MadeFolders, OnlyFoldersTheInstallMadeAreRecordedAndOnesAlreadyThereNeverAre) {
    TestEnvironment env;
    const QString share = env.root() + "/share";
    const QString config = env.root() + "/config";
    const QString install = env.root() + "/install";
    QDir().mkpath(install);
    QDir().mkpath(config + "/menus"); // the user's
    // Taken before the install makes anything. record compares against this list, which is how the
    // user's own menus folder stays out of the record.
    const QStringList before = MadeFolders::existing();
    EXPECT_EQ(before, QStringList{config + "/menus"});

    QDir().mkpath(config + "/menus/applications-merged");
    QDir().mkpath(share + "/applications");
    QString error;
    ASSERT_TRUE(MadeFolders::record(install, before, &error)) << error.toStdString();
    EXPECT_EQ(MadeFolders::recorded(install),
              QStringList({config + "/menus/applications-merged", share + "/applications"}));

    // An upgrade adds what it made and keeps what the first install recorded.
    QDir().mkpath(share + "/mime/packages");
    // The first three entries are the folders that stood before this mkpath: applications-merged,
    // menus and applications. They serve as the list taken at the start of the upgrade.
    ASSERT_TRUE(MadeFolders::record(install, MadeFolders::existing().mid(0, 3), &error));
    EXPECT_EQ(MadeFolders::recorded(install),
              QStringList({config + "/menus/applications-merged", share + "/applications",
                           share + "/mime/packages", share + "/mime"}));

    // A line naming any other folder is no record of ours.
    writeBytes(MadeFolders::file(install), (env.root() + "/home\r\n" + share + "/applications\r\n").toUtf8());
    EXPECT_EQ(MadeFolders::recorded(install), QStringList{share + "/applications"});
}

TEST(MadeFolders, AFolderGoesOnlyWhenNothingOfAnyonesIsLeftInIt) {
    const struct {
        const char* what;
        const char* folder; // below the data folder
        std::function<void(const QString& folder)> fill;
        bool removed;
    } cases[] = {
        {"empty", "desktop-directories", [](const QString&) {}, true},
        {"a file of the user's", "desktop-directories",
         [](const QString& f) { writeBytes(f + "/mine.directory", "[Desktop Entry]\n"); }, false},
        {"applications with only the desktop's cache", "applications",
         [](const QString& f) { writeBytes(f + "/mimeinfo.cache", "[MIME Cache]\n"); }, true},
        {"applications with another program's entry", "applications",
         [](const QString& f) {
             writeBytes(f + "/mimeinfo.cache", "[MIME Cache]\n");
             writeBytes(f + "/other.desktop", "[Desktop Entry]\n");
         },
         false},
        {"the MIME database compiled from no package", "mime",
         [](const QString& f) {
             // With no package in the folder nothing feeds the compiled files any more, so the
             // whole mime tree counts as left over.
             QDir().mkpath(f + "/packages");
             writeBytes(f + "/mime.cache", "cache");
             writeBytes(f + "/application/x-zarqen-help.xml", "<mime-type/>");
         },
         true},
        {"the MIME database of another program's package", "mime",
         [](const QString& f) {
             // One remaining package keeps everything, the compiled cache included.
             writeBytes(f + "/packages/other.xml", "<mime-info/>");
             writeBytes(f + "/mime.cache", "cache");
         },
         false},
        {"a link in the folder's place", "mime",
         [](const QString& f) {
             const QString target = QFileInfo(f).absolutePath() + "/elsewhere";
             QDir().mkpath(target);
             // The real folder has to go before a link can take its name. The link's target is
             // empty, so the refusal comes from its being a link and not from its contents.
             QDir().rmdir(f);
             QFile::link(target, f);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment env;
        const QString folder = env.root() + "/share/" + c.folder;
        QDir().mkpath(folder);
        c.fill(folder);
        const QStringList before = treeOf(env.root() + "/share");
        EXPECT_EQ(MadeFolders::removeIfLeftEmpty(folder), c.removed);
        EXPECT_EQ(QFileInfo::exists(folder), !c.removed);
        if (!c.removed) {
            // A refusal must leave the tree untouched: when other.desktop is found, mimeinfo.cache
            // may not have been deleted on the way.
            EXPECT_EQ(treeOf(env.root() + "/share"), before);
        }
    }
}
