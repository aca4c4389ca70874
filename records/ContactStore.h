#pragma once

#include <QString>
#include <optional>

class dataZQ;

// The address texts last handed back by the address entry dialog, in the order the Address row keeps
// them; the next save of a contact without an address row writes them into a new one.
struct PendingAddress {
    QString pendingAddress, pendingCity, pendingState, pendingZip, pendingPhone1, pendingPhone2,
        pendingPhone3, pendingFax, pendingEmail1, pendingEmail2, pendingUrl1, pendingUrl2;
};

// One contact as its whole-record save writes it: the Contact row's values (the key, the event key and
// the entry date are the save's own) and the address texts for a contact that has no address row yet.
struct ContactValues {
    QString firstName, middle, lastName, title;
    int addressKey = 0; // 0: the save writes a new Address row from address
    QString department, reportsTo, hiringMgr, bestMedium, contactTime, notes, lastContact;
    QString contactList, documentList;
    int companyKey = 0;
    int contactLevel = 0;
    PendingAddress address;
};

// The database work of the contact screen, without windows. A save never updates a contact in place:
// it writes a new Contact row under a new key, copies it into ContactRecovery, deletes the old row and
// re-points every reference to the new key; a contact without an address row gets one, and Address rows
// that nothing refers to any more are deleted. It all runs in one transaction: a step that fails undoes
// the whole save, and the failure has been reported.
class ContactStore {
public:
    explicit ContactStore(dataZQ& db);

    struct Saved {
        int contactKey = 0;
        int addressKey = 0;
    };
    // Stores the contact; oldKey is the key of the row it replaces, 0 for a new contact. Nothing when a
    // step failed (nothing is then stored).
    std::optional<Saved> save(const ContactValues& contact, int oldKey);

    // Re-points every reference to the contact oldKey (position and contact key lists, events, history)
    // to newKey.
    void updateContactLinks(int newKey, int oldKey);
    // Deletes the Address rows that no company and no contact refers to.
    void purgeOrphanAddresses();

    // Deletes the contact with its events and history, and takes its key out of every position's and
    // contact's ContactList, all or nothing; false when a step failed (reported, nothing changed). Its
    // Address row, its documents and its recovery copies stay.
    bool remove(int contactKey);
    // Marks the step of preparing the résumé (else the cover letter) of a position as done today, medium
    // 7 (Other); both columns or neither. No row changes for key 0.
    bool markDocumentPrepared(int positionKey, bool resume);

private:
    bool store(const ContactValues& contact, int oldKey, Saved& saved);
    int insertAddress(const PendingAddress& address);

    dataZQ& m_db;
};
