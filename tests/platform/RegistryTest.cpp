/*
 * Exercises the registry functions at two levels: the reg functions that work on handles, types
 * and raw bytes, and the older modRegAccess and regAccess calls built for reading and writing
 * typed values. Tests usually store something through one level and read it through the other, so
 * both must agree on how text and numbers are laid out in bytes. Each test has a TestEnvironment
 * of its own, built before the first registry call. Handles follow one pattern: create or open
 * with the access needed, use, close.
 */
#include "platform/Registry.h"
#include "data/modRegAccess.h"
#include "platform/FirstStart.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace reg = platform::reg;

namespace {
const QString kKey = QStringLiteral("Software\\Test\\Values");

// Stores the bytes as given under any type, which lets a test set up values that the typed writers
// would not produce. It can be called repeatedly for the same key, as createKey() also succeeds
// when the key is there. A failed ASSERT leaves only this helper; the calling test goes on.
void writeRaw(const QString& name, std::uint32_t type, const QByteArray& data) {
    reg::Handle h = 0;
    ASSERT_EQ(reg::createKey(reg::HKEY_CURRENT_USER, kKey, &h), reg::SUCCESS);
    ASSERT_EQ(reg::setValue(h, name, type, data), reg::SUCCESS);
    reg::closeKey(h);
}
} // namespace

TEST(Registry, QueryValueReadsTextNumbersAndNothingElse) {
    TestEnvironment env;
    writeRaw(QStringLiteral("text"), reg::REG_SZ, reg::encodeText(QStringLiteral("abc")));
    const std::int32_t one = 1;
    // The length is passed because the number 1 holds zero bytes, at which a constructor without a
    // length would stop.
    writeRaw(QStringLiteral("number"), reg::REG_DWORD, QByteArray(reinterpret_cast<const char*>(&one), 4));
    writeRaw(QStringLiteral("expand"), reg::REG_EXPAND_SZ, reg::encodeText(QStringLiteral("%HOME%")));
    writeRaw(QStringLiteral("binary"), reg::REG_BINARY, QByteArray("\x01\x02", 2));

    // The same value read two ways: the module answers with text and the class with a typed
    // variant, so the number 1 is "1" in one and an integer in the other. Where there is nothing
    // they can read, the module gives an empty string and the class an invalid variant.
    struct Case {
        QString key, value, module;
        QVariant cls;
    };
    const Case cases[] = {
        {kKey, QStringLiteral("text"), QStringLiteral("abc"), QStringLiteral("abc")},
        {kKey, QStringLiteral("number"), QStringLiteral("1"), 1},
        {kKey, QStringLiteral("expand"), QString(), QVariant()},
        {kKey, QStringLiteral("binary"), QString(), QVariant()},
        {kKey, QStringLiteral("missing"), QString(), QVariant()},
        {QStringLiteral("Software\\No\\Such\\Key"), QStringLiteral("text"), QString(), QVariant()},
        // Key paths and value names ignore case, as on the original platform.
        {QStringLiteral("software\\TEST\\values"), QStringLiteral("TEXT"), QStringLiteral("abc"),
         QStringLiteral("abc")},
    };
    regAccess cls;
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.key + QLatin1Char('/') + c.value));
        EXPECT_EQ(modRegAccess::QueryValue(c.key, c.value), c.module);
        EXPECT_EQ(cls.QueryValue(c.key, c.value), c.cls);
    }
}

TEST(Registry, QueryValueExReturnCodes) {
    TestEnvironment env;
    writeRaw(QStringLiteral("expand"), reg::REG_EXPAND_SZ, reg::encodeText(QStringLiteral("x")));
    writeRaw(QStringLiteral("empty"), reg::REG_SZ, QByteArray());
    reg::Handle h = 0;
    ASSERT_EQ(reg::openKey(reg::HKEY_CURRENT_USER, kKey, reg::KEY_QUERY_VALUE, &h), reg::SUCCESS);
    // Starts with a text no stored value has, so that a read that touches the variant on failure
    // shows up.
    QVariant v = QStringLiteral("unchanged");
    // The value exists, but its type is neither text nor number: that is -1, apart from the
    // registry's own code for a missing value below.
    EXPECT_EQ(modRegAccess::QueryValueEx(h, QStringLiteral("expand"), v), -1);
    EXPECT_EQ(v, QStringLiteral("unchanged"));
    EXPECT_EQ(modRegAccess::QueryValueEx(h, QStringLiteral("missing"), v), reg::FILE_NOT_FOUND);
    EXPECT_EQ(v, QStringLiteral("unchanged"));
    // An empty text of size 0 leaves the value as it was.
    EXPECT_EQ(modRegAccess::QueryValueEx(h, QStringLiteral("empty"), v), reg::SUCCESS);
    EXPECT_EQ(v, QStringLiteral("unchanged"));
    reg::closeKey(h);
    // A failed open leaves handle 0: the read fails and the module's result is empty.
    QVariant w;
    EXPECT_NE(modRegAccess::QueryValueEx(0, QStringLiteral("expand"), w), reg::SUCCESS);
}

