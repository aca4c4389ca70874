#include "data/XmlBackupWriter.h"

#include "data/Recordset.h"

#include <pugixml.hpp>
#include <vector>

namespace {
constexpr qsizetype kFlushSize = 1 << 16;

// pugixml's output goes into the writer's buffer.
class BufferWriter : public pugi::xml_writer {
public:
    explicit BufferWriter(QByteArray& buffer) : m_buffer(buffer) {}
    void write(const void* data, size_t size) override {
        m_buffer.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }

private:
    QByteArray& m_buffer;
};
} // namespace

// One Record element, reused for every row of a table: its attributes are the table's columns.
struct XmlBackupWriter::Scratch {
    pugi::xml_document doc;
    pugi::xml_node record = doc.append_child("Record");
    std::vector<pugi::xml_attribute> attributes;
};

const QStringList& XmlBackupWriter::tables() {
    static const QStringList names{
        QStringLiteral("Address"),  QStringLiteral("Company"),  QStringLiteral("Contact"),
        QStringLiteral("CProfile"), QStringLiteral("Document"), QStringLiteral("Event"),
        QStringLiteral("History"),  QStringLiteral("JProfile"), QStringLiteral("Position"),
        QStringLiteral("Question"), QStringLiteral("Target"),   QStringLiteral("UProfile")};
    return names;
}

XmlBackupWriter::XmlBackupWriter(Output out) : m_out(std::move(out)), m_scratch(std::make_unique<Scratch>()) {
    m_buffer.reserve(kFlushSize + 4096);
}

XmlBackupWriter::~XmlBackupWriter() = default;

void XmlBackupWriter::put(const char* text, qsizetype size) {
    m_buffer.append(text, size);
    if (m_buffer.size() >= kFlushSize) flush();
}

void XmlBackupWriter::flush() {
    if (m_ok && !m_buffer.isEmpty() && !m_out(m_buffer)) m_ok = false;
    m_buffer.clear();
}

void XmlBackupWriter::begin(bool restore) {
    put(restore ? QByteArray("<Zarqen Restore=\"1\">") : QByteArray("<Zarqen>"));
}

void XmlBackupWriter::beginTable(const QString& table) {
    // Table names are the schema's own identifiers, so they need no escaping.
    m_tableName = table.toUtf8();
    m_inTable = true;
    m_tableOpen = false;
    m_columnsSet = false;
}

void XmlBackupWriter::openPendingTable() {
    if (m_tableOpen) return;
    put(QByteArray("<Data Table=\"") + m_tableName + QByteArray("\">"));
    m_tableOpen = true;
}

void XmlBackupWriter::record(const Recordset& row) {
    openPendingTable();
    auto& attributes = m_scratch->attributes;
    if (!m_columnsSet) {
        pugi::xml_node record = m_scratch->record;
        while (record.first_attribute())
            record.remove_attribute(record.first_attribute());
        attributes.clear();
        for (const QString& column : row.fieldNames())
            attributes.push_back(record.append_attribute(column.toUtf8().constData()));
        m_columnsSet = true;
    }
    const size_t n = std::min(attributes.size(), static_cast<size_t>(row.fieldCount()));
    for (size_t i = 0; i < attributes.size(); ++i) {
        const QByteArray text = i < n ? row.utf8Text(row.position(), static_cast<int>(i)) : QByteArray();
        attributes[i].set_value(text.constData(), static_cast<size_t>(text.size()));
    }
    BufferWriter writer(m_buffer);
    m_scratch->record.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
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
