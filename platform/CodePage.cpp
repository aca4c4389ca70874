#include "platform/CodePage.h"

#include "platform/TextFile.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <uchardet.h>
#include <unicode/ucsdet.h>
#include <unicode/ulocdata.h>
#include <unicode/uset.h>

namespace platform {
namespace {

const QByteArray kWindows1252 = QByteArrayLiteral("windows-1252");

struct DetectorClose {
    void operator()(UCharsetDetector* d) const { ucsdet_close(d); }
};

// A detector's name of a code page as the candidates carry it (the names ICU's detector gives, which Qt
// decodes), or none for what is no legacy code page of a text file: UTF-8 and UTF-16 (text that is not
// UTF-8 is not UTF-8, whatever the guess, and UTF-16 was recognised before), ASCII, the 7-bit pages that
// shift in and out with escapes, and the EBCDIC pages, which would make the commas and line ends of a text
// file something else; nor the pages of old Macintosh programs and of DOS but IBM866 (Russian) and IBM852
// (Polish and Czech), which uchardet names for a line of Western text ("Zoë" as MAC-CENTRALEUROPE) far
// more often than such files are met: IBM437, IBM850, IBM855, IBM862 and the like are not recognised.
// Hebrew and Arabic in logical or explicit order ("-I", "-E") are the same bytes as the plain pages;
// ISO-8859-1, ISO-8859-9 and TIS-620 are held as a whole by Windows-1252, Windows-1254 and Windows-874,
// which differ from them only in the bytes 0x80-0x9F, controls in the ISO pages. ISO-8859-16, which Qt
// does not decode, is the Romanian of Windows-1250.
QByteArray candidateName(const char* found) {
    QByteArray name(found ? found : "");
    const QByteArray upper = name.toUpper();
    const bool dos = (upper.startsWith("IBM") || upper.startsWith("CP")) && upper != "IBM866" &&
                     upper != "IBM852" && upper != "CP949";
    if (upper.isEmpty() || upper.startsWith("UTF-") || upper == "ASCII" || upper.startsWith("ISO-2022") ||
        upper.startsWith("HZ-") || upper.startsWith("MAC-") || upper.startsWith("X-MAC") || dos)
        return {};
    // UHC is Korean Windows' CP949, the superset of EUC-KR.
    static const std::pair<const char*, const char*> kRenamed[] = {
        {"ISO-8859-1", "windows-1252"},
        {"ISO-8859-9", "windows-1254"},
        {"TIS-620", "windows-874"},
        {"ISO-8859-11", "windows-874"},
        {"ISO-8859-16", "windows-1250"},
        {"SHIFT_JIS", "Shift_JIS"},
        {"BIG5", "Big5"},
        {"UHC", "CP949"},
        {"CP949", "CP949"},
    };
    for (const auto& [detected, renamed] : kRenamed)
        if (upper == detected) name = renamed;
    if (upper.startsWith("ISO-8859-8-") || upper.startsWith("ISO-8859-6-")) name = upper.left(10);
    if (upper.startsWith("WINDOWS-")) name = "windows-" + upper.mid(8);
    if (!QStringDecoder(name.constData()).isValid()) return {};
    return name;
}

// The Windows page of the same language as an ISO page, which Windows programs write: a detector names
// the ISO page for text without a byte from 0x80 to 0x9F, where the two differ most ("Άννα" is written with
// a byte that ISO-8859-7 holds as a quotation mark); an ISO answer that such a byte rules out counts for
// the Windows page.
QByteArray windowsSibling(const QByteArray& name) {
    static const std::pair<const char*, const char*> kSiblings[] = {
        {"ISO-8859-15", "windows-1252"}, {"ISO-8859-2", "windows-1250"}, {"ISO-8859-4", "windows-1257"},
        {"ISO-8859-13", "windows-1257"}, {"ISO-8859-7", "windows-1253"}, {"ISO-8859-8", "windows-1255"},
        {"ISO-8859-6", "windows-1256"},
    };
    for (const auto& [iso, windows] : kSiblings)
        if (name.compare(iso, Qt::CaseInsensitive) == 0) return QByteArray(windows);
    return {};
}

// ICU's answers that are legacy code pages Qt decodes, best first, each with its confidence (0 to 100).
QList<std::pair<QByteArray, int>> icuAnswers(QByteArrayView sample) {
    QList<std::pair<QByteArray, int>> out;
    if (sample.isEmpty() || sample.size() > INT32_MAX) return out;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, DetectorClose> detector(ucsdet_open(&status));
    if (U_FAILURE(status) || !detector) return out;
    ucsdet_setText(detector.get(), sample.data(), int32_t(sample.size()), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status) || !matches) return out;
    for (int32_t i = 0; i < count; ++i) {
        UErrorCode matchStatus = U_ZERO_ERROR;
        const char* found = ucsdet_getName(matches[i], &matchStatus);
        const int32_t confidence = ucsdet_getConfidence(matches[i], &matchStatus);
        if (U_FAILURE(matchStatus)) continue;
        if (const QByteArray name = candidateName(found); !name.isEmpty())
            out.append({name, int(confidence)});
    }
    return out;
}

struct UchardetDelete {
    void operator()(uchardet_t d) const { uchardet_delete(d); }
};

// uchardet's one answer, by the name the candidates carry; none when it names no legacy page. It names
// Korean Windows' CP949 ("UHC") also for text that EUC-KR, the page ICU and the locale name, reads
// whole: then that page.
QByteArray uchardetAnswer(QByteArrayView sample) {
    if (sample.isEmpty()) return {};
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, UchardetDelete> detector(uchardet_new());
    if (!detector) return {};
    // Its models have the language of a book long before 64 KB (a thousand rows of names); on bytes that
    // are no text it takes half a second a megabyte, as long as all the rest of the detection.
    constexpr qsizetype kLooked = 64 * 1024;
    const QByteArrayView looked = sample.first(std::min(sample.size(), kLooked));
    if (uchardet_handle_data(detector.get(), looked.data(), size_t(looked.size())) != 0) return {};
    uchardet_data_end(detector.get());
    QByteArray name = candidateName(uchardet_get_charset(detector.get()));
    if (name == "CP949") {
        QStringDecoder eucKr("EUC-KR", QStringDecoder::Flag::Stateless);
        (void)eucKr.decode(sample);
        if (!eucKr.hasError()) name = "EUC-KR";
    }
    return name;
}

} // namespace

// Scripts as words mix them: Japanese writes its ideographs and syllables in one word, Chinese its
// ideographs and phonetic signs. Korean is written in Hangul alone; a word of Hangul and ideographs or
// kana is Chinese or Japanese read in a Korean code page ("뵈자").
QChar::Script scriptGroup(char32_t c) {
    const QChar::Script script = QChar::script(c);
    switch (script) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
        return QChar::Script_Han;
    default:
        return script;
    }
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

