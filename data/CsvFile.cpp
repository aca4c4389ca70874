#include "data/CsvFile.h"

#include "platform/CodePage.h"
#include "platform/Iso2022.h"
#include "platform/TextFile.h"

namespace {

constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kComma = QLatin1Char(',');
constexpr QChar kCr = QLatin1Char('\r');
constexpr QChar kLf = QLatin1Char('\n');

bool isLineEnd(QChar c) {
    return c == kCr || c == kLf;
}

char16_t code(QChar c) {
    return c.unicode();
}
char16_t code(char c) {
    return static_cast<unsigned char>(c);
}

// Old DOS programs end a text file with Ctrl-Z (SUB, 0x1A), some with several or with a line end after
// it: where that closing stretch begins, or the text's size when it has none.
template <typename View> qsizetype endOfDosText(View text) {
    qsizetype end = text.size();
    for (qsizetype i = text.size(); i > 0; --i) {
        const char16_t c = code(text[i - 1]);
        if (c == 0x1A)
            end = i - 1;
        else if (c != u'\r' && c != u'\n')
            break;
    }
    return end;
}

// Reads the text one record at a time; the position and the line number move together.
class Reader {
public:
    explicit Reader(const QString& text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    CsvFile::Record next() {
        CsvFile::Record record;
        record.line = m_line;
        if (takeLineEnd()) return record; // an empty line: a record without fields
        for (;;) {
            QString field;
            const bool closed = readField(&field);
            record.fields << field;
            if (!closed) {
                record.problem = CsvFile::kUnclosedQuote;
                return record;
            }
            if (atEnd() || takeLineEnd()) return record;
            ++m_pos; // the comma after the field
            // A comma that ends the line (or the file) ends the last field and starts none.
            if (atEnd() || takeLineEnd()) return record;
        }
    }

private:
    // Takes one line end (CR LF counts as one) at the position; false when there is none.
    bool takeLineEnd() {
        if (atEnd() || !isLineEnd(m_text.at(m_pos))) return false;
        if (m_text.at(m_pos) == kCr && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == kLf) ++m_pos;
        ++m_pos;
        ++m_line;
        return true;
    }

    // Reads one field up to (not including) the comma or line end that follows it; false when a quoted
    // field runs to the end of the text without its closing quote.
    bool readField(QString* field) {
        if (!atEnd() && m_text.at(m_pos) == kQuote) {
            ++m_pos;
            for (;;) {
                const qsizetype quote = m_text.indexOf(kQuote, m_pos);
                const qsizetype stop = quote < 0 ? m_text.size() : quote;
                countLines(m_pos, stop);
                field->append(QStringView(m_text).sliced(m_pos, stop - m_pos));
                if (quote < 0) {
                    m_pos = m_text.size();
                    return false;
                }
                m_pos = quote + 1;
                if (m_pos < m_text.size() && m_text.at(m_pos) == kQuote) {
                    field->append(kQuote);
                    ++m_pos;
                    continue;
                }
                break;
            }
        }
        // Unquoted text, or text after a closing quote: as it stands, up to the comma or the line end.
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == kComma || isLineEnd(c)) break;
            ++m_pos;
        }
        field->append(QStringView(m_text).sliced(start, m_pos - start));
        return true;
    }

    // Counts the line ends inside a quoted stretch (CR LF as one), so that each record knows its line.
    void countLines(qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const QChar c = m_text.at(i);
            if (c == kLf || (c == kCr && (i + 1 >= m_text.size() || m_text.at(i + 1) != kLf))) ++m_line;
        }
    }

    const QString& m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
};

} // namespace

QString CsvFile::decode(const QByteArray& bytes) {
    // The end mark goes first. A file in an ISO-2022 form is read with its escapes, which carry its
    // shifts. From other 8-bit text the control characters go before its code page is weighed, where one
    // counts against every reading (a Ctrl-Z left inside the file where two were joined); vertical tab
    // and form feed stay in the text read, for each value to take as a line break or a space by what it
    // holds. From UTF-16 text, whose bytes they split, the controls go after decoding. The decoded text
    // is composed.
    QString text;
    if (platform::utf16Form(bytes)) {
        text = platform::decodeForeignText(bytes);
        text.truncate(endOfDosText(QStringView(text)));
    } else {
        const QByteArray kept = bytes.first(endOfDosText(QByteArrayView(bytes)));
        if (const std::optional<QByteArray> form = platform::iso2022Form(kept))
            text = platform::decodeCodePage(kept, *form);
        else if (!platform::hasStrayControl(QByteArrayView(kept)))
            text = platform::decodeForeignText(kept);
        else
            text =
                platform::decodeCodePage(platform::withoutStrayControlsButBreaks(kept),
                                         platform::foreignTextCodePage(platform::withoutStrayControls(kept)));
    }
    // What is left (a SUB that a decoder puts for a byte its page does not hold, a control in UTF-16 or
    // ISO-2022 text) goes; vertical tab and form feed stay for the values.
    if (platform::hasStrayControl(text))
        text.removeIf([](QChar c) {
            return platform::isStrayControl(c.unicode()) && !platform::isBreakControl(c.unicode());
        });
    return text;
}

CsvFile::Records CsvFile::parse(const QString& text) {
    Records records;
    Reader reader(text);
    while (!reader.atEnd())
        records.push_back(reader.next());
    return records;
}
