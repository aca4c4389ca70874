/*
 * Writes imported contacts as Address, Company and Contact rows, the address first because the
 * other two carry its key. storeStaged takes a batch under one transaction and hands each entry to
 * store within a savepoint; storeDirect writes a single item in its own transaction without
 * looking for existing rows. insertRow gives the new key or 0, and a 0 ends the work on that
 * entry. Both paths share isWholeContact and country, and both run settleAddressChecks before they
 * commit. doneText turns the Result of storeStaged into the message for the user.
 */
#include "data/PimContactStore.h"

#include "data/DateText.h"
#include "data/ErrorText.h"
#include "data/FailureWatch.h"
#include "data/OpLog.h"
#include "data/OutAddress.h"
#include "data/OutCompany.h"
#include "data/OutContact.h"
#include "platform/Environment.h"
#include "platform/PimContact.h"

namespace {

const QString kAddress = QStringLiteral("Address");
const QString kCompany = QStringLiteral("Company");
const QString kContact = QStringLiteral("Contact");

// Level 1 writes the entry without showing it, so a batch with many failures does not stop the
// user at each one. There is no error number or source to pass; the text says it all.
void logQuietly(const QString& text) {
    ErrLogger().AddLog(ErrorText::message(QString(), 0, QString(), text), 1);
}

// Trimmed, so that an entry with only one of the two names gets no stray blank in the failure
// list.
QString fullName(const OutContact& c) {
    return (c.oFName() + QLatin1Char(' ') + c.oLName()).trimmed();
}

} // namespace

// A name made only of blanks counts as missing.
bool PimContactStore::isWholeContact(const QString& firstName, const QString& lastName) {
    return !firstName.trimmed().isEmpty() && !lastName.trimmed().isEmpty();
}

QString PimContactStore::companyToStore(const QString& companyName, const QString& firstName,
                                        const QString& lastName) {
    // The name is tested trimmed but returned as given. With a blank company, "Ann" and "Lee" give
    // "Ann Lee", while "Ann" alone gives an empty string.
    if (!companyName.trimmed().isEmpty()) return companyName;
    return isWholeContact(firstName, lastName) ? ownCompanyName(firstName, lastName) : QString();
}

QString PimContactStore::notWholeContact(const platform::PimContact& item) {
    // The e-mail address stands in for a missing full name; with neither, the text starts at "no
    // first and last name", without the colon.
    const QString who = item.FullName.isEmpty() ? item.Email1Address : item.FullName;
    return (who.isEmpty() ? QString() : who + QStringLiteral(": ")) +
           QStringLiteral("no first and last name");
}

QString PimContactStore::ownCompanyName(const QString& firstName, const QString& lastName) {
    return (firstName + QLatin1Char(' ') + lastName).trimmed();
}

QString PimContactStore::listed(const QString& header, const QStringList& lines) {
    constexpr int kListed = 10;
    QString text = header;
    for (int i = 0; i < lines.size() && i < kListed; ++i)
        text += QLatin1Char('\n') + lines.at(i);
    // Twelve lines give the header, the first ten and a last line ending in "and 2 more"; exactly
    // ten lines give no such ending.
    if (lines.size() > kListed)
        text += QStringLiteral("\n%1 and %2 more").arg(QChar(0x2026)).arg(lines.size() - kListed);
    return text;
}

QString PimContactStore::country(const QString& cardCountry) {
    // A country of blanks gets the default; any other is kept as the card wrote it, blanks around
    // it included.
    return cardCountry.trimmed().isEmpty() ? kDefaultCountry : cardCountry;
}

// ---- The staged entries ----------------------------------------------------------------------------------

