// The text of an HTML body. The markup is taken apart here, in one pass: an HTML parser's tree builder
// costs the square of its input on markup no mail program writes (gumbo takes about a minute for 100 KB
// of unclosed "<b>" or nested "<div>"). Character references are read by the HTML standard's own rules
// and table, through gumbo's tokenizer, one reference at a time: the 2,231 names of the standard (with
// the old ones that need no ";"), numeric references with the Windows-1252 reading of 128 to 159.
#include "platform/MailText.h"

#include <gumbo.h>

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace platform {

namespace {

// The longest name of the standard's table ("CounterClockwiseContourIntegral").
constexpr qsizetype kLongestName = 31;

bool isAsciiAlnum(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isDigit(QChar c, bool hex) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (hex && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')));
}

// The text of a document's body as gumbo built it.
QString bodyText(const GumboNode* root) {
    QString text;
    if (!root || root->type != GUMBO_NODE_ELEMENT) return text;
    const GumboVector& parts = root->v.element.children;
    for (unsigned i = 0; i < parts.length; ++i) {
        const auto* part = static_cast<const GumboNode*>(parts.data[i]);
        if (part->type != GUMBO_NODE_ELEMENT || part->v.element.tag != GUMBO_TAG_BODY) continue;
        const GumboVector& children = part->v.element.children;
        for (unsigned k = 0; k < children.length; ++k) {
            const auto* child = static_cast<const GumboNode*>(children.data[k]);
            if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE)
                text += QString::fromUtf8(child->v.text.text);
        }
    }
    return text;
}

// The references of one HTML text, each read once: a body repeats the few it holds.
class References {
public:
    // A reference as written from its "&" ("&eacute;", "&amp", "&#150;") as text: what the standard
    // reads of it, followed by what it leaves as written ("&notit;" is "¬it;").
    QString read(QStringView written) {
        const QString key = written.toString();
        if (const auto found = m_read.constFind(key); found != m_read.cend()) return found.value();
        QString text = parsed(key);
        m_read.insert(key, text);
        return text;
    }

private:
    static QString parsed(const QString& written) {
        // A letter before the reference: the document's first characters are its body's, so that a
        // reference that stands for white space is not dropped as space before the document starts.
        const QByteArray document = "x" + written.toLatin1();
        GumboOptions options = kGumboDefaultOptions;
        options.max_errors = 0; // a reference without ";" is a parse error: none is kept
        GumboOutput* output =
            gumbo_parse_with_options(&options, document.constData(), size_t(document.size()));
        if (!output) return written;
        const QString text = bodyText(output->root);
        gumbo_destroy_output(&options, output);
        if (!text.startsWith(u'x')) return written;
        // A no-break space is a blank of the plain text, as the body's own no-break spaces are.
        return text.mid(1).replace(QChar(0xA0), u' ');
    }

    QHash<QString, QString> m_read;
};

// Where a reference that starts at the "&" at `at` ends: after its name or digits, and after the ";"
// that follows them; `at` itself when none starts there ("&" alone, "& ", "&#x;"). A name is looked at
// up to the length of the longest: what follows stays text.
qsizetype referenceEnd(const QString& html, qsizetype at) {
    const qsizetype n = html.size();
    qsizetype k = at + 1;
    if (k < n && html[k] == u'#') {
        ++k;
        const bool hex = k < n && (html[k] == u'x' || html[k] == u'X');
        if (hex) ++k;
        const qsizetype digits = k;
        while (k < n && isDigit(html[k], hex))
            ++k;
        if (k == digits) return at;
    } else {
        const qsizetype name = k;
        while (k < n && k - name < kLongestName && isAsciiAlnum(html[k]))
            ++k;
        if (k == name) return at;
    }
    if (k < n && html[k] == u';') ++k;
    return k;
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
    References references;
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
            if (const qsizetype end = referenceEnd(html, i); end > i) {
                text += references.read(QStringView(html).sliced(i, end - i));
                i = end;
                continue;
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
