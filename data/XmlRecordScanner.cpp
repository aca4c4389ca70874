/*
 * Cuts the Record elements out of a backup file while reading it in blocks, parses each alone and
 * hands it to a callback; the remaining text is gathered and parsed as the frame at the end.
 * scan() checks the encoding, scanBody() goes from one "<" to the next, and startTag() tracks the
 * depth and the current table and passes Records to record(). They share one sliding buffer in
 * which need() fetches and moves bytes, so positions are kept as offsets from m_pos. run() starts
 * from the members' initial values; region() sets its own.
 */
#include "data/XmlRecordScanner.h"

#include <QSet>
#include <cstring>

namespace {
// One mebibyte (1,048,576 bytes) a read. A longer Record still fits, since need() goes on adding
// blocks until the bytes asked for are there.
constexpr qsizetype kBlock = 1 << 20;
// pugixml's options for a backup file, for the parts as for the whole.
constexpr unsigned kOptions = pugi::parse_default | pugi::parse_fragment;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The characters pugixml takes into a name, and those a name may begin with.
bool isNameChar(unsigned char c) {
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == ':' || c == '-' || c == '.';
}
bool isNameStart(unsigned char c) {
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

// The encoding a declaration names, or empty text.
QByteArray declaredEncoding(const QByteArray& declaration) {
    // For encoding="UTF-8" the "=" is skipped and the quoted value comes back as utf-8. A value
    // without quotes, or with no closing quote, gives "?", which is no name scan() accepts, so
    // such a file ends as Unusual.
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0) return {};
    qsizetype i = at + 8;
    while (i < declaration.size() && (isBlank(declaration[i]) || declaration[i] == '='))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return "?";
    const qsizetype end = declaration.indexOf(declaration[i], i + 1);
    return end < 0 ? QByteArray("?") : declaration.mid(i + 1, end - i - 1).toLower();
}
} // namespace

XmlRecordScanner::Result XmlRecordScanner::run(QIODevice& file, const OnRecord& onRecord) {
    m_file = &file;
    m_end = -1;
    const bool scanned = scan(onRecord);
    m_buffer.clear();
    // Asked before scanned: after a failed read scanBody() just sees the end of the bytes and may
    // return true.
    if (m_readError) return Result::CannotRead;
    if (!scanned) return Result::Unusual;
    // The parse works inside m_frameText and the strings of m_frame point into it, so these bytes
    // have to stay unchanged as long as frame() is read.
    const pugi::xml_parse_result parsed = m_frame.load_buffer_inplace(
        m_frameText.data(), static_cast<size_t>(m_frameText.size()), kOptions, pugi::encoding_auto);
    if (!parsed) return Result::Unusual;
    // The scan and the parse must agree on the Data elements under the root.
    QStringList tables;
    for (pugi::xml_node data : m_frame.document_element().children("Data"))
        tables << QString::fromUtf8(data.attribute("Table").value());
    return tables == m_dataTables ? Result::Read : Result::Unusual;
}

XmlRecordScanner::Result XmlRecordScanner::region(QIODevice& file, qint64 from, qint64 to,
                                                  const QString& table, const OnRecord& onRecord) {
    m_file = &file;
    m_buffer.resize(0);
    m_bufferAt = from;
    m_end = to;
    m_pos = 0;
    m_eof = m_readError = m_hasNull = false;
    // These values put the scan where it stands just after the start tag of a Data element: depth
    // 2, inside the first root.
    m_depth = 2;
    m_roots = 1;
    m_inData = m_firstData = true;
    m_table = table;
    m_frameText.resize(0);
    if (!file.seek(from)) {
        m_error = file.errorString();
        return Result::CannotRead;
    }
    // The prologue checks of scan() are passed over, as the bytes start in the middle of the file.
    // Other mark-up between the Records goes to m_frameText but is not parsed here.
    const bool scanned = scanBody(onRecord) && !m_hasNull;
    if (m_readError) return Result::CannotRead;
    return scanned ? Result::Read : Result::Unusual;
}

