#include "platform/ReadingScore.h"

#include "platform/CodePage.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace platform {
namespace {

// What no text of a code page holds: the C1 controls (the bytes 0x80-0x9F of an ISO page), private-use
// characters. The C0 controls are the same bytes in every page and tell nothing.
bool impossible(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF);
}

// The ordinal indicators are punctuation of numbers ("1º", "Nª"), and the micro sign a unit's ("5 µm"),
// not letters of a word.
bool isWordChar(char32_t c) {
    return (QChar::isLetter(c) || QChar::isMark(c)) && c != 0xAA && c != 0xBA && c != 0xB5;
}

// What a character from outside ASCII that no word holds is, by what text holds: punctuation and spaces,
// which any text holds between or beside words; the marks that stand by a word or a number ("Acme™", "N°",
// "1º", "20 €"), never glued before a word; and symbols (a fraction, a box-drawing line, "¤", "§", "÷"),
// which wrong pages make of letters.
enum class Sign { Punctuation, ByWord, Symbol };

Sign signOf(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Separator_Space:
        return Sign::Punctuation;
    default:
        break;
    }
    if (isPunctuationOfText(c)) return Sign::Punctuation;
    // The ordinal indicators, the micro sign, degree, copyright and trade marks, and the currencies people
    // write.
    static const std::u32string_view kByWord =
        U"\u00AA\u00BA\u00B5\u00B0\u00A9\u00AE\u2122\u20AC\u00A3\u00A5\u00A2"
        U"\u20AA\u20A9\u20B9\u20BA\u20BD\u20B4\u0E3F\u20AB";
    if (kByWord.find(c) != std::u32string_view::npos) return Sign::ByWord;
    return Sign::Symbol;
}

// The kind of quotation mark a character is, by the marks that pair with it whatever the language's way
// round («…», »…«; ‹…›; “…”, „…“, ”…”), or 0: the single quotes go with the apostrophe ("l’Orange", ‘…’)
// and pair with nothing for sure.
int quoteKind(char32_t c) {
    switch (c) {
    case 0xAB:
    case 0xBB:
        return 1;
    case 0x2039:
    case 0x203A:
        return 2;
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
        return 3;
    default:
        return 0;
    }
}

// Marks that stand between two letters of one word: the apostrophe ("l’Orange") and the acute accent many
// type for it ("geht´s"), Catalan's middle dot, hyphens, Hebrew's geresh, gershayim and maqaf.
bool joinsWords(char32_t c) {
    return c == 0x2019 || c == 0xB4 || c == 0xB7 || c == 0x2010 || c == 0x2011 || c == 0x5F3 || c == 0x5F4 ||
           c == 0x5BE;
}

constexpr qsizetype kLongestWord = 64;

// The first 64 KB of a sample tell its languages as well as the whole (a thousand rows of names).
QStringView looked(QStringView text) {
    constexpr qsizetype kLooked = 64 * 1024;
    if (text.size() <= kLooked) return text;
    const qsizetype lineEnd = text.lastIndexOf(u'\n', kLooked);
    return text.first(lineEnd > 0 ? lineEnd : kLooked);
}

} // namespace

AsciiWordCosts::Word& AsciiWordCosts::word(const char32_t* letters, qsizetype n) {
    const QString key = QString::fromUcs4(letters, n);
    if (const auto known = m_words.find(key); known != m_words.end()) return *known;
    if (m_latin.isEmpty()) m_latin = LetterModel::ofScript(QChar::Script_Latin);
    Word w;
    double best = std::numeric_limits<double>::infinity();
    for (const LetterModel* m : std::as_const(m_latin)) {
        const double c = m->wordCost(letters, n);
        w.costs.append({m, c});
        best = std::min(best, c);
    }
    w.least = std::isfinite(best) ? best : 0;
    return *m_words.insert(key, std::move(w));
}

double AsciiWordCosts::cost(Word& word, const LetterModel* model, const char32_t* letters, qsizetype n) {
    for (const auto& [m, c] : std::as_const(word.costs))
        if (m == model) return c;
    const double c = model->wordCost(letters, n);
    word.costs.append({model, c});
    return c;
}

