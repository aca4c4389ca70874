// Address books in a legacy code page, through the comma-separated reader and the PIM folder's contacts:
// each is read in the code page it was written in, whatever the machine's locale, or by the user's
// language where the text alone cannot tell.
#include "platform/CodePage.h"
#include "data/CsvFile.h"
#include "platform/PimContacts.h"
#include "tests/support/LegacyAddressBooks.h"
#include "tests/support/QtPrinters.h"

#include <QHash>

#include <gtest/gtest.h>

using legacy::AddressBook;
using legacy::LocaleScope;

namespace {

QStringList csvExpected(const AddressBook& book) {
    QStringList out;
    if (!book.header.isEmpty()) out << book.header.split(QLatin1Char(',')).join(QLatin1Char('|'));
    for (const legacy::Row& r : book.rows)
        out << legacy::fields(r).join(QLatin1Char('|'));
    return out;
}

QStringList csvRead(const AddressBook& book) {
    QStringList out;
    for (const CsvFile::Record& r : CsvFile::read(legacy::csv(book)))
        out << r.fields.join(QLatin1Char('|'));
    return out;
}

QStringList cardsExpected(const AddressBook& book) {
    QStringList out;
    for (const legacy::Row& r : book.rows)
        out << QStringList{r.first, r.last, r.company, r.city, r.note}.join(QLatin1Char('|'));
    return out;
}

QStringList cardsRead(const AddressBook& book) {
    platform::PimContacts::Result result;
    platform::PimContacts::readBytes(legacy::vcards(book), QStringLiteral("book.vcf"), result);
    QStringList out;
    for (const platform::PimContact& c : result.items)
        out << QStringList{c.FirstName, c.LastName, c.CompanyName, c.BusinessAddressCity, c.Title}.join(
            QLatin1Char('|'));
    return out;
}

// The first row read otherwise than written, as "row N: read | written"; empty when all are alike.
std::string firstDifference(const QStringList& read, const QStringList& written) {
    for (qsizetype i = 0; i < std::max(read.size(), written.size()); ++i) {
        if (read.value(i) != written.value(i))
            return QStringLiteral("row %1: %2 | %3")
                .arg(i + 1)
                .arg(read.value(i), written.value(i))
                .toStdString();
    }
    return {};
}

struct Case {
    Case(AddressBook book, QByteArray lang, QByteArray lcCtype = {}, QByteArray lcAll = {})
        : book(std::move(book)), lang(std::move(lang)), lcCtype(std::move(lcCtype)), lcAll(std::move(lcAll)) {
    }
    AddressBook book;
    QByteArray lang, lcCtype, lcAll;
};

} // namespace

// The locale of a user of each language, by the name the program reads.
QByteArray localeOf(const char* language) {
    static const QHash<QByteArray, QByteArray> territory{
        {"en", "US"}, {"fr", "FR"}, {"pl", "PL"}, {"cs", "CZ"}, {"hu", "HU"}, {"sk", "SK"},
        {"ro", "RO"}, {"lt", "LT"}, {"lv", "LV"}, {"et", "EE"}, {"tr", "TR"}, {"vi", "VN"},
        {"ru", "RU"}, {"uk", "UA"}, {"bg", "BG"}, {"he", "IL"}, {"el", "GR"}, {"ja", "JP"},
        {"zh", "CN"}, {"ko", "KR"}, {"th", "TH"}, {"ar", "EG"}};
    return QByteArray(language) + '_' + territory.value(language, "TW") + ".UTF-8";
}

using Language = legacy::Language;

// The user's own locale for a book of each language.
QByteArray ownLocale(Language language) {
    switch (language) {
    case Language::Western:
        return localeOf("en");
    case Language::French:
        return localeOf("fr");
    case Language::Polish:
        return localeOf("pl");
    case Language::Czech:
        return localeOf("cs");
    case Language::Hungarian:
        return localeOf("hu");
    case Language::Turkish:
        return localeOf("tr");
    case Language::Russian:
    case Language::RussianKoi8:
        return localeOf("ru");
    case Language::Ukrainian:
        return localeOf("uk");
    case Language::Bulgarian:
        return localeOf("bg");
    case Language::Greek:
        return localeOf("el");
    case Language::Hebrew:
        return localeOf("he");
    case Language::Lithuanian:
        return localeOf("lt");
    case Language::Latvian:
        return localeOf("lv");
    case Language::Vietnamese:
        return localeOf("vi");
    case Language::ChineseSimplified:
        return localeOf("zh");
    case Language::ChineseTraditional:
        return "zh_TW.UTF-8";
    case Language::Korean:
        return localeOf("ko");
    case Language::Japanese:
        return localeOf("ja");
    }
    return {};
}

const Language kAllLanguages[] = {Language::Western,
                                  Language::French,
                                  Language::Polish,
                                  Language::Czech,
                                  Language::Hungarian,
                                  Language::Turkish,
                                  Language::Russian,
                                  Language::RussianKoi8,
                                  Language::Ukrainian,
                                  Language::Bulgarian,
                                  Language::Greek,
                                  Language::Hebrew,
                                  Language::Lithuanian,
                                  Language::Latvian,
                                  Language::Vietnamese,
                                  Language::ChineseSimplified,
                                  Language::ChineseTraditional,
                                  Language::Korean,
                                  Language::Japanese};