// A character that has no place between two letters of a word: symbols, superscript digits and
// fractions, "¿" and the like, the punctuation of Chinese and Japanese. Not the middle dot of Catalan
// "l·l", apostrophes nor dashes.
bool isGuillemet(char32_t c) {
    return c == 0xAB || c == 0xBB || c == 0x2039 || c == 0x203A;
}
char32_t guillemetPartner(char32_t c) {
    switch (c) {
    case 0xAB:
        return 0xBB;
    case 0xBB:
        return 0xAB;
    case 0x2039:
        return 0x203A;
    default:
        return 0x2039;
    }
}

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

namespace {

// A reading of the sample in a code page: its text, and whether the decoder took every byte (it drops
// a lead byte at the end, and puts a stand-in for a byte it cannot map).
struct Reading {
    QString text;
    bool whole = false;
};

Reading readIn(QByteArrayView sample, const QByteArray& name) {
    if (name.compare(kWindows1252, Qt::CaseInsensitive) == 0) return {decodeCp1252(sample), true};
    QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) return {};
    QString text = decoder.decode(sample);
    return {std::move(text), !decoder.hasError()};
}

// The user's locale by its name (LC_ALL, else LC_CTYPE, else LANG):
// language[_territory][.codeset][@modifier].
struct UserLocale {
    QByteArray language, territory, modifier;
};

UserLocale userLocale() {
    QByteArray locale = qgetenv("LC_ALL");
    if (locale.isEmpty()) locale = qgetenv("LC_CTYPE");
    if (locale.isEmpty()) locale = qgetenv("LANG");
    const qsizetype at = locale.indexOf('@');
    UserLocale out;
    out.modifier = at < 0 ? QByteArray() : locale.mid(at + 1).toLower();
    QByteArray name = at < 0 ? locale : locale.left(at);
    if (const qsizetype dot = name.indexOf('.'); dot >= 0) name.truncate(dot);
    const qsizetype underscore = name.indexOf('_');
    out.language = name.left(underscore < 0 ? name.size() : underscore).toLower();
    out.territory = underscore < 0 ? QByteArray() : name.mid(underscore + 1).toUpper();
    return out;
}

struct LocalePage {
    const char* language;
    const char* codePage;
};

// The legacy Windows code pages of languages that do not use Windows-1252.
constexpr LocalePage kLocalePages[] = {
    {"ru", "windows-1251"}, {"uk", "windows-1251"}, {"be", "windows-1251"}, {"bg", "windows-1251"},
    {"sr", "windows-1251"}, {"mk", "windows-1251"}, {"el", "windows-1253"}, {"pl", "windows-1250"},
    {"cs", "windows-1250"}, {"sk", "windows-1250"}, {"hu", "windows-1250"}, {"sl", "windows-1250"},
    {"hr", "windows-1250"}, {"ro", "windows-1250"}, {"tr", "windows-1254"}, {"he", "windows-1255"},
    {"iw", "windows-1255"}, {"ar", "windows-1256"}, {"fa", "windows-1256"}, {"et", "windows-1257"},
    {"lv", "windows-1257"}, {"lt", "windows-1257"}, {"vi", "windows-1258"}, {"th", "windows-874"},
    {"ja", "Shift_JIS"},    {"ko", "EUC-KR"},
};

QByteArray codePageOf(const UserLocale& locale) {
    if (locale.language == "zh")
        return locale.territory == "TW" || locale.territory == "HK" || locale.territory == "MO"
                   ? QByteArrayLiteral("Big5")
                   : QByteArrayLiteral("GBK");
    if (locale.language == "sr" && locale.modifier == "latin") return QByteArrayLiteral("windows-1250");
    for (const LocalePage& page : kLocalePages)
        if (locale.language == page.language) return QByteArray(page.codePage);
    return kWindows1252;
}

// The other pages in which the users of a Windows page wrote.
constexpr std::pair<const char*, const char*> kKinPages[] = {
    {"windows-1252", "ISO-8859-15"}, {"windows-1250", "ISO-8859-2"}, {"windows-1257", "ISO-8859-13"},
    {"windows-1257", "ISO-8859-4"},  {"windows-1251", "ISO-8859-5"}, {"windows-1251", "KOI8-R"},
    {"windows-1251", "KOI8-U"},      {"windows-1251", "IBM866"},     {"windows-1253", "ISO-8859-7"},
    {"windows-1255", "ISO-8859-8"},  {"windows-1256", "ISO-8859-6"}, {"Shift_JIS", "EUC-JP"},
};

// A page and its kin: the Windows page first, then the others its users wrote the same languages in.
QList<QByteArray> familyOf(const QByteArray& page) {
    QByteArray windows = windowsSibling(page).isEmpty() ? page : windowsSibling(page);
    for (const auto& [w, kin] : kKinPages)
        if (page == kin) windows = w;
    QList<QByteArray> family{windows};
    for (const auto& [w, kin] : kKinPages)
        if (windows == w) family << kin;
    if (!family.contains(page)) family << page;
    return family;
}

// The pages in which the user's contacts may have written: the locale's Windows page first, then its ISO
// kin and, for the users of Cyrillic, the pages of Unix mail (KOI8-R, KOI8-U) and of DOS (IBM866), which
// the detectors name only now and then; for Japanese also the page of Unix mail, EUC-JP.
QList<QByteArray> localePages(const UserLocale& locale) {
    QByteArray page = codePageOf(locale);
    if (page == "GBK") page = QByteArrayLiteral("GB18030"); // ICU's name; GBK is its subset
    QList<QByteArray> pages{page};
    // Estonian's š ž õ ä ö ü are all in ISO-8859-15, the page of Estonian Unix systems.
    if (locale.language == "et") pages << "ISO-8859-15";
    for (const auto& [windows, kin] : kKinPages)
        if (page == windows) pages << kin;
    return pages;
}

