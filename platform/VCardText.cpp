/*
 * Turns the raw bytes of vCard values and parameters into text, and splits and unescapes that
 * text. Bytes go through decodeKnownBytes first: a character set it knows decides, otherwise the
 * bytes must be valid UTF-8, and decodeValueBytes adds Windows-1252 as the last resort.
 * FileCodePage serves the values left over: its constructor finds the page and its scripts from a
 * sample, and fromValidUtf8 later weighs two readings of one value against those scripts.
 * Components must be split while still escaped, since unescaping first would make "\;" look like a
 * separator.
 */
#include "platform/VCardText.h"

#include "platform/CodePage.h"
#include "platform/TextFile.h"

#include <QStringDecoder>
#include <cstring>

namespace platform {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

namespace {

bool nameIs(const QByteArray& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name.compare(n, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString unescapeView(QStringView text) {
    // An escape pair shrinks to one character and nothing grows, so the input's size is always
    // enough room.
    QString out(text.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has no partner and is kept as it is.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar n = text.at(++i);
            *o++ = n == QLatin1Char('n') || n == QLatin1Char('N') ? QChar('\n') : n;
        } else {
            *o++ = c;
        }
    }
    out.truncate(o - out.constData());
    return out;
}

} // namespace

QByteArray decodeQuotedPrintable(QByteArrayView bytes) {
    QByteArray out(bytes.size(), Qt::Uninitialized);
    char* o = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Both digits must lie inside the input: "=4" at the end stays as written, while "=41"
        // becomes "A".
        if (c == '=' && i + 2 < bytes.size()) {
            const int hi = hexValue(bytes[i + 1]), lo = hexValue(bytes[i + 2]);
            if (hi >= 0 && lo >= 0) {
                *o++ = char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        *o++ = c;
    }
    out.truncate(o - out.constData());
    return out;
}

std::optional<QString> decodeKnownBytes(QByteArrayView bytes, const QByteArray& charset) {
    // The names of UTF-8 and ASCII count as no name, so such values still have to pass the UTF-8
    // check below.
    const bool named = !charset.isEmpty() && !nameIs(charset, {"UTF-8", "UTF8", "US-ASCII", "ASCII"});
    if (named) {
        if (nameIs(charset, {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1", "LATIN-1"}))
            return QString::fromLatin1(bytes);
        if (nameIs(charset, {"WINDOWS-1252", "CP1252", "CP-1252", "X-CP1252"})) return decodeCp1252(bytes);
        QStringDecoder other(charset.constData());
        if (other.isValid()) return composedText(other.decode(bytes));
    }
    // UTF-8, and what names a character set that is not known: read as UTF-8 when it is.
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    // Stateless makes a sequence cut off at the end an error; otherwise the decoder would hold it
    // back for a next call and report none.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return std::nullopt;
    return composedText(std::move(text)); // the same letters as a name typed here
}

QString decodeValueBytes(QByteArrayView bytes, const QByteArray& charset) {
    std::optional<QString> text = decodeKnownBytes(bytes, charset);
    return text ? *std::move(text) : decodeCp1252(bytes);
}

QString decodeParameterValue(QByteArrayView bytes) {
    QString raw = decodeValueBytes(bytes);
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (raw.size() >= 2 && raw.startsWith(QLatin1Char('"')) && raw.endsWith(QLatin1Char('"')))
        raw = raw.sliced(1, raw.size() - 2);
    // This must come before the "^" pairs are read, so that a quote written as "^'" survives:
    // "a^'b" in quotes becomes a"b.
    raw.remove(QLatin1Char('"')); // quotes around part of a value ("work","voice")
    if (!raw.contains(QLatin1Char('^'))) return raw;
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        // A pair is consumed whole, so "^^n" gives "^n" and not a line break. With any other
        // character after it the "^" stays.
        if (c == QLatin1Char('^') && i + 1 < raw.size()) {
            const QChar n = raw.at(i + 1);
            if (n == QLatin1Char('n') || n == QLatin1Char('N') || n == QLatin1Char('^') ||
                n == QLatin1Char('\'')) {
                out.append(n == QLatin1Char('^')    ? QChar('^')
                           : n == QLatin1Char('\'') ? QChar('"')
                                                    : QChar('\n'));
                ++i;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

QString unescapeText(const QString& text) {
    return text.contains(QLatin1Char('\\')) ? unescapeView(text) : text;
}

// "a\;b;c" gives "a;b" and "c". Empty text gives one empty part, and a ";" at the end adds an
// empty last part.
QStringList splitComponents(QStringView text) {
    QStringList parts;
    parts.reserve(text.count(QLatin1Char(';')) + 1);
    qsizetype start = 0;
    // Set for the current part only, so that parts without a backslash are copied directly.
    bool escaped = false;
    const auto part = [&](qsizetype end) {
        const QStringView v = text.sliced(start, end - start);
        parts.append(escaped ? unescapeView(v) : v.toString());
        start = end + 1;
        escaped = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\')) {
            escaped = true;
            // Skips the escaped character, so its ";" does not split. After two backslashes a ";"
            // does split, as the second one was the escaped character.
            ++i;
        } else if (text.at(i) == QLatin1Char(';')) {
            part(i);
        }
    }
    part(text.size());
    return parts;
}

namespace {

// The script of a letter that gives evidence of a page: one from outside ASCII, of a script of its own.
std::optional<QChar::Script> foreignScript(char32_t c) {
    if (c < 0x80 || !QChar::isLetter(c)) return std::nullopt;
    const QChar::Script script = scriptGroup(c);
    if (script == QChar::Script_Common || script == QChar::Script_Inherited) return std::nullopt;
    return script;
}

} // namespace

// The decoder is built from m_name, so m_name must stay declared before m_decoder. Each script is
// kept once; a sample without letters from outside ASCII leaves the list empty.
FileCodePage::FileCodePage(QByteArrayView sample) : m_name(detectCodePage(sample)), m_decoder(m_name) {
    for (const char32_t c : m_decoder.decode(sample).toUcs4())
        if (const std::optional<QChar::Script> script = foreignScript(c);
            script && !m_scripts.contains(*script))
            m_scripts.append(*script);
}

QString FileCodePage::fromValidUtf8(QByteArrayView bytes, QString utf8) {
    if (isAscii(bytes)) return utf8;
    const bool noLetter = holdsNoLetter(utf8);
    // A reading without letters is no proof of UTF-8, so it is compared with the file's page even
    // if it would pass as words.
    if (!noLetter && readsAsWords(utf8, m_scripts)) return utf8;
    QString legacy = m_decoder.decode(bytes);
    // When neither reading holds a letter there is nothing to choose by, and UTF-8 stays.
    return readsAsWords(legacy, m_scripts) && !(noLetter && holdsNoLetter(legacy)) ? legacy : utf8;
}

// ASCII characters are passed over: "½ kg" gives true despite its letters, while plain "kg" and
// empty text give false, as nothing in them lies outside ASCII.
bool holdsNoLetter(QStringView text) {
    bool outside = false;
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80) continue;
        outside = true;
        if (foreignScript(c)) return false;
    }
    return outside;
}

} // namespace platform