// The address books and locales under which each must be read right.
QList<Case> addressBookCases() {
    const QByteArray english = localeOf("en"), russianLocale = localeOf("ru");
    QList<Case> cases;
    // Every book under its own locale.
    for (const Language language : kAllLanguages)
        for (const int rows : {1, 10, 30})
            cases.append({legacy::book(language, rows), ownLocale(language)});
    // Western and French books under the locales of users everywhere: a book follows its text.
    for (const char* locale : {"pl", "cs", "hu", "sk", "ro", "lt", "lv", "et", "tr", "vi",
                               "ru", "uk", "he", "el", "ja", "zh", "ko", "th", "ar", "en"})
        for (const Language language : {Language::Western, Language::French})
            for (const int rows : {10, 30})
                cases.append({legacy::book(language, rows), localeOf(locale)});
    // One Western row where the locale's page is Windows-1252 or not a Latin one.
    for (const char* locale : {"en", "ru", "uk", "he", "el", "ja", "zh", "ko", "th", "ar"}) {
        QList<AddressBook> rows = legacy::westernOneRows();
        rows << legacy::book(Language::Western, 1) << legacy::book(Language::French, 1);
        for (const AddressBook& book : rows)
            cases.append({book, localeOf(locale)});
    }
    // Books of other scripts under foreign locales.
    for (const Language language :
         {Language::Russian, Language::RussianKoi8, Language::Ukrainian, Language::Bulgarian, Language::Greek,
          Language::Hebrew, Language::ChineseSimplified, Language::ChineseTraditional, Language::Korean,
          Language::Japanese})
        for (const char* locale : {"en", "ru", "pl", "el", "he", "ja", "ko", "th", "vi", "tr"})
            for (const int rows : {10, 30})
                if (localeOf(locale) != ownLocale(language))
                    cases.append({legacy::book(language, rows), localeOf(locale)});
    // A Latin book of a language whose code page the detector knows, under an English locale.
    for (const int rows : {10, 30})
        cases.append({legacy::book(Language::Turkish, rows), english});
    cases.append({legacy::russian(100), english});
    // Prices in shekels: the detector names logical Hebrew "ISO-8859-8-I".
    AddressBook shekels = legacy::book(Language::Hebrew, 15);
    for (qsizetype i = 0; i < shekels.rows.size(); ++i)
        shekels.rows[i].note = QStringLiteral("%1,000 ₪").arg(10 + 5 * i);
    cases.append({shekels, english});
    // The locale named by LC_CTYPE or LC_ALL over LANG.
    const AddressBook czech = legacy::book(Language::Czech, 1);
    cases.append({czech, english, localeOf("cs")});
    cases.append({czech, english, {}, "cs_CZ"});
    return cases;
}

TEST(LegacyCodePages, AddressBooksAreStoredWithTheirOwnLetters) {
    QStringList wrong;
    const QList<Case> cases = addressBookCases();
    for (const Case& c : cases) {
        const LocaleScope locale(c.lang, c.lcCtype, c.lcAll);
        const std::string csv = firstDifference(csvRead(c.book), csvExpected(c.book));
        const std::string cards = firstDifference(cardsRead(c.book), cardsExpected(c.book));
        if (csv.empty() && cards.empty()) continue;
        wrong << QStringLiteral("%1 in %2 under %3: read as %4; %5")
                     .arg(QString::fromUtf8(c.book.what), QString::fromLatin1(c.book.codePage),
                          QString::fromUtf8(c.lcAll + "|" + c.lcCtype + "|" + c.lang),
                          QString::fromLatin1(platform::foreignTextCodePage(legacy::csv(c.book))),
                          QString::fromStdString(csv.empty() ? "vCard " + cards : "comma-separated " + csv));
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
    const LocaleScope locale(localeOf("en"));
    for (const Language language :
         {Language::Russian, Language::Greek, Language::Hebrew, Language::Western}) {
        const AddressBook book = legacy::book(language, 10);
        for (const QStringConverter::Encoding encoding :
             {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
            AddressBook utf16 = book;
            utf16.codePage = encoding == QStringConverter::Utf16LE ? "UTF-16LE" : "UTF-16BE";
            const std::string what = std::string(book.what) + " in " + utf16.codePage;
            EXPECT_EQ(firstDifference(csvRead(utf16), csvExpected(book)), "") << "comma-separated: " << what;
            EXPECT_EQ(firstDifference(cardsRead(utf16), cardsExpected(book)), "") << "vCard: " << what;
        }
    }
    // Text in a legacy code page or UTF-8 is not taken for UTF-16.
    for (const Language language : {Language::Russian, Language::Greek, Language::Japanese}) {
        const AddressBook book = legacy::book(language, 10);
        EXPECT_FALSE(platform::utf16Form(legacy::csv(book))) << book.what;
        EXPECT_FALSE(platform::utf16Form(csvExpected(book).join(QLatin1Char('\n')).toUtf8())) << book.what;
    }
}
