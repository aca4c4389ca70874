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

// What no text of a code page holds: the replacement character a decoder puts for a byte it cannot map,
// the C1 controls (the bytes 0x80-0x9F of an ISO page), private-use characters. The C0 controls are the
// same bytes in every page and tell nothing.
bool impossible(char32_t c) {
    return c == QChar::ReplacementCharacter || (c >= 0x80 && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF);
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

// The cost of the lines as a book of the page's languages: a book is mostly of one language, its lines
// cost what they cost in it, and a line of another language of the page costs its own cost in that one
// and what telling the change costs (an American's contacts mix Western languages; a Slovene book read
// as Polish where its š is ą and Slovak where its ž is ľ mixes three). The book's language is the one of
// least cost.
double mixedCost(const std::vector<std::vector<double>>& lines, const QList<QByteArray>& languages,
                 const QList<const LetterModel*>& models, const LetterModel* preferred) {
    const std::size_t count = std::size_t(languages.size());
    if (lines.empty() || count == 0) return 0;
    const double change = codePageNumbers().languageChange;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t main = 0; main < count; ++main) {
        // A book of another language of the locale's script than the locale's own.
        const LetterModel* m = models[qsizetype(main)];
        double total = preferred && m != preferred && m->script() == preferred->script()
                           ? codePageNumbers().localeLanguage
                           : 0;
        for (const std::vector<double>& costs : lines)
            total += std::min(costs[main], *std::min_element(costs.begin(), costs.end()) + change);
        best = std::min(best, total);
    }
    return best;
}