PimContactStore::Result PimContactStore::storeStaged(const std::vector<Entry>& entries) {
    Result result;
    try {
        dataZQ::Transaction tx(m_db);
        // The full-text indexes of the new rows are written once, at the end, not at every entry's
        // savepoint.
        m_db.deferTextIndexes({kCompany, kContact});
        for (const Entry& entry : entries) {
            // Made anew for each entry, so that an error trapped during an earlier entry is not
            // taken for this one's.
            const FailureWatch watch(m_db);
            QString reason;
            bool stored = false;
            try {
                // Nested in tx, so giving up this entry leaves the rows of the earlier ones in
                // place.
                dataZQ::Transaction savepoint(m_db);
                stored = store(entry, &reason);
                // When store returns false the block ends without this commit, which drops the
                // rows the entry had already inserted, such as an address whose company then
                // failed.
                if (stored) savepoint.commit();
            } catch (const DbError& e) {
                reason = ErrorText::clipped(e.description);
            }
            if (stored) {
                ++result.stored;
                // An entry can be stored with its company alone, so contacts may stay below
                // stored; doneText compares contacts with the selection.
                if (isWholeContact(entry.contact->oFName(), entry.contact->oLName())) ++result.contacts;
                continue;
            }
            const QString name = fullName(*entry.contact);
            result.failed.push_back({name, reason});
            logQuietly(QStringLiteral("Import-StagedContacts - %1 was not stored: %2").arg(name, reason));
            // An entry refused for a failing disk is no fault of the entry: nothing of the press is kept,
            // as when the database has ended the transaction itself.
            const std::optional<DbError>& failure = watch.failed() ? m_db.lastTrappedError() : std::nullopt;
            // The gateway's own error says more than the general reason store gives, such as "the
            // company could not be stored", so it is preferred when there is one.
            const QString why = failure ? failure->description : reason;
            // SQLite can roll back the whole transaction by itself on a grave error. Going on
            // would then write the later entries outside any transaction, so the loop is left by a
            // throw to the outer catch.
            if (!m_db.inTransaction())
                throw DbError(
                    QStringLiteral("the database ended the import's transaction at %1 (%2)").arg(name, why),
                    0, QStringLiteral("Import"));
            if (failure && isDiskFailure(*failure))
                throw DbError(QStringLiteral("%1 could not be stored (%2)").arg(name, why), 0,
                              QStringLiteral("Import"));
        }
        // This and the next call come before the commit, so a DbError from either still reaches
        // the catch below while nothing has been made permanent.
        m_db.catchUpTextIndexes();
        m_db.settleAddressChecks();
        tx.commit();
    } catch (const DbError& e) {
        // A fresh Result, because the counts and failures gathered so far describe rows that are
        // now gone. If three entries went in and the fourth met a full disk, the caller sees
        // stored 0 and the failure text, not 3.
        Result lost;
        lost.failure = ErrorText::clipped(e.description);
        logQuietly(QStringLiteral("Import-StagedContacts - No contact was stored: ") + lost.failure);
        return lost;
    }
    return result;
}

// The worst news wins: a lost batch hides the rest, and single failures come before the plain
// count. The count is reached when no entry failed but some held only a company.
QString PimContactStore::doneText(const Result& result, int selected) {
    if (!result.failure.isEmpty()) return QStringLiteral("No contact was stored: %1.").arg(result.failure);
    if (!result.failed.empty()) {
        QStringList lines;
        for (const Failure& f : result.failed)
            lines << f.name + QStringLiteral(": ") + f.reason;
        return listed(QStringLiteral("%1 of the selected contacts could not be imported:").arg(lines.size()),
                      lines);
    }
    // With 5 selected and 1 contact stored this reads "1 of the 5 selected contacts has been
    // imported."; with 2 it says "have".
    if (result.contacts < selected)
        return QStringLiteral("%1 of the %2 selected contacts %3 been imported.")
            .arg(result.contacts)
            .arg(selected)
            .arg(result.contacts == 1 ? QStringLiteral("has") : QStringLiteral("have"));
    return QStringLiteral("Selected contacts have been imported.");
}

