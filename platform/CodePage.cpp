#include "platform/CodePage.h"

#include "platform/TextFile.h"

#include <QList>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <memory>
#include <unicode/ucsdet.h>

namespace platform {
namespace {

const QByteArray kWindows1252 = QByteArrayLiteral("windows-1252");

struct DetectorClose {
    void operator()(UCharsetDetector* d) const { ucsdet_close(d); }
};

// ICU's language models for these ISO pages serve the Windows pages of the same languages too; it names
// the Windows page only when the text holds one of the bytes 0x80-0x9F, where the two differ most. The
// files met here come from Windows, so the Windows page is the reading ("Άννα" is written with a byte
// that ISO-8859-7 holds as a quotation mark; ISO-8859-1 is held by Windows-1252 as a whole). Hebrew and
// Arabic in logical or explicit order ("-I", "-E") are the same bytes as the plain pages.
QByteArray windowsPageOf(const QByteArray& name) {
    static const std::pair<const char*, const char*> kSiblings[] = {
        {"ISO-8859-1", "windows-1252"}, {"ISO-8859-2", "windows-1250"},   {"ISO-8859-7", "windows-1253"},
        {"ISO-8859-8", "windows-1255"}, {"ISO-8859-8-I", "windows-1255"}, {"ISO-8859-8-E", "windows-1255"},
        {"ISO-8859-9", "windows-1254"}, {"ISO-8859-6-I", "ISO-8859-6"},   {"ISO-8859-6-E", "ISO-8859-6"},
    };
    for (const auto& [iso, windows] : kSiblings)
        if (name.compare(iso, Qt::CaseInsensitive) == 0) return QByteArray(windows);
    return name;
}

struct Candidate {
    QByteArray name;
    int confidence = 0; // the detector's, 0 to 100; 0 for a page it does not name
};

// The detector's answers that are legacy code pages Qt decodes, best first, each with its confidence.
QList<Candidate> detectorAnswers(QByteArrayView sample) {
    QList<Candidate> answers;
    if (sample.isEmpty() || sample.size() > INT32_MAX) return answers;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, DetectorClose> detector(ucsdet_open(&status));
    if (U_FAILURE(status) || !detector) return answers;
    ucsdet_setText(detector.get(), sample.data(), int32_t(sample.size()), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status) || !matches) return answers;
    for (int32_t i = 0; i < count; ++i) {
        UErrorCode matchStatus = U_ZERO_ERROR;
        const char* found = ucsdet_getName(matches[i], &matchStatus);
        const int32_t confidence = ucsdet_getConfidence(matches[i], &matchStatus);
        if (U_FAILURE(matchStatus) || !found) continue;
        // Text that is not UTF-8 is not UTF-8, whatever the guess, and UTF-16 was recognised before; the
        // EBCDIC pages would make the commas and line ends of a text file something else.
        if (qstrnicmp(found, "UTF-", 4) == 0 || qstrnicmp(found, "IBM42", 5) == 0) continue;
        const QByteArray name = windowsPageOf(QByteArray(found));
        const auto same = std::find_if(answers.begin(), answers.end(),
                                       [&name](const Candidate& c) { return c.name == name; });
        if (same != answers.end()) {
            same->confidence = std::max(same->confidence, int(confidence));
            continue;
        }
        if (!QStringDecoder(name.constData()).isValid()) continue;
        answers.append({name, int(confidence)});
    }
    return answers;
}

// Scripts as words mix them: the ideographs and syllables of Chinese, Japanese and Korean are one.
QChar::Script scriptGroup(char32_t c) {
    const QChar::Script script = QChar::script(c);
    switch (script) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return QChar::Script_Han;
    default:
        return script;
    }
}

