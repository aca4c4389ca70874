#pragma once

#include <QString>
#include <optional>

class dataZQ;

// One company as its whole-record save writes it: the Company row's texts and the address boxes. The
// address is the whole address box; its first line is the first street line, the rest the second.
struct CompanyValues {
    QString name, shortName, industry, notes;
    QString address, city, state, zip, phone1, phone2, phone3, fax, email1, email2, url1, url2;
};

// The database work of the company screen, without windows.
//
// A save never updates a company in place: it writes a new Address row and a new Company row, deletes
// the row it replaces and moves every reference (positions, contacts, both questionnaires, events) from
// the old key to the new one. A removal deletes the company with its contacts, their history, its
// positions, events and questionnaire rows, and takes the removed contacts out of every key list. Each
// runs in one transaction: a step that fails undoes all of it, and the failure has been reported.
class CompanyStore {
public:
    explicit CompanyStore(dataZQ& db);

    // Stores the company; oldKey is the key of the row it replaces, 0 for a new company. The replaced
    // company's entry date and country are kept. The new key; nothing when a step failed.
    std::optional<int> save(const CompanyValues& company, int oldKey);
    // Removes the company with this key and everything that belongs to it; its Address row stays for
    // the purge. False when a step failed.
    bool remove(int companyKey);

    // The address box split into the two street lines: the first line, and the rest with its line
    // breaks written as CR LF.
    static QString addressLine1(const QString& address);
    static QString addressLine2(const QString& address);

private:
    int store(const CompanyValues& company, int oldKey);
    bool erase(int companyKey);

    dataZQ& m_db;
};
