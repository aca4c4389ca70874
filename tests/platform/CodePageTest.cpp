// Address books in a legacy code page, through the comma-separated reader and the PIM folder's contacts:
// each is read in the code page it was written in, whatever the machine's locale, or by the user's
// language where the text alone cannot tell.
#include "platform/CodePage.h"
#include "tests/support/CodePageTable.h"

#include <gtest/gtest.h>

using legacy::AddressBook;
using legacy::Language;
using legacy::LocaleScope;

TEST(LegacyCodePages, AddressBooksAreStoredWithTheirOwnLetters) {
    QStringList wrong;
    const QList<legacy::Case> cases = legacy::codePageCases();
    for (const legacy::Case& c : cases) {
        const legacy::Reading reading = legacy::read(c);
        if (reading.right()) continue;
        wrong << QStringLiteral("%1 in %2 under %3: read as %4; %5")
                     .arg(QString::fromUtf8(c.book.what), QString::fromLatin1(c.book.codePage),
                          QString::fromUtf8(c.lcAll + "|" + c.lcCtype + "|" + c.lang),
                          QString::fromLatin1(reading.page),
                          reading.csvDifference.isEmpty() ? "vCard " + reading.cardDifference
                                                          : "comma-separated " + reading.csvDifference);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << cases.size() << " read wrong:\n"
                                 << wrong.join(QLatin1Char('\n')).toStdString();
}

TEST(LegacyCodePages, TheLocalesLanguageNamesItsCodePage) {
    const struct {
        QByteArray lang, lcCtype, lcAll, codePage;
    } cases[] = {
        {"ru_RU.UTF-8", {}, {}, "windows-1251"},
        {"uk_UA", {}, {}, "windows-1251"},
        {"sr_RS@latin", {}, {}, "windows-1250"},
        {"sr_RS", {}, {}, "windows-1251"},
        {"el_GR.UTF-8", {}, {}, "windows-1253"},
        {"pl_PL.UTF-8", {}, {}, "windows-1250"},
        {"hu_HU", {}, {}, "windows-1250"},
        {"tr_TR.UTF-8", {}, {}, "windows-1254"},
        {"he_IL.UTF-8", {}, {}, "windows-1255"},
        {"fa_IR", {}, {}, "windows-1256"},
        {"lt_LT.UTF-8", {}, {}, "windows-1257"},
        {"vi_VN", {}, {}, "windows-1258"},
        {"th_TH.UTF-8", {}, {}, "windows-874"},
        {"ja_JP.UTF-8", {}, {}, "Shift_JIS"},
        {"zh_CN.UTF-8", {}, {}, "GBK"},
        {"zh_TW.UTF-8", {}, {}, "Big5"},
        {"zh_HK", {}, {}, "Big5"},
        {"ko_KR.UTF-8", {}, {}, "EUC-KR"},
        {"de_DE.UTF-8", {}, {}, "windows-1252"},
        {"C.UTF-8", {}, {}, "windows-1252"},
        {{}, {}, {}, "windows-1252"},
        // LC_ALL over LC_CTYPE over LANG.
        {"en_US.UTF-8", "el_GR.UTF-8", {}, "windows-1253"},
        {"ru_RU.UTF-8", "el_GR.UTF-8", "pl_PL.UTF-8", "windows-1250"},
        {"ru_RU.UTF-8", {}, "C", "windows-1252"},
    };
    for (const auto& c : cases) {
        const LocaleScope locale(c.lang, c.lcCtype, c.lcAll);
        EXPECT_EQ(platform::localeCodePage(), c.codePage)
            << c.lcAll.data() << "|" << c.lcCtype.data() << "|" << c.lang.data();
    }
}

// UTF-16 without a byte-order mark, as some programs save a table: text of one alphabet has no zero
// bytes, only that alphabet's high byte beside the letters, and would pass as UTF-8 full of controls.
TEST(LegacyCodePages, Utf16WithoutAMarkIsKnownByItsHighByte) {
    for (const Language language :
         {Language::Russian, Language::Greek, Language::Hebrew, Language::Western}) {
        for (const char* form : {"UTF-16LE", "UTF-16BE"}) {
            AddressBook book = legacy::book(language, 10);
            book.codePage = form;
            const legacy::Reading reading = legacy::read({book, legacy::localeOf("en")});
            EXPECT_EQ(reading.page, form) << book.what;
            EXPECT_EQ(reading.csvDifference, "") << book.what << " in " << form;
            EXPECT_EQ(reading.cardDifference, "") << book.what << " in " << form;
        }
    }
    // Text in a legacy code page or in UTF-8 is not taken for UTF-16.
    for (const Language language : {Language::Russian, Language::Greek, Language::Japanese}) {
        AddressBook book = legacy::book(language, 10);
        EXPECT_FALSE(platform::utf16Form(legacy::csv(book))) << book.what;
        book.codePage = "UTF-8";
        EXPECT_FALSE(platform::utf16Form(legacy::csv(book))) << book.what;
    }
}
