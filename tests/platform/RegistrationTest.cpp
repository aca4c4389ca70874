/*
 * Runs the registration calls against a fake platform and compares what they wrote. The fake keeps
 * a list of registry writes in the order they came, a list of MIME registrations and a list of
 * launched programs, and the values can also be read back through the registry functions. The last
 * test uses the freedesktop integration itself and looks at the XML it leaves under the
 * environment's root. Each test builds its environment first and the fake after it.
 */
#include "platform/Registration.h"
#include "platform/DesktopIntegration.h"
#include "platform/FirstStart.h"
#include "platform/Registry.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace reg = platform::reg;

TEST(Registration, WritesTheProgramUninstallAndFileTypeValuesInOrder) {
    TestEnvironment env;
    FakePlatform fake;
    // The folder is given once with a trailing slash and twice without; AppPath is expected
    // without it, so the slash has to be removed before the value is written.
    platform::registerProgramKey(QStringLiteral("/opt/zarqen/"));
    platform::registerUninstallEntry(QStringLiteral("/opt/zarqen"));
    platform::registerFileTypes(QStringLiteral("/opt/zarqen"));

    // Compared by position, so a write that is added, dropped or moved fails here. The class keys
    // come before the extensions that name them: zqGoals is written before .zqg points to it.
    const struct {
        reg::Handle hive;
        const char* key;
        const char* name;
        const char* text;
    } expected[] = {
        {reg::HKEY_CURRENT_USER, "Software\\Orvelle Software\\Zarqen", "Version", "1.9.7"},
        {reg::HKEY_CURRENT_USER, "Software\\Orvelle Software\\Zarqen", "AppPath", "/opt/zarqen"},
        {reg::HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zarqen",
         "DisplayName", "Zarqen 1.9.7"},
        {reg::HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zarqen",
         "UninstallString", "\"/opt/zarqen/ZQUninstall\""},
        {reg::HKEY_CLASSES_ROOT, "zqhTemplate", "", "Zarqen Help File"},
        {reg::HKEY_CLASSES_ROOT, "zqhTemplate\\DefaultIcon", "", "/opt/zarqen/zarq2.ico,0"},
        {reg::HKEY_CLASSES_ROOT, "zqdDictionary", "", "Zarqen Dictionary File"},
        {reg::HKEY_CLASSES_ROOT, "zqdDictionary\\DefaultIcon", "", "/opt/zarqen/books05.ico,0"},
        {reg::HKEY_CLASSES_ROOT, "zqGoals", "", "Zarqen Goals File"},
        {reg::HKEY_CLASSES_ROOT, "zqGoals\\DefaultIcon", "", "/opt/zarqen/target.bmp,0"},
        {reg::HKEY_CLASSES_ROOT, ".zqh", "", "zqhTemplate"},
        {reg::HKEY_CLASSES_ROOT, ".zqd", "", "zqdDictionary"},
        {reg::HKEY_CLASSES_ROOT, ".zqg", "", "zqGoals"},
    };
    // Ends the test on a different count, because the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(fake.registryWrites.size(), qsizetype(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& w = fake.registryWrites[qsizetype(i)];
        EXPECT_EQ(w.hive, expected[i].hive) << i;
        EXPECT_EQ(w.keyPath, QString::fromUtf8(expected[i].key)) << i;
        EXPECT_EQ(w.valueName, QString::fromUtf8(expected[i].name)) << i;
        EXPECT_EQ(w.text, QString::fromUtf8(expected[i].text)) << i;
    }
    // The values are in the registry, and the program key now says the first start is over.
    EXPECT_EQ(reg::text(reg::HKEY_CLASSES_ROOT, ".zqg", QString()), "zqGoals");
    // The Version value written by registerProgramKey() is what ends the first start.
    EXPECT_FALSE(platform::isFirstStart());
    ASSERT_EQ(fake.mimeRegistrations.size(), 1);
    // One registration carries all three types: .zqh, .zqd and .zqg.
    EXPECT_EQ(fake.mimeRegistrations[0].size(), 3);
}

TEST(Registration, AFailingFileTypeWriteIsSkipped) {
    TestEnvironment env;
    FakePlatform fake;
    fake.failingKeys << QStringLiteral("zqdDictionary");
    platform::registerFileTypes(QStringLiteral("/opt/zarqen"));
    // Three types make nine writes: a name, an icon and an extension each. The one failing key is
    // not recorded, which leaves eight; its DefaultIcon key and the .zqd extension are still
    // written.
    EXPECT_EQ(fake.registryWrites.size(), 8);
    EXPECT_EQ(reg::text(reg::HKEY_CLASSES_ROOT, ".zqd", QString()), "zqdDictionary");
    // No default value was stored, so the read gives an empty optional and not an empty text.
    EXPECT_FALSE(reg::text(reg::HKEY_CLASSES_ROOT, "zqdDictionary", QString()).has_value());
}

TEST(Registration, MimeTypesGoIntoTheUsersMimePackages) {
    TestEnvironment env;
    FakePlatform fake; // records the database rebuild instead of running it
    platform::FreedesktopIntegration desktop(*platform::environment().launcher);
    ASSERT_TRUE(desktop.registerMimeTypes(platform::fileTypes()));

    const QString file = env.root() + QStringLiteral("/share/mime/packages/zarqen.xml");
    EXPECT_EQ(platform::mimePackageFile(), file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("<mime-type type=\"application/x-zarqen-goals\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<comment>Zarqen Dictionary File</comment>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<glob pattern=\"*.zqh\"/>")));
    // The program that rebuilds the database is given the mime folder, two levels above the XML
    // file, and not the packages folder or the file itself.
    for (const auto& launch : std::as_const(fake.launches))
        EXPECT_EQ(launch.arguments, QStringList{env.root() + QStringLiteral("/share/mime")});
}
