// The signs by which a reading of bytes in a code page shows it is the wrong one: a symbol inside a word,
// a word of two scripts, a mark on no letter. The vCard reader weighs a value that is valid UTF-8 with
// them (platform/VCardText.cpp); the detection of a file's page weighs readings otherwise (LetterModel).
#include "platform/CodePage.h"

#include "platform/LetterModel.h"

#include <string_view>

namespace platform {

// Scripts as words mix them: Japanese writes its ideographs and syllables in one word, Chinese its
// ideographs and phonetic signs. Korean is written in Hangul alone; a word of Hangul and ideographs or
// kana is Chinese or Japanese read in a Korean code page ("뵈자").
QChar::Script scriptGroup(char32_t c) {
    return LetterModel::scriptOf(c);
}

// What a decoder puts for a byte it cannot map, or a byte no text holds: the replacement character,
// SUB (U+001A, which some converters give), private-use characters, and control characters other than
// tab and line ends.
bool isStandInForByte(char32_t c) {
    if (c == QChar::ReplacementCharacter || c == 0x1A) return true;
    if (c < 0x20) return c != u'\t' && c != u'\n' && c != u'\r';
    return (c >= 0x7F && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF);
}

namespace {

bool isCased(QChar::Script script) {
    return script == QChar::Script_Latin || script == QChar::Script_Cyrillic || script == QChar::Script_Greek;
}

// Whether a combining mark can stand on a letter of the script: the marks of a script of their own only
// on its letters (not the Thai tone mark of "Caf้"), and the letters of Latin, Cyrillic and Greek take
// only the combining marks of all scripts (not the Arabic vowel signs of "Seٌor", which Unicode
// counts as inherited too).
bool fitsLetter(char32_t mark, QChar::Script script) {
    if (script == QChar::Script_Common) return true;
    const QChar::Script own = QChar::script(mark);
    if (own != QChar::Script_Common && own != QChar::Script_Inherited) return scriptGroup(mark) == script;
    if (!isCased(script)) return true;
    return (mark >= 0x300 && mark <= 0x36F) || (mark >= 0x1AB0 && mark <= 0x1AFF) ||
           (mark >= 0x1DC0 && mark <= 0x1DFF) || (mark >= 0x20D0 && mark <= 0x20FF) ||
           (mark >= 0xFE20 && mark <= 0xFE2F);
}

// Chinese and Japanese punctuation, which those languages put between two ideographs since they write no
// space between words; anywhere else it is a symbol like any other ("J〉gen").
bool isCjkPunctuation(char32_t c) {
    return (c >= 0x3000 && c <= 0x303F) || c == 0x30FB || c == 0x2025 || c == 0x2026 || c == 0x203B ||
           (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
           (c >= 0xFF5B && c <= 0xFF65);
}

} // namespace

bool isPunctuationOfText(char32_t c) {
    static const std::u32string_view kOthers =
        U"\u201E\u201A\u2026\u00B7\u00BF\u00A1\u2022\u060C\u061B\u061F\u06D4\u05BE\u05F3\u05F4";
    return isCjkPunctuation(c) || kOthers.find(c) != std::u32string_view::npos;
}

// A character that has no place between two letters of a word: symbols, superscript digits and
// fractions, and the punctuation text holds beside its words only (isPunctuationOfText: "¿", "¡", "•",
// "…", the punctuation of Chinese and Japanese), which between two letters is a letter misread
// ("Wo¿niak", Polish ż in Windows-1252), as the weighing of readings counts it too. Not the marks that
// stand between the letters of one word: the middle dot of Catalan "l·l", apostrophes, dashes.
bool isSymbol(char32_t c) {
    // The middle dot of Catalan, the geresh and gershayim of Hebrew abbreviations ("בע״מ"), the comma,
    // semicolon, question mark and full stop of Arabic.
    if (c < 0x80 || c == 0xB7 || c == 0x05F3 || c == 0x05F4 || c == 0x060C || c == 0x061B || c == 0x061F ||
        c == 0x06D4)
        return false;
    if (isCjkPunctuation(c)) return true;
    switch (QChar::category(c)) {
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
    case QChar::Number_Other:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

// Whether a reading of text in a code page reads as words, that is shows none of the signatures of a
// wrong code page (see the header).
bool readsAsWords(QStringView text, const QList<QChar::Script>& scripts) {
    constexpr int kMostMarks = 8;
    int marks = 0;                // on the letter before
    qsizetype letters = 0;        // of the word being read
    bool foreignLatinOnly = true; // its letters are all Latin ones from outside ASCII
    bool startsSmall = false, nonAscii = false;
    qsizetype capitalsAfter = 0, smallAfter = 0;
    QChar::Script script = QChar::Script_Common;
    bool afterLetter = false, symbolAfterLetter = false;
    bool afterIdeograph = false;            // the last letter was an ideograph or kana
    bool punctuationAfterIdeograph = false; // and Chinese or Japanese punctuation followed it
    const auto wordEnds = [&] {
        const bool signature =
            (letters >= 3 && foreignLatinOnly) ||
            (startsSmall && nonAscii && isCased(script) && capitalsAfter >= 2 && capitalsAfter > smallAfter);
        letters = capitalsAfter = smallAfter = 0;
        foreignLatinOnly = true;
        startsSmall = nonAscii = false;
        script = QChar::Script_Common;
        return signature;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (isStandInForByte(c)) return false;
        const bool letter = QChar::isLetter(c);
        if (letter || QChar::isMark(c)) {
            const QChar::Script own = scriptGroup(c);
            if (letter && punctuationAfterIdeograph && own != QChar::Script_Han) return false;
            punctuationAfterIdeograph = false;
            if (symbolAfterLetter && letter) return false;
            symbolAfterLetter = false;
            if (!letter) {
                // A mark stands on the letter before it; at the start of a word it is a byte misread.
                if (letters == 0 || !fitsLetter(c, script) || ++marks > kMostMarks) return false;
                continue;
            }
            marks = 0;
            if (letters == 0)
                startsSmall = QChar::isLower(c);
            else if (QChar::isUpper(c))
                ++capitalsAfter;
            else if (QChar::isLower(c))
                ++smallAfter;
            ++letters;
            nonAscii = nonAscii || c >= 0x80;
            afterLetter = true;
            afterIdeograph = own == QChar::Script_Han;
            if (own != QChar::Script_Latin || c < 0x80) foreignLatinOnly = false;
            if (own == QChar::Script_Common || own == QChar::Script_Inherited) continue;
            if (c >= 0x80 && !scripts.isEmpty() && !scripts.contains(own)) return false;
            if (script == QChar::Script_Common)
                script = own;
            else if (own != script)
                return false;
            continue;
        }
        if (isCjkPunctuation(c) && (afterIdeograph || punctuationAfterIdeograph)) {
            // Between two ideographs it is the punctuation of the text, the words going on.
            punctuationAfterIdeograph = true;
            afterLetter = false;
            continue;
        }
        punctuationAfterIdeograph = false;
        afterIdeograph = false;
        // Quotation marks stand around words, not inside one ("Kme»ová": Slovak ť in another page); but
        // Chinese and Japanese put them between their words without a space.
        const bool quote = isCased(script) && (c == 0xAB || c == 0xBB || c == 0x201C || c == 0x201D ||
                                               c == 0x201E || c == 0x2039 || c == 0x203A);
        // A digit of another script inside a word is a byte misread too ("Rh๔ne").
        const bool foreignDigit = c >= 0x80 && QChar::isDigit(c);
        symbolAfterLetter = (afterLetter || symbolAfterLetter) && (isSymbol(c) || quote || foreignDigit);
        afterLetter = false;
        if (wordEnds()) return false;
    }
    return !wordEnds();
}

} // namespace platform
