// A fourth set, of free text: short sentences of running text as a note or a line of a mail holds them,
// written by translators no one here knows, in packages the system installs (scripts/install-deps.sh):
// Debian's translated manual pages, and for a language they do not cover, the translated help of the
// desktop (gnome-user-docs, gedit-common). Each package's file list (/var/lib/dpkg/info/<package>.list)
// names its pages, so the sentences are the same on every machine with the same packages. Translated
// program messages (gettext catalogues) are not read. No choice of the detection was made on it.
#include "tests/support/CorpusNames.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <optional>
#include <zlib.h>

namespace corpus {
namespace {

struct Source {
    const char* language; // as the corpus names it
    const char* name;
    const char* package; // whose file list names the pages
    const char* under;   // the pages' folder, as the list names it
};

// Slovak, Estonian, Hebrew, Arabic and Thai: no package of running text in those languages was found
// beside translated program messages (the Hebrew, Arabic and Thai help of the desktop is left in English
// but for its titles), so the set has no books of them; nor of Basque and Occitan, whose translated help
// is an editor's alone.
constexpr Source kSources[] = {
    {"en", "English", "manpages", "/usr/share/man/man"},
    {"fr", "French", "manpages-fr", "/usr/share/man/fr/"},
    {"de", "German", "manpages-de", "/usr/share/man/de/"},
    {"es", "Spanish", "manpages-es", "/usr/share/man/es/"},
    {"it", "Italian", "manpages-it", "/usr/share/man/it/"},
    {"pt", "Portuguese", "manpages-pt-br", "/usr/share/man/pt_BR/"},
    {"sv", "Swedish", "manpages-sv", "/usr/share/man/sv/"},
    {"da", "Danish", "manpages-da", "/usr/share/man/da/"},
    {"nl", "Dutch", "manpages-nl", "/usr/share/man/nl/"},
    {"nb", "Norwegian", "manpages-nb", "/usr/share/man/nb/"},
    {"fi", "Finnish", "manpages-fi", "/usr/share/man/fi/"},
    {"pl", "Polish", "manpages-pl", "/usr/share/man/pl/"},
    {"cs", "Czech", "manpages-cs", "/usr/share/man/cs/"},
    {"hu", "Hungarian", "manpages-hu", "/usr/share/man/hu/"},
    {"ro", "Romanian", "manpages-ro", "/usr/share/man/ro/"},
    {"hr", "Croatian", "gnome-user-docs", "/usr/share/help/hr/"},
    {"sl", "Slovene", "gnome-user-docs", "/usr/share/help/sl/"},
    {"ca", "Catalan", "gnome-user-docs", "/usr/share/help/ca/"},
    {"gl", "Galician", "gnome-user-docs", "/usr/share/help/gl/"},
    {"tr", "Turkish", "manpages-tr", "/usr/share/man/tr/"},
    {"vi", "Vietnamese", "manpages-vi", "/usr/share/man/vi/"},
    {"lt", "Lithuanian", "gnome-user-docs", "/usr/share/help/lt/"},
    {"lv", "Latvian", "gnome-user-docs", "/usr/share/help/lv/"},
    {"ru", "Russian", "manpages-ru", "/usr/share/man/ru/"},
    {"uk", "Ukrainian", "manpages-uk", "/usr/share/man/uk/"},
    {"bg", "Bulgarian", "gedit-common", "/usr/share/help/bg/"},
    {"el", "Greek", "manpages-el", "/usr/share/man/el/"},
    {"zh-Hans", "Chinese (Simplified)", "manpages-zh", "/usr/share/man/zh_CN/"},
    {"zh-Hant", "Chinese (Traditional)", "manpages-zh", "/usr/share/man/zh_TW/"},
    {"ja", "Japanese", "manpages-ja", "/usr/share/man/ja/"},
    {"ko", "Korean", "gnome-user-docs", "/usr/share/help/ko/"},
};

constexpr qsizetype kMostSentences = 400; // of a language
constexpr int kMostOfAPage = 3;           // so that one long page does not make a language's notes
constexpr qsizetype kShortest = 12, kLongest = 90;

QByteArray gunzipped(const QString& path) {
    QByteArray out;
    gzFile file = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!file) return out;
    char buffer[16384];
    int n = 0;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0)
        out.append(buffer, n);
    gzclose(file);
    return out;
}