// Goes from company to contact, since the Contact row needs the company's key. Each return of
// false relies on the caller to undo the rows inserted before it; nothing is cleaned up here.
bool PimContactStore::store(const Entry& entry, QString* reason) {
    OutAddress& business = *entry.companyAddress;
    OutCompany& company = *entry.company;
    OutAddress& own = *entry.contactAddress;
    OutContact& contact = *entry.contact;
    // Read once, so the address and the company of one entry carry the same day even when midnight
    // passes between the two inserts.
    const QDate today = platform::today();

    // The key is looked up at every entry, not cached, so a second entry naming a company that the
    // first one created finds that row instead of adding another. A blank name leaves the key at 0
    // and skips the block below; a whole contact is then stored with CompanyKey 0.
    int companyKey = company.oCompanyName().trimmed().isEmpty() ? 0 : company.getCompanyKey();
    if (companyKey == 0 && !company.oCompanyName().trimmed().isEmpty()) {
        // Reached only for a company that has no row yet. An existing company keeps the address it
        // has, and the business address of this entry is not written.
        int addressKey = companyAddressKey(business);
        if (addressKey == 0) {
            addressKey = m_db.insertRow(kAddress,
                                        {{QStringLiteral("Address1"), business.oAddress()},
                                         {QStringLiteral("Address2"), business.oAddress2()},
                                         {QStringLiteral("City"), business.oCity()},
                                         {QStringLiteral("State"), business.oState()},
                                         {QStringLiteral("Zip"), business.oZip()},
                                         {QStringLiteral("Country"), country(business.oCountry())},
                                         {QStringLiteral("Phone1"), business.oTel()},
                                         {QStringLiteral("Phone2"), business.oTel2()},
                                         {QStringLiteral("Fax"), business.oFax()},
                                         {QStringLiteral("Email1"), business.oEmail1()},
                                         {QStringLiteral("URL1"), business.oUrl()},
                                         {QStringLiteral("EntryDate"), DateText::shortDateYY(today)}},
                                        QString(), 1);
            if (addressKey == 0) {
                *reason = QStringLiteral("the company's address could not be stored");
                return false;
            }
        }
        companyKey = m_db.insertRow(kCompany,
                                    {{QStringLiteral("Name"), company.oCompanyName()},
                                     {QStringLiteral("AddressKey"), addressKey},
                                     {QStringLiteral("EntryDate"), DateText::shortDate(today)}},
                                    QString(), 1);
        if (companyKey == 0) {
            *reason = QStringLiteral("the company could not be stored");
            return false;
        }
    }
    // Without both names the entry is done at this point and counts as stored, but not as a
    // contact.
    if (!isWholeContact(contact.oFName(), contact.oLName())) return true;

    // Inserted without a search for the same street, unlike the company's address. Sharing a row
    // would let a change to one contact's address alter another's.
    const int addressKey = m_db.insertRow(kAddress,
                                          {{QStringLiteral("Address1"), own.oAddress()},
                                           {QStringLiteral("Address2"), own.oAddress2()},
                                           {QStringLiteral("City"), own.oCity()},
                                           {QStringLiteral("State"), own.oState()},
                                           {QStringLiteral("Zip"), own.oZip()},
                                           {QStringLiteral("Country"), country(own.oCountry())},
                                           {QStringLiteral("Phone1"), own.oTel()},
                                           {QStringLiteral("Phone2"), own.oTel2()},
                                           {QStringLiteral("Phone3"), own.oTel3()},
                                           {QStringLiteral("Email1"), own.oEmail1()},
                                           {QStringLiteral("Email2"), own.oEmail2()}},
                                          QString(), 1);
    if (addressKey == 0) {
        *reason = QStringLiteral("the contact's address could not be stored");
        return false;
    }
    if (m_db.insertRow(kContact,
                       {{QStringLiteral("FirstName"), contact.oFName()},
                        {QStringLiteral("Middle"), contact.oMiddle()},
                        {QStringLiteral("LastName"), contact.oLName()},
                        {QStringLiteral("Title"), contact.oTitle()},
                        {QStringLiteral("AddressKey"), addressKey},
                        {QStringLiteral("CompanyKey"), companyKey}},
                       QString(), 1) == 0) {
        *reason = QStringLiteral("the contact could not be stored");
        return false;
    }
    return true;
}

// The key from getAddrKey serves only to skip the query when the street has no row at all; that
// row may belong to a contact, so its key is not returned. If rows 4 and 9 hold the street and a
// contact uses 4, the answer is 9.
int PimContactStore::companyAddressKey(OutAddress& address) {
    const int first = address.getAddrKey();
    if (first == 0) return 0;
    // A contact's own row is never shared with a company: the first row of that street that no contact
    // uses, another company's included.
    const RecordsetPtr rows = m_db.getExecQueryRecords(
        QStringLiteral("SELECT a.AddressKey FROM Address a WHERE a.Address1=? AND NOT EXISTS "
                       "(SELECT 1 FROM Contact c WHERE c.AddressKey=a.AddressKey) ORDER BY a.AddressKey "
                       "LIMIT 1"),
        {address.oAddress()});
    // A failed query is treated like no match: the caller then inserts a new address, which costs
    // a duplicate row at worst.
    if (!rows || rows->isEmpty()) return 0;
    return rows->rows().front().value(0).toInt();
}

// ---- One item, directly ----------------------------------------------------------------------------------

