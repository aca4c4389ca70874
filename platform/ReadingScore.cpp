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

AlikeWords::Word& AlikeWords::word(const char32_t* letters, qsizetype n) {
    const QString key = QString::fromUcs4(letters, n);
    if (const auto known = m_words.find(key); known != m_words.end()) return *known;
    // The languages of the word's script: of its first letter that has one.
    QChar::Script script = QChar::Script_Latin;
    for (qsizetype k = 0; k < n; ++k)
        if (const QChar::Script s = LetterModel::scriptOf(letters[k]);
            s != QChar::Script_Common && s != QChar::Script_Inherited) {
            script = s;
            break;
        }
    auto models = m_ofScript.find(script);
    if (models == m_ofScript.end()) models = m_ofScript.insert(script, LetterModel::ofScript(script));
    Word w;
    w.script = script;
    double best = std::numeric_limits<double>::infinity();
    for (const LetterModel* m : std::as_const(*models)) {
        const double c = m->wordCost(letters, n);
        w.costs.append({m, c});
        best = std::min(best, c);
    }
    w.least = std::isfinite(best) ? best : 0;
    return *m_words.insert(key, std::move(w));
}

double AlikeWords::cost(Word& word, const LetterModel* model, const char32_t* letters, qsizetype n) {
    for (const auto& [m, c] : std::as_const(word.costs))
        if (m == model) return c;
    const double c = model->wordCost(letters, n);
    word.costs.append({model, c});
    return c;
}

std::vector<WeighedLanguage> weighedLanguages(const QList<LetterModel::Share>& languages,
                                              const QByteArray& localeLanguage, bool localesPage) {
    const CodePageNumbers& n = codePageNumbers();
    // The user's own language is the likeliest of its script: the other languages of its script keep
    // 2^-localeShare of their shares in every page, in the user's own pages it takes the rest. A language
    // of ASCII alone (English) tells no page, and takes nothing from the languages that do.
    const LetterModel* own = LetterModel::of(localeLanguage);
    const bool raised = own && own->writesBeyondAscii();
    const double others = raised ? std::exp2(-n.localeShare) : 1;
    std::vector<WeighedLanguage> out;
    for (const LetterModel::Share& l : languages) {
        const LetterModel* m = LetterModel::of(l.language);
        if (!m) continue;
        const double share = !raised || m->script() != own->script() ? l.share
                             : m != own                              ? l.share * others
                             : localesPage                           ? 1 - (1 - l.share) * others
                                                                     : l.share;
        if (share > 0) out.push_back({m, l.language, -std::log2(share)});
    }
    return out;
}

namespace {

// The weighing of one reading, step by step: the text goes by pieces between ASCII spaces, digits and
// punctuation, which every page reads alike. A piece that reads alike in another page (ASCII alone reads
// alike in all) is no evidence between those pages: it costs what it costs in the likeliest language of
// its script, the same in each of them, and tells only the line's language. Any other piece is weighed
// whole, so that each reading pays for the same letters ("Dąbrowski" against "D¹browski"). Each line costs
// what its words cost in each language of the page, the book what its lines cost in each language as the
// book's, mixed by the languages' shares, and its signs are added.
class Weighing {
public:
    Weighing(QStringView text, const std::vector<WeighedLanguage>& languages, AlikeWords* alike,
             const AlikePieces* alikePieces, const NamesOfPage& names)
        : m_chars(looked(text).toUcs4()), m_alike(alike), m_alikePieces(alikePieces), m_n(codePageNumbers()),
          m_namesLetters(names.letters.toStdU32String()) {
        for (const WeighedLanguage& l : languages)
            m_languages.push_back({l.model, l.name, l.rarity});
        for (const QByteArray& l : names.languages)
            if (const LetterModel* m = LetterModel::of(l)) m_namesLanguages.push_back(m);
    }

