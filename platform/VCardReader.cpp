#include "platform/VCardReader.h"

#include "platform/CodePage.h"
#include "platform/Iso2022.h"
#include "platform/TextFile.h"
#include "platform/VCardText.h"

#include <QHash>
#include <QStringDecoder>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The bytes equal the word in capitals, ignoring the case of ASCII letters.
bool equalsAscii(QByteArrayView bytes, QByteArrayView upper) {
    if (bytes.size() != upper.size()) return false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != upper[i]) return false;
    }
    return true;
}

QByteArrayView trimmed(QByteArrayView v) {
    qsizetype b = 0, e = v.size();
    while (b < e && isBlank(v[b]))
        ++b;
    while (e > b && isBlank(v[e - 1]))
        --e;
    return v.sliced(b, e - b);
}

// Names and type values that come on nearly every line share one string each, in capitals, instead of
// each line making its own.
class CommonWords {
public:
    CommonWords() {
        static const char kWords[] =
            "BEGIN END VERSION N FN ORG TITLE TEL EMAIL ADR LABEL URL NOTE PHOTO LOGO KEY SOUND AGENT KIND "
            "REV UID BDAY NICKNAME CATEGORIES PRODID ROLE X-ABLABEL X-ABUID X-ABADR TYPE ENCODING CHARSET "
            "PREF VALUE LANGUAGE WORK HOME VOICE CELL FAX PAGER MSG INTERNET JPEG PNG GIF QUOTED-PRINTABLE "
            "BASE64 B 8BIT UTF-8 URI TEXT 1 2 3";
        const QByteArrayView all(kWords, qsizetype(sizeof kWords) - 1);
        qsizetype start = 0;
        while (start < all.size()) {
            qsizetype end = all.indexOf(' ', start);
            if (end < 0) end = all.size();
            const QByteArrayView word = all.sliced(start, end - start);
            if (word.size() < kLongest) m_byLength[word.size()].append({word, QString::fromLatin1(word)});
            start = end + 1;
        }
    }
    // The shared string when the bytes are one of the words in any case, else null.
    const QString* find(QByteArrayView bytes) const {
        if (bytes.size() >= kLongest) return nullptr;
        for (const Word& w : m_byLength[bytes.size()])
            if (equalsAscii(bytes, w.ascii)) return &w.text;
        return nullptr;
    }
    QString upper(QByteArrayView bytes) const {
        const QString* w = find(bytes);
        return w ? *w : QString::fromLatin1(bytes).toUpper();
    }
    QString asWritten(QByteArrayView bytes) const {
        const QString* w = find(bytes);
        return w ? *w : QString::fromLatin1(bytes);
    }

private:
    static constexpr qsizetype kLongest = 17;
    struct Word {
        QByteArrayView ascii;
        QString text;
    };
    QList<Word> m_byLength[kLongest]; // by length: a word is looked for among those of its length only
};

const CommonWords& commonWords() {
    static const CommonWords words;
    return words;
}

bool isPlainAscii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '"' || c == '^') return false;
    return true;
}

// Physical lines of the input: CR LF, LF and CR all end a line. The next line is looked at before it
// is taken, and the search for line ends never goes over the same bytes twice.
class Lines {
public:
    Lines(const QByteArray& bytes, qsizetype start)
        : m_data(bytes.constData()), m_size(bytes.size()), m_pos(start) {}

    bool atEnd() const { return m_pos >= m_size; }
    QByteArrayView peek() {
        locate();
        return QByteArrayView(m_data + m_pos, m_end - m_pos);
    }
    QByteArrayView take(int* number = nullptr) {
        const QByteArrayView line = peek();
        if (number) *number = m_number;
        m_pos = m_next;
        ++m_number;
        return line;
    }

private:
    // The nearest position at or after m_pos of the character, remembered until it is passed.
    qsizetype nearest(char c, qsizetype& cached) {
        if (cached < m_pos) {
            const void* hit = std::memchr(m_data + m_pos, c, size_t(m_size - m_pos));
            cached = hit ? static_cast<const char*>(hit) - m_data : m_size;
        }
        return cached;
    }
    void locate() {
        if (m_located == m_pos) return;
        m_end = std::min(nearest('\n', m_lf), nearest('\r', m_cr));
        if (m_end >= m_size)
            m_next = m_size;
        else if (m_data[m_end] == '\r' && m_end + 1 < m_size && m_data[m_end + 1] == '\n')
            m_next = m_end + 2;
        else
            m_next = m_end + 1;
        m_located = m_pos;
    }

    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos;
    qsizetype m_lf = -1, m_cr = -1;
    qsizetype m_located = -1, m_end = 0, m_next = 0;
    int m_number = 1;
};

