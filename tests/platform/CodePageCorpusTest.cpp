// Generated address books of many languages, in the code pages their users' files come in, read as
// comma-separated files and as vCards under the locales of their own users and of others: each class of
// what users meet holds its goal (tests/support/AddressBookCorpus.h). A fixed set of seeds, small enough
// for every run; the code-page benchmark reads the whole corpus and prints every cell.
#include "tests/support/AddressBookCorpus.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>

namespace corpus {
// A form by its name in the names and parameters of the tests.
void PrintTo(Form form, std::ostream* out) {
    *out << formName(form);
}
} // namespace corpus

namespace {

// The cells read wrong that a goal is set for, one a line.
std::string wrongCells(const QList<corpus::Cell>& cells) {
    QStringList wrong;
    for (const corpus::Cell& c : cells)
        if (c.wrong > c.known && c.allowed >= 0)
            wrong << QStringLiteral("%1 in %2, %3 rows, under %4, %5: %6 of %7 (%8)")
                         .arg(QString::fromLatin1(c.language), QString::fromLatin1(c.page))
                         .arg(c.rows)
                         .arg(QString::fromLatin1(c.locale), QString::fromLatin1(corpus::formName(c.form)))
                         .arg(c.wrong)
                         .arg(c.books)
                         .arg(c.firstWrong);
    return wrong.join(QLatin1Char('\n')).toStdString();
}

class GeneratedAddressBooks : public testing::TestWithParam<std::string> {};

// Language by language, every book of the classes that allow none wrong: the locale's own pages, the
// Western books in Windows-1252, the ISO pages and the other scripts from three rows.
TEST_P(GeneratedAddressBooks, NoneWrongWhereTheirClassAllowsNone) {
    corpus::Plan plan;
    plan.languages = {QByteArray::fromStdString(GetParam())};
    // Three books of each small size and one of 30 and 300 rows: the goals of no book wrong in under a
    // minute of processor time for every language together; the benchmark reads many more.
    plan.sizes = {1, 2, 3, 5, 10, 30, 300};
    plan.seedsOf = [](int rows) { return rows <= 10 ? 3 : 1; };
    const QList<corpus::Cell> cells = corpus::run(plan);
    ASSERT_FALSE(cells.isEmpty());
    const corpus::Verdict verdict = corpus::judge(cells, corpus::Goals::None);
    EXPECT_TRUE(verdict.held()) << "goals broken:\n"
                                << verdict.broken.join(QLatin1Char('\n')).toStdString()
                                << "\ncells read wrong:\n"
                                << wrongCells(cells);
}

std::vector<std::string> languages() {
    std::vector<std::string> out;
    // The languages the test's set of names has names of; the others are measured on the sets that do.
    for (const QByteArray& l : corpus::languages())
        if (corpus::hasText(l)) out.push_back(l.toStdString());
    return out;
}

INSTANTIATE_TEST_SUITE_P(Languages, GeneratedAddressBooks, testing::ValuesIn(languages()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             if (!name.empty() && name.back() == '+')
                                 name = name.substr(0, name.size() - 1) + "_foreign";
                             return name;
                         });

// The goals that are shares, over every language together: lines of one or two rows of ISO pages under
// their locales (1 %) and of other scripts (1 % at one row, 2 % at two), and Latin books of three rows
// and more in a page other than the locale's (1 %). Each share is of the books of one size read in one
// form (judge() adds the cells up by class, size and form), so each size and form is a test of its own:
// the same books against the same goals, in parts a busy machine runs well inside the time limit of one
// test.
class TheSharesOfAllLanguages : public testing::TestWithParam<std::tuple<int, corpus::Form>> {};

TEST_P(TheSharesOfAllLanguages, HoldTheirGoals) {
    const auto [rows, form] = GetParam();
    corpus::Plan plan;
    plan.sizes = {rows};
    plan.forms = {form};
    plan.seedsOf = [](int) { return 4; };
    // Lines of every language; from three rows, the Latin books, whose goals are the shares of class D.
    if (rows >= 3) {
        plan.languages.clear();
        for (const QByteArray& l : corpus::languages())
            if (corpus::latin(l)) plan.languages << l;
    }
    const QList<corpus::Cell> cells = corpus::run(plan);
    ASSERT_FALSE(cells.isEmpty());
    const corpus::Verdict verdict = corpus::judge(cells, corpus::Goals::Shares);
    // The figures measured, for the log of every run, and the books known to be read wrong.
    std::printf("%s\n", qPrintable(verdict.table.join(QLatin1Char('\n'))));
    for (const corpus::KnownBook& k : corpus::knownWrongBooks())
        if (k.rows == rows && k.form == form)
            std::printf("known wrong: %s in %s, %d rows, seed %u, %s: %s\n", k.language, k.page, k.rows,
                        k.seed, corpus::formName(k.form), k.why);
    EXPECT_TRUE(verdict.held()) << "goals broken:\n"
                                << verdict.broken.join(QLatin1Char('\n')).toStdString()
                                << "\ncells read wrong:\n"
                                << wrongCells(cells);
}

INSTANTIATE_TEST_SUITE_P(SizesAndForms, TheSharesOfAllLanguages,
                         testing::Combine(testing::Values(1, 2, 3, 5, 10),
                                          testing::Values(corpus::Form::Csv, corpus::Form::VCard)),
                         [](const testing::TestParamInfo<std::tuple<int, corpus::Form>>& info) {
                             return "Rows" + std::to_string(std::get<0>(info.param)) +
                                    corpus::formName(std::get<1>(info.param));
                         });

// Books of the generated sets, each read wrong once, each with the bytes that make it that book: the
// iso-codes names come from the machine's iso-codes package, whose other versions give other books.
TEST(GeneratedAddressBooks, BooksOnceReadWrongAreReadRight) {
    struct Case {
        const char* why;
        corpus::NameSet set;
        const char* language;
        const char* page;
        int rows;
        unsigned seed;
        const char* locale;
        QByteArray holds;
    };
    const Case cases[] = {
        // A Western book whose one letter outside ASCII a DOS page reads as a letter too (Breton "Akroá",
        // IBM852's "Akroß"): a page users seldom have wins only on strong evidence.
        {"a page users seldom have", corpus::NameSet::IsoCodes, "br", "windows-1252", 3, 3, "de_DE.UTF-8",
         "Akro\xE1"},
        // A Bosnian book under a Bosnian locale: "Španija" is "©panija" in Windows-1250 and Windows-1252
        // alike, but that tells Windows-1250 from ISO-8859-2, the locale's other page, and is weighed as such
        // in both.
        {"a word the locale's pages read otherwise", corpus::NameSet::IsoCodes, "bs", "ISO-8859-2", 5, 9,
         "bs_BA.UTF-8", "Kraljevina \xA9panija"},
    };
    int found = 0;
    for (const Case& c : cases) {
        corpus::useNames(c.set);
        const corpus::Book book = corpus::book(c.language, c.page, c.rows, c.seed);
        if (!corpus::csv(book).contains(c.holds)) {
            if (c.set != corpus::NameSet::IsoCodes) {
                ADD_FAILURE() << c.why << ": the generator gives another book";
            }
            continue;
        }
        ++found;
        const corpus::Reading reading = corpus::read(book, corpus::Form::Csv, c.locale);
        EXPECT_TRUE(reading.right()) << c.why << ": " << reading.difference.toStdString();
    }
    corpus::useNames(corpus::NameSet::First);
    if (found == 0) GTEST_SKIP() << "the iso-codes names of this machine give other books";
}

} // namespace
