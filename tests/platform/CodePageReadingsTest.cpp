// The code-page benchmark's readings files: a line read back as written, and the comparison of two runs
// naming the cells a change made worse, with the books that show it, and the readings of classes A and B
// it broke.
#include "bench/CodePageReadings.h"

#include <gtest/gtest.h>

namespace {

readings::Record reading(const char* kind, const char* language, const char* locale, quint32 seed, bool right,
                         const char* difference = "") {
    return {"free-text", kind, language, "windows-1252", 1,     "CSV",
            locale,      seed, right,    "windows-1251", false, QString::fromUtf8(difference)};
}

TEST(CodePageReadings, ALineReadsBackAsWritten) {
    readings::Record r = reading("A", "it", "it_IT.UTF-8", 7, false,
                                 "row 1, note: Il file и pronto\t(tab) \\n | Il file è pronto\nnext");
    r.otherScript = true;
    const std::optional<readings::Record> back = readings::parse(readings::line(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->difference, r.difference);
    EXPECT_EQ(readings::line(*back), readings::line(r));
    EXPECT_TRUE(back->otherScript);
    EXPECT_FALSE(back->right);
    EXPECT_FALSE(readings::parse(readings::header()));
    EXPECT_FALSE(readings::parse("free-text\tA\tit\n"));
}

TEST(CodePageReadings, TheComparisonNamesWorseCellsAndTheReadingsOfAAndBItBroke) {
    const QList<readings::Record> before{
        reading("A", "it", "it_IT.UTF-8", 1, true),
        reading("A", "it", "it_IT.UTF-8", 2, true),
        reading("C", "it", "ru_RU.UTF-8", 1, false, "row 1, note: old | è"),
        reading("C", "it", "ru_RU.UTF-8", 2, false, "row 1, note: old | è"),
        reading("D", "it", "pl_PL.UTF-8", 1, false, "row 1, note: ň | ò"),
        reading("B", "fr", "en_US.UTF-8", 1, true),
    };
    const QList<readings::Record> after{
        // One Italian reading broken under its own locale: a worse cell, and a reading of class A broken.
        reading("A", "it", "it_IT.UTF-8", 1, false, "row 1, note: Il file и pronto | Il file è pronto"),
        reading("A", "it", "it_IT.UTF-8", 2, true),
        // As wrong as before, otherwise: no worse cell.
        reading("C", "it", "ru_RU.UTF-8", 1, false, "row 1, note: new | è"),
        reading("C", "it", "ru_RU.UTF-8", 2, false, "row 1, note: new | è"),
        // Mended: a better cell.
        reading("D", "it", "pl_PL.UTF-8", 1, true),
        // A reading the first run did not make.
        reading("B", "fr", "en_US.UTF-8", 2, false, "row 1, note: а | à"),
    };
    const readings::Comparison c = readings::compare(before, after);
    ASSERT_EQ(c.worse.size(), 1);
    EXPECT_EQ(c.worse[0].cell, "free-text A it in windows-1252, 1 rows, CSV, under it_IT.UTF-8");
    EXPECT_EQ(c.worse[0].wrongBefore, 0);
    EXPECT_EQ(c.worse[0].wrongAfter, 1);
    EXPECT_EQ(c.worse[0].books, 2);
    ASSERT_EQ(c.worse[0].examples.size(), 1);
    EXPECT_TRUE(c.worse[0].examples[0].startsWith("seed 1: before right; after as windows-1251"));
    EXPECT_TRUE(c.worse[0].examples[0].contains("Il file и pronto | Il file è pronto"));
    EXPECT_EQ(c.better, 1);
    EXPECT_EQ(c.rightToWrongAB, 1);
    EXPECT_EQ(c.unmatched, 2);
    EXPECT_TRUE(readings::text(c).contains("1 readings of class A or B right before and wrong after"));

    // Letters of another script where there were none make a cell worse though as many books are wrong.
    QList<readings::Record> foreign = before;
    foreign[2].otherScript = true;
    const readings::Comparison d = readings::compare(before, foreign);
    ASSERT_EQ(d.worse.size(), 1);
    EXPECT_EQ(d.worse[0].otherAfter, 1);
    EXPECT_EQ(d.rightToWrongAB, 0);
}

} // namespace