    std::optional<ReadingCost> run(double budget) {
        qsizetype ordinal = 0; // of the piece, in the order every page's reading holds them
        for (qsizetype i = 0; i < m_chars.size();) {
            if (isBreak(m_chars[i])) {
                if (m_chars[i] == u',' || m_chars[i] == u';' || m_chars[i] == u'\t' || m_chars[i] == u'"')
                    fieldEnds();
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
                if (holdsNoText(m_chars[end])) return std::nullopt;
                outside = outside || m_chars[end] >= 0x80;
            }
            const auto mark = [&](const std::vector<bool> AlikePieces::*marks, bool otherwise) {
                if (!m_alikePieces) return otherwise;
                const std::vector<bool>& v = m_alikePieces->*marks;
                return std::size_t(ordinal) < v.size() ? bool(v[std::size_t(ordinal)]) : otherwise;
            };
            const bool alike = mark(&AlikePieces::alike, false);
            m_group = nullptr;
            if (alike && m_alikePieces && m_alikePieces->groups &&
                std::size_t(ordinal) < m_alikePieces->group.size())
                if (const int g = m_alikePieces->group[std::size_t(ordinal)]; g >= 0)
                    m_group = &(*m_alikePieces->groups)[std::size_t(g)];
            // A piece read alike only in pages users seldom have (Windows-1250's Hungarian "Kűbaard" is
            // IBM852's too) tells its page from the others as a piece read otherwise does.
            if (outside && (!alike || !mark(&AlikePieces::inUse, true))) m_decides = m_fieldTells = true;
            ++ordinal;
            if (m_languages.empty() || (!outside && m_n.asciiWords <= 0)) {
                i = end;
            } else if (!outside) {
                asciiPiece(i, end);
            } else if (!piece(i, end, alike, budget)) {
                return ReadingCost{m_least + m_signs, {}, false};
            }
            i = end;
        }
        lineEnds();
        return ReadingCost{mixedCost() + m_signs, likeliest()};
    }

private:
    // What the words a line shares with other pages say of a language.
    struct Tie {
        double words = 0;  // each word's cost there over the least, up to asciiExcess
        double beyond = 0; // the dearest word outside ASCII's beyond that, up to wordChange
    };

    // A language of the page, and what the line being weighed costs in it.
    struct Language {
        const LetterModel* model;
        QByteArray name;
        double rarity = 0;    // -log2 of its share of the page's text
        double line = 0;      // the line's words and runs
        double runs = 0;      // the runs of another script the line ended
        double runCharge = 0; // of the run of another script going on
        bool inRun = false;
        Tie told{}, noted{};            // of the line's fields ended that tell pages apart, and of its notes
        Tie tie{};                      // of the line's words read alike
        LetterModel::WordWeight word{}; // the word being weighed
    };

    static bool isBreak(char32_t c) { return c < 0x80 && !QChar::isLetter(c); }

    double leastLine() const {
        double least = std::numeric_limits<double>::infinity();
        for (const Language& l : m_languages)
            least = std::min(least, l.line);
        return least;
    }

    // A piece of ASCII letters: its words tie the line to the language they are in, but the words of a
    // mail or web address are no words of the line's language.
    void asciiPiece(qsizetype from, qsizetype end) {
        if (inAddress(from)) return;
        for (qsizetype i = from; i < end; ++i) {
            m_word << LetterModel::fold(m_chars[i]);
            if (m_word.size() == kLongestWord) alikeWordEnds(false);
        }
        alikeWordEnds(false);
    }

    // A piece with characters from outside ASCII: its words and its signs. False once the cost is past the
    // budget.
    bool piece(qsizetype from, qsizetype end, bool alike, double budget) {
        for (qsizetype i = from; i < end; ++i) {
            const char32_t c = m_chars[i];
            if (isWordChar(c)) {
                if (c >= 0x80 && QChar::isUpper(c) && !m_word.isEmpty() && QChar::isLower(m_chars[i - 1]))
                    m_signs += m_n.capitalAfterSmall;
                m_word << LetterModel::fold(c);
                // No word is longer: a longer run of letters is weighed in pieces, and the budget is
                // looked at after each, so that one letter 65,536 times costs no more than words.
                if (m_word.size() == kLongestWord) {
                    wordEnds(alike);
                    if (m_least + leastLine() + m_signs > budget) return false;
                }
                continue;
            }
            wordEnds(alike);
            if (c >= 0x80) sign(i);
        }
        wordEnds(alike);
        return true;
    }

    void wordEnds(bool alike) {
        if (alike)
            alikeWordEnds(true);
        else
            ownWordEnds();
    }