// The head of a property line: "[group.]NAME *(;param) :".
struct Head {
    QString group, name; // copies: the line they were read from grows when its value is joined
    QList<VCardParameter> parameters;
    qsizetype colon = -1;
    bool quotedPrintable = false;
    bool base64 = false;
    QByteArray charset;
};

// The first ":" outside quoted parameter values; the first ":" at all when quotes are unbalanced.
qsizetype findColon(QByteArrayView line) {
    // Nearly always the first ":" of all, with no quote before it.
    const void* colon = std::memchr(line.data(), ':', size_t(line.size()));
    if (!colon) return -1;
    const qsizetype first = static_cast<const char*>(colon) - line.data();
    if (!std::memchr(line.data(), '"', size_t(first))) return first;
    bool inParams = false, inQuote = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"' && inParams)
            inQuote = !inQuote;
        else if (inQuote)
            continue;
        else if (c == ':')
            return i;
        else if (c == ';')
            inParams = true;
    }
    return inQuote ? line.indexOf(':') : -1;
}

bool isEncodingName(QByteArrayView v) {
    return equalsAscii(v, "QUOTED-PRINTABLE") || equalsAscii(v, "BASE64") || equalsAscii(v, "B") ||
           equalsAscii(v, "8BIT") || equalsAscii(v, "7BIT");
}

void addParameter(Head& head, QByteArrayView token) {
    token = trimmed(token);
    if (token.isEmpty()) return;
    VCardParameter p;
    const qsizetype eq = token.indexOf('=');
    QByteArrayView raw;
    if (eq < 0) { // 2.1: a bare value names its parameter by what it is
        raw = token;
        p.name = isEncodingName(raw) ? QStringLiteral("ENCODING") : QStringLiteral("TYPE");
    } else {
        p.name = commonWords().upper(trimmed(token.first(eq)));
        raw = trimmed(token.sliced(eq + 1));
    }
    if (isPlainAscii(raw)) { // the usual case, read without decoding
        if (isNamed(p.name, u"TYPE")) {
            qsizetype start = 0;
            while (start <= raw.size()) {
                qsizetype comma = raw.indexOf(',', start);
                if (comma < 0) comma = raw.size();
                const QByteArrayView t = trimmed(raw.sliced(start, comma - start));
                if (!t.isEmpty()) p.values.append(commonWords().upper(t));
                start = comma + 1;
            }
            if (p.values.isEmpty()) return;
        } else {
            p.values.append(commonWords().asWritten(raw));
        }
    } else if (isNamed(p.name, u"TYPE")) {
        const QString text = decodeParameterValue(raw);
        for (const QString& v : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString t = v.trimmed().toUpper();
            if (!t.isEmpty()) p.values.append(t);
        }
        if (p.values.isEmpty()) return;
    } else {
        p.values.append(decodeParameterValue(raw));
    }
    if (isNamed(p.name, u"ENCODING")) {
        for (const QString& v : p.values) {
            if (v.compare(u"QUOTED-PRINTABLE"_s, Qt::CaseInsensitive) == 0) head.quotedPrintable = true;
            if (v.compare(u"BASE64"_s, Qt::CaseInsensitive) == 0 ||
                v.compare(u"B"_s, Qt::CaseInsensitive) == 0)
                head.base64 = true;
        }
    } else if (isNamed(p.name, u"CHARSET")) {
        head.charset = p.values.first().toLatin1();
    }
    head.parameters.append(std::move(p));
}