TEST(Registry, SetValueExWritesTextWithItsNulAndNumbersAsFourBytes) {
    TestEnvironment env;
    regAccess r;
    // The key has to exist first, since openKey() does not create it.
    r.CreateNewKey(kKey, reg::HKEY_CURRENT_USER);
    reg::Handle h = 0;
    ASSERT_EQ(reg::openKey(reg::HKEY_CURRENT_USER, kKey, reg::KEY_SET_VALUE, &h), reg::SUCCESS);
    EXPECT_EQ(r.SetValueEx(h, QStringLiteral("s"), reg::REG_SZ, QStringLiteral("abc")), reg::SUCCESS);
    EXPECT_EQ(r.SetValueEx(h, QStringLiteral("d"), reg::REG_DWORD, 2048), reg::SUCCESS);
    // A type it does not write also answers 0, so the return code does not tell that nothing was
    // stored; the query for "x" further down does.
    EXPECT_EQ(r.SetValueEx(h, QStringLiteral("x"), reg::REG_BINARY, QStringLiteral("zz")), 0);
    std::uint32_t type = 0, size = 0;
    // Without a buffer the query reports only the type and the size.
    ASSERT_EQ(reg::queryValue(h, QStringLiteral("s"), &type, nullptr, &size), reg::SUCCESS);
    EXPECT_EQ(type, reg::REG_SZ);
    // Three letters and the closing NUL, one byte each.
    EXPECT_EQ(size, 4u);
    ASSERT_EQ(reg::queryValue(h, QStringLiteral("d"), &type, nullptr, &size), reg::SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_NE(reg::queryValue(h, QStringLiteral("x"), &type, nullptr, &size), reg::SUCCESS);
    reg::closeKey(h);
    r.SetKeyValue(kKey, QStringLiteral("s2"), QStringLiteral("text"), reg::REG_SZ);
    EXPECT_EQ(modRegAccess::QueryValue(kKey, QStringLiteral("s2")), QStringLiteral("text"));
    // The number written through the handle as four bytes comes back from the module as decimal
    // text.
    EXPECT_EQ(modRegAccess::QueryValue(kKey, QStringLiteral("d")), QStringLiteral("2048"));

    // Has to exist before QueryValueS(), which shows the value in a message instead of returning
    // it.
    MessageRecorder rec;
    r.QueryValueS(kKey, QStringLiteral("s2"));
    ASSERT_EQ(rec.shown.size(), 1);
    EXPECT_EQ(rec.shown[0].text, QStringLiteral("text"));
}

TEST(Registry, ValuesSurviveInTheHiveFileWithOddCharacters) {
    TestEnvironment env;
    // Holds characters that a text file format has to escape or encode: quotes, a backslash, a
    // line break and letters outside ASCII.
    const QString odd = QStringLiteral("a \"quoted\" back\\slash\nsecond line ünï");
    ASSERT_TRUE(reg::setText(reg::HKEY_CLASSES_ROOT, QStringLiteral(".zqh"), QString(), odd));
    // A negative number makes sure the sign survives the four stored bytes.
    ASSERT_TRUE(reg::setNumber(reg::HKEY_CURRENT_USER, QStringLiteral("A\\B\\C"), QStringLiteral("n"), -5));
    EXPECT_EQ(reg::text(reg::HKEY_CLASSES_ROOT, QStringLiteral(".zqh"), QString()), odd);
    EXPECT_EQ(reg::number(reg::HKEY_CURRENT_USER, QStringLiteral("A\\B\\C"), QStringLiteral("n")), -5);
    // Parents are created with the key, and hives are separate files.
    EXPECT_TRUE(reg::keyExists(reg::HKEY_CURRENT_USER, QStringLiteral("A\\B")));
    EXPECT_FALSE(reg::keyExists(reg::HKEY_LOCAL_MACHINE, QStringLiteral("A")));
    // Takes the key with all below it: A\B\C, where the number is, goes with A.
    EXPECT_EQ(reg::deleteKeyTree(reg::HKEY_CURRENT_USER, QStringLiteral("A")), reg::SUCCESS);
    EXPECT_FALSE(reg::keyExists(reg::HKEY_CURRENT_USER, QStringLiteral("A\\B\\C")));
}

TEST(Registry, FirstStartUntilTheProgramKeyHasAVersion) {
    TestEnvironment env;
    EXPECT_TRUE(platform::isFirstStart());
    // Creates the program key without a Version, so the next check shows that the key's mere
    // existence does not end the first start.
    reg::setText(reg::HKEY_CURRENT_USER, platform::programKeyPath(), QStringLiteral("AppPath"),
                 QStringLiteral("/x"));
    EXPECT_TRUE(platform::isFirstStart());
    env.markInstalled();
    EXPECT_FALSE(platform::isFirstStart());
}

// Builds Software with two branches, Maker\Program holding the value Kept and an empty Other, and
// then prunes from the deepest key outwards. Each step leaves one thing less to hold the keys
// above it.
TEST(Registry, PruningTakesEmptyKeysUpToOneThatHoldsSomethingAndAnEmptyHiveLosesItsFile) {
    TestEnvironment env;
    const auto hku = reg::HKEY_CURRENT_USER;
    reg::setText(hku, QStringLiteral("Software\\Maker\\Program"), QStringLiteral("Kept"),
                 QStringLiteral("1"));
    reg::Handle h = 0;
    // One call creates both Empty and Deeper; neither holds a value.
    ASSERT_EQ(reg::createKey(hku, QStringLiteral("Software\\Maker\\Program\\Empty\\Deeper"), &h),
              reg::SUCCESS);
    reg::closeKey(h);
    ASSERT_EQ(reg::createKey(hku, QStringLiteral("Software\\Other"), &h), reg::SUCCESS);
    reg::closeKey(h);

    // Up from a missing key to the first that holds a value; the names compare ignoring case.
    EXPECT_EQ(reg::pruneEmptyKeys(hku, QStringLiteral("SOFTWARE\\maker\\Program\\Empty\\Deeper\\Gone")),
              reg::SUCCESS);
    // The missing Gone is passed over, Deeper and then Empty go, and the climb ends at Program
    // because of Kept.
    EXPECT_FALSE(reg::keyExists(hku, QStringLiteral("Software\\Maker\\Program\\Empty")));
    EXPECT_TRUE(reg::keyExists(hku, QStringLiteral("Software\\Maker\\Program")));
    // A key with a key below it stays; its empty sibling goes on its own pruning.
    EXPECT_EQ(reg::pruneEmptyKeys(hku, QStringLiteral("Software\\Other")), reg::SUCCESS);
    EXPECT_FALSE(reg::keyExists(hku, QStringLiteral("Software\\Other")));
    EXPECT_TRUE(reg::keyExists(hku, QStringLiteral("Software")));

    h = 0;
    ASSERT_EQ(reg::openKey(hku, QStringLiteral("Software\\Maker\\Program"), reg::KEY_SET_VALUE, &h),
              reg::SUCCESS);
    ASSERT_EQ(reg::deleteValue(h, QStringLiteral("Kept")), reg::SUCCESS);
    reg::closeKey(h);
    // Makes sure the file is there beforehand, or its absence at the end would prove nothing.
    ASSERT_TRUE(QFile::exists(reg::hiveFile(hku)));
    // With Kept deleted, Program, Maker and Software are each empty in turn. Software can go only
    // because Other was pruned earlier; the hive then holds no key and its file is removed.
    EXPECT_EQ(reg::pruneEmptyKeys(hku, QStringLiteral("Software\\Maker\\Program")), reg::SUCCESS);
    EXPECT_FALSE(reg::keyExists(hku, QStringLiteral("Software")));
    EXPECT_FALSE(QFile::exists(reg::hiveFile(hku)));
}