    // A word of letters from outside ASCII that this page alone reads so. A word of another language of
    // the page inside the line (a French "café" in an English note) costs at the most its cost in that
    // language, that language's rarity in the page and the change: a word of a language few write is
    // seldom the likeliest reading of a letter another page gives ("Èerven", Czech "Červen" read in the
    // Occitan of Windows-1252).
    void ownWordEnds() {
        if (m_word.isEmpty()) return;
        // The scripts of its letters once for every model, a mark's that of its letter.
        m_scripts.resize(m_word.size());
        for (qsizetype k = 0; k < m_word.size(); ++k)
            m_scripts[k] =
                k > 0 && QChar::isMark(m_word[k]) ? m_scripts[k - 1] : LetterModel::scriptOf(m_word[k]);
        double least = std::numeric_limits<double>::infinity();
        for (Language& l : m_languages) {
            l.word = l.model->weighWord(m_word.constData(), m_word.size(), m_scripts.constData());
            least = std::min(least, l.word.bits + l.rarity);
        }
        // A word is a name of such a language only by a letter that marks one: its other letters are the
        // page's own languages' too, and would make any misreading of them a name ("pý¡pon" Czech).
        if (std::any_of(m_word.cbegin(), m_word.cend(),
                        [&](char32_t c) { return m_namesLetters.find(c) != std::u32string::npos; }))
            for (const LetterModel* m : m_namesLanguages)
                least = std::min(least,
                                 m->weighWord(m_word.constData(), m_word.size(), m_scripts.constData()).bits);
        for (Language& l : m_languages) {
            l.line += std::min(l.word.bits, least + m_n.wordChange);
            wordOfScript(l, l.word.otherScript, l.word.runPriced);
        }
        m_weighed = true;
        m_word.clear();
    }

    // A word that reads the same in other pages (ASCII in all of them, "Curaçao" in Windows-1250 and
    // Windows-1252): it costs what it costs in the likeliest language of its script (nothing for ASCII,
    // the same in every page), and each language of the page what it costs there over that, up to
    // asciiExcess: that ties the line to the language its words are in (a Danish line read as Czech for
    // its "øen" pays for its Danish words) without deciding between the pages that read the word alike. In
    // a language of another script it is a foreign name, weighed as English, and a word of another script.
    // On a line whose other words tell the pages apart, a word outside ASCII read alike ties the line to its
    // language as a word of another language does: the dearest of them costs each language up to
    // wordChange, not asciiExcess ("Guðmundur Jónsson" is Icelandic under a Turkish locale too, and not
    // Turkish "Guğmundur", for "Jónsson"). On a line where nothing else tells the pages apart it decides
    // nothing (an English note "such as é" in a Lithuanian book).
    void alikeWordEnds(bool outside) {
        if (m_word.isEmpty()) return;
        AlikeWords::Word& costs = m_alike->word(m_word.constData(), m_word.size());
        double least = costs.least;
        if (outside && m_group) {
            least = std::numeric_limits<double>::infinity();
            for (const auto& [m, rarity] : *m_group)
                least =
                    std::min(least, AlikeWords::cost(costs, m, m_word.constData(), m_word.size()) + rarity);
            if (!std::isfinite(least)) least = costs.least;
        }
        for (Language& l : m_languages) {
            const bool own = l.model->script() == costs.script;
            const LetterModel* model = own ? l.model : m_english;
            l.line += outside ? least : 0;
            addTie(l.tie, AlikeWords::cost(costs, model, m_word.constData(), m_word.size()), least, outside);
            wordOfScript(l, !own, false);
        }
        // Kept for the line's notes, should the field turn out to be one (its costs in every language of
        // its script are known already).
        m_fieldShared.push_back({costs.costs, costs.script, least, outside});
        m_weighed = true;
        m_word.clear();
    }

    // What a shared word says of a language: its cost there over the least, up to asciiExcess, and on a
    // line that tells pages apart up to wordChange for the dearest word outside ASCII.
    void addTie(Tie& t, double cost, double least, bool outside) const {
        const double over = std::max(0.0, cost - least);
        t.words += std::min(over, m_n.asciiExcess);
        if (outside)
            t.beyond =
                std::max(t.beyond, std::clamp(over - m_n.asciiExcess, 0.0, m_n.wordChange - m_n.asciiExcess));
    }

    // A line is one writer's text: a run of words of another script than the language's between its own
    // words, or a line that gives the language's script no word at all, costs a run of another script
    // once; a run in which a word's own cost priced one (a Latin word with letters outside ASCII read in a
    // Cyrillic page) costs no more.
    static void wordOfScript(Language& l, bool other, bool priced) {
        if (!other) {
            runEnds(l);
        } else if (!l.inRun) {
            l.inRun = true;
            l.runCharge = priced ? 0 : LetterModel::weights().foreignRun;
        } else if (priced) {
            l.runCharge = 0;
        }
    }

