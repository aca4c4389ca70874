/*
 * Feeds short word and term lists to WordStat and checks the counts, the two match indexes and the
 * report texts built from them. Control runs one way: evaluate measures the words, then the
 * getters and display functions read what it stored in the object. That stored state matters
 * between calls, since an evaluation with an empty word list goes back to the words of the one
 * before. The threshold test also sets the indexes directly, to reach an exact score without
 * choosing words for it.
 */
#include "profile/WordStat.h"

#include <gtest/gtest.h>

namespace {

// Empty parts are kept, so "sales||" stands for three words, the last two of them empty.
QStringList words(const char* text) {
    return QString::fromUtf8(text).split(QLatin1Char('|'));
}

} // namespace

TEST(WordStat, MeasuresWordsAgainstTerms) {
    struct Case {
        const char* name;
        const char* terms;
        const char* words;
        int matches, frequency, sentences, numbers;
        double wordIndex;
    };
    // Worked examples: "Why?!" holds two different marks and "Well..." one kind of mark, which
    // makes 3 sentences; text without a mark still counts as 1. Of the number words, "12", "3rd",
    // "-5", ".5", "1e3" and "&H1F" count, which makes 6, while "0", "$5" and "none" do not. A term
    // listed twice gives 2 matches in 3 words, and 2/3 is cut to 0.666, not rounded up.
    const Case cases[] = {
        {"a three-letter term never matches", "led|team", "led|team", 1, 0, 1, 0, 0.5},
        {"case is ignored by matches, not by the frequency", "managed", "Managed|managed", 2, 0, 1, 0, 1},
        {"equal matches make the frequency", "managed|budget", "Managed|Managed|budget", 3, 2, 1, 0, 1},
        {"a term listed twice doubles the matches", "managed|managed", "managed|team|work", 2, 2, 1, 0,
         0.666},
        {"a word keeps its full stop, which ends a sentence", "managed", "managed.|Sales", 0, 0, 1, 0, 0},
        {"each mark counts once per word", "", "Why?!|Well...|so", 0, 0, 3, 0, 0},
        {"one match in three words", "sales", "sales|grew|fast", 1, 0, 1, 0, 0.333},
        {"numbers by their leading value", "", "12|3rd|-5|.5|1e3|&H1F|0|$5|none", 0, 0, 1, 6, 0},
        {"an empty word counts as a word", "sales", "sales||", 1, 0, 1, 0, 0.333},
    };
    for (const Case& c : cases) {
        WordStat s;
        const QString terms = QString::fromUtf8(c.terms);
        EXPECT_TRUE(
            s.evaluate(terms.isEmpty() ? QStringList() : terms.split(QLatin1Char('|')), words(c.words)));
        EXPECT_EQ(s.matchCount(), c.matches) << c.name;
        EXPECT_EQ(s.matchList().size(), c.matches) << c.name;
        EXPECT_EQ(s.matchFrequency(), c.frequency) << c.name;
        EXPECT_EQ(s.sentenceCount(), c.sentences) << c.name;
        EXPECT_EQ(s.numberCount(), c.numbers) << c.name;
        EXPECT_DOUBLE_EQ(s.wordMatchIndex(), c.wordIndex) << c.name;
        // The sentence index is matches divided by sentences, cut down to three decimals. The
        // division needs no guard because the sentence count is at least 1 in each case.
        EXPECT_DOUBLE_EQ(s.sentenceMatchIndex(), std::floor(double(c.matches) / c.sentences * 1000) / 1000)
            << c.name;
    }
}

// Length adds up the words alone, without the blanks between them: 19 here. A word is special when
// it has a capital letter anywhere, so "iPhone" is listed and "team." is not.
TEST(WordStat, CountsCharactersWordsAndSpecialWords) {
    WordStat s;
    s.evaluate({}, {"Led", "the", "IT", "team.", "", "iPhone"});
    EXPECT_EQ(s.charLength(), 3 + 3 + 2 + 5 + 0 + 6);
    EXPECT_EQ(s.wordCount(), 6);
    EXPECT_EQ(s.specialWordsList(), QStringList({"Led", "IT", "iPhone"}));
    EXPECT_EQ(s.baseSet().size(), 6);
}

