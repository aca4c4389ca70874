// Text of other programs in a legacy code page. First the time to decode 1 MB of random bytes (every
// candidate code page is read and weighed), beside the floor of reading the same bytes in Windows-1252
// through the program's own table. Then the address books of many languages, each as a comma-separated
// file and as vCards, under the locales of their own users and of others: the code page the file was
// read in, and whether both forms gave back their own letters.
#include "bench/BenchSupport.h"
#include "data/CsvFile.h"
#include "platform/CodePage.h"
#include "platform/TextFile.h"
#include "tests/support/CodePageTable.h"

#include <QRandomGenerator>
#include <cstdio>

namespace {

// The short name of a code page in the table: "1250" for Windows-1250.
QByteArray shortName(const QByteArray& page) {
    if (page.startsWith("windows-")) return page.mid(8);
    if (page == "Shift_JIS") return "SJIS";
    if (page == "GB18030") return "GB";
    return page;
}

void timeRandomBytes() {
    QByteArray bytes(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(1258);
    for (char& b : bytes)
        b = char(random.bounded(256));
    qsizetype sink = 0;
    const bench::Compared decode = bench::inTurns([&] { sink += platform::decodeForeignText(bytes).size(); },
                                                  [&] { sink += platform::decodeCp1252(bytes).size(); }, 1);
    bench::timingRow("1 MB of random bytes, decoded", decode.program, decode.floor, 1e3, "ms");
    const bench::Compared csv = bench::inTurns([&] { sink += qsizetype(CsvFile::read(bytes).size()); },
                                               [&] { sink += platform::decodeCp1252(bytes).size(); }, 1);
    bench::timingRow("1 MB of random bytes, read as a table", csv.program, csv.floor, 1e3, "ms");
    std::printf("page chosen: %s (%lld characters)\n\n", platform::foreignTextCodePage(bytes).constData(),
                static_cast<long long>(sink));
}

void printTable() {
    const QList<legacy::Case> required = legacy::codePageCases();
    const auto isRequired = [&required](const legacy::AddressBook& book, const QByteArray& locale) {
        return std::any_of(required.begin(), required.end(), [&](const legacy::Case& c) {
            return c.lang == locale && c.lcCtype.isEmpty() && c.lcAll.isEmpty() &&
                   qstrcmp(c.book.what, book.what) == 0;
        });
    };
    const char* const locales[] = {"en", "fr", "pl", "cs", "hu", "sk", "ro", "lt", "lv", "et", "tr",
                                   "vi", "ru", "uk", "bg", "he", "el", "ja", "zh", "ko", "th", "ar"};
    std::printf("Code page chosen for the comma-separated form; + both forms read right, - wrong; * a cell\n"
                "the code-page test holds. Columns are locales.\n\n%-28s",
                "book");
    for (const char* locale : locales)
        std::printf(" %-7s", locale);
    std::printf("\n");
    QList<legacy::AddressBook> books;
    for (const legacy::Language language : legacy::allLanguages())
        for (const int rows : {1, 10, 30})
            books << legacy::book(language, rows);
    books << legacy::westernOneRows();
    int right = 0, wrong = 0, requiredWrong = 0;
    QStringList wrongCells;
    for (const legacy::AddressBook& book : books) {
        std::printf("%s", qPrintable(QString::fromUtf8(book.what).left(28).leftJustified(28)));
        for (const char* language : locales) {
            const QByteArray locale = legacy::localeOf(language);
            const legacy::Reading reading = legacy::read({book, locale});
            const bool held = isRequired(book, locale);
            std::printf(" %5s%c%c", shortName(reading.page).left(5).constData(), reading.right() ? '+' : '-',
                        held ? '*' : ' ');
            (reading.right() ? right : wrong)++;
            if (!reading.right()) {
                requiredWrong += held;
                wrongCells << QStringLiteral("%1 under %2: %3")
                                  .arg(QString::fromUtf8(book.what), QString::fromLatin1(language),
                                       reading.csvDifference.isEmpty() ? reading.cardDifference
                                                                       : reading.csvDifference);
            }
        }
        std::printf("\n");
    }
    std::printf("\n%d cells read right, %d wrong, of them %d the test holds\n", right, wrong, requiredWrong);
    for (const QString& cell : wrongCells)
        std::printf("  %s\n", qPrintable(cell));
}

} // namespace

int main() {
    bench::printLoad();
    timeRandomBytes();
    printTable();
    return 0;
}
