/*
 * Checks an XML backup before an import and indexes its records by the keys that tie them
 * together. load first scans the file in one pass, while Collector gathers byte places and keys.
 * If that scan or a check does not pass, loadWhole parses the entire file into memory and words
 * the error. Both ways fill the same sorted lists: a place of size 0 or more is a byte range of
 * the file, one of negative size an index into m_nodes. read and eachHistoryEntry hide that
 * difference from callers. load comes first, and close ends the use of all places.
 */
#include "data/XmlBackupFile.h"

#include "data/ErrorText.h"
#include "data/Recordset.h"
#include "data/XmlRecordScanner.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace {
const QString kCompany = QStringLiteral("Company");
// Shared by read and loadWhole, so that a record parses by the same rules alone as within the
// whole document.
constexpr unsigned kOptions = pugi::parse_default | pugi::parse_fragment;

QString quotedText(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// An attribute's text as a message quotes it (see ErrorText::clipped), read without taking in more of a
// huge value than the message shows.
QString clippedText(pugi::xml_node record, const char* attribute) {
    // One byte past the limit is looked at, which tells a value that fits from a longer one. A
    // longer one is cut at the limit and gets an ellipsis, so even if all its characters take four
    // bytes it has more than kQuotedLength of them.
    const char* value = record.attribute(attribute).value();
    constexpr size_t kMaxBytes = 4 * ErrorText::kQuotedLength; // UTF-8 takes at most four bytes a character
    const size_t n = strnlen(value, kMaxBytes + 1);
    if (n <= kMaxBytes) return ErrorText::clipped(QString::fromUtf8(value, static_cast<qsizetype>(n)));
    return ErrorText::clipped(QString::fromUtf8(value, kMaxBytes) + QChar(0x2026));
}

// The tables a restore file must have beside Company and Document, which every file must have.
const QStringList& restoreTables() {
    static const QStringList tables{QStringLiteral("CProfile"), QStringLiteral("JProfile"),
                                    QStringLiteral("Question"), QStringLiteral("Event"),
                                    QStringLiteral("Target"),   QStringLiteral("UProfile")};
    return tables;
}

// Compares the key alone, so that a stable sort keeps places of equal key in the order they were
// gathered.
bool byKey(const XmlBackupFile::Place& a, const XmlBackupFile::Place& b) {
    return a.key < b.key;
}

// Whether any key appears twice.
bool repeats(std::vector<int> keys) {
    // The vector is taken by value because it is sorted here: 4, 9, 4 becomes 4, 4, 9, and the
    // equal neighbours are found. The caller's order stays.
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}
} // namespace

// ---- Reading records back -----------------------------------------------------------------------------

