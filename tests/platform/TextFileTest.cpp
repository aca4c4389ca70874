/*
 * Checks how bytes of unknown origin become text. decodeText() chooses between UTF-8 and
 * Windows-1252, withoutStrayControls() turns or drops control characters according to whether the
 * value may hold several lines, and iso2022Form() names the ISO-2022 form of the bytes or answers
 * with nothing. The tests are tables of input and result, independent of each other.
 */
#include "platform/TextFile.h"
#include "platform/Iso2022.h"
#include "tests/support/QtPrinters.h"

#include <QStringEncoder>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

TEST(TextFile, ReadsUtf8AndFallsBackToWindows1252) {
    // The choice is made for the whole input: in the third case 0xE9 followed by "s" is not valid
    // UTF-8, so all of it is read as Windows-1252, where 0x93 and 0x94 are curly quotes and 0x80
    // is the euro sign. 0x81 has no character there and comes out as U+0081. A byte order mark is
    // taken off.
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("R\xc3\xa9sum\xc3\xa9 \xe2\x82\xac"), QStringLiteral("Résumé €")},
        {QByteArray("\xef\xbb\xbfwith mark"), QStringLiteral("with mark")},
        {QByteArray("R\xe9sum\xe9 \x93quoted\x94 \x80 \x81"), QStringLiteral("Résumé “quoted” € \u0081")},
        {QByteArray(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::decodeText(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

TEST(TextFile, AMissingFileReadsAsNothing) {
    // Starts as true, so the check below proves that the call cleared it.
    bool ok = true;
    EXPECT_TRUE(platform::readTextFile(QStringLiteral("/no/such/file.txt"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

// A word processor's line break and page break part lines in a value that holds them and words in a
// one-line value; where they part nothing (at an end, beside white space) they go, as every other stray
// control does.
TEST(TextFile, BreakControlsPartLinesOrWordsByTheValue) {
    using platform::ValueLines;
    // A form feed becomes CR LF in a value that already uses CR LF, and a plain LF otherwise. Two
    // breaks in a row stay two line ends in the first form but make a single space in the second.
    // Existing line ends and tabs are kept in both, even in a one-line value.
    const struct {
        QString text;
        QString many, one;
    } cases[] = {
        {u"pasted from Word\vNext page"_s, u"pasted from Word\nNext page"_s, u"pasted from Word Next page"_s},
        {u"first\r\nsecond\fthird"_s, u"first\r\nsecond\r\nthird"_s, u"first\r\nsecond third"_s},
        {u"two\v\vbreaks"_s, u"two\n\nbreaks"_s, u"two breaks"_s},
        {u"\vFairview\x1A\f Robotics\f"_s, u"Fairview Robotics"_s, u"Fairview Robotics"_s},
        {u"Zen\x01ith\tco\x1B"_s, u"Zenith\tco"_s, u"Zenith\tco"_s},
        {u"tab\tand line\r\nkept"_s, u"tab\tand line\r\nkept"_s, u"tab\tand line\r\nkept"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::withoutStrayControls(c.text, ValueLines::Many), c.many) << c.text.toStdString();
        EXPECT_EQ(platform::withoutStrayControls(c.text, ValueLines::One), c.one) << c.text.toStdString();
        // The overload for bytes must give the same result on UTF-8.
        EXPECT_EQ(platform::withoutStrayControls(c.text.toUtf8(), ValueLines::One), c.one.toUtf8());
    }
}

// ISO-2022 is told by its escapes alone, and only when the bytes read in it without a fault.
TEST(TextFile, Iso2022FormsAreToldByTheirEscapes) {
    // Lets the codec write the escapes, so the positive cases hold what a real encoder produces.
    const auto bytesIn = [](const char* form, const QString& text) {
        QStringEncoder encoder(form);
        return QByteArray(encoder.encode(text));
    };
    // The rejected inputs are written by hand. In the one of two forms, ESC $ B belongs to the
    // Japanese form and ESC $ ) C to the Korean one; each part would do alone, but together no
    // single form reads them.
    const struct {
        const char* what;
        QByteArray bytes;
        std::optional<QByteArray> form;
    } cases[] = {
        {"Japanese", bytesIn("ISO-2022-JP", u"野村,太郎\r\n山田,花子\r\n"_s), "ISO-2022-JP"},
        {"Japanese with Latin-1 and Greek names",
         bytesIn("ISO-2022-JP-2", u"野村,太郎\r\nMüller,François\r\nΕλένη,Παπαδοπούλου\r\n"_s),
         "ISO-2022-JP-2"},
        {"Japanese with Korean and Chinese names",
         bytesIn("ISO-2022-JP-2", u"野村,太郎\r\n홍,길동\r\n陆,思梅\r\n"_s), "ISO-2022-JP-2"},
        {"Korean, shifted by SO and SI", bytesIn("ISO-2022-KR", u"홍,길동\r\n김,철수\r\n"_s), "ISO-2022-KR"},
        {"Chinese, shifted by SO and SI", bytesIn("ISO-2022-CN", u"陆,思梅\r\n王,芳\r\n"_s), "ISO-2022-CN"},
        {"ASCII", "Smith,John\r\n", std::nullopt},
        {"an escape of no form", "a\x1B[1mb", std::nullopt},
        {"the escapes, but not valid in the form", "\x1B$B!\x1B(B", std::nullopt},
        {"the escapes, and bytes from 0x80", "\x1B$BGn\x1B(B M\xFCller", std::nullopt},
        {"escapes of two forms", "\x1B$BGn\x1B(B \x1B$)C\x0E\x48\x2B\x0F", std::nullopt},
        {"a Latin-1 letter of ISO-2022-JP-2 in Korean text", "\x1B$)C\x0E\x48\x2B\x0F \x1B.A\x1BNg",
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::iso2022Form(c.bytes), c.form) << c.what;
}