bool parseHead(QByteArrayView line, Head& head) {
    head.colon = findColon(line);
    if (head.colon < 0) return false;
    const QByteArrayView before = line.first(head.colon);
    qsizetype semi = -1;
    bool inQuote = false;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] == ';') {
            semi = i;
            break;
        }
    }
    const QByteArrayView fullName = trimmed(semi < 0 ? before : before.first(semi));
    const qsizetype dot = fullName.indexOf('.');
    head.group = dot < 0 ? QString() : QString::fromLatin1(fullName.first(dot));
    head.name = commonWords().upper(dot < 0 ? fullName : fullName.sliced(dot + 1));
    if (semi < 0) return true;
    head.parameters.reserve(4);
    qsizetype start = semi + 1;
    for (qsizetype i = start; i <= before.size(); ++i) {
        const bool end = i == before.size();
        if (!end && before[i] == '"') inQuote = !inQuote;
        if (end || (before[i] == ';' && !inQuote)) {
            addParameter(head, before.sliced(start, i - start));
            start = i + 1;
        }
    }
    return true;
}

// "Work", "_$!<Work>!$_", "home"… as the type they name; empty for other labels.
QString labelType(const QString& label) {
    QStringView v(label);
    v = v.trimmed();
    if (v.startsWith(u"_$!<"_s) && v.endsWith(u">!$_"_s)) v = v.sliced(4, v.size() - 8);
    if (v.compare(u"work"_s, Qt::CaseInsensitive) == 0) return QStringLiteral("WORK");
    if (v.compare(u"home"_s, Qt::CaseInsensitive) == 0) return QStringLiteral("HOME");
    return {};
}

// A group's X-ABLabel naming work or home types the group's properties that carry neither (the last
// label of a group counts). Groups compare ignoring case. A damaged or hostile card may hold thousands of
// groups: each is found by its folded name, not by a walk over the others.
void applyGroupLabels(VCard& card) {
    QHash<QString, QString> labels; // folded group name → type
    for (const VCardProperty& p : card.properties) {
        if (p.group.isEmpty() || !isNamed(p.name, u"X-ABLABEL")) continue;
        QString type = labelType(p.value);
        if (!type.isEmpty()) labels.insert(p.group.toCaseFolded(), std::move(type));
    }
    if (labels.isEmpty()) return;
    for (VCardProperty& p : card.properties) {
        if (p.group.isEmpty() || p.hasType(u"WORK"_s) || p.hasType(u"HOME"_s)) continue;
        const auto l = labels.constFind(p.group.toCaseFolded());
        if (l != labels.cend()) p.parameters.append({QStringLiteral("TYPE"), {*l}});
    }
}

// Address books write the same few heads ("TEL;TYPE=WORK,VOICE", "item1.EMAIL;type=INTERNET") on
// line after line: each different head is read once per file and its reading shared after that. Only
// short heads are kept, and only so many, whatever the input holds.
class HeadCache {
public:
    bool parse(QByteArrayView line, Head& head) {
        const qsizetype colon = findColon(line);
        if (colon < 0) return false;
        const std::string_view key(line.data(), size_t(colon));
        const auto it = m_heads.find(key);
        if (it != m_heads.end()) {
            head = it->second;
            return true;
        }
        parseHead(line, head);
        if (colon <= kLongestKept && m_heads.size() < kMostKept) m_heads.emplace(std::string(key), head);
        return true;
    }

private:
    static constexpr qsizetype kLongestKept = 120;
    static constexpr size_t kMostKept = 512;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view>()(v); }
    };
    std::unordered_map<std::string, Head, KeyHash, std::equal_to<>> m_heads;
};

