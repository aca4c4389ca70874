/*
 * Checks the staged address, company and contact: how each looks for its stored row, what it
 * remembers of the answer, and what is logged when the query fails. The last test hands such
 * records to PimContactStore and checks what it stores and the message it gives. The records are
 * made without a database argument yet read the fixture's tables, so each test creates the
 * QueryFixture first. Log entries are compared as short texts that say whether the user saw them.
 */
#include "data/OutAddress.h"
#include "data/OutCompany.h"
#include "data/OutContact.h"
#include "data/PimContactStore.h"
#include "tests/data/QueryFixture.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The entries of the log as "<shown or quietly>: <first line of the text>".
QStringList logged(const QueryFixture& f) {
    QStringList out;
    for (const LogEntry& e : f.log())
        out << (e.suppressed ? QStringLiteral("quietly: ") : QStringLiteral("shown: ")) +
                   e.text.section(QStringLiteral("\r\n"), 0, 0);
    return out;
}

} // namespace

// oExists keeps its first answer until chk is cleared, while getAddrKey and getCompanyKey query at
// each call. Code that stores a row after asking oExists must therefore take the key from the
// lookups.
TEST(StagingRecords, ExistenceIsCachedWhileTheKeyLookupsAskAnew) {
    QueryFixture f;
    // An empty street answers without a query: with the table gone any query would fail and be logged.
    ASSERT_TRUE(f.db.execQuery(QStringLiteral("ALTER TABLE Address RENAME TO Gone")));
    OutAddress empty;
    EXPECT_FALSE(empty.oExists());
    EXPECT_EQ(empty.getAddrKey(), 0);
    EXPECT_FALSE(empty.chk());
    EXPECT_TRUE(f.log().isEmpty());
    // The table must be back under its name before the street below is looked up.
    ASSERT_TRUE(f.db.execQuery(QStringLiteral("ALTER TABLE Gone RENAME TO Address")));

    // A cached "not found" stays after a matching row is stored; the lookups see the row.
    OutCompany company;
    company.setOCompanyName(QStringLiteral("Acme"));
    OutAddress street;
    street.setOAddress(QStringLiteral("1 Main St"));
    EXPECT_FALSE(company.oExists());
    EXPECT_FALSE(street.oExists());
    // chk becomes true once the query has run, even though it found nothing.
    EXPECT_TRUE(company.chk());
    EXPECT_TRUE(street.chk());
    const int address = f.add("Address", {{"Address1", "1 Main St"}});
    const int key = f.add("Company", {{"Name", "Acme"}, {"AddressKey", address}});
    // Both rows now exist, but the answer from before they were stored is still given.
    EXPECT_FALSE(company.oExists());
    EXPECT_FALSE(street.oExists());
    EXPECT_EQ(company.getCompanyKey(), key);
    EXPECT_EQ(street.getAddrKey(), address);
    // Only clearing chk asks again.
    company.setChk(false);
    // With chk cleared the query runs again and finds the row; lastExists then repeats that
    // answer.
    EXPECT_TRUE(company.oExists());
    EXPECT_TRUE(company.lastExists());

    // Several matching rows: the first row's key.
    const int second = f.add("Company", {{"Name", "Acme"}});
    // Makes sure that the first row really has the lower key, or the next check would prove
    // nothing.
    ASSERT_GT(second, key);
    EXPECT_EQ(company.getCompanyKey(), key);
    f.add("Address", {{"Address1", "1 Main St"}});
    EXPECT_EQ(street.getAddrKey(), address);

    // Names are compared as typed, apostrophes included.
    f.add("Contact", {{"FirstName", "Dan"}, {"LastName", "O'Brien"}});
    OutContact obrien;
    obrien.setOFName(QStringLiteral("Dan"));
    obrien.setOLName(QStringLiteral("O'Brien"));
    EXPECT_TRUE(obrien.oExists());
    // Differs from the stored name only in a backtick for the apostrophe, and must not match.
    OutContact other;
    other.setOFName(QStringLiteral("Dan"));
    other.setOLName(QStringLiteral("O`Brien"));
    EXPECT_FALSE(other.oExists());
    // A company never named asks for the empty name.
    f.add("Company", {{"Name", ""}});
    EXPECT_TRUE(OutCompany().oExists());
    // Covers the whole test: no lookup failed, not even the one with an apostrophe in the name.
    EXPECT_TRUE(f.log().isEmpty());
}

// With the tables dropped each lookup that queries must fail, yet it answers false or 0 instead of
// throwing, so a caller cannot tell a failure from "not found" by the result alone.
TEST(StagingRecords, FailedQueriesAreLoggedAndShownWithTheRecordsTexts) {
    QueryFixture f;
    for (const char* table : {"Address", "Company", "Contact"})
        ASSERT_TRUE(f.db.execQuery(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table))));
    f.clearLog();
    OutAddress address;
    // The street has to be set, because an empty one would be answered without a query. The
    // company and the contact below are queried even without a name.
    address.setOAddress(QStringLiteral("1 Main St"));
    OutCompany company;
    OutContact contact;
    EXPECT_FALSE(address.oExists());
    EXPECT_FALSE(address.chk()); // the query did not run
    EXPECT_EQ(address.getAddrKey(), 0);
    EXPECT_FALSE(company.oExists());
    EXPECT_EQ(company.getCompanyKey(), 0);
    EXPECT_FALSE(contact.oExists());
    // Five failing lookups with two entries each: first the database's own, then the one of the
    // record that asked.
    const QStringList expected{"shown: DataZQ-GetExecQueryRecords", "shown: OutAddress - oExists Error",
                               "shown: DataZQ-GetExecQueryRecords", "shown: OutAddress - getAddrKey error",
                               "shown: DataZQ-GetExecQueryRecords", "shown: OutCompany - oExists Error",
                               "shown: DataZQ-GetExecQueryRecords", "shown: OutCompany - getCompanyKey error",
                               "shown: DataZQ-GetExecQueryRecords", "shown: OutContact - oExists Error"};
    EXPECT_EQ(logged(f), expected);
    // The record's entry names the database's error.
    const QList<LogEntry> entries = f.log();
    // Needed before entries[1], which is the record's entry of the first pair.
    ASSERT_EQ(entries.size(), 10);
    EXPECT_TRUE(entries[1].description.contains(QStringLiteral("no such table")))
        << entries[1].description.toStdString();
    EXPECT_EQ(entries[1].source, QStringLiteral("SQLite"));
}

