#pragma once

#include "data/dataZQ.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class OutAddress;
class OutCompany;
class OutContact;
namespace platform {
struct PimContact;
}

// Stores contacts of the PIM folder as companies, addresses and contacts, on the shared gateway's
// connection (the staging records look rows up there, so they see what an earlier entry stored).
//
// Every stored contact gets an Address row of its own, never its company's; addresses get the card's
// country, "USA" when it gives none. Keys come from the inserted rows.
class PimContactStore {
public:
    // The four staging records of one entry.
    struct Entry {
        OutAddress* companyAddress;
        OutCompany* company;
        OutAddress* contactAddress;
        OutContact* contact;
    };
    struct Failure {
        QString name; // the contact's first and last name
        QString reason;
    };
    struct Result {
        int stored = 0;   // entries stored
        int contacts = 0; // Contact rows among them
        std::vector<Failure> failed;
        QString failure; // not empty: the whole press was lost, nothing is stored
    };
    // What the direct import of one item stored.
    struct Stored {
        QString company;      // the name of the company stored
        bool contact = false; // a contact was stored too
    };

    static inline const QString kDefaultCountry = QStringLiteral("USA");

    explicit PimContactStore(dataZQ& db) : m_db(db) {}

    // The staged entries in one transaction, each in a savepoint of its own: an entry whose statements
    // fail leaves none of its rows and is listed; the others are stored. Per entry: the company of that
    // name, or a new one with its business address (an Address row of that street is reused when no
    // contact uses it); then, when both names are set, the contact with an Address row of its own. No
    // company is made without a name.
    Result storeStaged(const std::vector<Entry>& entries);
    // The message after storing `selected` staged entries: it says what was lost, and counts the contacts
    // stored when some entries stored none.
    static QString doneText(const Result& result, int selected);

    // One item of the folder in a transaction of its own, compared with nothing: company address,
    // company, and for a whole contact (isWholeContact) the contact's address and the contact. The
    // company is the one companyToStore names; the caller offers no item that has none. None (nothing
    // stored, written to the error log, *reason set to the database's reason) when a statement fails.
    std::optional<Stored> storeDirect(const platform::PimContact& item, QString* reason = nullptr);

    // A contact is stored only with both a first and a last name.
    static bool isWholeContact(const QString& firstName, const QString& lastName);
    // The company an entry stands for: its own company, else for a whole contact the contact's name (it
    // stands as its own company), else none (empty).
    static QString companyToStore(const QString& companyName, const QString& firstName,
                                  const QString& lastName);
    // Why a card's person is not stored: "<name or e-mail address>: no first and last name".
    static QString notWholeContact(const platform::PimContact& item);
    // The name of a contact that stands as its own company: first name, a blank, last name, trimmed.
    static QString ownCompanyName(const QString& firstName, const QString& lastName);
    // A message of a header line and up to ten lines, then how many more there are.
    static QString listed(const QString& header, const QStringList& lines);
    // The card's country, else "USA".
    static QString country(const QString& cardCountry);

private:
    // Stores one staged entry inside the caller's savepoint; false after a failure, with *reason set.
    bool store(const Entry& entry, QString* reason);
    // An Address row with that street line that no contact uses; 0 when none.
    int companyAddressKey(OutAddress& address);

    dataZQ& m_db;
};