    static void runEnds(Language& l) {
        l.runs += l.runCharge;
        l.runCharge = 0;
        l.inRun = false;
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
        // The zero-width non-joiner and joiner are parts of a word in the scripts that write them (Persian
        // "رنگ‌ها"), which their word lists hold as words of their own.
        if ((c == 0x200C || c == 0x200D) && before && after) return;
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
            // a letter it lacks (ISO-8859-15's "€" and "Š", ISO-8859-7's "€"); no text writes them. A
            // spacing accent before a word's letters ("´gur", "¸ilina": ISO-8859-15's Ž and ž) is a letter
            // misread as surely as one inside a word, and so is the broken bar ("¦illinkiä", Š): no name
            // begins with a sign.
            m_signs +=
                m_n.symbol +
                std::max(after && (QChar::category(c) == QChar::Symbol_Modifier || c == 0xA6) ? 2.0 : sides,
                         c == 0xA4 || c == 0xA6 ? 1.0 : 0.0) *
                    m_n.glued;
            break;
        }
    }

    // The end of a field of a row (between commas, semicolons, tabs and quotes) or of a line: the words it
    // shares with other pages tie the line to their language in full where the field also holds a piece
    // the pages read otherwise (the Polish words around "Sieć"); a field of shared words alone is a note,
    // gathered with the line's other notes.
    void fieldEnds() {
        for (Language& l : m_languages) {
            Tie& into = m_fieldTells ? l.told : l.noted;
            into.words += l.tie.words;
            into.beyond = std::max(into.beyond, l.tie.beyond);
            l.tie = {};
        }
        if (!m_fieldTells)
            m_noteShared.insert(m_noteShared.end(), m_fieldShared.begin(), m_fieldShared.end());
        m_fieldShared.clear();
        m_fieldTells = false;
    }