// Whether a file can hold values that are not UTF-8: it is not UTF-8 itself, or a quoted-printable value
// writes a byte from 0x80 up ("=C0").
bool mayHoldLegacyValues(const QByteArray& bytes) {
    if (!QByteArrayView(bytes).isValidUtf8()) return true;
    if (!isAscii(bytes) && holdsNoLetter(QString::fromUtf8(bytes))) return true;
    for (qsizetype at = bytes.indexOf('='); at >= 0 && at + 1 < bytes.size();
         at = bytes.indexOf('=', at + 1)) {
        const char c = bytes[at + 1];
        if ((c >= '8' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) return true;
    }
    return false;
}

// What the parser is reading for.
enum class Pass {
    Cards,    // the cards of a file of 8-bit text
    Unicode,  // the cards of a file that was UTF-16: its plain values are Unicode, whatever CHARSET says
    CodePage, // only the values that are in the file's code page (not UTF-8, no known CHARSET), as a sample
};

class Parser {
public:
    Parser(const QByteArray& bytes, VCardReadResult& result, const VCardReader::CardSink& sink,
           Pass pass = Pass::Cards)
        : m_bytes(bytes), m_lines(bytes, bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0), m_result(result),
          m_sink(sink), m_pass(pass) {}

    QByteArray takeSample() { return std::move(m_sample); }

    // The sample of the file's page: a line a card, of its values in the file's own text, as a
    // comma-separated file's row holds the same names, for the cards that hold a value of the page. Each
    // name counts once, as in the row: the formatted name repeats N's words, a label the address's. A
    // card cut before its END counts as well, up to the next BEGIN or the end of the file: its values
    // were decoded while it was read, and a damaged file may hold its only legacy values there.
    void cardSampled() {
        bool legacy = false, named = false, addressed = false;
        for (const SampledValue& v : std::as_const(m_cardValues)) {
            legacy = legacy || v.legacy;
            named = named || isNamed(v.name, u"N");
            addressed = addressed || isNamed(v.name, u"ADR");
        }
        if (legacy) {
            QByteArray line;
            for (const SampledValue& v : std::as_const(m_cardValues)) {
                if ((named && isNamed(v.name, u"FN")) || (addressed && isNamed(v.name, u"LABEL")) ||
                    isNamed(v.name, u"UID") || isNamed(v.name, u"REV") || isNamed(v.name, u"PRODID"))
                    continue;
                if (!line.isEmpty()) line.append(',');
                // A line break inside a value is one between words here: the card stays one line.
                line.append(QByteArray(v.bytes).replace('\r', ' ').replace('\n', ' '));
            }
            m_sample.append(line).append('\n');
        }
        m_cardValues.clear();
    }

    void run() {
        while (!m_lines.atEnd()) {
            int number = 0;
            const QByteArrayView first = m_lines.take(&number);
            // Empty lines are ignored; an indented line with nothing before it to continue (the rest of
            // skipped data) too.
            if (first.isEmpty() || isBlank(first[0])) continue;
            // The head is read before the value is joined: a quoted-printable value continues past a
            // soft line break whatever the next line starts with. Only a head that is itself folded is
            // read after unfolding.
            Head head;
            QByteArrayView line = first;
            if (!m_heads.parse(first, head)) {
                line = joined(first, false);
                if (!parseHead(line, head)) continue; // a line without ":" means nothing
            }
            if (head.base64) {
                skipBase64Lines(); // its folded lines too, without joining them
                line = line.first(head.colon + 1);
            } else {
                line = joined(line, head.quotedPrintable);
            }
            handle(head, line.sliced(head.colon + 1), number);
        }
        if (m_inCard) cardCut();
    }

private:
    // The card being read ends without its END: it is reported, not read; its values are weighed.
    void cardCut() {
        m_result.unclosedCards.append(m_card.line);
        if (m_pass == Pass::CodePage) cardSampled();
        m_inCard = false;
    }

    bool continues(QByteArrayView line, bool quotedPrintable) {
        if (m_lines.atEnd()) return false;
        if (quotedPrintable && line.endsWith('=')) return true;
        const QByteArrayView next = m_lines.peek();
        return !next.isEmpty() && isBlank(next[0]);
    }

    // The line with the lines that continue it: lines starting with a blank or a tab, less that one
    // character, and for a quoted-printable value whatever line follows one ending in "=" (the "="
    // removed). A line that nothing continues is handed back as it is, without a copy.
    QByteArrayView joined(QByteArrayView line, bool quotedPrintable) {
        if (!continues(line, quotedPrintable)) return line;
        if (line.data() != m_logical.constData()) {
            m_logical.resize(0); // keeps its capacity for the next line
            m_logical.append(line);
        }
        while (continues(m_logical, quotedPrintable)) {
            if (quotedPrintable && m_logical.endsWith('=')) {
                m_logical.chop(1);
                m_logical.append(m_lines.take());
            } else {
                m_logical.append(m_lines.take().sliced(1));
            }
        }
        return m_logical;
    }

    // Base64 data of 2.1 may go on over lines that are not indented; it ends at an empty line or at the
    // first line that holds a ":", which data never does and every property does. (A line of neither
    // would mean nothing if it were read as a property.)
    void skipBase64Lines() {
        while (!m_lines.atEnd()) {
            const QByteArrayView next = m_lines.peek();
            if (next.isEmpty()) {
                m_lines.take();
                return;
            }
            if (std::memchr(next.data(), ':', size_t(next.size()))) return;
            m_lines.take();
        }
    }

    void handle(const Head& head, QByteArrayView value, int line) {
        if (isNamed(head.name, u"BEGIN")) {
            const bool vcard = equalsAscii(trimmed(value), "VCARD");
            if (m_agentDepth > 0) {
                if (vcard) ++m_agentDepth;
                return;
            }
            if (m_inCard) {
                if (vcard && m_afterAgent) { // a 2.1 agent's card: skipped with its END
                    m_agentDepth = 1;
                    m_afterAgent = false;
                    return;
                }
                cardCut();
            }
            if (vcard) {
                m_inCard = true;
                m_card = VCard();
                m_cardValues.clear();
                m_card.line = line;
                m_card.properties.reserve(16);
                m_afterAgent = false;
            }
            return;
        }
        if (isNamed(head.name, u"END")) {
            if (!equalsAscii(trimmed(value), "VCARD")) return;
            if (m_agentDepth > 0) {
                --m_agentDepth;
            } else if (m_inCard) {
                if (m_pass == Pass::CodePage) {
                    cardSampled();
                } else {
                    applyGroupLabels(m_card);
                    if (m_sink) {
                        m_sink(m_card);
                    } else {
                        // A kept card holds what it read, not the room made for a card's usual lines: a
                        // file of many short cards would otherwise keep kilobytes for each.
                        m_card.properties.squeeze();
                        m_result.cards.append(m_card);
                    }
                }
                m_card = VCard();
                m_inCard = false;
            }
            return;
        }
        if (!m_inCard || m_agentDepth > 0) return;
        if (isNamed(head.name, u"VERSION")) {
            m_card.version = QString::fromLatin1(trimmed(value));
            m_afterAgent = false;
            return;
        }
        m_card.properties.append(property(head, value, line));
        m_afterAgent = isNamed(m_card.properties.last().name, u"AGENT");
    }

    VCardProperty property(const Head& head, QByteArrayView value, int line) {
        VCardProperty p;
        p.group = head.group;
        p.name = head.name;
        p.parameters = head.parameters;
        p.line = line;
        if (head.base64) return p; // photos and keys are not read
        QByteArray decoded;
        if (head.quotedPrintable) {
            decoded = decodeQuotedPrintable(value);
            value = decoded;
        }
        // Quoted-printable bytes are in the card's character set even in a file that was UTF-16.
        const bool unicode = m_pass == Pass::Unicode && !head.quotedPrintable;
        std::optional<QString> known = decodeKnownBytes(value, unicode ? QByteArray() : head.charset);
        if (m_pass == Pass::CodePage) {
            // A value of the file's page may be valid UTF-8 all the same, reading as symbols alone. Plain
            // ASCII is the file's own text too, which tells the card's language; a value in a named
            // character set or in UTF-8 is not.
            const bool legacy =
                !known || (head.charset.isEmpty() && !isAscii(value) && holdsNoLetter(*known));
            if (legacy || (head.charset.isEmpty() && isAscii(value)))
                m_cardValues.append({p.name, value.toByteArray(), legacy});
            return p;
        }
        QString text;
        if (!known)
            text = legacyPage(true)->decode(value);
        else if (m_pass == Pass::Cards && head.charset.isEmpty() && !isAscii(value))
            text =
                legacyPage(false) ? m_codePage->fromValidUtf8(value, *std::move(known)) : *std::move(known);
        else
            text = *std::move(known);
        // Composed already; a control character goes as from every file the program reads, a word
        // processor's line break parting the lines of a note or an address, the words of anything else,
        // within each component of a structured value.
        const bool control = hasStrayControl(text);
        const ValueLines lines =
            isNamed(p.name, u"NOTE") || isNamed(p.name, u"LABEL") || isNamed(p.name, u"ADR")
                ? ValueLines::Many
                : ValueLines::One;
        if (isNamed(p.name, u"N") || isNamed(p.name, u"ADR") || isNamed(p.name, u"ORG")) {
            p.components = splitComponents(text);
            if (control)
                for (QString& component : p.components)
                    component = importedText(std::move(component), lines);
        }
        if (control) text = importedText(std::move(text), lines);
        if (isNamed(p.name, u"TEL") && text.startsWith(u"tel:"_s, Qt::CaseInsensitive)) {
            const QStringList kind = p.parameter(u"VALUE"_s);
            if (!kind.isEmpty() && kind.first().compare(u"uri"_s, Qt::CaseInsensitive) == 0)
                text.remove(0, 4);
        }
        p.value = unescapeText(text);
        return p;
    }

    // The code page of the file's legacy values (neither UTF-8 nor in a named character set), detected
    // over all of them by a pass over the file that gathers them, at the first value that needs it: a
    // legacy one (surely), or one without CHARSET that is valid UTF-8 outside ASCII and so may be a legacy
    // one too. A legacy value always gets a page: the one detected, or the locale's when the sample holds
    // nothing to weigh. A value that only may be legacy gets none when the file has no legacy value.
    FileCodePage* legacyPage(bool surely) {
        if (!m_codePage) {
            if (surely)
                m_codePage.emplace(legacySample());
            else if (!m_unsureLooked && mayHoldLegacyValues(m_bytes) && !legacySample().isEmpty())
                m_codePage.emplace(legacySample());
            m_unsureLooked = true;
        }
        return m_codePage ? &*m_codePage : nullptr;
    }

    // The file's legacy values, gathered once.
    const QByteArray& legacySample() {
        if (!m_legacySample) {
            VCardReadResult ignored;
            Parser gather(m_bytes, ignored, m_sink, Pass::CodePage);
            gather.run();
            m_legacySample = gather.takeSample();
        }
        return *m_legacySample;
    }

    const QByteArray& m_bytes;
    Lines m_lines;
    VCardReadResult& m_result;
    const VCardReader::CardSink& m_sink;
    const Pass m_pass;
    std::optional<FileCodePage> m_codePage;
    std::optional<QByteArray> m_legacySample;
    bool m_unsureLooked = false; // whether a value that may be legacy asked for the page
    QByteArray m_sample;
    struct SampledValue {
        QString name;
        QByteArray bytes;
        bool legacy = false; // in the file's page: neither ASCII nor in a named character set
    };
    QList<SampledValue> m_cardValues; // of the card being read, for the sample
    QByteArray m_logical;
    HeadCache m_heads;
    VCard m_card;
    bool m_inCard = false;
    bool m_afterAgent = false;
    int m_agentDepth = 0;
};

} // namespace

