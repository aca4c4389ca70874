#pragma once

#include <QString>
#include <QStringList>

// How well the words of a text match a list of terms, and the report texts of the result. One instance
// serves a whole evaluation run: every evaluate replaces the results of the one before.
//
// Before any evaluate (and after one over no words at all) the results read as an evaluation of no
// words: counts 0, one word and one sentence, empty lists.
class WordStat {
public:
    int numberCount() const { return m_numberCount; }
    void setNumberCount(int v) { m_numberCount = v; }
    QStringList baseSet() const { return m_baseSet; }
    void setBaseSet(const QStringList& v) { m_baseSet = v; }
    int charLength() const { return m_charLength; }
    void setCharLength(int v) { m_charLength = v; }
    QStringList specialWordsList() const { return m_specialWords; }
    void setSpecialWordsList(const QStringList& v) { m_specialWords = v; }
    double wordMatchIndex() const { return m_wordMatchIndex; }
    void setWordMatchIndex(double v) { m_wordMatchIndex = v; }
    double sentenceMatchIndex() const { return m_sentenceMatchIndex; }
    void setSentenceMatchIndex(double v) { m_sentenceMatchIndex = v; }
    QStringList matchList() const { return m_matchList; }
    void setMatchList(const QStringList& v) { m_matchList = v; }
    int sentenceCount() const { return m_sentenceCount; }
    void setSentenceCount(int v) { m_sentenceCount = v; }
    int matchFrequency() const { return m_matchFrequency; }
    void setMatchFrequency(int v) { m_matchFrequency = v; }
    int matchCount() const { return m_matchCount; }
    void setMatchCount(int v) { m_matchCount = v; }
    int wordCount() const { return m_wordCount; }
    void setWordCount(int v) { m_wordCount = v; }

    // Measures words against terms. An empty words list measures the words of the previous call again.
    // A word matches a term when it is longer than three characters and equal to it ignoring case; it
    // counts once per matching term. Always true.
    bool evaluate(const QStringList& terms, const QStringList& words);

    // The full report, the match report, and the counts with the thresholds the score passes (an
    // argument of 0 takes 0.01, 0.05 and 0.1 in turn). Lines end in CR LF.
    QString displayStat() const;
    QString displaySubStat() const;
    QString displaySimpleStat(double low, double mid, double high) const;

private:
    QStringList m_baseSet, m_specialWords, m_matchList;
    double m_wordMatchIndex = 0, m_sentenceMatchIndex = 0;
    int m_numberCount = 0, m_charLength = 0, m_sentenceCount = 1, m_matchFrequency = 0, m_matchCount = 0,
        m_wordCount = 1;
};