namespace {

// The weighing of one reading, step by step: the text goes by pieces between ASCII spaces, digits and
// punctuation, which every page reads alike. A piece of ASCII alone reads the same in every page and is
// weighed only to tell the line's language; any other is weighed whole, so that each reading pays for the
// same letters ("Dąbrowski" against "D¹browski"). Each line costs what its words cost in each language of
// the page, the book what its lines cost in the likeliest mix of them, and its signs are added.
class Weighing {
public:
    Weighing(QStringView text, const QList<QByteArray>& languages, const LocaleLanguage& locale,
             AsciiWordCosts* ascii)
        : m_chars(looked(text).toUcs4()), m_ascii(ascii), m_n(codePageNumbers()) {
        for (const QByteArray& l : languages)
            if (const LetterModel* m = LetterModel::of(l)) {
                m_models << m;
                m_named << l;
            }
        m_count = m_models.size();
        m_preferred = LetterModel::of(locale.language);
        const qsizetype own = m_models.indexOf(m_preferred);
        if (locale.firstInItsPages && own >= 0) m_localeModel = own;
        m_line.assign(std::size_t(m_count), 0.0);
        m_runs.assign(std::size_t(m_count), 0.0);
        m_runCharge.assign(std::size_t(m_count), 0.0);
        m_asciiLine.assign(std::size_t(m_count), 0.0);
        m_inRun.assign(std::size_t(m_count), false);
        m_wordWeights.resize(std::size_t(m_count));
    }

    std::optional<ReadingCost> run(double budget) {
        for (qsizetype i = 0; i < m_chars.size();) {
            if (isBreak(m_chars[i])) {
                if (m_chars[i] == u'\n') {
                    lineEnds();
                    if (m_least + m_signs > budget) return ReadingCost{m_least + m_signs, {}, false};
                }
                ++i;
                continue;
            }
            qsizetype end = i;
            bool outside = false;
            for (; end < m_chars.size() && !isBreak(m_chars[end]); ++end) {
                if (impossible(m_chars[end])) return std::nullopt;
                outside = outside || m_chars[end] >= 0x80;
            }
            if (m_count == 0 || (!outside && m_n.asciiWords <= 0)) {
                i = end;
            } else if (!outside) {
                asciiPiece(i, end);
            } else if (!piece(i, end, budget)) {
                return ReadingCost{m_least + m_signs, {}, false};
            }
            i = end;
        }
        lineEnds();
        return ReadingCost{mixedCost() + m_signs, likeliest()};
    }

private:
    static bool isBreak(char32_t c) { return c < 0x80 && !QChar::isLetter(c); }

    // A piece of ASCII letters: its words tie the line to the language they are in, but the words of a
    // mail or web address are no words of the line's language.
    void asciiPiece(qsizetype from, qsizetype end) {
        if (inAddress(from)) return;
        for (qsizetype i = from; i < end; ++i) {
            m_word << LetterModel::fold(m_chars[i]);
            if (m_word.size() == kLongestWord) asciiWordEnds();
        }
        asciiWordEnds();
    }

    // A piece with characters from outside ASCII: its words and its signs. False once the cost is past the
    // budget.
    bool piece(qsizetype from, qsizetype end, double budget) {
        m_telling = true;
        for (qsizetype i = from; i < end; ++i) {
            const char32_t c = m_chars[i];
            if (isWordChar(c)) {
                if (c >= 0x80 && QChar::isUpper(c) && !m_word.isEmpty() && QChar::isLower(m_chars[i - 1]))
                    m_signs += m_n.capitalAfterSmall;
                m_word << LetterModel::fold(c);
                // No word is longer: a longer run of letters is weighed in pieces, and the budget is
                // looked at after each, so that one letter 65,536 times costs no more than words.
                if (m_word.size() == kLongestWord) {
                    wordEnds();
                    if (m_least + *std::min_element(m_line.begin(), m_line.end()) + m_signs > budget)
                        return false;
                }
                continue;
            }
            wordEnds();
            if (c >= 0x80) sign(i);
        }
        wordEnds();
        return true;
    }

