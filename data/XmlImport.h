#pragma once

#include "data/Recordset.h"
#include "data/XmlBackupFile.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

// Writes the records of a checked backup file into the database, inside the caller's transaction.
//
// A restore file (root with a Restore attribute) replaces the main tables and then the questionnaire,
// event, target and self-profile tables, writing back every record of the file, also records that share a
// name; only contacts and positions of no company of the file, and history entries of no contact it reads,
// are left out (XmlBackupFile counts them), and addresses that nothing written names. Any other file is
// merged: companies, contacts (with their history) and positions, and documents, are added where the database
// does not hold them yet, found by company name; first name, last name and company; title and company; and
// document name. Every row gets a new key; four maps (company, contact, position, document) translate the
// file's keys where rows refer to one another. Every value from the file is a bound parameter.
//
// The key lists of the rows this import inserted (ContactList, DocumentList) are translated once, item by
// item, after every contact and document of the file is mapped (the rows are written with the file's
// lists and read back then); rows already in the database are left alone. Fields the file carries are kept;
// the defaults fill only empty values: "12/31/1999" for step dates, expiry and self-profile entry dates,
// today for an address's entry date, "USA" for its country, 0 for a contact's event key and level. An empty
// value of a number column is stored as Null.
//
// Progress goes into globalZQ::xmlImportStatus, with a yield to the event loop whenever it tells of another
// kind of record, and every few milliseconds meanwhile.
class XmlImport {
public:
    // What the import needs of the gateway: a statement runner that throws DbError, and the key of the
    // row just inserted.
    struct Database {
        std::function<RecordsetPtr(const QString& sql, const QVariantList& params)> run;
        std::function<qint64()> lastKey;
    };

    // With mergeOnly a restore file is merged like any other file.
    XmlImport(const XmlBackupFile& file, Database db, bool mergeOnly = false);
    // Runs every step; throws DbError at the first statement that fails.
    void run();

private:
    using Record = XmlBackupFile::Record;
    using KeyMap = QHash<int, int>;

    void importCompany(Record company);
    void importContact(Record contact, int companyKey);
    void importHistory(Record entry, int contactKey);
    void importPosition(Record position, int companyKey);
    void importDocument(Record document);
    void translateKeyLists();
    void restoreOtherTables();

    // Sets globalZQ::xmlImportStatus; with yield, gives the event loop its turn.
    void status(const QString& text, bool yield);
    int insertAddress(int fileKey); // the Address record of that key in the file
    int insert(const QString& sql, const QVariantList& values);
    // The key of the row a merge finds in the database for a record, by the statement and its values.
    // A restore looks nothing up (nor builds the values): the tables were emptied, and a record that
    // shares its name with one written before it (two contacts of one name at one company) is another.
    template <typename... Values>
    std::optional<int> alreadyThere(const QString& sql, const Values&... values) {
        if (m_restore) return std::nullopt;
        return lookUp(sql, {QVariant(values)...});
    }
    std::optional<int> lookUp(const QString& sql, const QVariantList& params);
    static void mapKey(KeyMap& map, int fileKey, int dbKey);
    static QString translated(const QString& list, const KeyMap& map);

    const XmlBackupFile& m_file;
    Database m_db;
    bool m_restore; // the file replaces the database
    KeyMap m_companies, m_contacts, m_positions, m_documents;
    int m_contactsBefore = 0, m_positionsBefore = 0; // the highest keys before the import's rows
    QString m_yieldedKind; // what the status told of at the last turn of the event loop
    QElapsedTimer m_sinceYield;
};