VCardReadResult VCardReader::read(const QByteArray& bytes) {
    return read(bytes, CardSink());
}

VCardReadResult VCardReader::read(const QByteArray& bytes, const CardSink& eachCard) {
    VCardReadResult result;
    if (bytes.size() > kMaxBytes) {
        result.tooLarge = true;
        return result;
    }
    // A file saved as UTF-16, or in an ISO-2022 form (whose escapes would otherwise go as control
    // characters), is read as the same text in UTF-8.
    if (const std::optional<Utf16Form> utf16 = utf16Form(bytes)) {
        QStringDecoder decoder(utf16->encoding, QStringDecoder::Flag::Stateless);
        const QByteArray text =
            QString(decoder.decode(QByteArrayView(bytes).sliced(utf16->markSize))).toUtf8();
        Parser(text, result, eachCard, Pass::Unicode).run();
        return result;
    }
    if (const std::optional<QByteArray> form = iso2022Form(bytes)) {
        const QByteArray text = decodeCodePage(bytes, *form).toUtf8();
        Parser(text, result, eachCard, Pass::Unicode).run();
        return result;
    }
    Parser(bytes, result, eachCard).run();
    return result;
}

QByteArray VCardReader::codePageSample(const QByteArray& bytes) {
    VCardReadResult ignored;
    Parser gather(bytes, ignored, CardSink(), Pass::CodePage);
    gather.run();
    return gather.takeSample();
}

} // namespace platform