    // A word of letters from outside ASCII. A word of another language of the page inside the line (a
    // French "café" in an English note) costs its cost in that language and the change, at the most; in
    // the locale's language, in its own pages, what a line of another language costs if that is more
    // ("Nicolň" is no Polish word).
    void wordEnds() {
        if (m_word.isEmpty()) return;
        // The scripts of its letters once for every model, a mark's that of its letter.
        m_scripts.resize(m_word.size());
        for (qsizetype k = 0; k < m_word.size(); ++k)
            m_scripts[k] =
                k > 0 && QChar::isMark(m_word[k]) ? m_scripts[k - 1] : LetterModel::scriptOf(m_word[k]);
        double least = std::numeric_limits<double>::infinity();
        for (qsizetype m = 0; m < m_count; ++m) {
            LetterModel::WordWeight& w = m_wordWeights[std::size_t(m)];
            w = m_models[m]->weighWord(m_word.constData(), m_word.size(), m_scripts.constData());
            least = std::min(least, w.bits);
        }
        for (qsizetype m = 0; m < m_count; ++m) {
            const LetterModel::WordWeight& w = m_wordWeights[std::size_t(m)];
            const double change =
                m == m_localeModel ? std::max(m_n.wordChange, m_n.localeLine) : m_n.wordChange;
            m_line[std::size_t(m)] += std::min(w.bits, least + change);
            wordOfScript(m, w.otherScript, w.runPriced);
        }
        m_weighed = true;
        m_word.clear();
    }

    // A word of ASCII letters reads the same in every page: what it costs in each language over its cost
    // in the likeliest Latin language of all ties the line to the language its ASCII words are in (a
    // Danish line read as Czech for its "øen" pays for its Danish words). In a language of another script
    // it is a foreign name, weighed as English, and a word of another script. One word costs no more than
    // asciiExcess.
    void asciiWordEnds() {
        if (m_word.isEmpty()) return;
        AsciiWordCosts::Word& costs = m_ascii->word(m_word.constData(), m_word.size());
        for (qsizetype m = 0; m < m_count; ++m) {
            const bool latin = m_models[m]->script() == QChar::Script_Latin;
            const LetterModel* model = latin ? m_models[m] : m_english;
            const double cost = AsciiWordCosts::cost(costs, model, m_word.constData(), m_word.size());
            const double excess = m_n.asciiWords * std::clamp(cost - costs.least, 0.0, m_n.asciiExcess);
            m_line[std::size_t(m)] += excess;
            m_asciiLine[std::size_t(m)] += std::max(0.0, cost - costs.least);
            wordOfScript(m, !latin, false);
        }
        m_weighed = true;
        m_word.clear();
    }

    // A line is one writer's text: a run of words of another script than the language's between its own
    // words, or a line that gives the language's script no word at all, costs a run of another script
    // once, on the lines whose readings differ from page to page; a run in which a word's own cost priced
    // one (a Latin word with letters outside ASCII read in a Cyrillic page) costs no more.
    void wordOfScript(qsizetype m, bool other, bool priced) {
        const std::size_t k = std::size_t(m);
        if (!other) {
            runEnds(k);
        } else if (!m_inRun[k]) {
            m_inRun[k] = true;
            m_runCharge[k] = priced ? 0 : LetterModel::weights().foreignRun;
        } else if (priced) {
            m_runCharge[k] = 0;
        }
    }

    void runEnds(std::size_t k) {
        m_runs[k] += m_runCharge[k];
        m_runCharge[k] = 0;
        m_inRun[k] = false;
    }