// Reads pieces of the file through a few buffers, each refilled from where it is needed: the import reads
// several tables at once, each mostly forward.
class XmlBackupFile::Reader {
public:
    explicit Reader(const QString& path) : m_file(path) {}
    // Unbuffered, as the buffers of this class take the place of QFile's own.
    bool open() { return m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    QFile& file() { return m_file; }
    // Returns the size bytes from at on, or an empty array when fewer can be read. They come from
    // a buffer that holds the whole range; failing that, the least recently used buffer is
    // refilled starting at at. A range that runs over a buffer's end is a miss: with 262144 bytes
    // held from 0, a request for 500 bytes at 262000 refills from 262000.
    QByteArray bytes(qint64 at, qint32 size) {
        Buffer* use = nullptr;
        for (Buffer& b : m_buffers)
            if (at >= b.at && at + size <= b.at + b.data.size()) use = &b;
        if (!use) {
            use = &*std::min_element(m_buffers.begin(), m_buffers.end(),
                                     [](const Buffer& a, const Buffer& b) { return a.used < b.used; });
            // Reads ahead at least kSize bytes, so that the records that follow need no further
            // read; a larger record makes the buffer grow to its size.
            use->data.resize(std::max<qint64>(size, kSize));
            qint64 got = -1;
            if (m_file.seek(at)) got = m_file.read(use->data.data(), use->data.size());
            // Cut to what was really read: near the end of the file the buffer stays usable for
            // its shorter range, and after a failed seek or read (-1) it is empty and matches
            // nothing.
            use->data.resize(std::max<qint64>(got, 0));
            use->at = at;
            if (got < size) return {};
        }
        // The clock only rises, so the smallest used marks the buffer idle longest. Buffers not
        // yet used have 0 and are taken first; a refill that came up short does not get this far
        // and keeps its old mark.
        use->used = ++m_clock;
        return use->data.mid(static_cast<qsizetype>(at - use->at), size);
    }

private:
    // 256 KB, the least that a refill asks for.
    static constexpr qint64 kSize = 1 << 18;
    struct Buffer {
        // With -1 and no data, an unfilled buffer ends at -1, so no request from 0 on fits it.
        qint64 at = -1;
        QByteArray data;
        quint64 used = 0;
    };
    QFile m_file;
    std::array<Buffer, 8> m_buffers;
    quint64 m_clock = 0;
};

// Defined here, where Reader is a complete type, which the destruction of the owned reader needs.
XmlBackupFile::XmlBackupFile() = default;
XmlBackupFile::~XmlBackupFile() = default;

// Gives the record at a place, whichever way the file was loaded. A negative at gives an empty
// Loaded; a negative size means that at is an index into m_nodes, whose nodes belong to m_doc and
// last until close or the next load. Otherwise the bytes are read and parsed anew at each call,
// and Loaded owns the result.
XmlBackupFile::Loaded XmlBackupFile::read(const Place& place) const {
    Loaded loaded;
    if (place.at < 0) return loaded;
    if (place.size < 0) {
        loaded.m_node = m_nodes[static_cast<size_t>(place.at)];
        return loaded;
    }
    // Parsing in place writes into this text and leaves the document's strings pointing into it,
    // so Loaded must hold text and document together. The non-const data() below detaches the text
    // from any sharing with the reader's buffer.
    loaded.m_text = m_reader->bytes(place.at, place.size);
    loaded.m_doc = std::make_unique<pugi::xml_document>();
    const bool parsed = !loaded.m_text.isEmpty() && loaded.m_doc->load_buffer_inplace(
                                                        loaded.m_text.data(), static_cast<size_t>(place.size),
                                                        kOptions, pugi::encoding_utf8);
    loaded.m_node = loaded.m_doc->first_child();
    // The file was checked as a whole before; a record that no longer reads means it changed since.
    if (!parsed || std::strcmp(loaded.m_node.name(), "Record") != 0)
        throw DbError(QStringLiteral("The file \"%1\" changed while it was imported.").arg(m_path), 0,
                      QStringLiteral("XML backup"));
    return loaded;
}

// Passes on the history of one contact, in file order. After loadWhole each place is a single
// record; after the scan it is a run of neighbouring records, which are scanned again here.
void XmlBackupFile::eachHistoryEntry(int contactKey, const std::function<void(Record)>& onEntry) const {
    for (const Place& place : filed(m_historyByContact, contactKey)) {
        if (place.size < 0) {
            onEntry(m_nodes[static_cast<size_t>(place.at)]);
            continue;
        }
        // A run of the contact's entries, read in one pass.
        if (!m_runScanner) m_runScanner = std::make_unique<XmlRecordScanner>();
        // The key is compared again for each record, so one that does not carry the contact's key
        // is not passed on. Entries passed on before a failure are not taken back when the
        // exception is thrown.
        const XmlRecordScanner::Result result =
            m_runScanner->region(m_reader->file(), place.at, place.at + place.size, QStringLiteral("History"),
                                 [&](const QString&, bool, const XmlRecordScanner::Span&, Record r) {
                                     if (number(r, "ContactKey") == contactKey) onEntry(r);
                                     return true;
                                 });
        // The file was checked as a whole before; a run that no longer reads means it changed since.
        if (result != XmlRecordScanner::Result::Read)
            throw DbError(QStringLiteral("The file \"%1\" changed while it was imported.").arg(m_path), 0,
                          QStringLiteral("XML backup"));
    }
}

// Swapping with an empty temporary gives the memory back, which clear() need not do for a vector.
// Node handles go before the document, and the document before the bytes it was parsed in.
// Afterwards m_reader is null and m_nodes empty, so a place kept from before must not be read.
void XmlBackupFile::close() {
    Places().swap(m_addresses);
    Places().swap(m_contactsByCompany);
    Places().swap(m_positionsByCompany);
    Places().swap(m_historyByContact);
    m_tables.clear();
    m_wholeTables.clear();
    std::vector<Record>().swap(m_nodes);
    m_doc.reset();
    m_bytes.clear();
    m_runScanner.reset();
    m_reader.reset();
}

// Finds the places with the given key by binary search; the list must already be sorted by byKey.
// With keys 3, 7, 7, 9 a search for 7 gives the middle two, and one for 5 an empty span. The span
// points into the list and ends with any change to it. Only the key of the probe place counts.
std::span<const XmlBackupFile::Place> XmlBackupFile::filed(const Places& sorted, int key) {
    const auto [first, last] = std::equal_range(sorted.begin(), sorted.end(), Place{-1, 0, key}, byKey);
    return {first, last};
}

// At most one place can match, since a file with a repeated AddressKey is refused by both ways of
// loading.
XmlBackupFile::Place XmlBackupFile::address(int key) const {
    const std::span<const Place> found = filed(m_addresses, key);
    return found.empty() ? Place{} : found.front();
}

// The table's places in file order, or an empty list for a table that was not kept, such as Event
// when the file is no restore file. Do not rely on their keys: the scan files Company under its
// CompanyKey, loadWhole gives 0.
const XmlBackupFile::Places& XmlBackupFile::records(const QString& table) const {
    static const Places none;
    const auto it = m_tables.constFind(table);
    return it == m_tables.constEnd() ? none : *it;
}

// pugixml gives an empty string for an attribute that is not there, so missing and empty look the
// same here.
QString XmlBackupFile::text(Record record, const char* attribute) {
    return QString::fromUtf8(record.attribute(attribute).value());
}

// Accepts a value only if the whole of it is an int: "12" and "-5" pass, while "", " 12", "+5",
// "12a" and "3000000000" (out of range) give nullopt. Both ways of loading read keys through this,
// so they agree on what a number is.
std::optional<int> XmlBackupFile::number(Record record, const char* attribute) {
    const char* value = record.attribute(attribute).value();
    const char* end = value + std::strlen(value);
    int n = 0;
    const auto [last, ec] = std::from_chars(value, end, n);
    if (value == end || ec != std::errc() || last != end) return std::nullopt;
    return n;
}

// ---- The plain form, in one pass ----------------------------------------------------------------------

// Gathers where the records are and the keys that tie them together, and tells whether the file passes
// every check. It does not say why a file fails: the file is then read whole, and that reading says it.
class XmlBackupFile::Collector {
public:
    // Takes one record; false means that it breaks a rule and the file must be read whole.
    bool add(const QString& table, const XmlRecordScanner::Span& span, Record r);
    // Makes the checks that need all records together and hands the lists over to file. It moves
    // them out, so it can be called only once.
    bool finish(const pugi::xml_document& frame, const QStringList& dataTables, XmlBackupFile& file);

private:
    static Place place(const XmlRecordScanner::Span& span, int key) { return {span.at, span.size, key}; }
    // An empty key is no key; anything else must be a whole number.
    static bool optionalKey(Record r, const char* name, std::optional<int>* key) {
        *key = number(r, name);
        return *key || !*r.attribute(name).value();
    }
    // Only notes a bad key, because whether the file is a restore file is decided in finish; in
    // any other file these links do not matter.
    bool linkKeys(Record r, std::initializer_list<const char*> names) {
        std::optional<int> key;
        for (const char* name : names)
            if (!optionalKey(r, name, &key)) m_linkFailure = true;
        return true;
    }