// The language most lines are likeliest in.
QByteArray likeliest(const std::vector<std::vector<double>>& lines, const QList<QByteArray>& languages) {
    if (languages.isEmpty()) return {};
    std::vector<int> votes(std::size_t(languages.size()), 0);
    for (const std::vector<double>& costs : lines)
        ++votes[std::size_t(std::min_element(costs.begin(), costs.end()) - costs.begin())];
    return languages[qsizetype(std::max_element(votes.begin(), votes.end()) - votes.begin())];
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

std::optional<ReadingCost> readingCost(QStringView text, const QList<QByteArray>& languages, double budget,
                                       const QByteArray& preferred, AsciiWordCosts* ascii) {
    QList<const LetterModel*> models;
    QList<QByteArray> named;
    for (const QByteArray& l : languages)
        if (const LetterModel* m = LetterModel::of(l)) {
            models << m;
            named << l;
        }
    const CodePageNumbers& n = codePageNumbers();
    const qsizetype count = models.size();
    AsciiWordCosts ownAscii;
    if (!ascii) ascii = &ownAscii;
    // The cost of each line that holds a weighed word in each language; the signs, in any.
    std::vector<std::vector<double>> lines;
    std::vector<double> line(static_cast<std::size_t>(count), 0.0);
    bool weighed = false;
    double signs = 0;
    int quotes[4] = {}; // of the line, by kind (0: no quotation mark)
    double least = 0;   // of the lines ended, each in its cheapest language: the cost is no less
    const auto lineEnds = [&] {
        if (weighed && count > 0) least += *std::min_element(line.begin(), line.end());
        // A quotation mark quotes with its partner; one without it on a line is a letter misread
        // ("spoločnos»": Slovak ť of ISO-8859-2 in Windows-1250; "‹{“c": 宮田 in Windows-1252).
        for (int kind = 1; kind < 4; ++kind)
            if (quotes[kind] % 2) signs += n.glued;
        std::fill(std::begin(quotes), std::end(quotes), 0);
        if (weighed && count > 0) lines.push_back(line);
        std::fill(line.begin(), line.end(), 0.0);
        weighed = false;
    };

    // The text goes by pieces between ASCII spaces, digits and punctuation, which every page reads alike:
    // a piece of ASCII alone reads the same in every page and is not weighed, any other is weighed whole,
    // so that each reading pays for the same letters ("Dąbrowski" against "D¹browski").
    const QList<uint> chars = looked(text).toUcs4();
    QList<char32_t> word;
    QList<QChar::Script> scripts;
    std::vector<double> wordCosts(static_cast<std::size_t>(count));
    const auto wordEnds = [&] {
        if (word.isEmpty()) return;
        // The scripts of its letters once for every model, a mark's that of its letter.
        scripts.resize(word.size());
        for (qsizetype k = 0; k < word.size(); ++k)
            scripts[k] = k > 0 && QChar::isMark(word[k]) ? scripts[k - 1] : LetterModel::scriptOf(word[k]);
        // A word of another language of the page inside the line (a French "café" in an English note)
        // costs its cost in that language and the change, at the most.
        for (qsizetype m = 0; m < count; ++m)
            wordCosts[std::size_t(m)] =
                models[m]->wordCost(word.constData(), word.size(), scripts.constData());
        const double least = count > 0 ? *std::min_element(wordCosts.begin(), wordCosts.end()) : 0;
        for (qsizetype m = 0; m < count; ++m)
            line[std::size_t(m)] += std::min(wordCosts[std::size_t(m)], least + n.wordChange);
        weighed = true;
        word.clear();
    };
    // A word of ASCII letters reads the same in every page: what it costs in each language over its cost
    // in the likeliest Latin language of all ties the line to the language its ASCII words are in (a
    // Danish line read as Czech for its "øen" pays for its Danish words). In a language of another script
    // it is a foreign name, weighed as English. One word costs no more than asciiExcess.
    const LetterModel* const english = LetterModel::of("en");
    const auto asciiWordEnds = [&] {
        if (word.isEmpty()) return;
        AsciiWordCosts::Word& costs = ascii->word(word.constData(), word.size());
        for (qsizetype m = 0; m < count; ++m) {
            const LetterModel* model = models[m]->script() == QChar::Script_Latin ? models[m] : english;
            const double cost = AsciiWordCosts::cost(costs, model, word.constData(), word.size());
            line[std::size_t(m)] += n.asciiWords * std::clamp(cost - costs.least, 0.0, n.asciiExcess);
        }
        weighed = true;
        word.clear();
    };
    const auto isBreak = [](char32_t c) { return c < 0x80 && !QChar::isLetter(c); };
    // Whether a position is inside a mail or web address: a run between blanks, commas, semicolons,
    // quotes and brackets that holds "@" or "://" or starts with "www.". Found once for each such run.
    qsizetype addressFrom = -1, addressTo = -1, lookedTo = -1;
    const auto inAddress = [&](qsizetype at) {
        if (at >= lookedTo) {
            static const std::u32string_view kEnds = U" \t\r\n,;\"'<>()[]";
            qsizetype from = at, to = at;
            while (from > 0 && kEnds.find(char32_t(chars[from - 1])) == std::u32string_view::npos)
                --from;
            while (to < chars.size() && kEnds.find(char32_t(chars[to])) == std::u32string_view::npos)
                ++to;
            const QString run =
                QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()) + from, to - from);
            const bool address =
                run.contains(u'@') || run.contains(u"://") || run.startsWith(u"www.", Qt::CaseInsensitive);
            addressFrom = address ? from : -1;
            addressTo = address ? to : -1;
            lookedTo = to;
        }
        return at >= addressFrom && at < addressTo;
    };
    for (qsizetype i = 0; i < chars.size();) {
        if (isBreak(chars[i])) {
            if (chars[i] == u'\n') {
                lineEnds();
                if (least + signs > budget) return ReadingCost{least + signs, {}, false};
            }
            ++i;
            continue;
        }
        qsizetype end = i;
        bool outside = false;
        for (; end < chars.size() && !isBreak(chars[end]); ++end) {
            if (impossible(chars[end])) return std::nullopt;
            outside = outside || chars[end] >= 0x80;
        }
        if (count == 0 || (!outside && n.asciiWords <= 0)) {
            i = end;
            continue;
        }
        if (!outside) {
            // The words of a mail or web address are no words of the line's language.
            if (inAddress(i)) {
                i = end;
                continue;
            }
            for (; i < end; ++i) {
                word << LetterModel::fold(chars[i]);
                if (word.size() == kLongestWord) asciiWordEnds();
            }
            asciiWordEnds();
            continue;
        }
        for (; i < end; ++i) {
            const char32_t c = chars[i];
            if (isWordChar(c)) {
                if (c >= 0x80 && QChar::isUpper(c) && !word.isEmpty() && QChar::isLower(chars[i - 1]))
                    signs += n.capitalAfterSmall;
                word << LetterModel::fold(c);
                // No word is longer: a longer run of letters is weighed in pieces, and the budget is
                // looked at after each, so that one letter 65,536 times costs no more than words.
                if (word.size() == kLongestWord) {
                    wordEnds();
                    if (count > 0 && least + *std::min_element(line.begin(), line.end()) + signs > budget)
                        return ReadingCost{least + signs, {}, false};
                }
                continue;
            }
            wordEnds();
            if (c < 0x80) continue;
            ++quotes[quoteKind(c)];
            const bool before = i > 0 && isWordChar(chars[i - 1]);
            const bool after = i + 1 < chars.size() && isWordChar(chars[i + 1]);
            // A symbol touching a letter, punctuation between two, a mark glued before a word is a letter
            // misread ("Œl¹ski", "Enik§", "©kof"), the dearer for each side it touches: inside a word
            // ("Ni¸nij", "Lo¨ka") a symbol is surely a letter. The micro sign stands before a unit, never
            // after a letter ("Kráµ").
            const double sides = (before ? 1 : 0) + (after ? 1 : 0);
            // A mark that joins words is punctuation between two letters, whatever it is elsewhere.
            switch (before && after && joinsWords(c) ? Sign::Punctuation : signOf(c)) {
            case Sign::Punctuation:
                signs += n.punctuation + (before && after && !joinsWords(c) ? n.glued : 0);
                break;
            case Sign::ByWord:
                signs += after || (before && c == 0xB5) ? n.symbol + sides * n.glued : n.punctuation;
                break;
            case Sign::Symbol:
                // The generic currency sign and the broken bar are what a page of Latin-1's kind gives for
                // a letter it lacks (ISO-8859-15's "€" and "Š", ISO-8859-7's "€"); no text writes them.
                signs += n.symbol + std::max(sides, c == 0xA4 || c == 0xA6 ? 1.0 : 0.0) * n.glued;
                break;
            }
        }
        wordEnds();
    }
    lineEnds();
    return ReadingCost{mixedCost(lines, named, models, LetterModel::of(preferred)) + signs,
                       likeliest(lines, named)};
}

} // namespace platform
