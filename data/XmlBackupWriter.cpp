#include "data/XmlBackupWriter.h"

#include "data/Connection.h"
#include "data/Recordset.h"
#include "platform/TextFile.h"

#include <QVariant>
#include <charconv>

namespace {
constexpr qsizetype kFlushSize = 1 << 16;

// What an attribute value's byte is written as: itself, its reference, or (a character XML 1.0 cannot
// hold) nothing.
struct Escapes {
    QByteArray of[256];
    bool plain[256];
    Escapes() {
        for (int c = 0; c < 256; ++c)
            plain[c] = !platform::isStrayControl(char32_t(c));
        // Tab and line ends as references, so that a reader does not make blanks of them.
        of['\t'] = "&#09;";
        of['\n'] = "&#10;";
        of['\r'] = "&#13;";
        of['&'] = "&amp;";
        of['<'] = "&lt;";
        of['"'] = "&quot;";
        for (const char c : {'\t', '\n', '\r', '&', '<', '"'})
            plain[static_cast<unsigned char>(c)] = false;
        // U+FFFE and U+FFFF, which XML 1.0 cannot hold either, begin with this byte.
        plain[0xEF] = false;
    }
};
const Escapes kEscapes;

// Appends UTF-8 text escaped, leaving out the characters XML 1.0 cannot hold; gives how many it left out.
qint64 appendEscaped(QByteArray& out, const char* text, qsizetype size) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    qint64 leftOut = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (kEscapes.plain[s[i]]) continue;
        out.append(text + from, i - from);
        from = i + 1;
        if (s[i] == 0xEF) {
            if (i + 2 < size && s[i + 1] == 0xBF && (s[i + 2] == 0xBE || s[i + 2] == 0xBF)) {
                ++leftOut;
                i += 2;
                from = i + 1;
            } else {
                from = i; // any other character of that lead byte is written as it is
            }
        } else if (kEscapes.of[s[i]].isEmpty()) {
            ++leftOut;
        } else {
            out.append(kEscapes.of[s[i]]);
        }
    }
    out.append(text + from, size - from);
    return leftOut;
}

} // namespace

const QStringList& XmlBackupWriter::tables() {
    static const QStringList names{
        QStringLiteral("Address"),  QStringLiteral("Company"),  QStringLiteral("Contact"),
        QStringLiteral("CProfile"), QStringLiteral("Document"), QStringLiteral("Event"),
        QStringLiteral("History"),  QStringLiteral("JProfile"), QStringLiteral("Position"),
        QStringLiteral("Question"), QStringLiteral("Target"),   QStringLiteral("UProfile")};
    return names;
}

XmlBackupWriter::XmlBackupWriter(Output out) : m_out(std::move(out)) {
    m_buffer.reserve(kFlushSize + 4096);
}

void XmlBackupWriter::appendValue(const StatementRow& row, int column) {
    QByteArray& out = m_buffer;
    switch (row.type(column)) {
    case StatementRow::Null:
        return;
    case StatementRow::Integer: {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, row.integer(column)).ptr;
        out.append(digits, end - digits);
        return;
    }
    case StatementRow::Real: {
        const QByteArray text = variantText(QVariant(row.real(column))).toUtf8();
        m_leftOut += appendEscaped(out, text.constData(), text.size());
        return;
    }
    case StatementRow::Text:
    case StatementRow::Blob:
        break;
    }
    const QByteArrayView bytes = row.bytes(column);
    if (isPlainUtf8(bytes.data(), bytes.size())) {
        m_leftOut += appendEscaped(out, bytes.data(), bytes.size());
        return;
    }
    // Bytes that are no valid UTF-8 are written as QString takes them in, as they always were.
    const QByteArray taken = QString::fromUtf8(bytes).toUtf8();
    m_leftOut += appendEscaped(out, taken.constData(), taken.size());
}

void XmlBackupWriter::put(const char* text, qsizetype size) {
    m_buffer.append(text, size);
    if (m_buffer.size() >= kFlushSize) flush();
}

void XmlBackupWriter::flush() {
    if (m_ok && !m_buffer.isEmpty() && !m_out(m_buffer)) m_ok = false;
    // The block's memory is kept for the next one.
    m_buffer.resize(0);
}

void XmlBackupWriter::begin(bool restore) {
    put(restore ? QByteArray("<Zarqen Restore=\"1\">") : QByteArray("<Zarqen>"));
}

void XmlBackupWriter::beginTable(const QString& table) {
    // Table names are the schema's own identifiers, so they need no escaping.
    m_tableName = table.toUtf8();
    m_inTable = true;
    m_tableOpen = false;
    m_attributes.clear();
}

void XmlBackupWriter::openPendingTable() {
    if (m_tableOpen) return;
    put(QByteArray("<Data Table=\"") + m_tableName + QByteArray("\">"));
    m_tableOpen = true;
}

void XmlBackupWriter::record(const StatementRow& row) {
    openPendingTable();
    if (m_attributes.empty())
        for (int i = 0, n = row.columnCount(); i < n; ++i)
            m_attributes.push_back(QByteArray(" ") + row.columnName(i) + QByteArray("=\""));
    m_buffer.append("<Record", 7);
    const int columns = row.columnCount();
    for (int i = 0; i < static_cast<int>(m_attributes.size()); ++i) {
        m_buffer.append(m_attributes[static_cast<size_t>(i)]);
        if (i < columns) appendValue(row, i);
        m_buffer.append('"');
    }
    m_buffer.append("/>", 2);
    if (m_buffer.size() >= kFlushSize) flush();
}

void XmlBackupWriter::endTable() {
    if (!m_inTable) return;
    if (m_tableOpen)
        put("</Data>", 7);
    else
        put(QByteArray("<Data Table=\"") + m_tableName + QByteArray("\"/>"));
    m_inTable = m_tableOpen = false;
}

void XmlBackupWriter::end() {
    endTable();
    put("</Zarqen>", 9);
    flush();
}