    void lineEnds() {
        fieldEnds();
        if (m_weighed && !m_languages.empty()) {
            std::vector<double> costs;
            costs.reserve(m_languages.size());
            const auto tied = [&](const Tie& t) {
                return m_n.asciiWords * (t.words + (m_decides ? t.beyond : 0));
            };
            // The line's notes tie it to their language no more than a stretch of their own likeliest
            // language would: what they cost there, its rarity in the page where it is commonest, a change
            // of language into it as a line's (languageChange) and one back as a word's (wordChange). A
            // sentence of another language beside the user's own fields (a Portuguese note in a Polish row)
            // makes a page that lacks its language no dearer than that, the same whichever page is weighed.
            double notes = std::numeric_limits<double>::infinity();
            const double change = m_n.languageChange + m_n.wordChange;
            // No rarity or tie is below nothing: notes that tie no language of the page by more than the
            // two changes are within the bound, whatever their own language.
            if (std::any_of(m_languages.begin(), m_languages.end(),
                            [&](const Language& l) { return tied(l.noted) > change; })) {
                // Each language of the notes' script, the words it was not weighed for costing asciiExcess.
                QHash<const LetterModel*, Tie> any;
                for (const SharedWord& w : m_noteShared)
                    for (const auto& [m, c] : w.costs)
                        if (m->script() == w.script) {
                            Tie t;
                            addTie(t, c, w.least, w.outside);
                            Tie& a = any[m];
                            a.words += t.words - m_n.asciiExcess;
                            a.beyond = std::max(a.beyond, t.beyond);
                        }
                const double words = m_n.asciiExcess * double(m_noteShared.size());
                for (auto t = any.cbegin(); t != any.cend(); ++t)
                    if (const std::optional<double> rarity = m_alike->rarity(t.key()))
                        notes = std::min(notes, *rarity + change + m_n.asciiWords * words + tied(*t));
            }
            for (Language& l : m_languages) {
                l.line += tied(l.told) + std::min(tied(l.noted), notes);
                runEnds(l);
                l.line += l.runs;
                costs.push_back(l.line);
            }
            m_least += *std::min_element(costs.begin(), costs.end());
            m_lines.push_back(std::move(costs));
        }
        // A quotation mark quotes with its partner; one without it on a line is a letter misread
        // ("spoločnos»": Slovak ť of ISO-8859-2 in Windows-1250; "‹{“c": 宮田 in Windows-1252).
        for (int kind = 1; kind < 4; ++kind)
            if (m_quotes[kind] % 2) m_signs += m_n.glued;
        std::fill(std::begin(m_quotes), std::end(m_quotes), 0);
        for (Language& l : m_languages) {
            l.line = l.runs = l.runCharge = 0;
            l.told = l.noted = {};
            l.inRun = false;
        }
        m_noteShared.clear();
        m_weighed = m_decides = false;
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
    // cost what they cost in it, and a line of another language of the page costs its own cost in that one,
    // that one's rarity and what telling the change costs (an American's contacts mix Western languages; a
    // Slovene book read as Polish where its š is ą and Slovak where its ž is ľ mixes three). Each language
    // is the book's as often as it writes the page's text: the cost is the mixture of the books of every
    // language, -log2 of the sum of share x 2^-cost.
    double mixedCost() const {
        if (m_lines.empty() || m_languages.empty()) return 0;
        std::vector<double> totals;
        for (std::size_t main = 0; main < m_languages.size(); ++main) {
            double total = m_languages[main].rarity;
            for (const std::vector<double>& costs : m_lines) {
                double other = std::numeric_limits<double>::infinity();
                for (std::size_t k = 0; k < costs.size(); ++k)
                    other = std::min(other, costs[k] + m_languages[k].rarity);
                total += std::min(costs[main], other + m_n.languageChange);
            }
            totals.push_back(total);
        }
        const double least = *std::min_element(totals.begin(), totals.end());
        double sum = 0;
        for (const double t : totals)
            sum += std::exp2(least - t);
        return least - std::log2(sum);
    }

    // The language most lines are likeliest in, its share weighed.
    QByteArray likeliest() const {
        if (m_languages.empty()) return {};
        std::vector<int> votes(m_languages.size(), 0);
        for (const std::vector<double>& costs : m_lines) {
            std::size_t best = 0;
            for (std::size_t k = 1; k < costs.size(); ++k)
                if (costs[k] + m_languages[k].rarity < costs[best] + m_languages[best].rarity) best = k;
            ++votes[best];
        }
        return m_languages[std::size_t(std::max_element(votes.begin(), votes.end()) - votes.begin())].name;
    }

    const QList<uint> m_chars;
    AlikeWords* m_alike;
    // What the other pages' readings say of each piece.
    const AlikePieces* m_alikePieces;
    const AlikeGroup* m_group = nullptr; // of the piece being weighed, when read alike
    const CodePageNumbers& m_n;
    const LetterModel* const m_english = LetterModel::of("en");
    // The languages whose words a line may hold, in none of which it is read, and the letters that mark a
    // word as a name of them.
    std::vector<const LetterModel*> m_namesLanguages;
    const std::u32string m_namesLetters;
    std::vector<Language> m_languages;
    // The cost of each line that holds a weighed word in each language; the signs, in any.
    std::vector<std::vector<double>> m_lines;
    // The words read alike of the field, and of the line's notes: each with its costs in the languages
    // of its script, and the least of them.
    struct SharedWord {
        QList<std::pair<const LetterModel*, double>> costs;
        QChar::Script script;
        double least;
        bool outside;
    };
    std::vector<SharedWord> m_fieldShared, m_noteShared;
    bool m_fieldTells = false; // the field holds a piece a page users have reads otherwise
    bool m_weighed = false;    // the line holds a weighed word
    bool m_decides = false;    // and a piece outside ASCII that a page users have reads otherwise
    double m_signs = 0;
    int m_quotes[4] = {}; // of the line, by kind (0: no quotation mark)
    double m_least = 0;   // of the lines ended, each in its cheapest language: the cost is no less
    QList<char32_t> m_word;
    QList<QChar::Script> m_scripts;
    qsizetype m_addressFrom = -1, m_addressTo = -1, m_lookedTo = -1;
};

} // namespace

bool holdsNoText(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF);
}

std::vector<QStringView> pieces(QStringView text) {
    text = looked(text);
    std::vector<QStringView> out;
    for (qsizetype i = 0; i < text.size();) {
        const auto isBreak = [&](qsizetype at) { return text[at].unicode() < 0x80 && !text[at].isLetter(); };
        if (isBreak(i)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !isBreak(end))
            ++end;
        out.push_back(text.sliced(i, end - i));
        i = end;
    }
    return out;
}

std::optional<ReadingCost> readingCost(QStringView text, const std::vector<WeighedLanguage>& languages,
                                       double budget, AlikeWords* alike, const AlikePieces* alikePieces,
                                       const NamesOfPage& names) {
    AlikeWords own;
    return Weighing(text, languages, alike ? alike : &own, alikePieces, names).run(budget);
}

} // namespace platform