    Places m_addresses, m_companies, m_contacts, m_positions, m_history, m_documents;
    QHash<QString, Places> m_other;
    // Run parallel to m_companies and m_contacts, index by index, so both must be appended to
    // together. An empty entry is an AddressKey that is no number.
    std::vector<std::optional<int>> m_companyAddress, m_contactAddress;
    // The own keys of all contacts and positions, also of those left out, for the search for
    // duplicates.
    std::vector<int> m_contactKeys, m_positionKeys;
    std::vector<int> m_contactOwnKeys;     // the ContactKey of each of m_contacts
    QHash<int, qint64> m_historyOfContact; // how many history entries name each contact key
    LeftOut m_leftOut;                     // so far, of what belongs to no key at all
    bool m_linkFailure = false;            // a link key of a table only a restore reads is no number
    bool m_historyRunOpen = false;         // the last History record lengthens the last run
};

// Checks what a record shows by itself. Duplicates and links to other tables wait for finish,
// since the tables may come in any order. Records of a table not named here are passed over and do
// not fail the file.
bool XmlBackupFile::Collector::add(const QString& table, const XmlRecordScanner::Span& span, Record r) {
    std::optional<int> key;
    if (table != QLatin1String("History")) m_historyRunOpen = false;
    if (table == QLatin1String("Address")) {
        if (!(key = number(r, "AddressKey"))) return false;
        m_addresses.push_back(place(span, *key));
    } else if (table == kCompany) {
        if (!(key = number(r, "CompanyKey"))) return false;
        m_companies.push_back(place(span, *key));
        m_companyAddress.push_back(number(r, "AddressKey"));
    } else if (table == QLatin1String("Contact")) {
        if (!(key = number(r, "ContactKey"))) return false;
        const int own = *key;
        // Noted before the company is looked at, so that a repeated ContactKey is found even where
        // one of the contacts belongs to no company.
        m_contactKeys.push_back(own);
        // From here on key holds the CompanyKey, and the contact is filed under that, not under
        // its own key. Positions below are treated likewise.
        if (!optionalKey(r, "CompanyKey", &key)) return false;
        if (key) {
            m_contacts.push_back(place(span, *key));
            m_contactAddress.push_back(number(r, "AddressKey"));
            m_contactOwnKeys.push_back(own);
        } else {
            ++m_leftOut.contacts;
        }
    } else if (table == QLatin1String("Position")) {
        if (!(key = number(r, "PositionKey"))) return false;
        m_positionKeys.push_back(*key);
        if (!optionalKey(r, "CompanyKey", &key)) return false;
        if (key)
            m_positions.push_back(place(span, *key));
        else
            ++m_leftOut.positions;
    } else if (table == QLatin1String("History")) {
        if (!optionalKey(r, "ContactKey", &key)) return false;
        // Counted by contact, because only finish knows which contacts are read.
        if (key)
            ++m_historyOfContact[*key];
        else
            ++m_leftOut.history;
        // An entry that follows one of the same contact lengthens its run.
        if (key && m_historyRunOpen && m_history.back().key == *key &&
            span.at + span.size - m_history.back().at <= std::numeric_limits<qint32>::max()) {
            // The run reaches from its first entry to the end of this one, with the mark-up
            // between them: a run from 1000 and an entry of 190 bytes at 1210 give 1210 + 190 -
            // 1000 = 400. A run that would outgrow the 32-bit size is not lengthened; a new one
            // starts.
            m_history.back().size = static_cast<qint32>(span.at + span.size - m_history.back().at);
        } else if (key) {
            m_history.push_back(place(span, *key));
        }
        // An entry without a contact ends the run, as a record of another table does above.
        m_historyRunOpen = key.has_value();
    } else if (table == QLatin1String("Document")) {
        if (!(key = number(r, "ResumeKey"))) return false;
        m_documents.push_back(place(span, *key));
    } else if (restoreTables().contains(table)) {
        if (table == QLatin1String("Event"))
            linkKeys(r, {"PositionKey", "ContactKey", "CompanyKey"});
        else if (table == QLatin1String("CProfile") || table == QLatin1String("Target"))
            linkKeys(r, {"CompanyKey"});
        else if (table == QLatin1String("JProfile"))
            linkKeys(r, {"PositionKey", "CompanyKey"});
        // The key is 0 because these tables are walked in file order and not searched by key.
        m_other[table].push_back(place(span, 0));
    }
    return true;
}

// Returns false at the first check that fails. Nothing is written to file until all checks have
// passed.
bool XmlBackupFile::Collector::finish(const pugi::xml_document& frame, const QStringList& dataTables,
                                      XmlBackupFile& file) {
    int roots = 0;
    for (Record top : frame.children()) {
        if (top.type() == pugi::node_element) ++roots;
        if (top.type() == pugi::node_pcdata || top.type() == pugi::node_cdata) return false;
    }
    if (roots != 1) return false;
    // The attribute's presence alone decides; its value, even an empty one, is not looked at.
    // loadWhole uses the same test.
    const bool restore = !frame.document_element().attribute("Restore").empty();
    QStringList required{kCompany, QStringLiteral("Document")};
    if (restore) required << restoreTables();
    for (const QString& table : required)
        if (!dataTables.contains(table)) return false;
    if (restore && m_linkFailure) return false;

    std::vector<int> keys;
    // For these three tables the place holds the record's own key. Contacts and positions are
    // filed under their company, hence the separate key lists checked below.
    for (const Places* places : {&m_addresses, &m_companies, &m_documents}) {
        keys.clear();
        for (const Place& p : *places)
            keys.push_back(p.key);
        if (repeats(keys)) return false;
    }
    if (repeats(m_contactKeys) || repeats(m_positionKeys)) return false;

    Places addresses = std::move(m_addresses);
    std::sort(addresses.begin(), addresses.end(), byKey);
    // False both for an AddressKey that is no number and for one without an Address record.
    const auto hasAddress = [&](const std::optional<int>& key) {
        return key && !filed(addresses, *key).empty();
    };
    std::vector<int> companies;
    for (size_t i = 0; i < m_companies.size(); ++i) {
        if (!hasAddress(m_companyAddress[i])) return false;
        companies.push_back(m_companies[i].key);
    }
    // Sorted for the binary search in ofFile.
    std::sort(companies.begin(), companies.end());
    const auto ofFile = [&](const Place& p) {
        return std::binary_search(companies.begin(), companies.end(), p.key);
    };
    Places contacts;
    QSet<int> read; // the keys of the contacts the import reads
    for (size_t i = 0; i < m_contacts.size(); ++i) {
        // A contact of no company of the file is not read.
        if (!ofFile(m_contacts[i])) {
            ++m_leftOut.contacts;
            continue;
        }
        // Asked only of contacts that are read; a contact left out above may name a missing
        // address without the file being refused.
        if (!hasAddress(m_contactAddress[i])) return false;
        contacts.push_back(m_contacts[i]);
        read.insert(m_contactOwnKeys[i]);
    }
    Places positions;
    std::copy_if(m_positions.begin(), m_positions.end(), std::back_inserter(positions), ofFile);
    // Adds to the positions without a company those whose company is not in the file: 2 without,
    // 10 filed and 7 matching give 2 + 3 = 5.
    m_leftOut.positions += static_cast<qint64>(m_positions.size() - positions.size());
    // If contact 12 is not read and 3 entries name it, 3 are added. The entries stay filed in
    // m_history all the same.
    for (auto it = m_historyOfContact.cbegin(); it != m_historyOfContact.cend(); ++it)
        if (!read.contains(it.key())) m_leftOut.history += it.value();

    file.m_restore = restore;
    file.m_leftOut = m_leftOut;
    file.m_tables.insert(kCompany, std::move(m_companies));
    file.m_tables.insert(QStringLiteral("Document"), std::move(m_documents));
    if (restore)
        for (const QString& table : restoreTables())
            file.m_tables.insert(table, m_other.value(table));
    file.m_addresses = std::move(addresses);
    // Stable, so that a company's contacts keep their file order; the same goes for positions and
    // history runs. Address keys are unique, so a plain sort was enough for them.
    std::stable_sort(contacts.begin(), contacts.end(), byKey);
    file.m_contactsByCompany = std::move(contacts);
    std::stable_sort(positions.begin(), positions.end(), byKey);
    file.m_positionsByCompany = std::move(positions);
    std::stable_sort(m_history.begin(), m_history.end(), byKey);
    file.m_historyByContact = std::move(m_history);
    return true;
}

// Returns true when the file can be imported, or false with the reason in m_error. Whatever an
// earlier load left is dropped first. The path is set before anything can fail, because fail
// quotes it.
bool XmlBackupFile::load(const QString& path) {
    m_path = path;
    m_error.clear();
    m_restore = false;
    m_leftOut = {};
    m_tables.clear();
    m_addresses.clear();
    m_contactsByCompany.clear();
    m_positionsByCompany.clear();
    m_historyByContact.clear();
    m_wholeTables.clear();
    m_nodes.clear();
    m_doc.reset();
    m_bytes.clear();

    // One handle for both passes: a file put in its place meanwhile is not read half and half.
    m_reader = std::make_unique<Reader>(path);
    if (!m_reader->open())
        return fail(QStringLiteral("it cannot be opened (") + m_reader->file().errorString() +
                    QStringLiteral(")."));
    {
        // The block ends the life of collector and scanner before loadWhole has to hold the entire
        // file in memory.
        Collector collector;
        XmlRecordScanner scanner;
        // Records of a repeated Data element of the same table are passed over while the scan goes
        // on, which matches loadWhole, where only the first element counts.
        const XmlRecordScanner::Result result = scanner.run(
            m_reader->file(), [&](const QString& table, bool first, const XmlRecordScanner::Span& span,
                                  Record r) { return !first || collector.add(table, span, r); });
        // A read error is reported at once; other failures go on to the whole reading.
        if (result == XmlRecordScanner::Result::CannotRead)
            return fail(QStringLiteral("it cannot be read (") + scanner.errorString() + QStringLiteral(")."));
        if (result == XmlRecordScanner::Result::Read &&
            collector.finish(scanner.frame(), scanner.dataTables(), *this))
            return true;
    }
    // Any other file is read whole, and that reading says what is wrong with it.
    m_restore = false;
    // loadWhole appends to these lists and counts up m_leftOut, so they have to start empty.
    m_leftOut = {};
    m_tables.clear();
    m_addresses.clear();
    m_contactsByCompany.clear();
    m_positionsByCompany.clear();
    m_historyByContact.clear();
    return loadWhole();
}

// ---- Any other file: read whole -----------------------------------------------------------------------

bool XmlBackupFile::fail(const QString& message) {
    // The message stands between two fixed parts, so it starts in lower case and ends with a full
    // stop. The result is false so that a check can return the call directly.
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

const std::vector<XmlBackupFile::Record>& XmlBackupFile::wholeRecords(const QString& table) const {
    static const std::vector<Record> none;
    const auto it = m_wholeTables.constFind(table);
    return it == m_wholeTables.constEnd() ? none : *it;
}

// Checks that each record's own key is a number and unique in its table. byKey here is the map to
// fill, not the comparison of that name, and may be null when only the check is wanted.
bool XmlBackupFile::ownKeys(const char* table, const char* keyName, QHash<int, Record>* byKey) {
    QSet<int> seen;
    for (Record r : wholeRecords(QString::fromLatin1(table))) {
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

// A missing or empty key passes and leaves *key empty; only text that is no whole number fails.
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
    for (Record r : wholeRecords(QString::fromLatin1(table)))
        for (const char* keyName : keyNames)
            if (!optionalKey(r, table, keyName, &key)) return false;
    return true;
}

// Call it after ownKeys has passed the table, so that the own key named in the message is known to
// be a number.
bool XmlBackupFile::checkAddress(Record record, const char* table, const char* ownKey,
                                 const QHash<int, Record>& addresses) {
    const std::optional<int> key = number(record, "AddressKey");
    if (key && addresses.contains(*key)) return true;
    return fail(record,
                QStringLiteral("the %1 record with %2 %3 names AddressKey %4, which has no Address record.")
                    .arg(QLatin1String(table), QLatin1String(ownKey), clippedText(record, ownKey),
                         quotedText(clippedText(record, "AddressKey"))));
}

bool XmlBackupFile::loadWhole() {
    // The scan left the shared file handle somewhere further on.
    if (!m_reader->file().seek(0))
        return fail(QStringLiteral("it cannot be read (") + m_reader->file().errorString() +
                    QStringLiteral(")."));
    // readAll reports no failure in its result, so the file's error state is asked afterwards.
    m_bytes = m_reader->file().readAll();
    if (m_reader->file().error() != QFileDevice::NoError)
        return fail(QStringLiteral("it cannot be read (") + m_reader->file().errorString() +
                    QStringLiteral(")."));

    // The default options: no DOCTYPE is processed, and only the predefined entities and character
    // references are expanded. The text is parsed in place, as a backup can be large; the line breaks
    // between elements, which the messages count, stay where they are.
    // Read as a fragment, so that pugixml keeps text and further elements after the root for the check
    // below instead of dropping them without a word.
    const pugi::xml_parse_result parsed = m_doc.load_buffer_inplace(
        m_bytes.data(), static_cast<size_t>(m_bytes.size()), kOptions, pugi::encoding_auto);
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
    const bool restore = !root.attribute("Restore").empty();
    for (Record data : root.children("Data")) {
        const QString table = text(data, "Table");
        if (m_wholeTables.contains(table)) continue; // only the first Data element of a table is read
        // The entry is made even for a Data element without records, so an empty table still
        // satisfies the check for required tables.
        std::vector<Record>& recs = m_wholeTables[table];
        for (Record r : data.children("Record"))
            recs.push_back(r);
    }

    QStringList required{kCompany, QStringLiteral("Document")};
    if (restore) required << restoreTables();
    for (const QString& table : required)
        if (!m_wholeTables.contains(table))
            return fail(QStringLiteral("it has no Data element for table %1.").arg(table));

    QHash<int, Record> addresses, companies;
    // ownKeys fills the maps that the checks below search, so it has to run first.
    if (!ownKeys("Address", "AddressKey", &addresses) || !ownKeys("Company", "CompanyKey", &companies) ||
        !ownKeys("Contact", "ContactKey", nullptr) || !ownKeys("Position", "PositionKey", nullptr) ||
        !ownKeys("Document", "ResumeKey", nullptr))
        return false;

    for (Record r : wholeRecords(kCompany))
        if (!checkAddress(r, "Company", "CompanyKey", addresses)) return false;
    // Places of the records the import reads, pointing at the document's records.
    const auto placeOf = [this](Record r, int key) {
        // The place holds an index, as m_nodes may move its content while it grows: the first
        // record gets at 0 and size -1, by which read knows it.
        m_nodes.push_back(r);
        return Place{static_cast<qint64>(m_nodes.size() - 1), -1, key};
    };
    std::optional<int> key;
    QSet<int> read; // the keys of the contacts the import reads
    // The rules for what is refused, left out or kept match those of Collector::finish. Change
    // both together, or the outcome will depend on which way a file was read.
    for (Record r : wholeRecords(QStringLiteral("Contact"))) {
        if (!optionalKey(r, "Contact", "CompanyKey", &key)) return false;
        if (!key || !companies.contains(*key)) { // a contact of no company of the file is not read
            ++m_leftOut.contacts;
            continue;
        }
        if (!checkAddress(r, "Contact", "ContactKey", addresses)) return false;
        m_contactsByCompany.push_back(placeOf(r, *key));
        // The number is there, since ownKeys has refused any contact without one.
        read.insert(*number(r, "ContactKey"));
    }
    for (Record r : wholeRecords(QStringLiteral("Position"))) {
        if (!optionalKey(r, "Position", "CompanyKey", &key)) return false;
        if (key && companies.contains(*key))
            m_positionsByCompany.push_back(placeOf(r, *key));
        else
            ++m_leftOut.positions;
    }
    for (Record r : wholeRecords(QStringLiteral("History"))) {
        if (!optionalKey(r, "History", "ContactKey", &key)) return false;
        // Entries of a contact that is not read are filed too, though counted as left out, as in
        // the scan. Here each entry has a place of its own.
        if (key) m_historyByContact.push_back(placeOf(r, *key));
        if (!key || !read.contains(*key)) ++m_leftOut.history;
    }
    // Checked for a restore file only; any other file may hold bad links in these tables.
    if (restore &&
        (!linkKeys("Event", {"PositionKey", "ContactKey", "CompanyKey"}) ||
         !linkKeys("CProfile", {"CompanyKey"}) || !linkKeys("JProfile", {"PositionKey", "CompanyKey"}) ||
         !linkKeys("Target", {"CompanyKey"})))
        return false;

    m_restore = restore;
    // A QHash is walked in no set order, so the list must be sorted before filed can search it.
    for (auto it = addresses.cbegin(); it != addresses.cend(); ++it)
        m_addresses.push_back(placeOf(it.value(), it.key()));
    std::sort(m_addresses.begin(), m_addresses.end(), byKey);
    std::stable_sort(m_contactsByCompany.begin(), m_contactsByCompany.end(), byKey);
    std::stable_sort(m_positionsByCompany.begin(), m_positionsByCompany.end(), byKey);
    std::stable_sort(m_historyByContact.begin(), m_historyByContact.end(), byKey);
    // These tables are walked from start to end, so their places keep file order and carry the key
    // 0.
    QStringList walked{kCompany, QStringLiteral("Document")};
    if (restore) walked << restoreTables();
    for (const QString& table : walked) {
        Places& places = m_tables[table];
        for (Record r : wholeRecords(table))
            places.push_back(placeOf(r, 0));
    }
    return true;
}
