#include "data/XmlBackupFile.h"

#include "data/ErrorText.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <cstring>

namespace {
const QString kCompany = QStringLiteral("Company");

QString quotedText(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// An attribute's text as a message quotes it (see ErrorText::clipped), read without taking in more of a
// huge value than the message shows.
QString clippedText(pugi::xml_node record, const char* attribute) {
    const char* value = record.attribute(attribute).value();
    constexpr size_t kMaxBytes = 4 * ErrorText::kQuotedLength; // UTF-8 takes at most four bytes a character
    const size_t n = strnlen(value, kMaxBytes + 1);
    if (n <= kMaxBytes) return ErrorText::clipped(QString::fromUtf8(value, static_cast<qsizetype>(n)));
    return ErrorText::clipped(QString::fromUtf8(value, kMaxBytes) + QChar(0x2026));
}
} // namespace

QString XmlBackupFile::text(Record record, const char* attribute) {
    return QString::fromUtf8(record.attribute(attribute).value());
}

std::optional<int> XmlBackupFile::number(Record record, const char* attribute) {
    const char* value = record.attribute(attribute).value();
    const char* end = value + std::strlen(value);
    int n = 0;
    const auto [last, ec] = std::from_chars(value, end, n);
    if (value == end || ec != std::errc() || last != end) return std::nullopt;
    return n;
}

const XmlBackupFile::Records& XmlBackupFile::entry(const QHash<int, Records>& index, int key) {
    static const Records none;
    const auto it = index.constFind(key);
    return it == index.constEnd() ? none : *it;
}

const XmlBackupFile::Records& XmlBackupFile::records(const QString& table) const {
    static const Records none;
    const auto it = m_tables.constFind(table);
    return it == m_tables.constEnd() ? none : *it;
}

bool XmlBackupFile::fail(const QString& message) {
    m_error = QStringLiteral("The file ") + quotedText(m_path) + QStringLiteral(" cannot be imported: ") +
              message + QStringLiteral(" Nothing was changed.");
    return false;
}

QString XmlBackupFile::where(Record record) const {
    const qsizetype offset = std::clamp<qsizetype>(record.offset_debug(), 0, m_bytes.size());
    return QStringLiteral("line %1").arg(std::count(m_bytes.cbegin(), m_bytes.cbegin() + offset, '\n') + 1);
}

bool XmlBackupFile::fail(Record record, const QString& message) {
    return fail(QStringLiteral("at ") + where(record) + QStringLiteral(", ") + message);
}

bool XmlBackupFile::ownKeys(const char* table, const char* keyName, QHash<int, Record>* byKey) {
    QSet<int> seen;
    for (Record r : records(QString::fromLatin1(table))) {
        const std::optional<int> key = number(r, keyName);
        if (!key)
            return fail(r, QStringLiteral("the %1 record's %2 %3 is not a whole number.")
                               .arg(QLatin1String(table), QLatin1String(keyName),
                                    quotedText(clippedText(r, keyName))));
        if (seen.contains(*key))
            return fail(r, QStringLiteral("%1 %2 appears twice in table %3.")
                               .arg(QLatin1String(keyName))
                               .arg(*key)
                               .arg(QLatin1String(table)));
        seen.insert(*key);
        if (byKey) byKey->insert(*key, r);
    }
    return true;
}

bool XmlBackupFile::optionalKey(Record record, const char* table, const char* keyName,
                                std::optional<int>* key) {
    *key = number(record, keyName);
    if (!*key && !text(record, keyName).isEmpty())
        return fail(record, QStringLiteral("the %1 record's %2 %3 is not a whole number.")
                                .arg(QLatin1String(table), QLatin1String(keyName),
                                     quotedText(clippedText(record, keyName))));
    return true;
}

bool XmlBackupFile::linkKeys(const char* table, std::initializer_list<const char*> keyNames) {
    std::optional<int> key;
    for (Record r : records(QString::fromLatin1(table)))
        for (const char* keyName : keyNames)
            if (!optionalKey(r, table, keyName, &key)) return false;
    return true;
}

bool XmlBackupFile::checkAddress(Record record, const char* table, const char* ownKey) {
    const std::optional<int> key = number(record, "AddressKey");
    if (key && m_addresses.contains(*key)) return true;
    return fail(record,
                QStringLiteral("the %1 record with %2 %3 names AddressKey %4, which has no Address record.")
                    .arg(QLatin1String(table), QLatin1String(ownKey), clippedText(record, ownKey),
                         quotedText(clippedText(record, "AddressKey"))));
}

bool XmlBackupFile::load(const QString& path) {
    m_path = path;
    m_error.clear();
    m_tables.clear();
    m_addresses.clear();
    m_contactsByCompany.clear();
    m_positionsByCompany.clear();
    m_historyByContact.clear();
    m_doc.reset();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("it cannot be opened (") + file.errorString() + QStringLiteral(")."));
    m_bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("it cannot be read (") + file.errorString() + QStringLiteral(")."));

    // The default options: no DOCTYPE is processed, and only the predefined entities and character
    // references are expanded. The text is parsed in place, as a backup can be large; the line breaks
    // between elements, which the messages count, stay where they are.
    // Read as a fragment, so that pugixml keeps text and further elements after the root for the check
    // below instead of dropping them without a word.
    const pugi::xml_parse_result parsed =
        m_doc.load_buffer_inplace(m_bytes.data(), static_cast<size_t>(m_bytes.size()),
                                  pugi::parse_default | pugi::parse_fragment, pugi::encoding_auto);
    if (!parsed) {
        const qsizetype offset = std::clamp<qsizetype>(parsed.offset, 0, m_bytes.size());
        return fail(QStringLiteral("it is not well-formed XML (%1 at line %2).")
                        .arg(QString::fromUtf8(parsed.description()))
                        .arg(std::count(m_bytes.cbegin(), m_bytes.cbegin() + offset, '\n') + 1));
    }

    // One root element and nothing but mark-up around it; pugixml itself would take a second root and
    // text after the first.
    int roots = 0;
    for (Record top : m_doc.children()) {
        if (top.type() == pugi::node_element && ++roots > 1)
            return fail(top, QStringLiteral("the file has a second root element."));
        if (top.type() == pugi::node_pcdata || top.type() == pugi::node_cdata)
            return fail(top, QStringLiteral("the file has text outside its root element."));
    }
    if (roots == 0)
        return fail(QStringLiteral("it is not well-formed XML (No document element found at line %1).")
                        .arg(std::count(m_bytes.cbegin(), m_bytes.cend(), '\n') + 1));
    const Record root = m_doc.document_element();
    m_restore = !root.attribute("Restore").empty();
    for (Record data : root.children("Data")) {
        const QString table = text(data, "Table");
        if (m_tables.contains(table)) continue; // only the first Data element of a table is read
        Records& recs = m_tables[table];
        for (Record r : data.children("Record"))
            recs.push_back(r);
    }

    QStringList required{kCompany, QStringLiteral("Document")};
    if (m_restore)
        required << QStringLiteral("CProfile") << QStringLiteral("JProfile") << QStringLiteral("Question")
                 << QStringLiteral("Event") << QStringLiteral("Target") << QStringLiteral("UProfile");
    for (const QString& table : required)
        if (!m_tables.contains(table))
            return fail(QStringLiteral("it has no Data element for table %1.").arg(table));

    QHash<int, Record> companies;
    if (!ownKeys("Address", "AddressKey", &m_addresses) || !ownKeys("Company", "CompanyKey", &companies) ||
        !ownKeys("Contact", "ContactKey", nullptr) || !ownKeys("Position", "PositionKey", nullptr) ||
        !ownKeys("Document", "ResumeKey", nullptr))
        return false;

    for (Record r : records(kCompany))
        if (!checkAddress(r, "Company", "CompanyKey")) return false;
    std::optional<int> key;
    for (Record r : records(QStringLiteral("Contact"))) {
        if (!optionalKey(r, "Contact", "CompanyKey", &key)) return false;
        if (!key || !companies.contains(*key)) continue; // a contact of no company of the file is not read
        if (!checkAddress(r, "Contact", "ContactKey")) return false;
        m_contactsByCompany[*key].push_back(r);
    }
    for (Record r : records(QStringLiteral("Position"))) {
        if (!optionalKey(r, "Position", "CompanyKey", &key)) return false;
        if (key && companies.contains(*key)) m_positionsByCompany[*key].push_back(r);
    }
    for (Record r : records(QStringLiteral("History"))) {
        if (!optionalKey(r, "History", "ContactKey", &key)) return false;
        if (key) m_historyByContact[*key].push_back(r);
    }
    if (m_restore &&
        (!linkKeys("Event", {"PositionKey", "ContactKey", "CompanyKey"}) ||
         !linkKeys("CProfile", {"CompanyKey"}) || !linkKeys("JProfile", {"PositionKey", "CompanyKey"}) ||
         !linkKeys("Target", {"CompanyKey"})))
        return false;
    return true;
}
