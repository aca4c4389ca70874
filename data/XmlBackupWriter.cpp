#include "data/XmlBackupWriter.h"

#include "data/Connection.h"
#include "data/Recordset.h"

#include <QVariant>
#include <charconv>

namespace {
constexpr qsizetype kFlushSize = 1 << 16;

// What an attribute value's byte is written as: itself (empty) or its reference.
struct Escapes {
    QByteArray of[256];
    bool plain[256];
    Escapes() {
        for (int c = 0; c < 256; ++c) {
            if (c > 0 && c < 32) of[c] = QByteArray("&#") + char('0' + c / 10) + char('0' + c % 10) + ';';
            plain[c] = of[c].isEmpty();
        }
        of['&'] = "&amp;";
        of['<'] = "&lt;";
        of['"'] = "&quot;";
        plain['&'] = plain['<'] = plain['"'] = plain[0] = false;
    }
};
const Escapes kEscapes;

// Appends text escaped; a Null character ends the value.
void appendEscaped(QByteArray& out, const char* text, qsizetype size) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    qsizetype from = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (kEscapes.plain[s[i]]) continue;
        out.append(text + from, i - from);
        if (s[i] == 0) return;
        out.append(kEscapes.of[s[i]]);
        from = i + 1;
    }
    out.append(text + from, size - from);
}

// Whether the bytes are UTF-8 that QString gives back unchanged: well-formed, no surrogate, no overlong
// form, nothing above U+10FFFF. Noncharacters and the byte-order mark are left to QString.
bool plainUtf8(const unsigned char* s, qsizetype n) {
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > n) return false;
        for (int k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if (code == 0xFEFF || (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE) return false;
        i += length;
    }
    return true;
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

void XmlBackupWriter::appendValue(QByteArray& out, const StatementRow& row, int column) {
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
        appendEscaped(out, text.constData(), text.size());
        return;
    }
    case StatementRow::Text:
    case StatementRow::Blob:
        break;
    }
    const QByteArrayView bytes = row.bytes(column);
    if (plainUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
        appendEscaped(out, bytes.data(), bytes.size());
        return;
    }
    // Bytes that are no valid UTF-8 are written as QString takes them in, as they always were.
    const QByteArray taken = QString::fromUtf8(bytes).toUtf8();
    appendEscaped(out, taken.constData(), taken.size());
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
        if (i < columns) appendValue(m_buffer, row, i);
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
