// Header and body texts of mail. The MIME library decodes a run of base64 encoded words as one piece and
// loses what follows the first "=" padding, and stops its base64 body decoder at the first padding of a
// body made of several blocks; both are decoded here instead.
#include <gmime/gmime.h>

#include "platform/MailText.h"

#include "platform/CodePage.h"
#include "platform/Iso2022.h"
#include "platform/TextFile.h"

#include <QStringDecoder>
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Q encoding: "_" is a blank, "=XX" a byte; an "=" without two hex digits stays.
QByteArray decodeQ(QByteArrayView text) {
    return QByteArray::fromPercentEncoding(text.toByteArray().replace('_', ' '), '=');
}

// An encoded word starting at `at` ("=?" already seen): its character set, its decoded bytes and the
// index just after its closing "?=". False when the text there is no encoded word.
//
// The encoded text ends at the first "?=" and holds no blank. A "?" alone is let through (some programs
// leave a question mark unencoded: "=?UTF-8?Q?Why??="), but not the start of another word: an opener
// that never closes would otherwise swallow the encoded words after it, and every opener of a run that
// never closes would be looked at up to the end of the header. So each opener's text ends at the next
// opener at the latest, and a header is read in one pass.
bool encodedWord(QByteArrayView raw, qsizetype at, QByteArray& charset, QByteArray& bytes, qsizetype& end) {
    const qsizetype n = raw.size();
    qsizetype i = at + 2;
    const qsizetype csStart = i;
    while (i < n && raw[i] != '?' && !isBlank(raw[i]))
        ++i;
    if (i == csStart || i + 2 >= n || raw[i] != '?') return false;
    const char encoding = raw[i + 1];
    if (raw[i + 2] != '?' || !(encoding == 'B' || encoding == 'b' || encoding == 'Q' || encoding == 'q'))
        return false;
    charset = raw.sliced(csStart, i - csStart).toByteArray();
    if (const qsizetype star = charset.indexOf('*'); star >= 0) charset.truncate(star); // RFC 2231 language
    const qsizetype textStart = i + 3;
    qsizetype j = textStart;
    while (j + 1 < n && !(raw[j] == '?' && raw[j + 1] == '=')) {
        if (isBlank(raw[j])) return false;
        // "=?" is the start of a word unless its "?" begins the closing "?=" (base64 padding before it).
        if (raw[j] == '=' && raw[j + 1] == '?' && !(j + 2 < n && raw[j + 2] == '=')) return false;
        ++j;
    }
    if (j + 1 >= n) return false;
    const QByteArrayView text = raw.sliced(textStart, j - textStart);
    bytes = (encoding == 'B' || encoding == 'b') ? QByteArray::fromBase64(text.toByteArray()) : decodeQ(text);
    end = j + 2;
    return true;
}

