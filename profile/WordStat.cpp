/*
 * Measures a list of words and matches it against a list of terms, then words the results as
 * report texts. evaluate does all the counting and leaves its results in the members; the display
 * methods only read them, so they report the latest evaluate. The word list is kept between calls,
 * so one text can be measured against several term lists while its words are passed only once.
 */
#include "profile/WordStat.h"

#include "data/SettingValues.h"

#include <QHash>
#include <climits>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString num(double value) {
    return SettingValues::numberText(value);
}

// Matches per unit, cut (not rounded) to three decimals.
double matchIndex(int matches, int units) {
    // Both callers pass a unit count that evaluate has raised to at least 1, so the division never
    // meets a zero. 2 matches in 3 sentences give 0.666, not 0.667.
    return std::floor(double(matches) / double(units) * 1000.0) / 1000.0;
}

} // namespace

bool WordStat::evaluate(const QStringList& terms, const QStringList& words) {
    // Only a list with entries replaces the kept words; everything below reads m_baseSet, never
    // the argument.
    if (!words.isEmpty()) m_baseSet = words;

    int characters = 0, sentences = 0, numbers = 0;
    QStringList special;
    for (const QString& word : std::as_const(m_baseSet)) {
        characters += int(word.size());
        // Each mark counts once per word: "Why?!" ends two sentences, an ellipsis one.
        for (QChar mark : {u'.', u'?', u'!'})
            if (word.contains(mark)) ++sentences;
        // A capital anywhere in the word makes it special, so "Qt" and "iPod" are listed and "qt"
        // is not.
        if (word != word.toLower()) special << word;
        // A word whose leading number is 0 is not counted, so "0" adds nothing here.
        if (SettingValues::leadingNumber(word) != 0) ++numbers;
    }
    m_charLength = characters;
    // The floor of 1 here and for the word count keeps both match indexes defined for a text
    // without end marks or without words.
    m_sentenceCount = sentences == 0 ? 1 : sentences;
    m_numberCount = numbers;
    m_specialWords = special;
    m_wordCount = m_baseSet.isEmpty() ? 1 : int(m_baseSet.size());

    // A word is listed once for every term it equals, so a term listed twice counts twice.
    QHash<QString, int> termCounts;
    // Lower-case keys make the lookup below ignore case. Terms of three characters or fewer are
    // left out, just as short words are skipped.
    for (const QString& term : terms)
        if (term.size() > 3) ++termCounts[term.toLower()];
    QStringList matches;
    QHash<QString, qint64> sameWords; // case counts here: "Managed" and "managed" are two words
    if (!termCounts.isEmpty()) {
        for (const QString& word : std::as_const(m_baseSet)) {
            if (word.size() <= 3) continue;
            // A word that equals no term reads as 0 and so adds neither a match nor an entry in
            // sameWords.
            const int n = termCounts.value(word.toLower());
            for (int k = 0; k < n; ++k)
                matches << word;
            if (n > 0) sameWords[word] += n;
        }
    }
    m_matchList = matches;
    m_matchCount = int(matches.size());
    m_sentenceMatchIndex = matchIndex(m_matchCount, m_sentenceCount);
    m_wordMatchIndex = matchIndex(m_matchCount, m_wordCount);

    // Ordered pairs of equal matches, each match paired with itself included, less the matches.
    qint64 pairs = 0;
    // "managed" matched three times gives 9 pairs, less 3 matches: a frequency of 6. "Managed"
    // twice and "managed" once give 4 + 1 - 3 = 2. Matches that are all different give 0.
    for (const qint64 n : std::as_const(sameWords))
        pairs += n * n;
    // The squares are summed in 64 bits and capped here, because they can outgrow an int long
    // before the match count does.
    m_matchFrequency = int(qMin<qint64>(pairs - m_matchCount, INT_MAX));
    return true;
}

// Length is the sum of the word lengths, so the blanks between the words are not in it.
QString WordStat::displayStat() const {
    QString text = QStringLiteral("Length:") + num(m_charLength) + kCrLf + QStringLiteral("Matches:") +
                   num(m_matchCount) + kCrLf + QStringLiteral("Total Words:") + num(m_wordCount) + kCrLf +
                   QStringLiteral("Total Sentences:") + num(m_sentenceCount) + kCrLf +
                   QStringLiteral("Sentence Match Index:") + num(m_sentenceMatchIndex) + kCrLf +
                   QStringLiteral("Word Match Index:") + num(m_wordMatchIndex) + kCrLf +
                   QStringLiteral("Frequency:") + num(m_matchFrequency) + kCrLf +
                   QStringLiteral("Special Words: ");
    if (!m_specialWords.isEmpty()) text += m_specialWords.join(QLatin1Char(',')) + kCrLf;
    if (!m_matchList.isEmpty())
        text +=
            QStringLiteral("---") + kCrLf + QStringLiteral("Matches: ") + m_matchList.join(QLatin1Char(','));
    return text;
}

QString WordStat::displaySubStat() const {
    QString text = QStringLiteral("Matches:") + num(m_matchCount) + kCrLf +
                   QStringLiteral("Sentence Match Index:") + num(m_sentenceMatchIndex) + kCrLf +
                   QStringLiteral("Word Match Index:") + num(m_wordMatchIndex) + kCrLf +
                   QStringLiteral("Frequency:") + num(m_matchFrequency) + kCrLf;
    if (!m_matchList.isEmpty())
        text += QStringLiteral("---") + kCrLf + QStringLiteral("Match List: ") +
                m_matchList.join(QLatin1Char(','));
    return text;
}

QString WordStat::displaySimpleStat(double low, double mid, double high) const {
    if (low == 0) low = 0.01;
    if (mid == 0) mid = 0.05;
    if (high == 0) high = 0.1;
    // The thresholds are tested against the sum of both indexes, each on its own and strictly: a
    // score of 0.07 with the default limits prints the Low and Mid lines, and a score equal to a
    // limit does not pass it.
    const double score = m_sentenceMatchIndex + m_wordMatchIndex;
    QString text = QStringLiteral("Length:") + num(m_charLength) + kCrLf + QStringLiteral("Matches:") +
                   num(m_matchCount) + kCrLf + QStringLiteral("Total Words:") + num(m_wordCount) + kCrLf +
                   QStringLiteral("Total Sentences:") + num(m_sentenceCount) + kCrLf;
    if (score > low) text += QStringLiteral("Low Threshold passed") + kCrLf;
    if (score > mid) text += QStringLiteral("Mid Threshold passed") + kCrLf;
    if (score > high) text += QStringLiteral("High Threshold passed") + kCrLf;
    return text;
}