// A character that has no place between two letters of a word: symbols, superscript digits and
// fractions, "¿" and the like. Not the middle dot of Catalan "l·l", apostrophes nor dashes.
bool isSymbol(char32_t c) {
    if (c < 0x80 || c == 0xB7) return false;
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

// What a decoder puts for a byte it cannot map, or a byte no text holds: the replacement character,
// SUB (U+001A, which some converters give), private-use characters, and control characters other than
// tab and line ends.
bool isStandInForByte(char32_t c) {
    if (c == QChar::ReplacementCharacter || c == 0x1A) return true;
    if (c < 0x20) return c != u'\t' && c != u'\n' && c != u'\r';
    return (c >= 0x7F && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF);
}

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

// Whether a reading of text in a code page reads as words, that is shows none of the signatures of a
// wrong code page:
//  - a word of three or more letters that are all Latin letters from outside ASCII (Cyrillic or Greek
//    read as Windows-1252: "Ïåòðîâ");
//  - a symbol, or a run of them, between two letters (Central European read as Windows-1252: "Œl¹ski");
//  - a word of letters of two scripts (Western text read as Windows-1251: "Mьller"), or a combining
//    mark that stands on no letter, or on a letter of another script (Thai tone marks on "Caf้");
//  - a word of a cased script that begins with a small letter and goes on mostly in capitals, two or
//    more (KOI8-R read as Windows-1251: "оБФБМШС"), when it holds a letter from outside ASCII;
//  - a character that stands for a byte the code page does not hold.
bool readsAsWords(QStringView text) {
    qsizetype letters = 0;        // of the word being read
    bool foreignLatinOnly = true; // its letters are all Latin ones from outside ASCII
    bool startsSmall = false, nonAscii = false;
    qsizetype capitalsAfter = 0, smallAfter = 0;
    QChar::Script script = QChar::Script_Common;
    bool afterLetter = false, symbolAfterLetter = false;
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
            if (symbolAfterLetter && letter) return false;
            symbolAfterLetter = false;
            if (!letter) {
                // A mark stands on the letter before it; at the start of a word it is a byte misread.
                if (letters == 0 || !fitsLetter(c, script)) return false;
                continue;
            }
            if (letters == 0)
                startsSmall = QChar::isLower(c);
            else if (QChar::isUpper(c))
                ++capitalsAfter;
            else if (QChar::isLower(c))
                ++smallAfter;
            ++letters;
            nonAscii = nonAscii || c >= 0x80;
            afterLetter = true;
            const QChar::Script own = scriptGroup(c);
            if (own != QChar::Script_Latin || c < 0x80) foreignLatinOnly = false;
            if (own == QChar::Script_Common || own == QChar::Script_Inherited) continue;
            if (script == QChar::Script_Common)
                script = own;
            else if (own != script)
                return false;
            continue;
        }
        symbolAfterLetter = (afterLetter || symbolAfterLetter) && isSymbol(c);
        afterLetter = false;
        if (wordEnds()) return false;
    }
    return !wordEnds();
}

// Whether the sample read in a code page reads as words, the decoder having met no byte it could not
// take (a lead byte at the end it would otherwise drop).
bool readsAsWordsIn(QByteArrayView sample, const QByteArray& name) {
    if (name.compare(kWindows1252, Qt::CaseInsensitive) == 0) return readsAsWords(decodeCp1252(sample));
    QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) return false;
    const QString text = decoder.decode(sample);
    return !decoder.hasError() && readsAsWords(text);
}

// How many words of the sample hold a byte from outside ASCII, each counted once (a vCard gives a name
// in N and in FN): the evidence the text gives of its own code page.
qsizetype foreignWords(QByteArrayView sample) {
    QSet<QByteArrayView> words;
    qsizetype start = -1;
    bool foreign = false;
    for (qsizetype i = 0; i <= sample.size(); ++i) {
        const auto b = i < sample.size() ? static_cast<unsigned char>(sample[i]) : 0;
        const bool inWord =
            b >= 0x80 || (b >= 0x30 && b <= 0x39) || ((b | 0x20) >= 0x61 && (b | 0x20) <= 0x7A);
        if (inWord) {
            if (start < 0) start = i;
            foreign = foreign || b >= 0x80;
            continue;
        }
        if (start >= 0 && foreign) words.insert(sample.sliced(start, i - start));
        start = -1;
        foreign = false;
    }
    return words.size();
}

// The weights below were measured on address books of 1, 10 and 30 rows in twenty languages, each
// under its own locale and under foreign ones (the table of the code-page test, which the code-page
// benchmark prints); each lies near the middle of the range in which every such book is read right. The
// detector tells scripts apart with confidences far apart, but Latin pages only by a few points: a Czech
// book scores 16 as Windows-1250 and 18 as Windows-1252.
struct Weights {
    int line, book; // for a line or two, for a whole address book
};
// A few words follow the user's language: the language tells Czech "Dvořák" from "Dvoøák", which the
// detector is sure to be Windows-1252. A book follows its text, the locale deciding between readings
// the detector scores close together (Czech read as Windows-1250 or Windows-1252).
constexpr Weights kLocale{65, 8};
// A locale of Windows-1252 adds nothing to a book: Western users keep the books of their contacts
// everywhere, and a Turkish book under an English locale is Turkish.
constexpr Weights kWesternLocale{65, 0};
// A page the detector has no model for (Baltic, Vietnamese, Thai) gets no confidence of its own; its
// locale then stands in for one. A Lithuanian book read as Windows-1252 scores 21 to 25, a French one 33
// to 44.
constexpr Weights kUnknownLocale{65, 30};
// Windows-1252 is the page of most Latin text: a line of French under a Russian or Thai locale draws a
// Central European guess of the detector ("Seńor") that this outweighs.
constexpr Weights kWestern{20, 0};
// The words from which a sample counts as a book, up to which as a line or two; in between, the weights
// go from one to the other.
constexpr qsizetype kLineWords = 6, kBookWords = 16;