bool sameCharset(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break inside a header value is always followed by white space, which stays.
QByteArray unfolded(QByteArrayView raw) {
    QByteArray out;
    out.reserve(raw.size());
    for (const char c : raw)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

// A piece of an unfolded header value: plain text as written, or an encoded word.
struct Piece {
    bool word = false;
    QByteArray charset; // of a word
    QByteArray bytes;   // a word's decoded bytes; plain text as written
    QByteArray raw;     // a word as written
};

std::vector<Piece> piecesOf(const QByteArray& text) {
    std::vector<Piece> pieces;
    QByteArray plain;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        Piece word{true, {}, {}, {}};
        qsizetype end = 0;
        if (text[i] == '=' && i + 1 < n && text[i + 1] == '?' &&
            encodedWord(text, i, word.charset, word.bytes, end)) {
            if (!plain.isEmpty()) pieces.push_back({false, {}, std::exchange(plain, {}), {}});
            word.raw = text.sliced(i, end - i);
            pieces.push_back(std::move(word));
            i = end;
            continue;
        }
        plain += text[i];
        ++i;
    }
    if (!plain.isEmpty()) pieces.push_back({false, {}, std::move(plain), {}});
    return pieces;
}

bool isLegacy(const Piece& p) {
    return !p.word && !QByteArrayView(p.bytes).isValidUtf8();
}

QByteArray legacyTextOf(const std::vector<Piece>& pieces) {
    QByteArray text;
    for (const Piece& p : pieces)
        if (isLegacy(p)) text.append(p.bytes).append('\n');
    return text;
}

// The page of a header's legacy text: the message's when given, else detected over the text itself.
QByteArray pageFor(const std::vector<Piece>& pieces, const QByteArray& legacyPage) {
    if (!legacyPage.isEmpty()) return legacyPage;
    const QByteArray text = legacyTextOf(pieces);
    return text.isEmpty() ? QByteArray() : detectCodePage(text);
}

QString plainText(const QByteArray& bytes, const QByteArray& page) {
    if (QByteArrayView(bytes).isValidUtf8()) return QString::fromUtf8(bytes);
    return decodeCodePage(bytes, page);
}

// A header as runs: plain text, and adjacent words of one character set joined as bytes (a character
// may be split across two); the white space between two encoded words is dropped.
struct Run {
    bool word = false;
    QByteArray charset;
    QByteArray bytes;
    std::optional<QString> named; // a word's text in its own set, when that holds it

    // A word that neither its set nor UTF-8 reads: text in some page the set's name stands for.
    bool unread() const { return word && !named && !QByteArrayView(bytes).isValidUtf8(); }
};

std::vector<Run> runsOf(const std::vector<Piece>& pieces) {
    std::vector<Run> runs;
    runs.reserve(pieces.size());
    bool afterWord = false;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const Piece& p = pieces[k];
        if (!p.word) {
            const bool betweenWords = afterWord && k + 1 < pieces.size() && pieces[k + 1].word &&
                                      std::all_of(p.bytes.cbegin(), p.bytes.cend(), isBlank);
            if (!betweenWords) runs.push_back({false, {}, p.bytes, {}});
            continue;
        }
        if (!runs.empty() && runs.back().word &&
            (runs.back().bytes.isEmpty() || sameCharset(p.charset, runs.back().charset))) {
            runs.back().charset = p.charset;
            runs.back().bytes += p.bytes;
        } else {
            runs.push_back({true, p.charset, p.bytes, {}});
        }
        afterWord = true;
    }
    for (Run& r : runs)
        if (r.word) r.named = MailText::namedText(r.bytes, r.charset);
    return runs;
}

} // namespace

void MailText::initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

MailText::WordPages::Name* MailText::WordPages::nameFor(const QByteArray& name) {
    if (const auto found = m_names.find(name); found != m_names.end()) return &found.value();
    if (m_names.size() < kNamesApart) return &m_names.insert(name, {}).value();
    return &m_rest;
}

void MailText::WordPages::gather(QByteArrayView raw) {
    if (!raw.contains("=?")) return;
    for (const Run& r : runsOf(piecesOf(unfolded(raw))))
        if (r.unread()) add(r.charset, r.bytes);
}

void MailText::WordPages::add(QByteArrayView charset, QByteArrayView bytes) {
    const QByteArray lower = charset.toByteArray().toLower();
    Name* name = nameFor(lower);
    // Names past the first few are known as the rest's, with no sample of their own.
    if (name == &m_rest) m_restNames.insert(lower);
    QByteArray& sample = name->sample;
    if (sample.size() >= kLegacySample) return;
    sample.append(bytes.first(std::min(bytes.size(), kLegacySample - sample.size()))).append('\n');
}

std::optional<QByteArray> MailText::WordPages::pageOf(QByteArrayView charset) const {
    const QByteArray name = charset.toByteArray().toLower();
    const auto found = m_names.constFind(name);
    const Name* of = found != m_names.cend()      ? &found.value()
                     : m_restNames.contains(name) ? &m_rest
                                                  : nullptr;
    if (!of) return std::nullopt;
    if (!of->page) of->page = detectCodePage(of->sample);
    return of->page;
}