std::optional<PimContactStore::Stored> PimContactStore::storeDirect(const platform::PimContact& item,
                                                                    QString* reason) {
    // Filled in before anything is written, but handed out only after the commit.
    Stored stored;
    stored.company = companyToStore(item.CompanyName, item.FirstName, item.LastName);
    stored.contact = isWholeContact(item.FirstName, item.LastName);
    const FailureWatch watch(m_db);
    // Nothing stored: the database's reason, which the gateway has written to the log.
    const auto notStored = [&](const QString& otherwise) -> std::optional<Stored> {
        if (reason)
            *reason = watch.failed() && m_db.lastTrappedError()
                          ? ErrorText::clipped(m_db.lastTrappedError()->description)
                          : otherwise;
        return std::nullopt;
    };
    // Blank only when the card has no company and lacks one of the two names; checked before the
    // transaction starts, so nothing needs undoing.
    if (stored.company.trimmed().isEmpty()) return notStored(QStringLiteral("it names no company"));
    try {
        dataZQ::Transaction tx(m_db);
        // The business half of the card goes to the company's address and the home half, with the
        // mobile number and the e-mail addresses, to the contact's. No search is made first:
        // storing the same item twice gives two sets of rows.
        const int companyAddress =
            m_db.insertRow(kAddress,
                           {{QStringLiteral("Address1"), item.BusinessAddress},
                            {QStringLiteral("City"), item.BusinessAddressCity},
                            {QStringLiteral("State"), item.BusinessAddressState},
                            {QStringLiteral("Zip"), item.BusinessAddressPostalCode},
                            {QStringLiteral("Country"), country(item.BusinessAddressCountry)},
                            {QStringLiteral("Phone1"), item.BusinessTelephoneNumber},
                            {QStringLiteral("Phone2"), item.Business2TelephoneNumber},
                            {QStringLiteral("Fax"), item.BusinessFaxNumber},
                            {QStringLiteral("URL1"), item.WebPage}},
                           QString(), 1);
        if (companyAddress == 0) return notStored(QStringLiteral("a row was not written"));
        const int companyKey = m_db.insertRow(
            kCompany,
            {{QStringLiteral("Name"), stored.company}, {QStringLiteral("AddressKey"), companyAddress}},
            QString(), 1);
        if (companyKey == 0) return notStored(QStringLiteral("a row was not written"));
        // A card with a company but no whole name stores just the two rows above.
        if (stored.contact) {
            const int contactAddress =
                m_db.insertRow(kAddress,
                               {{QStringLiteral("Address1"), item.HomeAddress},
                                {QStringLiteral("City"), item.HomeAddressCity},
                                {QStringLiteral("State"), item.HomeAddressState},
                                {QStringLiteral("Zip"), item.HomeAddressPostalCode},
                                {QStringLiteral("Country"), country(item.HomeAddressCountry)},
                                {QStringLiteral("Phone1"), item.HomeTelephoneNumber},
                                {QStringLiteral("Phone2"), item.Home2TelephoneNumber},
                                {QStringLiteral("Phone3"), item.MobileTelephoneNumber},
                                {QStringLiteral("Email1"), item.Email1Address},
                                {QStringLiteral("Email2"), item.Email2Address}},
                               QString(), 1);
            if (contactAddress == 0) return notStored(QStringLiteral("a row was not written"));
            if (m_db.insertRow(kContact,
                               {{QStringLiteral("FirstName"), item.FirstName},
                                {QStringLiteral("LastName"), item.LastName},
                                {QStringLiteral("Title"), item.Title},
                                {QStringLiteral("AddressKey"), contactAddress},
                                {QStringLiteral("CompanyKey"), companyKey}},
                               QString(), 1) == 0)
                return notStored(QStringLiteral("a row was not written"));
        }
        // Has to run while the transaction is open, so that a DbError from it still prevents the
        // commit.
        m_db.settleAddressChecks();
        tx.commit();
        return stored;
    } catch (const DbError& e) {
        // Errors that arrive as exceptions are logged here, with the card's full name; those that
        // insertRow reports as 0 leave through notStored, which adds no log entry of its own.
        logQuietly(QStringLiteral("Import-Direct - %1 was not stored: %2")
                       .arg(item.FullName, ErrorText::clipped(e.description)));
        if (reason) *reason = ErrorText::clipped(e.description);
        return std::nullopt;
    }
}