int weightFor(const Weights& w, qsizetype words) {
    if (words <= kLineWords) return w.line;
    if (words >= kBookWords) return w.book;
    return int(w.line - (w.line - w.book) * (words - kLineWords) / (kBookWords - kLineWords));
}

// The code pages of which the detector has a model, by the names candidates carry: it gives them a
// confidence of their own, where the others have none.
bool detectorKnows(const QByteArray& name) {
    static const char* const kKnown[] = {"windows-1250", "windows-1251", "windows-1252", "windows-1253",
                                         "windows-1254", "windows-1255", "windows-1256", "ISO-8859-5",
                                         "ISO-8859-6",   "KOI8-R",       "Shift_JIS",    "EUC-JP",
                                         "EUC-KR",       "GB18030",      "Big5"};
    for (const char* known : kKnown)
        if (name.compare(known, Qt::CaseInsensitive) == 0) return true;
    return false;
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

} // namespace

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
    QByteArray locale = qgetenv("LC_ALL");
    if (locale.isEmpty()) locale = qgetenv("LC_CTYPE");
    if (locale.isEmpty()) locale = qgetenv("LANG");
    // language[_territory][.codeset][@modifier]
    const qsizetype at = locale.indexOf('@');
    const QByteArray modifier = at < 0 ? QByteArray() : locale.mid(at + 1).toLower();
    QByteArray name = at < 0 ? locale : locale.left(at);
    if (const qsizetype dot = name.indexOf('.'); dot >= 0) name.truncate(dot);
    const qsizetype underscore = name.indexOf('_');
    const QByteArray language = name.left(underscore < 0 ? name.size() : underscore).toLower();
    const QByteArray territory = underscore < 0 ? QByteArray() : name.mid(underscore + 1).toUpper();
    if (language == "zh")
        return territory == "TW" || territory == "HK" || territory == "MO" ? QByteArrayLiteral("Big5")
                                                                           : QByteArrayLiteral("GBK");
    if (language == "sr" && modifier == "latin") return QByteArrayLiteral("windows-1250");
    for (const LocalePage& page : kLocalePages)
        if (language == page.language) return QByteArray(page.codePage);
    return kWindows1252;
}

QByteArray detectCodePage(QByteArrayView sample) {
    QList<Candidate> candidates = detectorAnswers(sample);
    QByteArray locale = localeCodePage();
    if (locale == "GBK") locale = QByteArrayLiteral("GB18030"); // the detector's name; GBK is its subset
    for (const QByteArray& name : {locale, kWindows1252}) {
        if (std::none_of(candidates.begin(), candidates.end(),
                         [&name](const Candidate& c) { return c.name == name; }))
            candidates.append({name, 0});
    }
    const qsizetype words = foreignWords(sample);
    const Weights& own = locale == kWindows1252  ? kWesternLocale
                         : detectorKnows(locale) ? kLocale
                                                 : kUnknownLocale;
    const int localeWeight = weightFor(own, words), westernWeight = weightFor(kWestern, words);
    const auto score = [&](const Candidate& c) {
        return c.confidence + (c.name == locale ? localeWeight : 0) +
               (c.name == kWindows1252 ? westernWeight : 0);
    };
    // The best scored reading that shows no signature of a wrong code page, the first of equal ones in
    // the detector's order; when every reading shows one, the best scored.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&score](const Candidate& a, const Candidate& b) { return score(a) > score(b); });
    for (const Candidate& c : candidates)
        if (readsAsWordsIn(sample, c.name)) return c.name;
    // None reads as words; the detector may have missed the page (a line of Ukrainian, which its Russian
    // model does not take): the first of the other languages' pages that does.
    QList<QByteArray> tried;
    for (const Candidate& c : candidates)
        tried << c.name;
    for (const LocalePage& page : kLocalePages) {
        const QByteArray name(page.codePage);
        if (tried.contains(name)) continue;
        if (readsAsWordsIn(sample, name)) return name;
        tried << name;
    }
    return candidates.first().name;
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
    return (m_decoder ? m_decoder->decode(bytes) : decodeCp1252(bytes))
        .normalized(QString::NormalizationForm_C);
}

namespace {

// The lines of a file that are not UTF-8: the names and places in them, not the ASCII around them, tell
// the language and so the code page.
QByteArray legacyLines(QByteArrayView text) {
    QByteArray sample;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) end = text.size();
        const QByteArrayView line = text.sliced(start, end - start);
        if (!line.isValidUtf8()) sample.append(line).append('\n');
        start = end + 1;
    }
    return sample;
}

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
        return QString(decoder.decode(QByteArrayView(bytes).sliced(utf16->markSize)))
            .normalized(QString::NormalizationForm_C);
    }
    const QByteArrayView text = withoutUtf8Mark(bytes);
    if (text.isValidUtf8()) return QString::fromUtf8(text).normalized(QString::NormalizationForm_C);
    return decodeCodePage(text, detectCodePage(legacyLines(text)));
}

} // namespace platform