QString MailText::decodeHeader(QByteArrayView raw, const QByteArray& legacyPage, const WordPages* wordPages) {
    const std::vector<Piece> pieces = piecesOf(unfolded(raw));
    const std::vector<Run> runs = runsOf(pieces);
    // Words that their set does not hold are read in the header's page; with neither a page given nor
    // legacy text outside the words, in the page of their set's name.
    const QByteArray page = pageFor(pieces, legacyPage);
    std::optional<WordPages> own; // the header's own words, weighed when the names given do not serve
    const auto pageOfWord = [&](const Run& r) {
        if (!page.isEmpty()) return page;
        if (wordPages)
            if (std::optional<QByteArray> found = wordPages->pageOf(r.charset)) return *std::move(found);
        if (!own) {
            own.emplace();
            for (const Run& word : runs)
                if (word.unread()) own->add(word.charset, word.bytes);
        }
        return own->pageOf(r.charset).value_or(QByteArray());
    };
    QString out;
    for (const Run& r : runs)
        out += r.named      ? *r.named
               : r.unread() ? decodeCodePage(r.bytes, pageOfWord(r))
                            : plainText(r.bytes, page);
    return out.trimmed();
}

QByteArray MailText::legacyHeaderText(QByteArrayView raw) {
    if (raw.isValidUtf8()) return {}; // the usual case: no piece of it can be legacy text
    return legacyTextOf(piecesOf(unfolded(raw)));
}

QByteArray MailText::withPlainTextInUtf8(QByteArrayView raw, const QByteArray& legacyPage) {
    const QByteArray text = unfolded(raw);
    if (QByteArrayView(text).isValidUtf8()) return text;
    const std::vector<Piece> pieces = piecesOf(text);
    const QByteArray page = pageFor(pieces, legacyPage);
    QByteArray out;
    for (const Piece& p : pieces) {
        if (p.word)
            out += p.raw;
        else if (!isLegacy(p))
            out += p.bytes;
        else // the mark that hides encoded words from the library never comes from the text itself
            out += decodeCodePage(p.bytes, page).replace(QChar(0xE000), QChar::ReplacementCharacter).toUtf8();
    }
    return out;
}

namespace {

// Text that no reading of the bytes in a legacy set gives: the stand-ins a converter puts for bytes it
// cannot map (the replacement character, private use, SUB for bytes that hold none).
bool hasStandIn(QStringView text, QByteArrayView bytes) {
    const bool sub = !bytes.contains('\x1A');
    return std::any_of(text.begin(), text.end(), [sub](QChar c) {
        return c == QChar::ReplacementCharacter || (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF) ||
               (sub && c.unicode() == 0x1A);
    });
}

// The bytes through the system's converter of that name, as GMime names it; none when it has no such
// converter or the bytes are no text of its set.
std::optional<QString> throughIconv(QByteArrayView bytes, const QByteArray& name) {
    MailText::initLibrary();
    const char* iconvName = g_mime_charset_iconv_name(name.constData());
    gsize written = 0;
    GError* error = nullptr;
    gchar* converted = g_convert(bytes.data(), bytes.size(), "UTF-8", iconvName, nullptr, &written, &error);
    if (!converted) {
        g_clear_error(&error);
        return std::nullopt;
    }
    QString text = QString::fromUtf8(converted, qsizetype(written));
    g_free(converted);
    return text;
}

// The bytes in a set by the name the program's converters know it by, else the system's converter.
std::optional<QString> heldIn(QByteArrayView bytes, const QByteArray& name) {
    QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) return throughIconv(bytes, name);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || hasStandIn(text, bytes)) return std::nullopt;
    return text;
}