// The pages of a package under a folder, sorted.
QStringList pagesOf(const Source& s) {
    QFile list(QStringLiteral("/var/lib/dpkg/info/%1.list").arg(QString::fromLatin1(s.package)));
    if (!list.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QByteArray& line : list.readAll().split('\n'))
        if (line.startsWith(s.under) && (line.endsWith(".gz") || line.endsWith(".page")))
            out << QString::fromUtf8(line);
    std::sort(out.begin(), out.end());
    return out;
}

// A roff line's text with its escapes resolved; none when an escape is one a note would not hold.
std::optional<QString> roffText(const QString& line) {
    static const QHash<QString, QString> kNamed{
        {"aq", "'"},  {"lq", "“"},  {"rq", "”"}, {"Fo", "«"}, {"Fc", "»"}, {"em", "—"}, {"en", "–"},
        {"dq", "\""}, {"oq", "‘"},  {"cq", "’"}, {"hy", "-"}, {"co", "©"}, {"bu", "•"}, {"fo", "‹"},
        {"fc", "›"},  {"rs", "\\"}, {"ti", "~"}, {"ha", "^"}, {"ga", "`"}, {"sl", "/"}, {"mi", "-"},
    };
    QString out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i >= line.size()) return std::nullopt;
        const QChar e = line[i];
        const auto named = [&](qsizetype at, qsizetype length) -> std::optional<QString> {
            const auto found = kNamed.constFind(line.mid(at, length));
            if (found == kNamed.constEnd()) return std::nullopt;
            return *found;
        };
        switch (e.unicode()) {
        case '-':
            out += QLatin1Char('-');
            break;
        case ' ':
        case '~':
            out += QLatin1Char(' ');
            break;
        case '&':
        case '/':
        case ',':
        case '|':
        case '^':
        case 'c':
            break;
        case 'e':
            out += QLatin1Char('\\');
            break;
        case 'f': // a font: \fB, \f(CW, \f[BI]
            if (i + 1 < line.size() && line[i + 1] == QLatin1Char('(')) {
                i += 3;
            } else if (i + 1 < line.size() && line[i + 1] == QLatin1Char('[')) {
                const qsizetype end = line.indexOf(QLatin1Char(']'), i);
                if (end < 0) return std::nullopt;
                i = end;
            } else {
                ++i;
            }
            break;
        case '(': {
            const std::optional<QString> n = named(i + 1, 2);
            if (!n) return std::nullopt;
            out += *n;
            i += 2;
            break;
        }
        case '[': {
            const qsizetype end = line.indexOf(QLatin1Char(']'), i);
            const std::optional<QString> n = end < 0 ? std::nullopt : named(i + 1, end - i - 1);
            if (!n) return std::nullopt;
            out += *n;
            i = end;
            break;
        }
        default:
            return std::nullopt; // strings, sizes, motions: not text a note holds
        }
    }
    return out;
}

// The paragraphs of a manual page made of text lines only: one broken by a request (a font macro holding
// an option's name, a list item) is left out whole.
QStringList roffParagraphs(const QString& page) {
    QStringList out;
    QString paragraph;
    bool whole = true;
    const auto end = [&] {
        if (whole && !paragraph.isEmpty()) out << paragraph.simplified();
        paragraph.clear();
        whole = true;
    };
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\''))) {
            static const QRegularExpression kBreaks(QStringLiteral("^[.'](PP|LP|P|TP|IP|HP|SH|SS|TH|br|sp|"
                                                                   "nf|fi|RS|RE|EX|EE|UR|UE|MT|ME|TQ|in|ti|"
                                                                   "ad|na|ce|\\\\\")?(\\s|$)"));
            if (line.contains(kBreaks)) {
                end();
            } else {
                whole = false; // a font macro or another inline request
            }
            continue;
        }
        if (line.trimmed().isEmpty()) {
            end();
            continue;
        }
        const std::optional<QString> text = roffText(line);
        if (!text) {
            whole = false;
            continue;
        }
        paragraph += QLatin1Char(' ') + *text;
    }
    end();
    return out;
}

