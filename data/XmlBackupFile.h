#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <pugixml.hpp>
#include <vector>

// A file in the backup format, read and checked completely before anything is written to the database.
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
class XmlBackupFile {
public:
    using Record = pugi::xml_node;
    using Records = std::vector<Record>;

    // Reads and checks the file; false with error() set.
    bool load(const QString& path);
    const QString& error() const { return m_error; }

    bool isRestore() const { return m_restore; }
    // The records of a table in file order; empty when the file has no such table.
    const Records& records(const QString& table) const;
    // The Address record with this key (a null record when there is none).
    Record address(int key) const { return m_addresses.value(key); }
    // The records that belong to a file key, in file order.
    const Records& contactsOf(int companyKey) const { return entry(m_contactsByCompany, companyKey); }
    const Records& positionsOf(int companyKey) const { return entry(m_positionsByCompany, companyKey); }
    const Records& historyOf(int contactKey) const { return entry(m_historyByContact, contactKey); }

    // An attribute's text (empty when missing).
    static QString text(Record record, const char* attribute);
    // An attribute read as a whole number; none for empty text or anything else.
    static std::optional<int> number(Record record, const char* attribute);

private:
    static const Records& entry(const QHash<int, Records>& index, int key);
    bool fail(const QString& message);
    bool fail(Record record, const QString& message);
    QString where(Record record) const;
    bool ownKeys(const char* table, const char* keyName, QHash<int, Record>* byKey);
    bool optionalKey(Record record, const char* table, const char* keyName, std::optional<int>* key);
    bool linkKeys(const char* table, std::initializer_list<const char*> keyNames);
    bool checkAddress(Record record, const char* table, const char* ownKey);

    QString m_path;
    QByteArray m_bytes;       // the file's text; the document's strings point into it
    pugi::xml_document m_doc; // declared after m_bytes, so it goes first
    QString m_error;
    bool m_restore = false;
    QHash<QString, Records> m_tables;
    QHash<int, Record> m_addresses;
    QHash<int, Records> m_contactsByCompany;
    QHash<int, Records> m_positionsByCompany;
    QHash<int, Records> m_historyByContact;
};