// Only a level of exactly 1 is quiet. Zero, negative and higher levels all show a message, so
// three of the four calls do.
TEST(StagingRecords, LogErrorWritesLevelOneOnlyAndShowsTheOthers) {
    QueryFixture f;
    OutContact record;
    record.logError(QStringLiteral("one"), 1);
    record.logError(QStringLiteral("zero"), 0);
    record.logError(QStringLiteral("below"), -3);
    record.logError(QStringLiteral("two"), 2);
    EXPECT_EQ(logged(f), (QStringList{"quietly: one", "shown: zero", "shown: below", "shown: two"}));
    EXPECT_EQ(f.rec.shown.size(), 3);
    // A quiet entry is still written to the log file.
    EXPECT_TRUE(f.env.readFile(QStringLiteral("ErrorLog.txt")).contains(QStringLiteral("one\r\n-------")));
}

TEST(StagingRecords, ADatabaseWithoutTheLookupIndexesGetsThemWhenOpened) {
    QueryFixture f;
    const QString sql = QStringLiteral(
        "SELECT name FROM sqlite_master WHERE name IN ('AddressStreet', 'ContactName') ORDER BY name");
    EXPECT_EQ(f.column(sql), (QStringList{"AddressStreet", "ContactName"}));
    // Dropping both indexes gives a database that lacks them; the empty result below proves that
    // they are gone.
    ASSERT_TRUE(f.db.execQuery(QStringLiteral("DROP INDEX AddressStreet")));
    ASSERT_TRUE(f.db.execQuery(QStringLiteral("DROP INDEX ContactName")));
    EXPECT_TRUE(f.column(sql).isEmpty());
    // Opening is enough to make the missing indexes. The fixture's own connection then sees them,
    // since both use the same file.
    dataZQ reopened;
    EXPECT_EQ(f.column(sql), (QStringList{"AddressStreet", "ContactName"}));
}

// Staged entries that are not a whole contact store no contact and no company without a name; the
// message then counts the contacts really stored.
TEST(StagingRecords, StoredEntriesCountTheirContactsAndNameEveryCompany) {
    QueryFixture f;
    // The entries hold pointers into these arrays, so the arrays must outlive the storeStaged
    // call.
    OutAddress business[3], own[3];
    OutCompany company[3];
    OutContact contact[3];
    company[0].setOCompanyName(QStringLiteral("Acme"));
    contact[0].setOFName(QStringLiteral("Ann"));
    contact[0].setOLName(QStringLiteral("Lee"));
    // The second entry has a company but only a first name, and the third only a last name and no
    // company. Neither is a whole contact.
    company[1].setOCompanyName(QStringLiteral("Solo Co"));
    contact[1].setOFName(QStringLiteral("Fay"));
    contact[2].setOLName(QStringLiteral("Madonna"));
    std::vector<PimContactStore::Entry> entries;
    for (int i = 0; i < 3; ++i)
        entries.push_back({&business[i], &company[i], &own[i], &contact[i]});
    const PimContactStore::Result result = PimContactStore(f.db).storeStaged(entries);
    // stored counts the entries handled without failure, contacts only those that gave a contact
    // row: here 3 and 1, since Ann Lee alone has both names.
    EXPECT_EQ(result.stored, 3);
    EXPECT_EQ(result.contacts, 1);
    EXPECT_EQ(f.column(QStringLiteral("SELECT Name FROM Company ORDER BY CompanyKey")),
              (QStringList{"Acme", "Solo Co"}));
    EXPECT_EQ(f.column(QStringLiteral("SELECT LastName FROM Contact")), QStringList{"Lee"});

    // The count appears only when fewer contacts were stored than selected, with "has" for one and
    // "have" for more. A list of failures takes the place of that count and names each person with
    // the reason, and an error text of the whole run is given instead of either.
    const struct {
        PimContactStore::Result result;
        int selected;
        QString text;
    } messages[] = {
        {result, 3, QStringLiteral("1 of the 3 selected contacts has been imported.")},
        {{2, 2, {}, {}}, 3, QStringLiteral("2 of the 3 selected contacts have been imported.")},
        {{2, 2, {}, {}}, 2, QStringLiteral("Selected contacts have been imported.")},
        {{}, 0, QStringLiteral("Selected contacts have been imported.")},
        {{1, 1, {{QStringLiteral("Bob Fail"), QStringLiteral("the contact could not be stored")}}, {}},
         2,
         QStringLiteral("1 of the selected contacts could not be imported:\nBob Fail: the contact could not "
                        "be stored")},
        {{0, 0, {}, QStringLiteral("disk I/O error")},
         2,
         QStringLiteral("No contact was stored: disk I/O error.")},
    };
    for (const auto& m : messages)
        EXPECT_EQ(PimContactStore::doneText(m.result, m.selected), m.text);
}