// The call may move the bytes and set m_pos to 0, so pointers into m_buffer taken before it no
// longer hold; offsets from m_pos do.
bool XmlRecordScanner::need(qsizetype n) {
    while (m_buffer.size() - m_pos < n) {
        if (m_eof) return false;
        // What was read and not used yet moves to the front; the block's memory is kept.
        if (m_pos > 0) {
            const qsizetype left = m_buffer.size() - m_pos;
            std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, static_cast<size_t>(left));
            m_buffer.resize(left);
            // Moves with the cut, so that m_bufferAt + m_pos stays the file offset of the current
            // byte; the Spans are built from this sum.
            m_bufferAt += m_pos;
            m_pos = 0;
        }
        const qsizetype had = m_buffer.size();
        qint64 want = kBlock;
        // In a region the last read is shortened to what is left before m_end: with m_end 5000 and
        // the buffer reaching to 4200, 800 bytes are asked for.
        if (m_end >= 0) want = std::min<qint64>(want, m_end - (m_bufferAt + had));
        if (want <= 0) {
            m_eof = true;
            return false;
        }
        m_buffer.resize(had + want);
        const qint64 got = m_file->read(m_buffer.data() + had, want);
        if (got < 0) {
            m_readError = true;
            m_error = m_file->errorString();
        }
        m_buffer.resize(had + std::max<qint64>(got, 0));
        if (got <= 0) m_eof = true;
        // A Null character ends the text for pugixml; such a file is not read here.
        if (got > 0 && std::memchr(m_buffer.constData() + had, 0, static_cast<size_t>(got))) {
            m_eof = true;
            m_buffer.resize(had);
            m_hasNull = true;
            return false;
        }
    }
    return true;
}

qsizetype XmlRecordScanner::find(const char* text) {
    const qsizetype length = static_cast<qsizetype>(std::strlen(text));
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = m_buffer.indexOf(QByteArrayView(text, length), m_pos + from);
        if (at >= 0) return at - m_pos;
        // The last length - 1 bytes are searched again after the next read, as text may lie across
        // two blocks: for "-->" with 100 bytes on hand the search resumes at 98.
        from = std::max<qsizetype>(0, m_buffer.size() - m_pos - length + 1);
        if (!need(m_buffer.size() - m_pos + 1)) return -1;
    }
}

void XmlRecordScanner::keep(qsizetype n) {
    m_frameText.append(m_buffer.constData() + m_pos, n);
    m_pos += n;
}

bool XmlRecordScanner::scan(const OnRecord& onRecord) {
    // Encodings other than UTF-8 are pugixml's to convert.
    if (need(2) && ((static_cast<unsigned char>(m_buffer[0]) == 0xFE &&
                     static_cast<unsigned char>(m_buffer[1]) == 0xFF) ||
                    (static_cast<unsigned char>(m_buffer[0]) == 0xFF &&
                     static_cast<unsigned char>(m_buffer[1]) == 0xFE)))
        return false;
    if (need(5) && m_buffer.startsWith("<?xml")) {
        const qsizetype end = find("?>");
        if (end < 0) return false;
        const QByteArray encoding = declaredEncoding(m_buffer.mid(m_pos, end));
        if (!encoding.isEmpty() && encoding != "utf-8" && encoding != "utf8") return false;
    }
    return scanBody(onRecord);
}

bool XmlRecordScanner::scanBody(const OnRecord& onRecord) {
    for (;;) {
        if (!need(1)) break;
        if (m_buffer[m_pos] != '<') {
            // Text runs to the next "<". Blanks between the Records of a Data element are left out of the
            // frame: they are no node of it.
            const bool dropBlanks = m_inData && m_depth == 2;
            for (;;) {
                const char* start = m_buffer.constData() + m_pos;
                const auto* lt = static_cast<const char*>(
                    std::memchr(start, '<', static_cast<size_t>(m_buffer.size() - m_pos)));
                const qsizetype n = lt ? lt - start : m_buffer.size() - m_pos;
                // Each stretch up to the end of the buffer is judged by itself; one with any other
                // character goes to the frame whole.
                bool blank = dropBlanks;
                for (qsizetype i = 0; blank && i < n; ++i)
                    blank = isBlank(start[i]);
                if (blank)
                    m_pos += n;
                else
                    keep(n);
                if (lt || !need(1)) break;
            }
            continue;
        }
        if (!need(2)) return false;
        const char next = m_buffer[m_pos + 1];
        if (next == '?') {
            const qsizetype end = find("?>");
            if (end < 0) return false;
            keep(end + 2);
        } else if (next == '!') {
            if (!need(4)) return false;
            if (m_buffer.mid(m_pos, 4) == "<!--") {
                const qsizetype end = find("-->");
                if (end < 0) return false;
                keep(end + 3);
            } else if (need(9) && m_buffer.mid(m_pos, 9) == "<![CDATA[") {
                const qsizetype end = find("]]>");
                if (end < 0) return false;
                keep(end + 3);
            } else {
                return false; // a document type or other declaration
            }
        } else if (next == '/') {
            const qsizetype end = find(">");
            if (end < 0 || m_depth == 0) return false;
            // At depth 2 the tag closes a child of the root, so a Data element that was open ends
            // here.
            if (m_depth == 2) m_inData = false;
            --m_depth;
            keep(end + 1);
        } else if (!startTag(onRecord)) {
            return false;
        }
    }
    // Running out of bytes is a good end unless a Null character caused it. Elements left open
    // show up when run() parses the frame.
    return !m_hasNull;
}

