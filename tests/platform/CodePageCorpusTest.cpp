// Generated address books of many languages, in the code pages their users' files come in, read as
// comma-separated files and as vCards under the locales of their own users and of others: each class of
// what users meet holds its goal (tests/support/AddressBookCorpus.h). A fixed set of seeds, small enough
// for every run; the code-page benchmark reads the whole corpus and prints every cell.
#include "tests/support/AddressBookCorpus.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class GeneratedAddressBooks : public testing::TestWithParam<std::string> {};

TEST_P(GeneratedAddressBooks, AreReadAsTheGoalOfTheirClassSays) {
    corpus::Plan plan;
    plan.languages = {QByteArray::fromStdString(GetParam())};
    plan.seedsOf = [](int rows) { return rows <= 10 ? 10 : rows <= 30 ? 3 : 1; };
    const QList<corpus::Cell> cells = corpus::run(plan);
    ASSERT_FALSE(cells.isEmpty());
    const corpus::Verdict verdict = corpus::judge(cells);
    QStringList wrong;
    for (const corpus::Cell& c : cells)
        if (c.wrong > 0 && c.allowed >= 0)
            wrong << QStringLiteral("%1 in %2, %3 rows, under %4, %5: %6 of %7 (%8)")
                         .arg(QString::fromLatin1(c.language), QString::fromLatin1(c.page))
                         .arg(c.rows)
                         .arg(QString::fromLatin1(c.locale), QString::fromLatin1(corpus::formName(c.form)))
                         .arg(c.wrong)
                         .arg(c.books)
                         .arg(c.firstWrong);
    EXPECT_TRUE(verdict.held()) << "goals broken:\n"
                                << verdict.broken.join(QLatin1Char('\n')).toStdString() << "\ncells read wrong:\n"
                                << wrong.join(QLatin1Char('\n')).toStdString();
}

std::vector<std::string> languages() {
    std::vector<std::string> out;
    for (const QByteArray& l : corpus::languages())
        out.push_back(l.toStdString());
    return out;
}

INSTANTIATE_TEST_SUITE_P(Languages, GeneratedAddressBooks, testing::ValuesIn(languages()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
