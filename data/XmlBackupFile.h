#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <span>
#include <vector>

class XmlRecordScanner;

// A file in the backup format, checked completely before anything is written to the database.
//
// Reading: no DTD is read and no network is touched; only the five predefined entities and character
// references are expanded (pugixml leaves any other entity reference as literal text). A table's records
// are the Record elements of the first Data element of the root whose Table attribute names it.
//
// Checks (load() fails with a message naming the line; a value from the file is quoted up to 200
// characters):
//  - the file is well-formed XML with one root element and no text outside it;
//  - the Data elements the import reads are there: Company and Document, for a restore file (root with a
//    Restore attribute, whatever its value) also CProfile, JProfile, Question, Event, Target and UProfile;
//  - every record's own key (AddressKey, CompanyKey, ContactKey, PositionKey, ResumeKey) is a whole
//    number, and no key appears twice in its table;
//  - every key that links records (CompanyKey of contacts and positions, ContactKey of history entries,
//    the keys of events and questionnaire answers, a target's CompanyKey) is empty or a whole number;
//  - every company, and every contact of a company of the file, names an Address record of the file.
// An attribute that is missing reads as empty text.
//
// A contact or position of no company of the file, and a history entry of no contact the import reads,
// belongs to nothing the import writes: it is not read, and counted (leftOut()).
//
// Memory: a file in the plain form the program writes is read in one pass a block at a time
// (XmlRecordScanner); what stays is where each record is, and the keys that tie records together, so the
// import reads each record again from the file when it comes to it. The history entries, by far the most
// records, are kept as runs: where the entries of one contact follow one another in the file, only where
// the run begins and ends. Any other file, and a file that fails a check, is read whole as one document,
// which is also what describes what is wrong with it.
class XmlBackupFile {
public:
    using Record = pugi::xml_node;
    // Where a record is: its place in the file (or, for a file read whole, in the document) and a key it
    // is filed under.
    struct Place {
        qint64 at = -1;
        qint32 size = 0; // -1: at is the index of a record of the document read whole
        qint32 key = 0;
    };
    using Places = std::vector<Place>;
    // The records of the file that belong to no company of it.
    struct LeftOut {
        qint64 contacts = 0;
        qint64 positions = 0;
        qint64 history = 0;
        bool any() const { return contacts > 0 || positions > 0 || history > 0; }
    };

    // A record read back: the element, valid while this object lives.
    class Loaded {
    public:
        Record node() const { return m_node; }

    private:
        friend class XmlBackupFile;
        std::unique_ptr<pugi::xml_document> m_doc;
        QByteArray m_text;
        Record m_node;
    };

    XmlBackupFile();
    ~XmlBackupFile();
    XmlBackupFile(const XmlBackupFile&) = delete;
    XmlBackupFile& operator=(const XmlBackupFile&) = delete;

    // Reads and checks the file; false with error() set.
    bool load(const QString& path);
    const QString& error() const { return m_error; }

    bool isRestore() const { return m_restore; }
    const LeftOut& leftOut() const { return m_leftOut; }
    // The records of a table in file order; empty when the file has no such table. Only the tables the
    // import walks through: Company, Document and, in a restore file, CProfile, JProfile, Question, Event,
    // Target and UProfile.
    const Places& records(const QString& table) const;
    // The Address record with this key (a place that reads as a null record when there is none).
    Place address(int key) const;
    // The records that belong to a file key, in file order.
    std::span<const Place> contactsOf(int companyKey) const { return filed(m_contactsByCompany, companyKey); }
    std::span<const Place> positionsOf(int companyKey) const {
        return filed(m_positionsByCompany, companyKey);
    }
    // Reads a record back.
    Loaded read(const Place& place) const;
    // Reads back the history entries of a file key, in file order, handing each on while it is read.
    void eachHistoryEntry(int contactKey, const std::function<void(Record)>& onEntry) const;
    // Lets go of everything the file kept: the places, the keys and the file.
    void close();

    // An attribute's text (empty when missing).
    static QString text(Record record, const char* attribute);
    // An attribute read as a whole number; none for empty text or anything else.
    static std::optional<int> number(Record record, const char* attribute);

private:
    class Collector;
    class Reader;
    static std::span<const Place> filed(const Places& sorted, int key);
    bool loadWhole();
    bool fail(const QString& message);
    bool fail(Record record, const QString& message);
    QString where(Record record) const;
    bool ownKeys(const char* table, const char* keyName, QHash<int, Record>* byKey);
    bool optionalKey(Record record, const char* table, const char* keyName, std::optional<int>* key);
    bool linkKeys(const char* table, std::initializer_list<const char*> keyNames);
    bool checkAddress(Record record, const char* table, const char* ownKey,
                      const QHash<int, Record>& addresses);
    const std::vector<Record>& wholeRecords(const QString& table) const;

    QString m_path;
    QString m_error;
    bool m_restore = false;
    LeftOut m_leftOut;
    QHash<QString, Places> m_tables;
    Places m_addresses;          // by key
    Places m_contactsByCompany;  // by company key, then file order
    Places m_positionsByCompany; // by company key, then file order
    Places m_historyByContact;   // by contact key, then file order; runs of entries for a plain file
    std::unique_ptr<Reader> m_reader;
    mutable std::unique_ptr<XmlRecordScanner> m_runScanner; // reads the runs of history entries again

    // A file read whole: its text and document, and its records by table.
    QByteArray m_bytes;       // the file's text; the document's strings point into it
    pugi::xml_document m_doc; // declared after m_bytes, so it goes first
    QHash<QString, std::vector<Record>> m_wholeTables;
    std::vector<Record> m_nodes; // the records that places of a file read whole point at
};
