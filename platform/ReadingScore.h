#pragma once

#include "platform/LetterModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// What a reading of bytes in a code page costs as text of the page's languages: the sum, line by line, of
// its words' costs in the likeliest of those languages (LetterModel), and of its characters from outside
// ASCII that are no letters. Words of ASCII alone read the same in every page and cost nothing. Every
// sign is a weight: a word of two scripts or a stray symbol makes a reading dearer, never impossible.
namespace platform {

struct ReadingCost {
    double bits = 0;
    QByteArray language;  // the language most lines were likeliest in
    bool complete = true; // false: weighing stopped past the budget, bits a lower bound
};

// What a word that reads alike in several pages costs in each language and in the likeliest language of
// its script, learned once for the many readings of one sample: they hold the same ASCII words, and the
// pages that read a word alike the same word.
class AlikeWords {
public:
    struct Word {
        QChar::Script script = QChar::Script_Latin; // of its letters
        double least = 0;                           // in the likeliest language of its script
        QList<std::pair<const LetterModel*, double>> costs;
    };
    // The word's entry, its least cost known.
    Word& word(const char32_t* letters, qsizetype n);
    // The word's cost in the model.
    static double cost(Word& word, const LetterModel* model, const char32_t* letters, qsizetype n);
    // The rarity of each language in the page in which it is commonest (weighedLanguages), under the
    // locale of the sample's weighing; none given, every language counts as common.
    void setRarities(QHash<const LetterModel*, double> rarities) { m_rarities = std::move(rarities); }
    // None for a language no page writes.
    std::optional<double> rarity(const LetterModel* model) const {
        if (m_rarities.isEmpty()) return 0.0;
        const auto r = m_rarities.constFind(model);
        return r == m_rarities.cend() ? std::nullopt : std::optional<double>(*r);
    }

private:
    QHash<const LetterModel*, double> m_rarities;
    QHash<QString, Word> m_words;
    QHash<int, QList<const LetterModel*>> m_ofScript;
};

// What no text of a code page holds: the C1 controls (the bytes 0x80-0x9F of an ISO page), private-use
// characters. The C0 controls are the same bytes in every page and tell nothing.
bool holdsNoText(char32_t c);

// The pieces of a text between ASCII spaces, digits and punctuation, in the order the weighing takes them:
// every page of one byte a character reads a sample into as many, each from the same bytes.
std::vector<QStringView> pieces(QStringView text);

// What the readings of the other pages say of each piece of a reading (pieces()), by its ordinal: it reads
// alike in another page (`alike`); a page users have reads it alike (`inUse`; a piece no entry is kept for
// counts as so read); the languages of the pages that read it alike, by their index in `groups` (-1: the
// languages of its script).
using AlikeGroup = std::vector<std::pair<const LetterModel*, double>>; // each language and its rarity
struct AlikePieces {
    std::vector<bool> alike, inUse;
    std::vector<int> group;
    std::shared_ptr<const std::vector<AlikeGroup>> groups;
};

// A language of a page and its rarity there in bits: -log2 of its share of the page's text, the locale's
// language raised (CodePageNumbers::localeShare) in the locale's own pages, the others of its script lowered
// in every page.
struct WeighedLanguage {
    const LetterModel* model;
    QByteArray name;
    double rarity;
};
std::vector<WeighedLanguage> weighedLanguages(const QList<LetterModel::Share>& languages,
                                              const QByteArray& localeLanguage, bool localesPage);

// The languages whose names a page holds the letters of, though none of its languages is read in them (the
// Danish "Næstved" of an Estonian book in Windows-1257), and the letters that mark a word as such a name:
// only a word holding one is weighed in them.
struct NamesOfPage {
    QList<QByteArray> languages;
    QString letters; // small
};

// None when the reading holds what no text of a page holds: a C1 control (0x80-0x9F, which the ISO pages
// hold as controls), a private-use character. A decoder's stand-in for a sequence it cannot read (a
// character of several bytes cut at a field's end) costs CodePageNumbers::badSequence.
// The reading is weighed in the languages of its page, each as likely as its rarity there says
// (weighedLanguages): the cost is the mixture over them, -log2 of the sum of share x 2^-cost. Weighing stops
// once the cost is past the budget: a reading that dear can win no choice. The pieces that read alike in
// another page tell only the line's language, whose other pieces decide between the pages; a field of a row
// that holds such pieces alone (a note in another language) tells it no more than a stretch of the note's own
// language would, in whichever page. A piece that only pages users seldom have read alike tells the pages
// apart as one read otherwise. A word of a language of names may stand in a line as a word of another of the
// page's languages may.
std::optional<ReadingCost> readingCost(QStringView text, const std::vector<WeighedLanguage>& languages,
                                       double budget = std::numeric_limits<double>::infinity(),
                                       AlikeWords* alike = nullptr, const AlikePieces* alikePieces = nullptr,
                                       const NamesOfPage& names = {});

} // namespace platform