bool XmlRecordScanner::startTag(const OnRecord& onRecord) {
    // The tag ends at the first ">" outside a quoted value; the bytes read so far are searched before more
    // are read.
    qsizetype i = 1;
    // i and quote live across reads, so the search resumes where it stopped. In A="x>y" the ">" is
    // inside quotes and does not end the tag.
    char quote = 0;
    for (bool found = false; !found;) {
        if (!need(i + 1)) return false;
        const char* bytes = m_buffer.constData() + m_pos;
        const qsizetype have = m_buffer.size() - m_pos;
        for (; i < have; ++i) {
            const char c = bytes[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                found = true;
                break;
            }
        }
    }
    const qsizetype tagEnd = i; // offset of ">"
    const bool empty = m_buffer[m_pos + tagEnd - 1] == '/';
    if (!isNameStart(static_cast<unsigned char>(m_buffer[m_pos + 1]))) return false;
    qsizetype nameEnd = 1;
    while (nameEnd < tagEnd && isNameChar(static_cast<unsigned char>(m_buffer[m_pos + nameEnd])))
        ++nameEnd;
    const QByteArrayView name(m_buffer.constData() + m_pos + 1, nameEnd - 1);

    if (m_depth == 2 && m_inData && name == "Record") return record(tagEnd, empty, onRecord);
    if (m_depth == 0) {
        ++m_roots;
    } else if (m_depth == 1 && m_roots == 1 && name == "Data") {
        // The Table attribute as the whole document's parse reads it.
        QByteArray tag(m_buffer.constData() + m_pos, tagEnd + 1);
        m_plainDataTags = m_plainDataTags && !tag.contains('&') && !tag.contains('\r') &&
                          !tag.contains('\n') && !tag.contains('\t');
        // A "/" goes in before the final ">", making an empty element that parses without its end
        // tag.
        if (!empty) tag.insert(tag.size() - 1, '/');
        if (!m_scratch.load_buffer(tag.constData(), static_cast<size_t>(tag.size()), kOptions,
                                   pugi::encoding_utf8))
            return false;
        m_table = QString::fromUtf8(m_scratch.first_child().attribute("Table").value());
        // The tables seen are looked up in a set: a file of many Data elements would otherwise cost the
        // square of their number.
        m_firstData = !m_seenTables.contains(m_table);
        m_seenTables.insert(m_table);
        m_dataTables << m_table;
        m_inData = !empty;
    }
    keep(tagEnd + 1);
    if (!empty) ++m_depth;
    return true;
}

bool XmlRecordScanner::record(qsizetype tagEnd, bool empty, const OnRecord& onRecord) {
    qsizetype end = tagEnd + 1;
    if (!empty) {
        // Blanks, then the end tag.
        while (need(end + 1) && isBlank(m_buffer[m_pos + end]))
            ++end;
        // A comment, text or child element inside the Record fails here. A start tag of 14 bytes
        // followed directly by the plain end tag gives 14 + 8 + 1 = 23 as the size of the Span.
        if (!need(end + 8) || m_buffer.mid(m_pos + end, 8) != "</Record") return false;
        end += 8;
        while (need(end + 1) && isBlank(m_buffer[m_pos + end]))
            ++end;
        if (!need(end + 1) || m_buffer[m_pos + end] != '>') return false;
        ++end;
    }
    // Taken after the last need(), which may have moved the bytes.
    const char* text = m_buffer.constData() + m_pos;
    if (!m_scratch.load_buffer(text, static_cast<size_t>(end), kOptions, pugi::encoding_utf8)) return false;
    const pugi::xml_node node = m_scratch.first_child();
    if (node.type() != pugi::node_element || node != m_scratch.last_child()) return false;
    const Span span{m_bufferAt + m_pos, static_cast<qint32>(end)};
    // node lives in m_scratch, which the next Record or Data tag overwrites, so the callback must
    // copy what it wants to keep.
    if (!onRecord(m_table, m_firstData, span, node)) return false;
    // Stepped over without keep(), which leaves the frame free of this Record.
    m_pos += end;
    return true;
}