// Where the spelling of a language puts some of its letters. Other pages read the letters of Central
// European and Baltic text as Western letters ("Potočnik" as "Potoènik", "Jenő" as "Jenõ", "Filipović" as
// "Filipoviæ", "Kalniņa" as "Kalniòa"), each of some Western language, but where no Western language
// writes it: Italian accents only the last vowel of a word; French writes è before a mute e, ë and ï
// after a vowel, ç before a, o or u, à only at the end; Portuguese õ only before e, ã before o, e, s or
// at the end; Spanish ñ only before a vowel, ü only after g; the æ of French, Danish and Norwegian ends
// no word. Other scripts the same: Greek ς ends every word it is in and σ none; Hebrew's final forms end
// their words; no Russian word begins with ь, ъ or ы; Polish writes ć ń ś ź only before a consonant or at
// the end, and begins no word with ą, ę or ń; Czech and Slovak write ď ť ň ľ before no e or i ("Božena" in
// ISO-8859-2 reads "Boľena" in Windows-1250).
struct Placement {
    enum Where {
        End,
        NotEnd,
        NotStart,
        BeforeConsonant,
        ConsonantOrEnd,
        Before,
        BeforeOrEnd,
        NotBefore,
        After,
        BeforeMuteE, // French è: one or two consonants and an e after it ("Lefèvre", "chèque"), or a final s
        Circumflex, // French â ê î ô: before a letter, not k, w or z, nor a final s ("château", "Benoît")
        InWordWithout, // in a word that holds none of the neighbours
    };
    const char* language;
    const char16_t* letters;
    Where where;
    const char16_t* neighbours = u""; // for Before and After

    bool allows(QStringView word, qsizetype i) const {
        static const QString kVowels =
            QStringLiteral("aąeęioóuyAĄEĘIOÓUYáàâãéèêëíìîïòôõúùûüÁÀÂÃÉÈÊËÍÌÎÏÒÔÕÚÙÛÜ");
        // A word given with the full stop after it may be an abbreviation: cut, not ended, there.
        const bool cut = i + 1 == word.size(), last = cut || word[i + 1] == u'.';
        switch (where) {
        case End:
            return last;
        case NotEnd:
            return !cut;
        case NotStart:
            return i > 0;
        case BeforeConsonant:
            return !last && word[i + 1].isLetter() && !kVowels.contains(word[i + 1]);
        case ConsonantOrEnd:
            return last || (word[i + 1].isLetter() && !kVowels.contains(word[i + 1]));
        case Before:
            return !last && QStringView(neighbours).contains(word[i + 1]);
        case BeforeOrEnd:
            return last || QStringView(neighbours).contains(word[i + 1]);
        case NotBefore:
            return cut || !QStringView(neighbours).contains(word[i + 1]);
        case InWordWithout:
            return std::none_of(word.begin(), word.end(),
                                [&](QChar c) { return QStringView(neighbours).contains(c); });
        case Circumflex: {
            if (last) return false;
            const QChar next = word[i + 1].toLower();
            const bool finalS = next == u's' && (i + 2 == word.size() || word[i + 2] == u'.');
            return next.isLetter() && next != u'k' && next != u'w' && next != u'z' && !finalS;
        }
        case BeforeMuteE: {
            const auto at = [&](qsizetype k) { return k < word.size() ? word[k].toLower() : QChar(); };
            const auto consonant = [&](qsizetype k) { return at(k).isLetter() && !kVowels.contains(at(k)); };
            if (at(i + 1) == u's' && (i + 2 == word.size() || word[i + 2] == u'.')) return true;
            if (at(i + 1) == u'q' && at(i + 2) == u'u') return at(i + 3) == u'e';
            if (!consonant(i + 1)) return false;
            return at(i + 2) == u'e' || (consonant(i + 2) && at(i + 3) == u'e');
        }
        case After:
            return i > 0 && QStringView(neighbours).contains(word[i - 1]);
        }
        return true;
    }
};

// The letters from outside ASCII that stand as a word of one letter in a language ("à", "å", "ő", "я"); in
// the languages listed, no other does (a dash read as "Ч" in IBM866, French "à" as "ŕ" in Windows-1250).
constexpr std::pair<const char*, const char16_t*> kOneLetterWords[] = {
    {"en", u""},
    {"de", u""},
    {"nl", u""},
    {"es", u""},
    {"fi", u""},
    {"et", u""},
    {"fr", u"àÀ"},
    {"pt", u"àéÀÉ"},
    {"it", u"èÈ"},
    {"sv", u"åöÅÖ"},
    {"da", u"åÅ"},
    {"nb", u"åÅ"},
    {"pl", u""},
    {"cs", u""},
    {"sk", u""},
    {"hu", u"őŐ"},
    {"ro", u""},
    {"hr", u""},
    {"sl", u""},
    {"tr", u""},
    {"lt", u"įĮ"},
    {"lv", u""},
    {"th", u""},
    {"ru", u"авикосуяАВИКОСУЯ"},
    {"uk", u"аівйоузАІВЙОУЗ"},
    {"bg", u"ависуяѝАВИСУЯ"},
    {"el", u"οηήΟΗΉ"},
};

constexpr Placement kPlacements[] = {
    {"it", u"àèéìíòóùúÀÈÉÌÍÒÓÙÚ", Placement::End},
    {"fr", u"èÈ", Placement::BeforeMuteE},
    {"fr", u"âêîôÂÊÎÔ", Placement::Circumflex},
    {"fr", u"ëïËÏ", Placement::After, u"aeiouyAEIOUYéÉ"},
    {"fr", u"çÇ", Placement::Before, u"aouAOU"},
    {"fr", u"ÿŸ", Placement::After, u"aouAOU"},
    {"fr", u"àÀ", Placement::End},
    {"fr", u"æÆœŒ", Placement::NotEnd},
    {"nl", u"ëïËÏ", Placement::After, u"aeiouyAEIOUYéÉ"},
    {"pt", u"õÕ", Placement::Before, u"eE"},
    {"pt", u"òÒ", Placement::End},
    {"pt", u"âÂ", Placement::Before, u"mnMN"},
    {"nb", u"òÒ", Placement::Before, u"rR"},
    {"pt", u"ãÃ", Placement::NotStart},
    {"pt", u"ãÃ", Placement::BeforeOrEnd, u"oesOES"},
    {"pt", u"çÇ", Placement::Before, u"aouAOUãáàâóõôúÃÁÀÂÓÕÔÚ"},
    {"es", u"ñÑ", Placement::Before, u"aeiouAEIOUáéíóúÁÉÍÓÚ"},
    {"es", u"üÜ", Placement::After, u"gG"},
    {"da", u"æÆ", Placement::NotEnd},
    {"nb", u"æÆ", Placement::NotEnd},
    {"el", u"ς", Placement::End},
    {"el", u"σ", Placement::NotEnd},
    {"he", u"ךםןףץ", Placement::End},
    {"ru", u"ьъыЬЪЫ", Placement::NotStart},
    {"uk", u"ьЬ", Placement::NotStart},
    {"bg", u"ьЬ", Placement::NotStart},
    {"pl", u"ąęńĄĘŃ", Placement::NotStart},
    {"pl", u"ćńśźĆŃŚŹ", Placement::ConsonantOrEnd},
    {"cs", u"ůěŮĚ", Placement::NotStart},
    {"sk", u"ĺŕĹŔ", Placement::NotStart},
    {"sk", u"ďťňľĎŤŇĽ", Placement::NotBefore, u"eiéíEIÉÍ"},
    {"cs", u"ďťňĎŤŇ", Placement::NotBefore, u"eiéíěEIÉÍĚ"},
    {"sk", u"äÄ", Placement::After, u"bmpvfBMPVF"},
    {"tr", u"ğĞ", Placement::NotStart},
    // Turkish spelling keeps the circumflex where k, g and l are soft before a or u ("kâğıt", "rüzgâr",
    // "hâlâ", "mahkûm") and on the î that ends an adjective ("millî"); Latvian ā ī in Windows-1252 are
    // no Turkish ("Labâk", "Rîgas").
    {"tr", u"âûÂÛ", Placement::After, u"kglhKGLH"},
    {"tr", u"îÎ", Placement::End},
    // Estonian writes c, q, w, x, y and z only in names of other languages, never beside its own õ ä ö ü:
    // "Szőke" and "Győr" are Hungarian in Windows-1250, not Estonian in Windows-1252 ("Szõke").
    {"et", u"õäöüÕÄÖÜ", Placement::InWordWithout, u"cqwxyzCQWXYZ"},
    // The ordinal indicators end their abbreviation ("Nº", "Dª", "1º"): inside a word they are Romanian ş
    // in Windows-1252 ("Botoºani").
    {"es", u"ªº", Placement::End},
    {"pt", u"ªº", Placement::End},
    {"it", u"ªº", Placement::End},
    {"ar", u"ةى", Placement::End},
};