    // A character from outside ASCII that is no letter.
    void sign(qsizetype i) {
        const char32_t c = m_chars[i];
        ++m_quotes[quoteKind(c)];
        const bool before = i > 0 && isWordChar(m_chars[i - 1]);
        const bool after = i + 1 < m_chars.size() && isWordChar(m_chars[i + 1]);
        // A decoder's stand-in for a sequence it could not read: a character cut at a field's end.
        if (c == QChar::ReplacementCharacter) {
            m_signs += m_n.badSequence;
            return;
        }
        // A symbol touching a letter, punctuation between two, a mark glued before a word is a letter
        // misread ("Œl¹ski", "Enik§", "©kof"), the dearer for each side it touches: inside a word
        // ("Ni¸nij", "Lo¨ka") a symbol is surely a letter. The micro sign stands before a unit, never
        // after a letter ("Kráµ"), and an ordinal indicator after a digit or a capital ("1º", "Nª"), never
        // after a small letter ("Beiuº", Romanian ş read in Windows-1252).
        const double sides = (before ? 1 : 0) + (after ? 1 : 0);
        const bool afterSmall = before && QChar::isLower(m_chars[i - 1]);
        // A mark that joins words is punctuation between two letters, whatever it is elsewhere.
        switch (before && after && joinsWords(c) ? Sign::Punctuation : signOf(c)) {
        case Sign::Punctuation:
            m_signs += m_n.punctuation + (before && after && !joinsWords(c) ? m_n.glued : 0);
            break;
        case Sign::ByWord:
            m_signs += after || (before && c == 0xB5) || (afterSmall && (c == 0xAA || c == 0xBA))
                           ? m_n.symbol + std::max(sides, 1.0) * m_n.glued
                           : m_n.punctuation;
            break;
        case Sign::Symbol:
            // The generic currency sign and the broken bar are what a page of Latin-1's kind gives for
            // a letter it lacks (ISO-8859-15's "€" and "Š", ISO-8859-7's "€"); no text writes them.
            m_signs += m_n.symbol + std::max(sides, c == 0xA4 || c == 0xA6 ? 1.0 : 0.0) * m_n.glued;
            break;
        }
    }

    void lineEnds() {
        if (m_weighed && m_count > 0) {
            // In the locale's own pages, a line read as another language than the locale's costs it.
            // In the pages of the locale's language, a line read as another language costs localeLine, less
            // what the line's ASCII words say for that language over the locale's net of what they say
            // against it (their cost in it over the likeliest Latin language's): a line plainly of another
            // language is not held to the locale's ("Pierre Martin, Nîmes" is French under an Estonian locale
            // too, and not Latvian "Nīmes" because its ASCII words are not Latvian either).
            if (m_telling && m_localeModel >= 0) {
                const double own = m_asciiLine[std::size_t(m_localeModel)];
                for (qsizetype m = 0; m < m_count; ++m)
                    if (m != m_localeModel)
                        m_line[std::size_t(m)] += std::max(
                            0.0, m_n.localeLine - std::max(0.0, own - 2 * m_asciiLine[std::size_t(m)]));
            }
            for (qsizetype m = 0; m < m_count; ++m) {
                runEnds(std::size_t(m));
                if (m_telling) m_line[std::size_t(m)] += m_runs[std::size_t(m)];
            }
            m_least += *std::min_element(m_line.begin(), m_line.end());
            m_lines.push_back(m_line);
        }
        // A quotation mark quotes with its partner; one without it on a line is a letter misread
        // ("spoločnos»": Slovak ť of ISO-8859-2 in Windows-1250; "‹{“c": 宮田 in Windows-1252).
        for (int kind = 1; kind < 4; ++kind)
            if (m_quotes[kind] % 2) m_signs += m_n.glued;
        std::fill(std::begin(m_quotes), std::end(m_quotes), 0);
        std::fill(m_line.begin(), m_line.end(), 0.0);
        std::fill(m_runs.begin(), m_runs.end(), 0.0);
        std::fill(m_runCharge.begin(), m_runCharge.end(), 0.0);
        std::fill(m_asciiLine.begin(), m_asciiLine.end(), 0.0);
        std::fill(m_inRun.begin(), m_inRun.end(), false);
        m_weighed = m_telling = false;
    }

