// Address books in a legacy code page, through the comma-separated reader and the PIM folder's contacts:
// each is read in the code page it was written in, whatever the machine's locale, or by the user's
// language where the text alone cannot tell.
#include "platform/CodePage.h"
#include "data/CsvFile.h"
#include "platform/PimContacts.h"
#include "tests/support/LegacyAddressBooks.h"
#include "tests/support/QtPrinters.h"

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

TEST(LegacyCodePages, AddressBooksAreStoredWithTheirOwnLetters) {
    const QByteArray english = "en_US.UTF-8", russianLocale = "ru_RU.UTF-8";
    QList<Case> cases = {
        {legacy::russian(10), english},
        {legacy::russian(100), english},
        {legacy::greek30(), english},
        {legacy::polish30(), english},
        {legacy::oneRow("Polish, one row", "windows-1250",
                        {"Małgorzata", "Wiśniewska", "Spółka Budowlana", "Łódź", {}}),
         english},
        {legacy::western30(), english},
        {legacy::russian(10), russianLocale},
        {legacy::oneRow("Russian, one row", "windows-1251", {"Иван", "Петров", "ООО Ромашка", "Москва", {}}),
         russianLocale},
        // Read as Windows-1252 this is "Dvoøák", letters all the same: only the language can tell.
        {legacy::oneRow("Czech, one row", "windows-1250", {"Antonín", "Dvořák", "Praha", {}, {}}), english,
         "cs_CZ.UTF-8"},
        {legacy::oneRow("Czech, one row", "windows-1250", {"Antonín", "Dvořák", "Praha", {}, {}}),
         english,
         {},
         "cs_CZ"},
    };
    for (const AddressBook& book : legacy::westernOneRows()) {
        cases.append({book, english});
        cases.append({book, russianLocale});
    }
    for (const Case& c : cases) {
        const LocaleScope locale(c.lang, c.lcCtype, c.lcAll);
        const std::string what = std::string(c.book.what) + " in " + c.book.codePage + " under " +
                                 (c.lcAll + "|" + c.lcCtype + "|" + c.lang).toStdString();
        EXPECT_EQ(firstDifference(csvRead(c.book), csvExpected(c.book)), "") << "comma-separated: " << what;
        EXPECT_EQ(firstDifference(cardsRead(c.book), cardsExpected(c.book)), "") << "vCard: " << what;
    }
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