// The letters of a language: the exemplar characters of its locale data (CLDR, through ICU), in both
// cases, with the letters its legacy code pages write for some of them: Romanian ş ţ with a cedilla,
// which Windows-1250 and ISO-8859-2 hold, for CLDR's ș ț with a comma below, which they cannot write;
// Turkish â î û, which its spelling keeps in words of Arabic and Persian origin ("hâlâ", "Kâzım") and
// CLDR lists among the auxiliary letters only;
// ª and º, the ordinal indicators of the Romance languages. Those of Chinese and Japanese list the
// common ideographs only; names use rarer ones, so any ideograph counts for them.
class LanguageLetters {
public:
    explicit LanguageLetters(const QByteArray& language) {
        UErrorCode status = U_ZERO_ERROR;
        ULocaleData* data = ulocdata_open(language.constData(), &status);
        if (U_FAILURE(status) || !data) return;
        USet* set =
            ulocdata_getExemplarSet(data, nullptr, USET_CASE_INSENSITIVE, ULOCDATA_ES_STANDARD, &status);
        ulocdata_close(data);
        if (U_FAILURE(status) || !set) {
            if (set) uset_close(set);
            return;
        }
        static const std::pair<const char*, const char16_t*> kLegacyLetters[] = {
            {"ro", u"şţŞŢ"}, {"tr", u"âîûÂÎÛ"}, {"es", u"ªº"}, {"pt", u"ªº"}, {"it", u"ªº"},
        };
        for (const auto& [owner, added] : kLegacyLetters)
            if (language == owner)
                for (const char16_t* c = added; *c; ++c)
                    uset_add(set, *c);
        uset_freeze(set);
        m_set = set;
        m_ideographs = uset_contains(m_set, 0x4E00) || uset_contains(m_set, 0x4EBA); // 一, 人
        // Korean writes words of Chinese origin in ideographs now and then ("本社").
        m_anyIdeograph = m_ideographs || language == "ko";
        for (const Placement& p : kPlacements)
            if (language == p.language) m_placements.append(&p);
        for (const auto& [owner, words] : kOneLetterWords)
            if (language == owner) m_oneLetterWords = QString::fromUtf16(words);
    }
    ~LanguageLetters() {
        if (m_set) uset_close(m_set);
    }
    LanguageLetters(const LanguageLetters&) = delete;
    LanguageLetters& operator=(const LanguageLetters&) = delete;

    static const LanguageLetters& of(QByteArray language) {
        if (language.isEmpty() || language == "c" || language == "posix") language = "en";
        static QMutex guard;
        static std::map<QByteArray, std::unique_ptr<LanguageLetters>> known;
        const QMutexLocker lock(&guard);
        std::unique_ptr<LanguageLetters>& letters = known[language];
        if (!letters) letters = std::make_unique<LanguageLetters>(language);
        return *letters;
    }

    // Whether the language writes the letter.
    bool has(char32_t c) const {
        return m_set && (uset_contains(m_set, UChar32(c)) ||
                         (m_anyIdeograph && QChar::script(c) == QChar::Script_Han));
    }
    bool known() const { return m_set; }
    // Whether the letter is one of the language's common ones: of Chinese and Japanese, an ideograph of
    // their exemplars, not any.
    bool common(char32_t c) const { return m_set && uset_contains(m_set, UChar32(c)); }
    bool ideographs() const { return m_ideographs; }
    // Whether a word of its letters is spelt so: each letter of a placement where the spelling puts it.
    bool spells(QStringView word) const {
        // An initial or an abbreviation ("Α.Ε.", "И.") stands alone with its full stop; the ordinal
        // indicators after a number ("3º").
        if (word.size() == 1 && word[0].unicode() >= 0x80 && m_oneLetterWords &&
            !m_oneLetterWords->contains(word[0]) && word[0] != u'º' && word[0] != u'ª')
            return false;
        for (const Placement* p : m_placements)
            for (qsizetype i = 0; i < word.size(); ++i)
                if (QStringView(p->letters).contains(word[i]) && !p->allows(word, i)) return false;
        return true;
    }

private:
    QList<const Placement*> m_placements;
    std::optional<QString> m_oneLetterWords; // none: any letter may stand alone
    USet* m_set = nullptr;
    bool m_ideographs = false, m_anyIdeograph = false;
};

// The languages whose text a code page is written for: the letters of a reading must be of one of
// them, word by word, for the reading to be the page's text.
QList<QByteArray> languagesOfPage(const QByteArray& page) {
    static const std::pair<const char*, const char*> kPages[] = {
        {"windows-1252", "en fr de es it pt nl sv da nb fi et"},
        {"ISO-8859-15", "en fr de es it pt nl sv da nb fi et"},
        {"windows-1250", "pl cs sk hu ro hr sl de"},
        {"ISO-8859-2", "pl cs sk hu ro hr sl de"},
        {"IBM852", "pl cs sk hu ro hr sl de"},
        {"windows-1257", "lt lv et"},
        {"ISO-8859-13", "lt lv et"},
        {"ISO-8859-4", "lt lv et"},
        {"windows-1254", "tr"},
        {"windows-1258", "vi"},
        {"windows-1251", "ru uk bg be sr mk"},
        {"ISO-8859-5", "ru uk bg be sr mk"},
        {"KOI8-R", "ru bg"},
        {"KOI8-U", "uk ru bg"},
        {"IBM866", "ru bg"},
        {"windows-1253", "el"},
        {"ISO-8859-7", "el"},
        {"windows-1255", "he"},
        {"ISO-8859-8", "he"},
        {"windows-1256", "ar fa ur"},
        {"ISO-8859-6", "ar"},
        {"windows-874", "th"},
        {"GB18030", "zh"},
        {"GBK", "zh"},
        {"Big5", "zh_Hant"},
        {"Shift_JIS", "ja"},
        {"EUC-JP", "ja"},
        {"EUC-KR", "ko"},
        {"CP949", "ko"},
    };
    for (const auto& [name, languages] : kPages)
        if (page.compare(name, Qt::CaseInsensitive) == 0) return QByteArray(languages).split(' ');
    return {};
}

