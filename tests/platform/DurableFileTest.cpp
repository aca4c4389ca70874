#include "platform/DurableFile.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace reg = platform::reg;

namespace {
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Names in a folder, hidden ones included.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray big() {
    return QByteArray(200000, 'x') + "end";
}
} // namespace

TEST(DurableFile, ReplacesTheFileWholeAndKeepsItsPermissions) {
    TestEnvironment env;
    const QString path = env.file("backup.xml");
    put(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);

    platform::DurableFile file(path);
    ASSERT_TRUE(file.open());
    EXPECT_TRUE(file.write(QByteArray("new ")));
    EXPECT_EQ(bytesOf(path), "old"); // nothing is visible before the commit
    EXPECT_TRUE(file.write(big()));
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
    EXPECT_EQ(bytesOf(path), "new " + big());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(filesIn(env.programFolder()), QStringList{"backup.xml"});

    // A file dropped before its commit leaves the old one and no temporary file.
    {
        platform::DurableFile dropped(path);
        ASSERT_TRUE(dropped.open());
        dropped.write(QByteArray("half"));
    }
    EXPECT_EQ(bytesOf(path), "new " + big());
    EXPECT_EQ(filesIn(env.programFolder()), QStringList{"backup.xml"});
}

TEST(DurableFile, EveryFailingStepLeavesTheOldFileNoTemporaryAndTheSystemsReason) {
    struct Case {
        const char* step;
        std::function<void(FailingFileSystem&)> arm;
        QString reason;
    };
    const QString full = QStringLiteral("No space left on device");
    const QString io = QStringLiteral("Input/output error");
    const QList<Case> cases{
        {"open", [](FailingFileSystem& d) { d.failOpen = true; }, QStringLiteral("Permission denied")},
        {"first write", [](FailingFileSystem& d) { d.fullAtWrite = 1; }, full},
        {"third write", [](FailingFileSystem& d) { d.fullAtWrite = 3; }, full},
        {"fsync", [](FailingFileSystem& d) { d.failFsync = true; }, io},
        {"close", [](FailingFileSystem& d) { d.failClose = true; }, io},
        {"rename", [](FailingFileSystem& d) { d.failRename = true; },
         QStringLiteral("Invalid cross-device link")},
    };
    for (const Case& c : cases) {
        TestEnvironment env;
        const QString path = env.file("restore.xml");
        put(path, "the earlier backup");
        FailingFileSystem disk;
        c.arm(disk);
        platform::DurableFile file(path);
        bool ok = file.open();
        for (int i = 0; ok && i < 4; ++i)
            ok = file.write(big());
        ok = ok && file.commit();
        EXPECT_FALSE(ok) << c.step;
        EXPECT_EQ(file.errorString(), c.reason) << c.step;
        EXPECT_EQ(bytesOf(path), "the earlier backup") << c.step;
        EXPECT_EQ(filesIn(env.programFolder()), QStringList{"restore.xml"}) << c.step;

        // The one-call form says the same.
        QString error;
        EXPECT_FALSE(platform::DurableFile::replace(path, big(), &error)) << c.step;
        EXPECT_EQ(error, c.reason) << c.step;
        EXPECT_EQ(bytesOf(path), "the earlier backup") << c.step;
    }
}

TEST(DurableFile, AnAppendedRecordIsWholeOrAbsent) {
    TestEnvironment env;
    const QString log = env.file("OpLog.txt");
    put(log, "first\r\n");
    {
        FailingFileSystem disk;
        disk.fullAtWrite = 1; // half the record goes in, then the disk is full
        QString error;
        EXPECT_FALSE(platform::appendWhole(log, "second entry\r\n", &error));
        EXPECT_EQ(error, "No space left on device");
        EXPECT_EQ(bytesOf(log), "first\r\n");
    }
    {
        FailingFileSystem disk;
        disk.failClose = true;
        QString error;
        EXPECT_FALSE(platform::appendWhole(log, "third\r\n", &error));
        EXPECT_EQ(error, "Input/output error");
    }
    EXPECT_TRUE(platform::appendWhole(log, "fourth\r\n"));
    EXPECT_EQ(bytesOf(log), "first\r\nthird\r\nfourth\r\n");
}

TEST(Registry, AFullDiskLeavesTheHiveAsItWasAndReportsTheWrite) {
    TestEnvironment env;
    ASSERT_TRUE(reg::setText(reg::HKEY_CURRENT_USER, "Software\\A", "kept", "value"));
    const QByteArray before = bytesOf(reg::hiveFile(reg::HKEY_CURRENT_USER));
    {
        FailingFileSystem disk;
        disk.fullAtWrite = 1;
        EXPECT_FALSE(reg::setText(reg::HKEY_CURRENT_USER, "Software\\A", "new", "text"));
    }
    EXPECT_EQ(bytesOf(reg::hiveFile(reg::HKEY_CURRENT_USER)), before);
    EXPECT_EQ(reg::text(reg::HKEY_CURRENT_USER, "Software\\A", "kept"), "value");
}

TEST(Registry, ValuesKeepTheirExactBytesThroughEveryRewrite) {
    TestEnvironment env;
    const QString hive = reg::hiveFile(reg::HKEY_CURRENT_USER);
    QDir().mkpath(QFileInfo(hive).absolutePath());
    put(hive, "[Software\\B]\n\"v\"=hex(1):ff,fe,00\n\"w\"=hex(1):41,00,42,00\n\"t\"=sz:\"plain\"\n");
    reg::Handle key = 0;
    ASSERT_EQ(reg::openKey(reg::HKEY_CURRENT_USER, "Software\\B", reg::KEY_SET_VALUE, &key), reg::SUCCESS);
    ASSERT_EQ(reg::setValue(key, "other", reg::REG_DWORD, QByteArray("\x01\x02\x03\x04", 4)), reg::SUCCESS);
    const std::pair<const char*, QByteArray> expected[] = {{"v", QByteArray("\xff\xfe\x00", 3)},
                                                           {"w", QByteArray("A\0B\0", 4)},
                                                           {"t", QByteArray("plain\0", 6)}};
    for (const auto& [name, bytes] : expected) {
        std::uint32_t type = 0, size = 100;
        QByteArray data;
        ASSERT_EQ(reg::queryValue(key, name, &type, &data, &size), reg::SUCCESS) << name;
        EXPECT_EQ(type, reg::REG_SZ) << name;
        EXPECT_EQ(data, bytes) << name;
    }
    reg::closeKey(key);
    EXPECT_TRUE(bytesOf(hive).contains("\"v\"=hex(1):ff,fe,00\n"));
}
