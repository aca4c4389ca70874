#include "tests/support/CodePageTable.h"

#include "data/CsvFile.h"
#include "platform/CodePage.h"
#include "platform/PimContacts.h"

#include <QHash>

namespace legacy {
namespace {

QStringList csvExpected(const AddressBook& book) {
    QStringList out;
    if (!book.header.isEmpty()) out << book.header.split(QLatin1Char(',')).join(QLatin1Char('|'));
    for (const Row& r : book.rows)
        out << fields(r).join(QLatin1Char('|'));
    return out;
}

QStringList csvRead(const AddressBook& book) {
    QStringList out;
    for (const CsvFile::Record& r : CsvFile::read(csv(book)))
        out << r.fields.join(QLatin1Char('|'));
    return out;
}

QStringList cardsExpected(const AddressBook& book) {
    QStringList out;
    for (const Row& r : book.rows)
        out << QStringList{r.first, r.last, r.company, r.city, r.note}.join(QLatin1Char('|'));
    return out;
}

QStringList cardsRead(const AddressBook& book) {
    platform::PimContacts::Result result;
    platform::PimContacts::readBytes(vcards(book), QStringLiteral("book.vcf"), result);
    QStringList out;
    for (const platform::PimContact& c : result.items)
        out << QStringList{c.FirstName, c.LastName, c.CompanyName, c.BusinessAddressCity, c.Title}.join(
            QLatin1Char('|'));
    return out;
}

QString firstDifference(const QStringList& read, const QStringList& written) {
    for (qsizetype i = 0; i < std::max(read.size(), written.size()); ++i) {
        if (read.value(i) != written.value(i))
            return QStringLiteral("row %1: %2 | %3").arg(i + 1).arg(read.value(i), written.value(i));
    }
    return {};
}

} // namespace

QByteArray localeOf(const char* language) {
    static const QHash<QByteArray, QByteArray> territory{
        {"en", "US"}, {"fr", "FR"}, {"pl", "PL"}, {"cs", "CZ"}, {"hu", "HU"}, {"sk", "SK"},
        {"ro", "RO"}, {"lt", "LT"}, {"lv", "LV"}, {"et", "EE"}, {"tr", "TR"}, {"vi", "VN"},
        {"ru", "RU"}, {"uk", "UA"}, {"bg", "BG"}, {"he", "IL"}, {"el", "GR"}, {"ja", "JP"},
        {"zh", "CN"}, {"ko", "KR"}, {"th", "TH"}, {"ar", "EG"}};
    return QByteArray(language) + '_' + territory.value(language) + ".UTF-8";
}

Case::Case(AddressBook book, QByteArray lang, QByteArray lcCtype, QByteArray lcAll)
    : book(std::move(book)), lang(std::move(lang)), lcCtype(std::move(lcCtype)), lcAll(std::move(lcAll)) {}

QList<Case> codePageCases() {
    const QByteArray english = localeOf("en");
    QList<Case> cases;
    // Every book under its own locale.
    for (const Language language : allLanguages())
        for (const int rows : {1, 10, 30})
            cases.append({book(language, rows), ownLocale(language)});
    // Western and French books under the locales of users everywhere: a book follows its text.
    for (const char* locale : {"pl", "cs", "hu", "sk", "ro", "lt", "lv", "et", "tr", "vi",
                               "ru", "uk", "he", "el", "ja", "zh", "ko", "th", "ar", "en"})
        for (const Language language : {Language::Western, Language::French})
            for (const int rows : {10, 30})
                cases.append({book(language, rows), localeOf(locale)});
    // One Western row where the locale's page is Windows-1252 or not a Latin one.
    QList<AddressBook> westernRows = westernOneRows();
    westernRows << book(Language::Western, 1) << book(Language::French, 1);
    for (const char* locale : {"en", "ru", "uk", "he", "el", "ja", "zh", "ko", "th", "ar"})
        for (const AddressBook& row : westernRows)
            cases.append({row, localeOf(locale)});
    // Books of other scripts under foreign locales.
    for (const Language language :
         {Language::Russian, Language::RussianKoi8, Language::Ukrainian, Language::Bulgarian, Language::Greek,
          Language::Hebrew, Language::ChineseSimplified, Language::ChineseTraditional, Language::Korean,
          Language::Japanese})
        for (const char* locale : {"en", "ru", "pl", "el", "he", "ja", "ko", "th", "vi", "tr"})
            for (const int rows : {10, 30})
                if (localeOf(locale) != ownLocale(language))
                    cases.append({book(language, rows), localeOf(locale)});
    // A Latin book whose code page the detector knows better than the locale's, under an English locale.
    for (const int rows : {10, 30})
        cases.append({book(Language::Turkish, rows), english});
    cases.append({russian(100), english});
    // Prices in shekels: the detector names logical Hebrew "ISO-8859-8-I".
    AddressBook shekels = book(Language::Hebrew, 15);
    for (qsizetype i = 0; i < shekels.rows.size(); ++i)
        shekels.rows[i].note = QStringLiteral("%1,000 ₪").arg(10 + 5 * i);
    cases.append({shekels, english});
    // The locale named by LC_CTYPE or LC_ALL over LANG.
    const AddressBook czech = book(Language::Czech, 1);
    cases.append({czech, english, localeOf("cs")});
    cases.append({czech, english, {}, "cs_CZ"});
    return cases;
}

Reading read(const Case& c) {
    const LocaleScope locale(c.lang, c.lcCtype, c.lcAll);
    return {platform::foreignTextCodePage(csv(c.book)), firstDifference(csvRead(c.book), csvExpected(c.book)),
            firstDifference(cardsRead(c.book), cardsExpected(c.book))};
}

} // namespace legacy
