#include "platform/CodePage.h"

#include "platform/TextFile.h"

#include <QList>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <map>
#include <memory>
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
// file something else; nor the pages of old Macintosh programs and of DOS but IBM866, which uchardet names
// for a line of Western text ("Zoë" as MAC-CENTRALEUROPE) far more often than such files are met. Hebrew
// and Arabic in logical or explicit order ("-I", "-E") are the same bytes as the plain pages;
// ISO-8859-1, ISO-8859-9 and TIS-620 are held as a whole by Windows-1252, Windows-1254 and Windows-874,
// which differ from them only in the bytes 0x80-0x9F, controls in the ISO pages.
QByteArray candidateName(const char* found) {
    QByteArray name(found ? found : "");
    const QByteArray upper = name.toUpper();
    if (upper.isEmpty() || upper.startsWith("UTF-") || upper == "ASCII" || upper.startsWith("ISO-2022") ||
        upper.startsWith("HZ-") || upper.startsWith("IBM42") || upper.startsWith("MAC-") || upper == "IBM855")
        return {};
    // UHC is Korean Windows' CP949, the superset of EUC-KR.
    static const std::pair<const char*, const char*> kRenamed[] = {
        {"ISO-8859-1", "windows-1252"}, {"ISO-8859-9", "windows-1254"}, {"TIS-620", "windows-874"},
        {"ISO-8859-11", "windows-874"}, {"SHIFT_JIS", "Shift_JIS"},     {"BIG5", "Big5"},
        {"UHC", "CP949"},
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
// a byte that ISO-8859-7 holds as a quotation mark). Both are candidates, the Windows page first.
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

struct Candidate {
    QByteArray name;
    int confidence = 0; // ICU's, 0 to 100; 0 for a page it does not name
};

class Candidates {
public:
    // A page with a confidence, its Windows sibling first when it is an ISO page.
    void add(const QByteArray& name, int confidence) {
        if (const QByteArray windows = windowsSibling(name); !windows.isEmpty()) put(windows, confidence);
        put(name, confidence);
    }
    QList<Candidate>& list() { return m_list; }

private:
    void put(const QByteArray& name, int confidence) {
        const auto same = std::find_if(m_list.begin(), m_list.end(),
                                       [&name](const Candidate& c) { return c.name == name; });
        if (same != m_list.end())
            same->confidence = std::max(same->confidence, confidence);
        else
            m_list.append({name, confidence});
    }
    QList<Candidate> m_list;
};

// ICU's answers that are legacy code pages Qt decodes, best first, each with its confidence.
void addIcuAnswers(QByteArrayView sample, Candidates& candidates) {
    if (sample.isEmpty() || sample.size() > INT32_MAX) return;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, DetectorClose> detector(ucsdet_open(&status));
    if (U_FAILURE(status) || !detector) return;
    ucsdet_setText(detector.get(), sample.data(), int32_t(sample.size()), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status) || !matches) return;
    for (int32_t i = 0; i < count; ++i) {
        UErrorCode matchStatus = U_ZERO_ERROR;
        const char* found = ucsdet_getName(matches[i], &matchStatus);
        const int32_t confidence = ucsdet_getConfidence(matches[i], &matchStatus);
        if (U_FAILURE(matchStatus)) continue;
        if (const QByteArray name = candidateName(found); !name.isEmpty())
            candidates.add(name, int(confidence));
    }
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

// A character that has no place between two letters of a word: symbols, superscript digits and
// fractions, "¿" and the like. Not the middle dot of Catalan "l·l", apostrophes nor dashes.
bool isSymbol(char32_t c) {
    if (c < 0x80 || c == 0xB7) return false;
    // Chinese and Japanese put no space between words, so their own punctuation ("，", "。", "・")
    // stands between two ideographs; only their code pages give it.
    if ((c >= 0x3000 && c <= 0x303F) || c == 0x30FB || (c >= 0xFF01 && c <= 0xFF0F) ||
        (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65))
        return false;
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

// Whether a reading of text in a code page reads as words, that is shows none of the signatures of a
// wrong code page:
//  - a word of three or more letters that are all Latin letters from outside ASCII (Cyrillic or Greek
//    read as Windows-1252: "Ïåòðîâ");
//  - a symbol, or a run of them, between two letters (Central European read as Windows-1252: "Œl¹ski");
//  - a word of letters of two scripts (Western text read as Windows-1251: "Mьller"), or a combining
//    mark that stands on no letter, or on a letter of another script (Thai tone marks on "Caf้");
//  - a word of a cased script that begins with a small letter and goes on mostly in capitals, two or
//    more (KOI8-R read as Windows-1251: "оБФБМШС"), when it holds a letter from outside ASCII;
//  - more combining marks on one letter than any language writes (Vietnamese puts two);
//  - a character that stands for a byte the code page does not hold.
bool readsAsWords(QStringView text) {
    constexpr int kMostMarks = 8;
    int marks = 0; // on the letter before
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

// The pages in which the user's contacts may have written: the locale's Windows page and, for the
// users of Cyrillic, the pages of Unix mail (KOI8-R, KOI8-U for Ukrainian) and of DOS (IBM866), which
// the detectors name only now and then; for Japanese also the page of Unix mail, EUC-JP.
QList<QByteArray> localePages(const UserLocale& locale) {
    QByteArray page = codePageOf(locale);
    if (page == "GBK") page = QByteArrayLiteral("GB18030"); // ICU's name; GBK is its subset
    QList<QByteArray> pages{page};
    if (page == "windows-1251") pages << (locale.language == "uk" ? "KOI8-U" : "KOI8-R") << "IBM866";
    if (page == "Shift_JIS") pages << "EUC-JP";
    return pages;
}

// The letters of a language: the exemplar characters of its locale data (CLDR, through ICU), in both
// cases. Those of Chinese and Japanese list the common ideographs only; names use rarer ones, so any
// ideograph counts for them.
class LanguageLetters {
public:
    explicit LanguageLetters(const QByteArray& language) {
        UErrorCode status = U_ZERO_ERROR;
        ULocaleData* data = ulocdata_open(language.constData(), &status);
        if (U_FAILURE(status) || !data) return;
        m_set = ulocdata_getExemplarSet(data, nullptr, USET_CASE_INSENSITIVE, ULOCDATA_ES_STANDARD, &status);
        ulocdata_close(data);
        if (U_FAILURE(status)) {
            if (m_set) uset_close(m_set);
            m_set = nullptr;
            return;
        }
        uset_freeze(m_set);
        m_ideographs = uset_contains(m_set, 0x4E00) || uset_contains(m_set, 0x4EBA); // 一, 人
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

    // Whether the text reads as the language by its letters from outside ASCII: there is one, and every
    // one of them is the language's. A language without such letters (English) or without locale data
    // claims no text: symbols alone ("˜a—Y“c’†", a line of Japanese read as Windows-1252) are no language.
    bool hold(QStringView text) const {
        if (!m_set) return false;
        bool foreign = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            if (c < 0x80) continue;
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            }
            if (!QChar::isLetter(c)) continue;
            if (!uset_contains(m_set, UChar32(c)) && !(m_ideographs && QChar::script(c) == QChar::Script_Han))
                return false;
            foreign = true;
        }
        return foreign;
    }

private:
    USet* m_set = nullptr;
    bool m_ideographs = false;
};

// The weights below were measured on the code-page table (the code-page test; the code-page benchmark
// prints it): address books of 1, 3, 10, 30, 300 and 2,000 rows in nineteen languages, comma-separated
// and as vCards, each under its own locale and under foreign ones, with lines of Polish, Japanese,
// Chinese, Korean and Baltic names and random Russian and Chinese names. A candidate scores ICU's
// confidence (0 to 100), plus uchardet's weight when uchardet names it, plus the locale's when it is one of
// the locale's pages and its reading is of the locale's language. Beside each weight, the range in which
// the table holds (the others as chosen); outside it, cells fall. Those the table holds wrong under any
// weighing are listed with it.
struct Weights {
    int line, book; // for a line or two, for a whole address book
};
// uchardet's language models tell Latin pages apart where ICU's scores lie a few points apart (a Czech
// book scores 16 as Windows-1250 and 18 as Windows-1252), and know Baltic, Vietnamese and Thai text,
// which ICU does not. It decides a line of Czech, Hungarian, Turkish, Baltic or Vietnamese names under an
// English locale, where ICU is sure of Windows-1252 ("Dvoøák" at 58, "NguyêÞn" at 30, "Pçtersons" at
// 56). Line: 55 to 150 (at 50 "Jānis,Pētersons" under en_US is read as Windows-1252; at 180 its
// Windows-1252 outweighs the locale on the vCard of a line of ideographs, "和雄,田中" under ja_JP). Book: 28
// to 400 and more (at 25, 31 cells fall: Lithuanian books under every locale, ICU's Windows-1252
// winning).
constexpr Weights kUchardet{70, 50};
// A line or two follows the user's language, where a reading in one of the locale's pages is of that
// language: only the language tells Czech "Dvořák" from "Dvoøák", and a Japanese line "和雄,田中" from
// its Windows-1252 reading "˜a—Y,“c’†", of which ICU is sure at 75 to 98 and uchardet too. So the weight
// outweighs ICU and uchardet together. Line: 160 to 1,000 and more (at 155 the vCard of "家豪,陳" under
// zh_TW is read as Windows-1252). A book follows its text, the locale deciding between readings the
// detectors score close together. Book: 3 to 75 (at 2 the vCards of a Chinese book of random names under
// zh_CN are read as Windows-1251; at 80 Hebrew books under el_GR are read as Greek).
constexpr Weights kLocale{250, 15};
// The weight Windows-1252 had of its own as the page of most Latin text is gone: the signatures and
// uchardet decide a Western line now. The table held with it from 0 to 35 on a line and 0 to 20 on a
// book; at 20 a Latvian line under an English locale ("Jānis,Pētersons": ICU 56 for Windows-1252,
// uchardet naming ISO-8859-13) was read as Windows-1252.
// The words from which a sample counts as a book, up to which as a line or two; in between, the weights
// go from one to the other.
constexpr qsizetype kLineWords = 6, kBookWords = 16;

int weightFor(const Weights& w, qsizetype words) {
    if (words <= kLineWords) return w.line;
    if (words >= kBookWords) return w.book;
    return int(w.line - (w.line - w.book) * (words - kLineWords) / (kBookWords - kLineWords));
}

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
    Candidates found;
    addIcuAnswers(sample, found);
    const QByteArray uchardet = uchardetAnswer(sample);
    if (!uchardet.isEmpty()) found.add(uchardet, 0);
    const UserLocale locale = userLocale();
    const QList<QByteArray> ownPages = localePages(locale);
    for (const QByteArray& page : ownPages)
        found.add(page, 0);
    found.add(kWindows1252, 0);

    const qsizetype words = foreignWords(sample);
    const int localeWeight = weightFor(kLocale, words), uchardetWeight = weightFor(kUchardet, words);
    const LanguageLetters& letters = LanguageLetters::of(
        locale.language == "sr" && locale.modifier == "latin" ? QByteArrayLiteral("sr_Latn") : locale.language);
    struct Scored {
        QByteArray name;
        int score;
        Reading reading;
    };
    QList<Scored> scored;
    for (const Candidate& c : std::as_const(found.list())) {
        Reading reading = readIn(sample, c.name);
        int score = c.confidence;
        if (c.name == uchardet) score += uchardetWeight;
        if (localeWeight > 0 && ownPages.contains(c.name) && reading.whole &&
            letters.hold(composedText(reading.text)))
            score += localeWeight;
        scored.append({c.name, score, std::move(reading)});
    }
    // The best scored reading that shows no signature of a wrong code page, the first of equal ones in
    // the order found (ICU's, a Windows page before its ISO sibling); when every reading shows one, the
    // best scored.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const Scored& a, const Scored& b) { return a.score > b.score; });
    for (const Scored& s : std::as_const(scored))
        if (s.reading.whole && readsAsWords(s.reading.text)) return s.name;
    // None reads as words; the detectors may have missed the page (a line of Ukrainian, which ICU's
    // Russian model does not take): the first of the other languages' pages that does.
    QList<QByteArray> tried;
    for (const Scored& s : std::as_const(scored))
        tried << s.name;
    for (const LocalePage& page : kLocalePages) {
        const QByteArray name(page.codePage);
        if (tried.contains(name)) continue;
        if (const Reading reading = readIn(sample, name); reading.whole && readsAsWords(reading.text))
            return name;
        tried << name;
    }
    return scored.first().name;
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
        return composedText(decoder.decode(QByteArrayView(bytes).sliced(utf16->markSize)));
    }
    const QByteArrayView text = withoutUtf8Mark(bytes);
    if (text.isValidUtf8()) return composedText(QString::fromUtf8(text));
    return decodeCodePage(text, detectCodePage(legacyLines(text)));
}

} // namespace platform