QList<QByteArray> languagesOf(const QList<QByteArray>& pages) {
    QList<QByteArray> out;
    for (const QByteArray& page : pages)
        for (const QByteArray& language : languagesOfPage(page))
            if (!out.contains(language)) out << language;
    return out;
}

// A symbol glued to a word, before or after it, not to a digit ("£ukasz", "¯abka", "®aneta", "╠пщз":
// Polish, Czech and Russian in a page of another language); but the marks that stand so in any text,
// after a word ("Acme™", "N°") or before it ("¿Qué").
bool isGlued(char32_t c, bool before) {
    const std::u16string_view free = before ? u"¿¡…" : u"™®©°…†";
    return isSymbol(c) && c != 0xB5 && (c > 0xFFFF || free.find(char16_t(c)) == std::u16string_view::npos);
}

// How a reading fits the languages of its page. Its words that hold a letter from outside ASCII, or a
// symbol glued to them, and of those the ones whose letters from outside ASCII are all of one of the
// languages, spelt as it spells, with no symbol glued; and how the text holds together: the most words
// one language writes, whether a cased script has its capitals (names have), and how many of the
// ideographs are common ones. Lines may mix languages: an American's contact works for "Crème de la Crème"
// on "Avenida César Chávez".
struct Fit {
    int words = 0, fitting = 0;
    int ofOneLanguage = 0;
    int languagesOfAll = 0;      // the languages that write every word: the more, the plainer its letters
    int cased = 0, capitals = 0; // letters of Cyrillic and Greek
    int ideographs = 0, commonIdeographs = 0; // of the languages of ideographs, in their exemplars
    bool all() const { return fitting == words; }
    // No capital at all among many letters of a cased script: Hebrew read as Russian ("дгс ойлам").
    bool capitalised() const { return cased < codePageNumbers().capitalsAfter || capitals > 0; }
    int commonShare() const { return ideographs ? 100 * commonIdeographs / ideographs : 0; }
};

Fit fitOf(QStringView text, const QList<const LanguageLetters*>& languages) {
    // The first 64 KB of a book tell its languages as well as the whole (a thousand rows of names).
    constexpr qsizetype kLooked = 64 * 1024;
    if (text.size() > kLooked) {
        const qsizetype lineEnd = text.lastIndexOf(u'\n', kLooked);
        text = text.first(lineEnd > 0 ? lineEnd : kLooked);
    }
    QList<int> byLanguage(languages.size(), 0);
    // A book names the same people, companies and places again and again: each word is weighed once.
    QHash<QString, quint64> known; // the word, with its marks of a misread, and the languages that write it
    const QList<uint> chars = text.toUcs4();
    const auto isWordChar = [](char32_t c) { return QChar::isLetter(c) || QChar::isMark(c); };
    const auto isDigitOrLetter = [&](qsizetype i) {
        return i >= 0 && i < chars.size() && (QChar::isLetterOrNumber(chars[i]) || QChar::isMark(chars[i]));
    };
    // A guillemet quotes with its partner on the line («Horizont», »Horizont«); alone it is a letter of
    // another page ("Spoločnos»": Slovak ť of ISO-8859-2 in Windows-1250).
    QString lineGuillemets;
    const auto lineStarts = [&](qsizetype at) {
        lineGuillemets.clear();
        for (; at < chars.size() && chars[at] != '\n'; ++at)
            if (isGuillemet(chars[at]) && !lineGuillemets.contains(QChar(chars[at])))
                lineGuillemets += QChar(chars[at]);
    };
    const auto unpartnered = [&](qsizetype at) {
        return isGuillemet(chars[at]) && !lineGuillemets.contains(QChar(guillemetPartner(chars[at])));
    };
    Fit fit;
    lineStarts(0);
    QList<char32_t> foreign;
    for (qsizetype i = 0; i < chars.size();) {
        if (!isWordChar(chars[i])) {
            if (chars[i] == '\n') lineStarts(i + 1);
            ++i;
            continue;
        }
        const qsizetype start = i;
        foreign.clear();
        bool capitalAfterSmall = false;
        for (; i < chars.size() && isWordChar(chars[i]); ++i) {
            const char32_t c = chars[i];
            if (c < 0x80 || !QChar::isLetter(c)) continue;
            foreign.append(c);
            const QChar::Script script = scriptGroup(c);
            // Latin names have their capitals in ASCII ("Gergő Bodnár, Fehérvár és Társa"): only the
            // letters of the other cased scripts tell.
            if (isCased(script) && script != QChar::Script_Latin) {
                ++fit.cased;
                fit.capitals += QChar::isUpper(c);
                // Cyrillic and Greek names are capitalised, never written in camel case: "ЗлЭкфсб" is
                // Greek read as Windows-1251, its accented vowels as capitals.
                if (script != QChar::Script_Latin && QChar::isUpper(c) && i > start &&
                    QChar::isLower(chars[i - 1]))
                    capitalAfterSmall = true;
            }
        }
        // Chinese and Japanese punctuation stands by their words ("（株）").
        const auto gluedAt = [&](qsizetype at, qsizetype letter) {
            if (unpartnered(at)) return true;
            return isGlued(chars[at], at < letter) &&
                   !(isCjkPunctuation(chars[at]) && scriptGroup(chars[letter]) == QChar::Script_Han);
        };
        // Quotation marks between stand aside: "©»astná" is Czech "Šť" in another page.
        const auto isQuote = [&](qsizetype at) {
            if (unpartnered(at)) return false;
            const QChar::Category category = QChar::category(chars[at]);
            return chars[at] == '"' || chars[at] == '\'' || category == QChar::Punctuation_InitialQuote ||
                   category == QChar::Punctuation_FinalQuote;
        };
        qsizetype before = start - 1, after = i;
        while (before >= 0 && isQuote(before))
            --before;
        while (after < chars.size() && isQuote(after))
            ++after;
        const bool glued = (before >= 0 && gluedAt(before, start) && !isDigitOrLetter(before - 1)) ||
                           (after < chars.size() && gluedAt(after, i - 1) && !isDigitOrLetter(after + 1));
        if (foreign.isEmpty() && !glued) continue;
        QString word = QString::fromUcs4(chars.constData() + start, i - start);
        // An abbreviation ends where the word is cut, not where it ends ("Βασ. Σοφίας").
        if (i < chars.size() && chars[i] == '.') word += QLatin1Char('.');
        ++fit.words;
        const QString key = word + QChar(glued ? u'g' : u' ') + QChar(capitalAfterSmall ? u'c' : u' ');
        auto writers = known.find(key);
        if (writers == known.end()) {
            quint64 mask = 0;
            for (qsizetype l = 0; l < languages.size() && l < 64; ++l)
                if (!glued && !capitalAfterSmall && languages[l]->spells(word) &&
                    std::all_of(foreign.begin(), foreign.end(),
                                [&](char32_t c) { return languages[l]->has(c); }))
                    mask |= quint64(1) << l;
            writers = known.insert(key, mask);
        }
        for (qsizetype l = 0; l < languages.size() && l < 64; ++l)
            byLanguage[l] += (*writers >> l) & 1;
        fit.fitting += *writers != 0;
        for (const char32_t c : foreign) {
            if (QChar::script(c) != QChar::Script_Han) continue;
            ++fit.ideographs;
            if (std::any_of(languages.begin(), languages.end(),
                            [c](const LanguageLetters* l) { return l->ideographs() && l->common(c); }))
                ++fit.commonIdeographs;
        }
    }
    fit.ofOneLanguage = byLanguage.isEmpty() ? 0 : *std::max_element(byLanguage.begin(), byLanguage.end());
    fit.languagesOfAll = int(std::count(byLanguage.begin(), byLanguage.end(), fit.words));
    return fit;
}

