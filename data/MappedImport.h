#pragma once

#include "data/CsvFile.h"
#include "data/dataZQ.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Stores records of a comma-separated file as addresses, companies and contacts through a field mapping.
//
// A map holds entries "<Column>:<field number>" of one table (Address, Company, Contact); a column has at
// most one entry. Per record: the company named by Company.Name is reused when the database already holds
// that name (compared ignoring case), else it is inserted with an Address row of its own; a record without
// a company name whose contact has a name stands as its own company, named "<first> <last>". The contact
// (none when FirstName is mapped and empty, or when neither name has text) gets an Address row of its own
// with the same values. Keys come from the inserted rows.
//
// The whole range runs in one transaction, each record in a savepoint of its own: a record that is
// malformed, has nothing to store or whose statements fail leaves none of its rows, is written to the error
// log (level 1, never shown) and is listed as refused; the next record goes on. Nothing is shown here.
class MappedImport {
public:
    struct Maps {
        QStringList address;
        QStringList contact;
        QStringList company;
    };
    struct Refusal {
        int record = 0;
        int line = 0;
        QString reason;
    };
    struct Result {
        int attempted = 0;
        int stored = 0;
        int newCompanies = 0;
        int contacts = 0;
        std::vector<Refusal> refused;
        QString failure; // not empty: the transaction could not be opened or committed, nothing is stored
    };

    static inline const QString kNothingToStore = QStringLiteral("no company and no contact");

    MappedImport(dataZQ& db, Maps maps);

    // Stores records first to last (numbered from 1, inside the list); progress(i) runs before record i.
    Result run(const CsvFile::Records& records, int first, int last,
               const std::function<void(int)>& progress = {});

    // The closing message of a run: the counts, then up to ten refused records and how many more.
    static QString summary(const Result& result);

    // ---- Maps -------------------------------------------------------------------------------------
    // The field number mapped to the column (exact comparison), 0 when none.
    static int mappedField(const QStringList& map, const QString& column);
    // Maps the column to the field number, replacing its earlier entry.
    static void setMapping(QStringList& map, const QString& column, int field);
    // The key and link columns the import sets itself; they cannot be mapped.
    static bool isSetByImport(const QString& column);
    // A field's text as the import stores it: a word processor's line break (left in by the file's
    // reading) parts lines where the field is mapped to a column that holds lines, else words.
    static QString storedText(const Maps& maps, int field, const QString& value);

private:
    struct Values {
        dataZQ::RowValues address, company, contact;
    };
    enum class Outcome { Stored, Refused };

    Outcome store(const CsvFile::Record& record, int number, Result& result);
    // The values a map takes from a record: entries whose field the record lacks are left out.
    static dataZQ::RowValues values(const QStringList& map, const QStringList& fields);
    // Inserts a company (with its address) or finds it by name; 0 after a failure.
    int companyKey(const QString& name, dataZQ::RowValues company, const dataZQ::RowValues& address,
                   bool* inserted);
    void refuse(Result& result, int number, int line, const QString& reason);
    static QString folded(const QString& name);

    dataZQ& m_db;
    Maps m_maps;
    QHash<QString, int> m_companies;       // company keys by folded name
    QHash<QString, int> m_recordCompanies; // companies inserted by the record being stored
};
