#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QStringView>
#include <memory>

// How likely a word is in a language, learned from the language's spelling dictionary (the counts of its
// letter pairs, a word's start and end counting as letters) or, for Chinese, Japanese and Korean, from
// how common each character is. The code-page detection weighs the readings of a file with it: "Enikő"
// is a likely Hungarian word, "Enikõ" an unlikely one in any language. The tables are made by
// zq_mkletters (app/mkletters.cpp) and kept in the source (LetterModelData.cpp).
namespace platform {

class LetterModel {
public:
    // The made tables, as text: a block per language.
    static const char* const kData;

    // A letter as the model counts it: in small letters (Turkish İ as i), Romanian ș ț as the ş ţ with a
    // cedilla that its legacy code pages write, Persian ی and ک as the ي and ك of Windows-1256.
    static char32_t fold(char32_t c);

    // The model of a language by the detection's name of it ("hu", "sr_Latn", "zh_Hant"); none for a
    // language without one (Finnish, whose word list Debian does not package).
    static const LetterModel* of(QByteArrayView language);
    // Every model of a script.
    static QList<const LetterModel*> ofScript(QChar::Script script);
    // The languages written in a legacy code page, each with the share of the page's text it writes, the
    // commonest first (the made tables' count of each language's writers, from CLDR's territory data).
    struct Share {
        QByteArray language;
        double share = 0;
    };
    static QList<Share> sharesOf(QByteArrayView page);

    // What is weighed beside the tables, in bits. Changing them makes the costs anew. The code-page
    // benchmark sweeps them with the detection's numbers (CodePageNumbers).
    struct Weights {
        // Added to the count of every pair, seen or not: a pair the dictionary never holds costs, it does
        // not forbid; a letter of the language's alphabet that its word list never holds (Estonian š and ž
        // outside loanwords) costs so, and less than a letter the language does not write. Serves every
        // class; the goals hold over a wide range of it.
        double smoothing = 0.5;
        // A letter of the language's script that it never writes ("õ" in Hungarian). Serves D and B,
        // where the wrong Latin page gives letters of another Latin language.
        double unknownLetter = 30;
        // A run of letters of another script inside a word ("שעוןBoost"), or of words of another script
        // between a line's own (the Cyrillic "и" of "Il file и pronto"). Serves C and D: text of another
        // script read in a Latin page mixes scripts in every word, a Latin line read in a page of another
        // script gives one of its letters a word of that script among Latin words.
        double foreignRun = 25;
    };
    static Weights weights();
    static void setWeights(const Weights& w);

    // The cost in bits of a word (its letters and marks, folded): the less likely, the dearer. The scripts
    // of its letters, a mark's that of the letter it stands on, when the caller has them for many models.
    double wordCost(const char32_t* letters, qsizetype n, const QChar::Script* scripts = nullptr) const;
    // The same, and whether the word is wholly of another script than the language's ("и" or "а" between
    // Italian or French words, an English name between Russian ones, a Korean word of hanja alone) and
    // its cost priced a run of another script: a line prices each run of such words once, where no word of
    // it did.
    struct WordWeight {
        double bits = 0;
        bool otherScript = false;
        bool runPriced = false;
    };
    WordWeight weighWord(const char32_t* letters, qsizetype n, const QChar::Script* scripts = nullptr) const;
    // The script a letter counts as: the ideographs, kana and phonetic signs of Chinese and Japanese are one.
    static QChar::Script scriptOf(char32_t c);
    QChar::Script script() const { return m_script; }
    // Whether the language writes a letter outside ASCII: one that does not tells no code page.
    bool writesBeyondAscii() const;

    LetterModel(const LetterModel&) = delete;
    LetterModel& operator=(const LetterModel&) = delete;
    ~LetterModel();

    struct Table;
    explicit LetterModel(std::unique_ptr<Table> table);

private:
    std::unique_ptr<Table> m_table;
    QChar::Script m_script = QChar::Script_Latin;
};

} // namespace platform