// The converter of an encoding of the label table. The standard reads its GBK with the gb18030
// decoder, its Big5 as Big5-HKSCS, its Shift_JIS as Windows' 932 and its EUC-KR as Windows' 949, each
// the set the programs that wrote the label meant, of which the named one is a part; ISO-8859-8-I is
// ISO-8859-8 in logical order. The sets the standard reads as one replacement character (ISO-2022-KR,
// ISO-2022-CN, HZ: it keeps pages from hiding text behind escapes) are read here in their own form: a
// mail of an old Korean or Chinese program is text, and a replacement character would lose all of it.
// x-user-defined is no set of a mail program: none.
QByteArray converterOf(const QByteArray& encoding, const QByteArray& label) {
    static const std::pair<const char*, const char*> kConverters[] = {
        {"GBK", "GB18030"},           {"gb18030", "GB18030"},    {"Big5", "Big5-HKSCS"},
        {"Shift_JIS", "windows-31j"}, {"EUC-KR", "windows-949"}, {"ISO-8859-8-I", "ISO-8859-8"},
        {"x-user-defined", ""},
    };
    if (encoding == "replacement") return label == "replacement" ? QByteArray() : label;
    for (const auto& [name, converter] : kConverters)
        if (encoding == name) return QByteArray(converter);
    return encoding;
}

// The labels of ASCII in the standard's table.
bool isAsciiLabel(const QByteArray& name) {
    return name == "us-ascii" || name == "ascii" || name == "ansi_x3.4-1968";
}

} // namespace

std::optional<QString> MailText::namedText(QByteArrayView bytes, QByteArrayView charset) {
    if (bytes.isEmpty()) return QString();
    const QByteArray name = charset.toByteArray().trimmed().toLower();
    // Text of a Japanese, Korean or Chinese mail program that names no set is in an ISO-2022 form, told
    // by its escapes, which would otherwise pass for ASCII and go as control characters.
    if (name.isEmpty())
        if (const std::optional<QByteArray> form = iso2022Form(bytes)) return decodeCodePage(bytes, *form);
    const QByteArray encoding = name.isEmpty() ? QByteArray("UTF-8") : encodingOfLabel(name);
    // Text labelled UTF-8 that is not is some program's legacy text, read in the message's page.
    if (encoding == "UTF-8") {
        if (!bytes.isValidUtf8()) return std::nullopt;
        return QString::fromUtf8(bytes);
    }
    if (encoding == "windows-1252") {
        // An ASCII label promises no byte past 0x7F; where there are some and they read as UTF-8, a
        // program sent UTF-8 under its default label, and read as Windows-1252 every letter would turn
        // into two.
        if (isAsciiLabel(name) && bytes.isValidUtf8()) return QString::fromUtf8(bytes);
        return decodeCp1252(bytes);
    }
    if (encoding == "UTF-16LE" || encoding == "UTF-16BE") {
        QStringDecoder decoder(encoding == "UTF-16LE" ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(bytes);
        if (decoder.hasError()) return std::nullopt;
        return text;
    }
    if (encoding.isEmpty()) return throughIconv(bytes, name); // a name outside the table
    const QByteArray converter = converterOf(encoding, name);
    if (converter.isEmpty()) return std::nullopt;
    return heldIn(bytes, converter);
}

QString MailText::toUnicode(QByteArrayView bytes, QByteArrayView charset, const QByteArray& legacyPage) {
    if (std::optional<QString> text = namedText(bytes, charset)) return *std::move(text);
    if (bytes.isValidUtf8()) return QString::fromUtf8(bytes); // a set named that does not hold them
    return decodeCodePage(bytes, legacyPage.isEmpty() ? detectCodePage(bytes) : legacyPage);
}

QByteArray MailText::legacyLines(QByteArrayView text) {
    return platform::legacyLines(text, kLegacySample);
}

QByteArray MailText::decodeBase64Blocks(QByteArrayView encoded) {
    QByteArray out, block;
    bool padded = false;
    for (const char c : encoded) {
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                              c == '+' || c == '/';
        if (alphabet) {
            if (padded) {
                out += QByteArray::fromBase64(block);
                block.clear();
                padded = false;
            }
            block += c;
        } else if (c == '=') {
            block += c;
            padded = true;
        }
    }
    out += QByteArray::fromBase64(block);
    return out;
}

} // namespace platform