TEST(WordStat, AnEmptyWordListMeasuresTheEarlierWordsAgain) {
    WordStat s;
    s.evaluate({"sales"}, {"sales", "grew", "quickly"});
    ASSERT_EQ(s.matchCount(), 1);
    // The terms are replaced even though the words are not: "grew" and "quickly" are now looked up
    // in the first call's three words. That gives 2/3, cut to 0.666, and 2 matches in 1 sentence.
    s.evaluate({"grew", "quickly"}, {});
    EXPECT_EQ(s.matchList(), QStringList({"grew", "quickly"}));
    EXPECT_EQ(s.wordCount(), 3);
    EXPECT_DOUBLE_EQ(s.wordMatchIndex(), 0.666);
    EXPECT_DOUBLE_EQ(s.sentenceMatchIndex(), 2);

    // With no earlier words (and before any evaluation) the results are those of no words at all.
    WordStat fresh;
    EXPECT_EQ(fresh.displayStat(),
              "Length:0\r\nMatches:0\r\nTotal Words:1\r\nTotal Sentences:1\r\n"
              "Sentence Match Index:0\r\nWord Match Index:0\r\nFrequency:0\r\nSpecial Words: ");
    fresh.evaluate({"sales"}, {});
    EXPECT_EQ(fresh.wordCount(), 1);
    EXPECT_EQ(fresh.sentenceCount(), 1);
    EXPECT_EQ(fresh.matchCount(), 0);
}

TEST(WordStat, Reports) {
    WordStat s;
    // The lengths 7, 1, 7, 6 and 4 make 25. "budget." does not match because of its full stop, so
    // 2 of 5 words match and the word index is 0.4. The two matches differ, which leaves the
    // frequency at 0.
    s.evaluate({"managed", "budget"}, {"Managed", "a", "budget.", "budget", "well"});
    EXPECT_EQ(s.displayStat(), "Length:25\r\nMatches:2\r\nTotal Words:5\r\nTotal Sentences:1\r\n"
                               "Sentence Match Index:2\r\nWord Match Index:0.4\r\nFrequency:0\r\n"
                               "Special Words: Managed\r\n---\r\nMatches: Managed,budget");
    EXPECT_EQ(s.displaySubStat(),
              "Matches:2\r\nSentence Match Index:2\r\nWord Match Index:0.4\r\nFrequency:0\r\n"
              "---\r\nMatch List: Managed,budget");

    // Without special words "---" follows on the same line; without matches neither list is written.
    s.evaluate({"sales"}, {"sales", "grew", "fast"});
    EXPECT_EQ(s.displayStat(), "Length:13\r\nMatches:1\r\nTotal Words:3\r\nTotal Sentences:1\r\n"
                               "Sentence Match Index:1\r\nWord Match Index:0.333\r\nFrequency:0\r\n"
                               "Special Words: ---\r\nMatches: sales");
    // The empty list measures "sales", "grew" and "fast" again, and none of them is "budget".
    s.evaluate({"budget"}, {});
    EXPECT_EQ(s.displaySubStat(),
              "Matches:0\r\nSentence Match Index:0\r\nWord Match Index:0\r\nFrequency:0\r\n");
}

TEST(WordStat, SimpleReportPassesAThresholdOnlyWhenTheScoreIsAboveIt) {
    const QString head = "Length:11\r\nMatches:1\r\nTotal Words:2\r\nTotal Sentences:2\r\n";
    WordStat s;
    // One match, two words, two sentences: score 0.5 + 0.5 = 1.
    s.evaluate({"sales"}, {"sales", "Grew.!"});
    ASSERT_DOUBLE_EQ(s.sentenceMatchIndex() + s.wordMatchIndex(), 1);
    // The score is 1 in each row, and a threshold equal to it is not passed: low 1 fails while mid
    // 0.9 passes. The thresholds are tested independently, so High can pass where Low and Mid do
    // not.
    const struct {
        double low, mid, high;
        const char* passed;
    } cases[] = {
        {0, 0, 0, "Low Threshold passed\r\nMid Threshold passed\r\nHigh Threshold passed\r\n"},
        {1, 0.9, 2, "Mid Threshold passed\r\n"},
        {0.5, 1, 1, "Low Threshold passed\r\n"},
        {3, 2, 0.2, "High Threshold passed\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.displaySimpleStat(c.low, c.mid, c.high), head + c.passed) << c.low << c.mid << c.high;

    // The defaults 0.01, 0.05 and 0.1: a score of exactly 0.1 passes the first two only.
    WordStat exact;
    // Doubling 0.05 gives exactly the same double as 0.1, so this really tests equality and not a
    // rounding difference. Only the end of the text is compared, since the counts before it do not
    // matter here.
    exact.setSentenceMatchIndex(0.05);
    exact.setWordMatchIndex(0.05);
    EXPECT_TRUE(
        exact.displaySimpleStat(0, 0, 0).endsWith("Low Threshold passed\r\nMid Threshold passed\r\n"));
}