QList<const LanguageLetters*> lettersOf(const QList<QByteArray>& languages) {
    QList<const LanguageLetters*> out;
    for (const QByteArray& l : languages)
        if (const LanguageLetters& letters = LanguageLetters::of(l); letters.known()) out << &letters;
    return out;
}

// The script of a reading: that of most of its letters from outside ASCII; Latin when it has none.
QChar::Script scriptOf(QStringView text) {
    std::map<QChar::Script, int> counts;
    for (const char32_t c : text.toUcs4())
        if (c >= 0x80 && QChar::isLetter(c)) ++counts[scriptGroup(c)];
    QChar::Script best = QChar::Script_Latin;
    int most = 0;
    for (const auto& [script, count] : counts)
        if (count > most) {
            best = script;
            most = count;
        }
    return best;
}

// The script of the text of a locale's own code page.
QChar::Script scriptOfPage(const QByteArray& page) {
    static const std::pair<const char*, QChar::Script> kScripts[] = {
        {"windows-1251", QChar::Script_Cyrillic},
        {"windows-1253", QChar::Script_Greek},
        {"windows-1255", QChar::Script_Hebrew},
        {"windows-1256", QChar::Script_Arabic},
        {"windows-874", QChar::Script_Thai},
        {"Shift_JIS", QChar::Script_Han},
        {"GBK", QChar::Script_Han},
        {"Big5", QChar::Script_Han},
        {"EUC-KR", QChar::Script_Hangul},
    };
    for (const auto& [name, script] : kScripts)
        if (page == name) return script;
    return QChar::Script_Latin;
}

// The readings of a sample in the candidate pages. Pages whose readings are the same text are one
// answer (an ISO page and its Windows sibling without the bytes in which they differ), carrying what
// either is given; the answer goes by its Windows page's name where it has one.
class Answers {
public:
    struct Answer {
        QByteArray name;
        QList<QByteArray> pages;
        QString text;       // composed
        bool valid = false; // every byte read, no signature of a wrong page
        int icu = 0;        // ICU's confidence
        bool uchardet = false;
        Fit fit; // with the languages of its pages
        QChar::Script script = QChar::Script_Latin;
    };

    explicit Answers(QByteArrayView sample) : m_sample(sample) {}

    // The answer a page's reading belongs to, the page read when it is new; none when Qt cannot read it.
    Answer* add(const QByteArray& page) {
        for (Answer& a : m_answers)
            if (a.pages.contains(page)) return &a;
        Reading reading = readIn(m_sample, page);
        if (!reading.whole && reading.text.isEmpty()) return nullptr;
        const bool valid = reading.whole && readsAsWords(reading.text);
        // Windows-1258 writes Vietnamese tones as marks of their own; every other page gives its letters
        // composed already.
        QString text =
            page == "windows-1258" ? composedText(std::move(reading.text)) : std::move(reading.text);
        if (valid)
            for (Answer& a : m_answers)
                if (a.valid && a.text == text) {
                    a.pages << page;
                    if (page.startsWith("windows-") && !a.name.startsWith("windows-")) a.name = page;
                    a.fit = fitOf(a.text, lettersOf(languagesOf(a.pages)));
                    return &a;
                }
        Answer a{page, {page}, std::move(text), valid, 0, false, {}, QChar::Script_Latin};
        if (valid) {
            a.fit = fitOf(a.text, lettersOf(languagesOf({page})));
            a.script = scriptOf(a.text);
        }
        m_answers.push_back(std::move(a));
        return &m_answers.back();
    }

    // A detector's answer names a page, and with it the language and its pages: the answer its weight
    // goes to is the page's own reading when that is of the language, else the first of its kin whose is
    // (the Windows page first: an ISO answer that a byte from 0x80 to 0x9F rules out, a Latvian book named
    // ISO-8859-13 that holds Windows-1257's quotes, Lithuanian named Windows-1257 that is ISO-8859-4).
    Answer* credited(const QByteArray& page) {
        Answer* own = add(page);
        Answer* kin = nullptr;
        for (const QByteArray& p : familyOf(page))
            if (Answer* a = add(p); a && a->valid && a->fit.all() && !kin) kin = a;
        return own && own->valid && own->fit.all() ? own : kin ? kin : own;
    }

    std::deque<Answer>& all() { return m_answers; }

private:
    QByteArrayView m_sample;
    std::deque<Answer> m_answers; // in the order the pages were added; pointers to them stay
};

// Where text may be cut to be composed piece by piece: before a character that composes with nothing
// before it and before which nothing is reordered, that is ASCII or a letter that is no combining mark
// (but the vowels and finals of Hangul, which join the syllable before).
bool startsPiece(QStringView text, qsizetype i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) return true;
    if (QChar::isLowSurrogate(c) || (c >= 0x1160 && c <= 0x11FF)) return false;
    return QChar::isLetter(c) && QChar::combiningClass(c) == 0;
}

} // namespace