// The paragraphs of a help page (Mallard XML): the text of each <p>, its inline elements' text kept.
QStringList mallardParagraphs(const QString& page) {
    static const QRegularExpression kParagraph(QStringLiteral("<p(\\s[^>]*)?>(.*?)</p>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression kTag(QStringLiteral("<[^>]*>"));
    QStringList out;
    for (auto it = kParagraph.globalMatch(page); it.hasNext();) {
        QString text = it.next().captured(2);
        if (text.contains(QLatin1String("<p")) || text.contains(QLatin1String("<code"))) continue;
        text.remove(kTag);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&nbsp;"), QLatin1String(" "))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        if (!text.contains(QLatin1Char('&'))) out << text.simplified();
    }
    return out;
}

// A paragraph's sentences, and the paragraph itself when it is one short line without an end (a Thai
// paragraph has no full stop).
QStringList sentencesOf(const QString& paragraph) {
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < paragraph.size(); ++i) {
        const char16_t c = paragraph[i].unicode();
        const bool wide = c == u'。' || c == u'！' || c == u'？';
        const bool end = wide || ((c == u'.' || c == u'!' || c == u'?') &&
                                  (i + 1 == paragraph.size() || paragraph[i + 1] == QLatin1Char(' ')));
        if (!end) continue;
        out << paragraph.mid(start, i + 1 - start).trimmed();
        start = i + 1;
    }
    if (start == 0) out << paragraph;
    return out;
}

// Whether a sentence is one a note would hold: of a note's length, beginning with a letter, without the
// signs of a command, a path or markup, and of its language: a letter outside ASCII in a Latin language
// (any character outside ASCII in English), most letters of another script in the others (the help of a
// language is partly left in English).
bool noteLike(const QString& s, const QByteArray& language, bool latin) {
    if (s.size() < kShortest || s.size() > kLongest || !s[0].isLetter()) return false;
    static const QRegularExpression kCode(QStringLiteral("[<>{}\\[\\]=/\\\\|_$#@*`%]|--|\\.\\.|https?:"));
    if (s.contains(kCode)) return false;
    // Parentheses and quotation marks in pairs, as a writer closes them.
    if (s.count(QLatin1Char('(')) != s.count(QLatin1Char(')')) || s.count(QLatin1Char('"')) % 2) return false;
    if (language == "en")
        return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() >= 0x80; });
    int letters = 0, own = 0;
    for (const char32_t c : s.toUcs4()) {
        if (!QChar::isLetter(c)) continue;
        ++letters;
        own += latin ? c >= 0x80 : QChar::script(c) != QChar::Script_Latin;
    }
    return latin ? own > 0 : 2 * own > letters;
}

QStringList sentencesFrom(const Source& s, bool latin) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& path : pagesOf(s)) {
        const bool mallard = path.endsWith(QLatin1String(".page"));
        QByteArray bytes;
        if (mallard) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
        } else {
            bytes = gunzipped(path);
        }
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString page = utf8.decode(bytes);
        if (utf8.hasError() || page.isEmpty()) continue; // a page in another encoding is left out
        int taken = 0;
        for (const QString& paragraph : mallard ? mallardParagraphs(page) : roffParagraphs(page)) {
            for (const QString& sentence : sentencesOf(paragraph)) {
                const QString note = sentence.normalized(QString::NormalizationForm_C);
                if (taken >= kMostOfAPage || !noteLike(note, s.language, latin) || seen.contains(note))
                    continue;
                seen.insert(note);
                out << note;
                ++taken;
            }
        }
        if (out.size() >= kMostSentences) break;
    }
    return out;
}

} // namespace

QList<Names> freeTextNames() {
    QList<Names> out;
    static const QByteArray kOtherScripts[] = {"ru", "uk", "bg", "el", "zh-Hans", "zh-Hant", "ja", "ko"};
    for (const Source& s : kSources) {
        // The header an English mail program writes: the notes are the text measured.
        Names n = measuredNames(s.language, s.name);
        n.notes = sentencesFrom(s, std::find(std::begin(kOtherScripts), std::end(kOtherScripts),
                                             QByteArray(s.language)) == std::end(kOtherScripts));
        if (!n.notes.isEmpty()) out << n; // none when the package is not installed
    }
    return out;
}

} // namespace corpus
