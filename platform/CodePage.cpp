#include "platform/CodePage.h"

#include "platform/TextFile.h"

#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <memory>
#include <unicode/ucsdet.h>

namespace platform {
namespace {

const QByteArray kWindows1252 = QByteArrayLiteral("windows-1252");

// The detector's own level of certainty, from 0 to 100, from which its first answer is taken as it is.
constexpr int32_t kLeastConfidence = 50;

struct DetectorClose {
    void operator()(UCharsetDetector* d) const { ucsdet_close(d); }
};

// ICU's language models for these ISO pages serve the Windows pages of the same languages too; it names
// the Windows page only when the text holds one of the bytes 0x80-0x9F, where the two differ most. The
// files met here come from Windows, so the Windows page is the reading ("Άννα" is written with a byte
// that ISO-8859-7 holds as a quotation mark; ISO-8859-1 is held by Windows-1252 as a whole).
QByteArray windowsPageOf(const QByteArray& name) {
    static const std::pair<const char*, const char*> kSiblings[] = {
        {"ISO-8859-1", "windows-1252"}, {"ISO-8859-2", "windows-1250"}, {"ISO-8859-7", "windows-1253"},
        {"ISO-8859-8", "windows-1255"}, {"ISO-8859-9", "windows-1254"},
    };
    for (const auto& [iso, windows] : kSiblings)
        if (name.compare(iso, Qt::CaseInsensitive) == 0) return QByteArray(windows);
    return name;
}

struct Answers {
    QList<QByteArray> ranked; // the detector's answers that are legacy code pages Qt decodes, best first
    bool confident = false;   // the first of them is the detector's first answer, with confidence >= 50
};

Answers detectorAnswers(QByteArrayView sample) {
    Answers answers;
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
        // Text that is not UTF-8 is not UTF-8, whatever the guess, and UTF-16 was recognised before.
        if (qstrnicmp(found, "UTF-", 4) == 0) continue;
        const QByteArray name = windowsPageOf(QByteArray(found));
        if (answers.ranked.contains(name) || !QStringDecoder(name.constData()).isValid()) continue;
        if (i == 0) answers.confident = confidence >= kLeastConfidence;
        answers.ranked.append(name);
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

// Whether a reading of text in a code page reads as words, that is shows none of the signatures of a
// wrong code page: a word of three or more letters that are all Latin letters from outside ASCII
// (Cyrillic or Greek read as Windows-1252: "Ïåòðîâ"), a symbol between two letters (Central European
// read as Windows-1252: "Œl¹ski"), a word of letters of two scripts (Western text read as
// Windows-1251: "Mьller"), bytes the code page does not hold or holds as control characters.
bool readsAsWords(QStringView text) {
    qsizetype letters = 0;        // of the word being read
    bool foreignLatinOnly = true; // its letters are all Latin ones from outside ASCII
    QChar::Script script = QChar::Script_Common;
    bool afterLetter = false, symbolAfterLetter = false;
    const auto wordEnds = [&] {
        const bool signature = letters >= 3 && foreignLatinOnly;
        letters = 0;
        foreignLatinOnly = true;
        script = QChar::Script_Common;
        return signature;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (c == QChar::ReplacementCharacter || (c >= 0x80 && c <= 0x9F)) return false;
        const bool letter = QChar::isLetter(c);
        if (letter || QChar::isMark(c)) {
            if (symbolAfterLetter && letter) return false;
            symbolAfterLetter = false;
            if (!letter) continue;
            ++letters;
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
        symbolAfterLetter = afterLetter && isSymbol(c);
        afterLetter = false;
        if (wordEnds()) return false;
    }
    return !wordEnds();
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
    const Answers answers = detectorAnswers(sample);
    if (answers.confident) return answers.ranked.first();
    const QByteArray locale = localeCodePage();
    const bool localeIsWestern = locale == kWindows1252;
    if (!localeIsWestern && readsAsWords(decodeCodePage(sample, locale))) return locale;
    if (readsAsWords(decodeCp1252(sample))) return kWindows1252;
    for (const QByteArray& name : answers.ranked) {
        if (name == kWindows1252 || (name == locale && !localeIsWestern)) continue; // read already
        if (readsAsWords(decodeCodePage(sample, name))) return name;
    }
    return locale;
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
    return m_decoder ? m_decoder->decode(bytes) : decodeCp1252(bytes);
}

QString decodeForeignText(const QByteArray& bytes) {
    if (const std::optional<Utf16Form> utf16 = utf16Form(bytes)) {
        QStringDecoder decoder(utf16->encoding, QStringDecoder::Flag::Stateless);
        return decoder.decode(QByteArrayView(bytes).sliced(utf16->markSize));
    }
    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
    if (text.isValidUtf8()) return QString::fromUtf8(text);
    // The detector looks at the lines that are not UTF-8 only: the names and places in them, not the
    // ASCII around them, tell the language and so the code page.
    QByteArray sample;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) end = text.size();
        const QByteArrayView line = text.sliced(start, end - start);
        if (!line.isValidUtf8()) sample.append(line).append('\n');
        start = end + 1;
    }
    return decodeCodePage(text, detectCodePage(sample));
}

} // namespace platform