CodePageNumbers& codePageNumbers() {
    static CodePageNumbers numbers;
    return numbers;
}

std::optional<Utf16Form> utf16Form(QByteArrayView bytes) {
    if (bytes.startsWith("\xFF\xFE")) return Utf16Form{QStringConverter::Utf16LE, 2};
    if (bytes.startsWith("\xFE\xFF")) return Utf16Form{QStringConverter::Utf16BE, 2};
    // The first characters are enough: an address book or a table starts with its ASCII names.
    constexpr qsizetype kLooked = 512;
    const qsizetype n = std::min(bytes.size(), kLooked) & ~qsizetype(1);
    qsizetype zeroFirst = 0, zeroSecond = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        const bool first = bytes[i] == 0, second = bytes[i + 1] == 0;
        if (first && !second) ++zeroFirst;
        if (second && !first) ++zeroSecond;
    }
    const qsizetype characters = n / 2;
    if (characters < 2) return std::nullopt;
    // Most characters with the zero on one side, hardly any on the other (U+0100, U+4E00 and the like).
    if (zeroSecond * 2 >= characters && zeroFirst * 8 <= zeroSecond)
        return Utf16Form{QStringConverter::Utf16LE, 0};
    if (zeroFirst * 2 >= characters && zeroSecond * 8 <= zeroFirst)
        return Utf16Form{QStringConverter::Utf16BE, 0};
    // Text of one alphabet has the same high byte throughout, or zero for ASCII: 0x04 for Cyrillic,
    // 0x03 for Greek, 0x05 for Hebrew. Such text holds no byte from 0x80 up on that side, so it would
    // pass as UTF-8 full of control characters. Text in UTF-8 or a legacy code page holds almost none of
    // the bytes 0x01-0x06.
    const auto regular = [&](qsizetype side) {
        qsizetype counts[7] = {};
        for (qsizetype i = side; i < n; i += 2)
            if (const auto b = static_cast<unsigned char>(bytes[i]); b <= 6) ++counts[b];
        return counts[0] + *std::max_element(counts + 1, counts + 7);
    };
    const qsizetype regularFirst = regular(0), regularSecond = regular(1);
    if (regularSecond * 10 >= characters * 9 && regularFirst * 2 < characters)
        return Utf16Form{QStringConverter::Utf16LE, 0};
    if (regularFirst * 10 >= characters * 9 && regularSecond * 2 < characters)
        return Utf16Form{QStringConverter::Utf16BE, 0};
    return std::nullopt;
}

QByteArray localeCodePage() {
    return codePageOf(userLocale());
}

QByteArray detectCodePage(QByteArrayView sample) {
    const UserLocale locale = userLocale();
    const QList<QByteArray> ownPages = localePages(locale);
    Answers answers(sample);
    for (const QByteArray& page : ownPages)
        answers.add(page);
    answers.add(kWindows1252);
    answers.add("ISO-8859-15");
    const QList<std::pair<QByteArray, int>> icu = icuAnswers(sample);
    Answers::Answer* icuFirst = nullptr;
    for (const auto& [page, confidence] : icu)
        if (Answers::Answer* a = answers.credited(page)) {
            a->icu = std::max(a->icu, confidence);
            if (!icuFirst) icuFirst = a;
        }
    Answers::Answer* uchardet = nullptr;
    if (const QByteArray page = uchardetAnswer(sample); !page.isEmpty())
        if ((uchardet = answers.credited(page))) uchardet->uchardet = true;
    // KOI8-U holds the letters of KOI8-R and Ukrainian's own.
    for (std::size_t i = 0; i < answers.all().size(); ++i)
        if (answers.all()[i].pages.contains("KOI8-R")) answers.add("KOI8-U");

    // Two detectors that agree on a page of another script than the locale's outweigh the locale: a book of
    // Greek reads as Russian letters in Windows-1251 too.
    const QChar::Script localeScript = scriptOfPage(codePageOf(locale));
    // The page both detectors name, when its reading is of its languages and no other reading holds
    // together better ("Paweł Dąbrowski" is Polish in Windows-1250; ISO-8859-2 gives Polish ł with Czech
    // š, "Dšbrowski").
    const Answers::Answer* agreed = nullptr;
    if (icuFirst && icuFirst == uchardet && icuFirst->valid && icuFirst->fit.all() &&
        std::none_of(answers.all().begin(), answers.all().end(), [&](const Answers::Answer& a) {
            return a.valid && a.fit.all() && a.fit.ofOneLanguage > icuFirst->fit.ofOneLanguage;
        }))
        agreed = icuFirst;
    if (agreed && agreed->script != localeScript) return agreed->name;
    // The pages a user's files are most often in: first the locale's own, when their reading is in the
    // locale's letters, word by word.
    const QList<const LanguageLetters*> localeLetters =
        lettersOf({locale.language == "sr" && locale.modifier == "latin" ? QByteArrayLiteral("sr_Latn")
                                                                         : locale.language});
    const Answers::Answer* own = nullptr;
    int ownCommonShare = 0;
    for (Answers::Answer& a : answers.all()) {
        const bool isOwn = std::any_of(a.pages.begin(), a.pages.end(),
                                       [&](const QByteArray& p) { return ownPages.contains(p); });
        if (!isOwn || !a.valid || localeLetters.isEmpty()) continue;
        const Fit fit = fitOf(a.text, localeLetters);
        if (fit.words == 0 || !fit.all() || !fit.capitalised()) continue;
        // A lone ideograph is no Chinese or Japanese text ("’t Hoekje" read as GBK: "抰 Hoekje"; as
        // Shift_JIS: "稚 Hoekje"); nor are rare ones alone.
        if (localeScript == QChar::Script_Han || localeScript == QChar::Script_Hangul) {
            const qsizetype cjk = std::count_if(a.text.cbegin(), a.text.cend(), [](QChar c) {
                const QChar::Script s = scriptGroup(c.unicode());
                return s == QChar::Script_Han || s == QChar::Script_Hangul;
            });
            if (cjk < codePageNumbers().leastIdeographs ||
                (localeLetters.first()->ideographs() && fit.commonIdeographs == 0))
                continue;
        }
        // The first of them: the Windows page before its kin, the page users' files are most often in;
        // of two readings in ideographs, the one of common ones (Japanese in EUC-JP read as Shift_JIS).
        if (!own || (a.script == QChar::Script_Han && own->script == QChar::Script_Han &&
                     fit.commonShare() > ownCommonShare)) {
            own = &a;
            ownCommonShare = fit.commonShare();
        }
    }
    if (own) return own->name;
    // Two detectors that agree on another Latin page outweigh Windows-1252 (Hungarian reads as Portuguese
    // word by word there: "Jenõ").
    if (agreed && !agreed->pages.contains(kWindows1252)) return agreed->name;
    // Then Windows-1252, the page of most legacy text anywhere, and ISO-8859-15 beside it, when the reading
    // is of the Western languages word by word.
    for (Answers::Answer& a : answers.all())
        if ((a.pages.contains(kWindows1252) || a.pages.contains("ISO-8859-15")) && a.valid) {
            // Of the Western languages, though the same text be of others' pages too (Latvian "Labāk"
            // reads "Labâk" in Windows-1252 and Windows-1250 alike, Romanian â).
            const Fit western = fitOf(a.text, lettersOf(languagesOf({kWindows1252})));
            if (western.all()) return a.pages.contains(kWindows1252) ? kWindows1252 : a.name;
        }
    // Else the detectors, among the readings that are of their pages' languages. When none is, the pages
    // no detector named are tried too: the ISO kin of the Windows pages (Estonian in ISO-8859-13 under an
    // English locale, read as Windows-1252 with its quotes as "¥…´") and the Windows pages of the other
    // languages (a line of Ukrainian, which ICU's Russian model does not take).
    const auto score = [](const Answers::Answer& a) {
        return a.icu + (a.uchardet ? codePageNumbers().uchardetWeight : 0);
    };
    const auto pick = [&]() -> const Answers::Answer* {
        const Answers::Answer* best = nullptr;
        for (const Answers::Answer& a : answers.all()) {
            if (!a.valid) continue;
            // Readings of ideographs both: the one of common ideographs (Japanese read as GB18030 gives
            // rare ones). Readings of one script: the one more of its languages write.
            const bool sameScript = best && a.script == best->script;
            const bool ideographs = sameScript && a.script == QChar::Script_Han;
            const auto rank = [&](const Answers::Answer& x) {
                return std::make_tuple(x.fit.all(), x.fit.capitalised(), x.fit.ofOneLanguage,
                                       ideographs ? x.fit.commonShare() : 0,
                                       sameScript ? x.fit.languagesOfAll : 0, score(x));
            };
            if (!best || rank(a) > rank(*best)) best = &a;
        }
        return best;
    };
    const Answers::Answer* best = pick();
    if (!best || !best->fit.all()) {
        // Each page tried on the first lines first: bytes that are no text (1 MB of them) are read whole
        // in none of them.
        constexpr qsizetype kProbe = 4096;
        QByteArrayView probe = sample;
        if (probe.size() > kProbe) {
            const qsizetype lineEnd = probe.lastIndexOf('\n', kProbe);
            probe = probe.first(lineEnd > 0 ? lineEnd : kProbe);
        }
        const auto tryPage = [&](const char* page) {
            if (const Reading r = readIn(probe, page); r.whole && readsAsWords(r.text)) answers.add(page);
        };
        for (const auto& [windows, kin] : kKinPages)
            tryPage(kin);
        for (const LocalePage& page : kLocalePages)
            tryPage(page.codePage);
        best = pick();
    }
    if (best) return best->name;
    return icuFirst ? icuFirst->name : answers.all().front().name;
}