    // Whether a position is inside a mail or web address: a run between blanks, commas, semicolons,
    // quotes and brackets that holds "@" or "://" or starts with "www.". Found once for each such run.
    bool inAddress(qsizetype at) {
        if (at >= m_lookedTo) {
            static const std::u32string_view kEnds = U" \t\r\n,;\"'<>()[]";
            qsizetype from = at, to = at;
            while (from > 0 && kEnds.find(char32_t(m_chars[from - 1])) == std::u32string_view::npos)
                --from;
            while (to < m_chars.size() && kEnds.find(char32_t(m_chars[to])) == std::u32string_view::npos)
                ++to;
            const QString run =
                QString::fromUcs4(reinterpret_cast<const char32_t*>(m_chars.constData()) + from, to - from);
            const bool address =
                run.contains(u'@') || run.contains(u"://") || run.startsWith(u"www.", Qt::CaseInsensitive);
            m_addressFrom = address ? from : -1;
            m_addressTo = address ? to : -1;
            m_lookedTo = to;
        }
        return at >= m_addressFrom && at < m_addressTo;
    }

    // The cost of the lines as a book of the page's languages: a book is mostly of one language, its lines
    // cost what they cost in it, and a line of another language of the page costs its own cost in that one
    // and what telling the change costs (an American's contacts mix Western languages; a Slovene book read
    // as Polish where its š is ą and Slovak where its ž is ľ mixes three). The book's language is the one
    // of least cost; outside the locale's own pages, a book of another language of the locale's script
    // than the locale's own costs localeLanguage.
    double mixedCost() const {
        if (m_lines.empty() || m_count == 0) return 0;
        double best = std::numeric_limits<double>::infinity();
        for (qsizetype main = 0; main < m_count; ++main) {
            const LetterModel* m = m_models[main];
            double total =
                m_localeModel < 0 && m_preferred && m != m_preferred && m->script() == m_preferred->script()
                    ? m_n.localeLanguage
                    : 0;
            for (const std::vector<double>& costs : m_lines)
                total += std::min(costs[std::size_t(main)],
                                  *std::min_element(costs.begin(), costs.end()) + m_n.languageChange);
            best = std::min(best, total);
        }
        return best;
    }

    // The language most lines are likeliest in.
    QByteArray likeliest() const {
        if (m_named.isEmpty()) return {};
        std::vector<int> votes(std::size_t(m_count), 0);
        for (const std::vector<double>& costs : m_lines)
            ++votes[std::size_t(std::min_element(costs.begin(), costs.end()) - costs.begin())];
        return m_named[qsizetype(std::max_element(votes.begin(), votes.end()) - votes.begin())];
    }

    const QList<uint> m_chars;
    AsciiWordCosts* m_ascii;
    const CodePageNumbers& m_n;
    const LetterModel* const m_english = LetterModel::of("en");
    QList<const LetterModel*> m_models;
    QList<QByteArray> m_named;
    qsizetype m_count = 0;
    const LetterModel* m_preferred = nullptr;
    qsizetype m_localeModel = -1; // the locale's language among the models, in its own pages
    // The cost of each line that holds a weighed word in each language; the signs, in any.
    std::vector<std::vector<double>> m_lines;
    std::vector<double> m_line, m_runs, m_runCharge; // m_runCharge: of the run of another script going on
    std::vector<double> m_asciiLine; // what the line's ASCII words cost in each language over the likeliest
    std::vector<bool> m_inRun;
    bool m_weighed = false; // the line holds a weighed word
    bool m_telling = false; // and a piece outside ASCII, which reads otherwise in other pages
    double m_signs = 0;
    int m_quotes[4] = {}; // of the line, by kind (0: no quotation mark)
    double m_least = 0;   // of the lines ended, each in its cheapest language: the cost is no less
    QList<char32_t> m_word;
    QList<QChar::Script> m_scripts;
    std::vector<LetterModel::WordWeight> m_wordWeights; // of the word being weighed, in each language
    qsizetype m_addressFrom = -1, m_addressTo = -1, m_lookedTo = -1;
};

} // namespace

std::optional<ReadingCost> readingCost(QStringView text, const QList<QByteArray>& languages, double budget,
                                       const LocaleLanguage& locale, AsciiWordCosts* ascii) {
    AsciiWordCosts ownAscii;
    return Weighing(text, languages, locale, ascii ? ascii : &ownAscii).run(budget);
}

} // namespace platform
