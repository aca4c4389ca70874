// Header and body texts of mail. The MIME library decodes a run of base64 encoded words as one piece and
// loses what follows the first "=" padding, and stops its base64 body decoder at the first padding of a
// body made of several blocks; both are decoded here instead.
#include <gmime/gmime.h>

#include "platform/MailText.h"
#include "platform/TextFile.h"

#include <QHash>
#include <mutex>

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

} // namespace

void MailText::initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

QString MailText::decodeHeader(QByteArrayView raw) {
    // Unfold: a line break inside a header value is always followed by white space, which stays.
    QByteArray unfolded;
    unfolded.reserve(raw.size());
    for (const char c : raw)
        if (c != '\r' && c != '\n') unfolded += c;

    QString out;
    QByteArray pendingCharset, pendingBytes; // decoded words not yet turned into text
    QByteArray plain;                        // raw text since the last encoded word
    bool afterWord = false;
    const auto flushWords = [&] {
        if (!pendingBytes.isEmpty()) out += toUnicode(pendingBytes, pendingCharset);
        pendingBytes.clear();
        pendingCharset.clear();
    };
    const qsizetype n = unfolded.size();
    for (qsizetype i = 0; i < n;) {
        QByteArray charset, bytes;
        qsizetype end = 0;
        if (unfolded[i] == '=' && i + 1 < n && unfolded[i + 1] == '?' &&
            encodedWord(unfolded, i, charset, bytes, end)) {
            const bool onlyBlanks = std::all_of(plain.cbegin(), plain.cend(), isBlank);
            if (!(afterWord && onlyBlanks)) {
                flushWords();
                out += decodeText(plain);
            }
            plain.clear();
            // Words of one character set are joined as bytes first: a character may be split across two.
            if (!pendingBytes.isEmpty() && !sameCharset(charset, pendingCharset)) flushWords();
            pendingCharset = charset;
            pendingBytes += bytes;
            afterWord = true;
            i = end;
            continue;
        }
        plain += unfolded[i];
        ++i;
    }
    flushWords();
    out += decodeText(plain);
    return out.trimmed();
}

QString MailText::toUnicode(QByteArrayView bytes, QByteArrayView charset) {
    if (bytes.isEmpty()) return {};
    const QByteArray name = charset.toByteArray().trimmed().toLower();
    if (name.isEmpty() || name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii")
        return decodeText(bytes.toByteArray());
    initLibrary();
    const char* iconvName = g_mime_charset_iconv_name(name.constData());
    gsize written = 0;
    GError* error = nullptr;
    gchar* converted = g_convert(bytes.data(), bytes.size(), "UTF-8", iconvName, nullptr, &written, &error);
    if (!converted) {
        g_clear_error(&error);
        return decodeText(bytes.toByteArray());
    }
    QString text = QString::fromUtf8(converted, qsizetype(written));
    g_free(converted);
    return text;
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

namespace {

QString entity(QStringView name) {
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},  {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("copy"), QStringLiteral("©")},  {QStringLiteral("reg"), QStringLiteral("®")},
        {QStringLiteral("euro"), QStringLiteral("€")},  {QStringLiteral("mdash"), QStringLiteral("—")},
        {QStringLiteral("ndash"), QStringLiteral("–")}, {QStringLiteral("hellip"), QStringLiteral("…")}};
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = (name.size() > 1 && (name[1] == u'x' || name[1] == u'X'))
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        if (!ok) return {};
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return QString(QChar(0xFFFD));
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    return named.value(name.toString());
}

bool breaksLine(QStringView tag) {
    static const QStringList blocks{QStringLiteral("br"),  QStringLiteral("p"),  QStringLiteral("div"),
                                    QStringLiteral("tr"),  QStringLiteral("li"), QStringLiteral("h1"),
                                    QStringLiteral("h2"),  QStringLiteral("h3"), QStringLiteral("h4"),
                                    QStringLiteral("h5"),  QStringLiteral("h6"), QStringLiteral("table"),
                                    QStringLiteral("ul"),  QStringLiteral("ol"), QStringLiteral("blockquote"),
                                    QStringLiteral("pre"), QStringLiteral("hr")};
    for (const QString& b : blocks)
        if (tag.compare(b, Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

QString MailText::plainFromHtml(const QString& html) {
    QString text;
    text.reserve(html.size());
    const qsizetype n = html.size();
    bool blank = false; // white space of the source is shown as one blank
    for (qsizetype i = 0; i < n;) {
        const QChar c = html[i];
        if (c == u'<') {
            if (html.mid(i, 4) == QLatin1String("<!--")) {
                const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
                if (end < 0) break;
                i = end + 3;
                continue;
            }
            qsizetype j = i + 1;
            const bool closing = j < n && html[j] == u'/';
            if (closing) ++j;
            const qsizetype nameStart = j;
            while (j < n && (html[j].isLetterOrNumber()))
                ++j;
            const QStringView tag = QStringView(html).sliced(nameStart, j - nameStart);
            const qsizetype close = html.indexOf(u'>', j);
            if (close < 0) break;
            i = close + 1;
            if (!closing && (tag.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0 ||
                             tag.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0 ||
                             tag.compare(QLatin1String("head"), Qt::CaseInsensitive) == 0)) {
                const QString endTag = QStringLiteral("</") + tag.toString();
                const qsizetype end = html.indexOf(endTag, i, Qt::CaseInsensitive);
                if (end < 0) break;
                const qsizetype endClose = html.indexOf(u'>', end);
                if (endClose < 0) break;
                i = endClose + 1;
                continue;
            }
            if (breaksLine(tag)) {
                text += u'\n';
                blank = false;
            }
            continue;
        }
        if (c.isSpace()) {
            blank = true;
            ++i;
            continue;
        }
        if (blank && !text.isEmpty() && !text.endsWith(u'\n')) text += u' ';
        blank = false;
        if (c == u'&') {
            const qsizetype semi = html.indexOf(u';', i + 1);
            if (semi > i + 1 && semi - i <= 10) {
                const QString decoded = entity(QStringView(html).sliced(i + 1, semi - i - 1));
                if (!decoded.isEmpty()) {
                    text += decoded;
                    i = semi + 1;
                    continue;
                }
            }
        }
        text += c;
        ++i;
    }
    // Lines trimmed, runs of empty lines made one.
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() && (lines.isEmpty() || lines.last().isEmpty())) continue;
        lines << trimmed;
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace platform