QString composedText(QString text) {
    // Below U+0300 every character is composed already and none combines.
    const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x300; });
    if (plain) return text;
    // Qt's composition grows with the square of a run's length: the text goes in pieces of a bounded
    // length, each cut where nothing combines across it (a run of marks longer than a piece, which no
    // language writes, is cut where the piece ends).
    constexpr qsizetype kPiece = 256;
    const QStringView view(text);
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    while (start < view.size()) {
        qsizetype end = std::min(start + kPiece, view.size());
        if (end < view.size()) {
            qsizetype cut = end;
            while (cut > start && !startsPiece(view, cut))
                --cut;
            if (cut > start)
                end = cut;
            else if (view[end].isLowSurrogate())
                --end;
        }
        out += view.sliced(start, end - start).toString().normalized(QString::NormalizationForm_C);
        start = end;
    }
    return out;
}

QString decodeCodePage(QByteArrayView bytes, const QByteArray& name) {
    return CodePageDecoder(name).decode(bytes);
}

CodePageDecoder::CodePageDecoder(const QByteArray& name) {
    if (name.isEmpty() || name.compare(kWindows1252, Qt::CaseInsensitive) == 0) return;
    QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
    if (decoder.isValid()) m_decoder.emplace(std::move(decoder));
}

QString CodePageDecoder::decode(QByteArrayView bytes) {
    // Stored composed: Windows-1258 writes the tones of Vietnamese as marks of their own, and a name
    // typed on a keyboard must find the same letters.
    return composedText(m_decoder ? m_decoder->decode(bytes) : decodeCp1252(bytes));
}

QByteArray legacyLines(QByteArrayView text, qsizetype most) {
    QByteArray sample;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) end = text.size();
        const QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (line.isValidUtf8()) continue;
        if (const qsizetype room = most - sample.size(); most >= 0 && line.size() > room) {
            // Cut before a byte below 0x40, which no code page writes as the second byte of a character,
            // so that the sample ends on a whole one.
            qsizetype cut = room;
            while (cut > 0 && static_cast<unsigned char>(line[cut]) >= 0x40)
                --cut;
            if (cut > 0) sample.append(line.first(cut)).append('\n');
            break;
        }
        sample.append(line).append('\n');
    }
    return sample;
}

namespace {

QByteArrayView withoutUtf8Mark(QByteArrayView text) {
    return text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text;
}

} // namespace

QByteArray foreignTextCodePage(QByteArrayView bytes) {
    if (const std::optional<Utf16Form> utf16 = utf16Form(bytes))
        return utf16->encoding == QStringConverter::Utf16LE ? QByteArrayLiteral("UTF-16LE")
                                                            : QByteArrayLiteral("UTF-16BE");
    const QByteArrayView text = withoutUtf8Mark(bytes);
    return text.isValidUtf8() ? QByteArrayLiteral("UTF-8") : detectCodePage(legacyLines(text));
}

QString decodeForeignText(const QByteArray& bytes) {
    // Stored composed, whatever the file's form, so that a name typed here finds the same letters.
    if (const std::optional<Utf16Form> utf16 = utf16Form(bytes)) {
        QStringDecoder decoder(utf16->encoding, QStringDecoder::Flag::Stateless);
        return composedText(decoder.decode(QByteArrayView(bytes).sliced(utf16->markSize)));
    }
    const QByteArrayView text = withoutUtf8Mark(bytes);
    if (text.isValidUtf8()) return composedText(QString::fromUtf8(text));
    return decodeCodePage(text, detectCodePage(legacyLines(text)));
}

} // namespace platform
