/*
 * Runs the reading methods of dataZQ against rows that each test adds through a QueryFixture, and
 * checks both what comes back and what is logged. Tables of ReaderCase entries pair a call with
 * its expected text and log entries and go to runCases; the remaining tests call f.db directly.
 * Those tests clear the log once their rows are in, so that logDiff({}) judges just the calls
 * under test. The later tests cover counting, refusal of writing statements, date order and
 * recordsets that stay open while further statements run.
 */
#include "data/DateText.h"
#include "data/Schema.h"
#include "tests/data/QueryFixture.h"

#include <gtest/gtest.h>

// What each reader gives and logs when nothing matches: an empty result, a trapped first-row move, or
// the reader's own entry.
TEST(CompanyQueries, EmptyResultsTheirValuesAndTheirEntries) {
    // No rows are added, because the expected values below hold just for empty tables.
    QueryFixture f;
    // The date reader has no null result: without a row it gives kZeroDate, compared here in the
    // text form that show() makes of it.
    const QString zero = show(DateText::kZeroDate);
    // getFields names the columns even when the table has no row, and logs the lack of data as
    // well. Building the text from the schema keeps this case right when a column is added.
    const QString companyColumns = QLatin1Char('[') + Schema::columns("Company").join(',') + QLatin1Char(']');
    // The texts keep apart results that are easily confused: "none" is no object at all, "[]" an
    // empty list, "rows 0 at 0" a recordset without rows. The quiet flag of getContactKey silences
    // just its own entry: with the unknown company "Nowhere" the inner company lookup still logs
    // one. For getCompanyNameByKey, level 0 gives a shown entry and level 1 a quiet one. The
    // spacing after "Query:" differs between readers and is part of the expected text.
    const std::vector<ReaderCase> cases{
        {"getContactKey everywhere",
         [](dataZQ& d) { return show(d.getContactKey("Ann", "Lee", "*", false)); },
         "0",
         {shown("DataZQ-GetContactKey\r\nQuery: Select * from contact where firstName='Ann' and "
                "lastName='Lee'")}},
        {"getContactKey quiet",
         [](dataZQ& d) { return show(d.getContactKey("Ann", "Lee", "*", true)); },
         "0",
         {}},
        {"getContactKey unknown company, quiet",
         [](dataZQ& d) { return show(d.getContactKey("Ann", "Lee", "Nowhere", true)); },
         "0",
         {shown("DataZQ-GetCompanyKey\r\nQuery:Select * from company where name='Nowhere'")}},
        {"getCount", [](dataZQ& d) { return show(d.getCount("Company", true, "", 0, "")); }, "0", {}},
        {"getCount highest key",
         [](dataZQ& d) { return show(d.getCount("Company", false, "CompanyKey", 0, "")); },
         "0",
         {}},
        {"getCountSp",
         [](dataZQ& d) { return show(d.getCountSp("Company", true, "Name='x'", "", 0, "")); },
         "0",
         {}},
        {"getCounter",
         [](dataZQ& d) { return show(d.getCounter("Select CompanyKey from Company")); },
         "0",
         {}},
        {"getFirstEntryDate", [](dataZQ& d) { return show(d.getFirstEntryDate()); }, zero, {}},
        {"getFields",
         [](dataZQ& d) { return show(d.getFields("Company")); },
         companyColumns,
         {quietly("DataZQ-GetFields-No Data available in Company")}},
        {"getCompany",
         [](dataZQ& d) { return show(d.getCompany("Acme")); },
         "none",
         {shown("DataZQ-GetCompany\r\nQuery: Select * from Company where Name = 'Acme'")}},
        {"getCompany every",
         [](dataZQ& d) { return show(d.getCompany("*")); },
         "none",
         {shown("DataZQ-GetCompany\r\nQuery: Select * from Company")}},
        {"getCompanyNameByKey level 1",
         [](dataZQ& d) { return show(d.getCompanyNameByKey(3, 1)); },
         "\"\"",
         {quietly("DataZQ-GetCompanyNameByKey\r\nQuery: Select * from Company where CompanyKey=3")}},
        {"getCompanyNameByKey level 0",
         [](dataZQ& d) { return show(d.getCompanyNameByKey(3, 0)); },
         "\"\"",
         {shown("DataZQ-GetCompanyNameByKey\r\nQuery: Select * from Company where CompanyKey=3")}},
        {"getContactAll",
         [](dataZQ& d) { return show(d.getContactAll()); },
         "none",
         {quietly("DataZQ-GetContactAll - No Contact Records Available")}},
        {"getContactByKey",
         [](dataZQ& d) { return show(d.getContactByKey(4, 1)); },
         "\"\"",
         {quietly("DataZQ-GetContactByKey\r\nQuery: Select * from contact where ContactKey=4")}},
        {"getContactKeys",
         [](dataZQ& d) { return show(d.getContactKeys(2)); },
         "none",
         {shown("DataZQ-GetContactKeys\r\nQuery: Select * from contact where CompanyKey=2")}},
        {"getContact",
         [](dataZQ& d) { return show(d.getContact("*", "Ann Lee")); },
         "none",
         {shown("DataZQ-GetContactKey\r\nQuery: Select * from contact where firstName='Ann' and "
                "lastName='Lee'"),
          shown("DataZQ-GetContact - Contact Key not found.")}},
        {"getContact of one word",
         [](dataZQ& d) { return show(d.getContact("*", "Ann")); },
         "none",
         {shown("DataZQ-GetContact\r\nQuery: ")}},
        {"getContactDataByKey",
         [](dataZQ& d) { return show(d.getContactDataByKey(9)); },
         "none",
         {shown("DataZQ-GetContactDataByKey - Contact Key not found.")}},
        {"getAddressKey",
         [](dataZQ& d) { return show(d.getAddressKey("Ann Lee")); },
         "0",
         {quietly("DataZQ-GetAddressKey\r\nQuery: Select * from Contact where firstName='Ann' and "
                  "lastName='Lee'")}},
        {"getAddress", [](dataZQ& d) { return show(d.getAddress(5)); }, "rows 0 at 0", {}},
        {"getAddressAll", [](dataZQ& d) { return show(d.getAddressAll()); }, "rows 0 at 0", {}},
        {"getCompanyNames",
         [](dataZQ& d) { return show(d.getCompanyNames()); },
         "none",
         {quietly("DataZQ-GetCompanyNames\r\n No Company Names found.")}},
        {"getContactNames",
         [](dataZQ& d) { return show(d.getContactNames("Acme")); },
         "[]",
         {shown("DataZQ-GetCompanyKey\r\nQuery:Select * from company where name='Acme'"),
          quietly("DataZQ-GetContactNames - Acme: Company Key not found or No Contacts Available")}},
        {"getContactCountByCompanyKey",
         [](dataZQ& d) { return show(d.getContactCountByCompanyKey(1)); },
         "0",
         {quietly("DataZQ-getContactCountByCompanyKey - : Company Key not found or No Contacts Available")}},
        {"getContactKeyFull",
         [](dataZQ& d) { return show(d.getContactKeyFull("Ann Lee", 3)); },
         "0",
         {shown("DataZQ-GetContactKeyFull - No names available for Ann Lee : 3")}},
        {"getCompanyKey quiet", [](dataZQ& d) { return show(d.getCompanyKey("Acme", true)); }, "0", {}},
        {"getCompanyKeyByContact",
         [](dataZQ& d) { return show(d.getCompanyKeyByContact("Ann", "Lee", false)); },
         "0",
         {shown("DataZQ-GetCompanyKeyByContact\r\nQuery:Select * from contact where FirstName='Ann' and "
                "LastName='Lee'")}},
        {"getCompanyKeyByContact quiet",
         [](dataZQ& d) { return show(d.getCompanyKeyByContact("Ann", "Lee", true)); },
         "0",
         {}},
        {"getLastKeyInTable",
         [](dataZQ& d) { return show(d.getLastKeyInTable("Company", "CompanyKey")); },
         "0",
         {shown("DataZQ-GetLastKeyInTable\r\nQuery:Select * from Company order by CompanyKey DESC LIMIT 1")}},
        {"keyVerification",
         [](dataZQ& d) { return show(d.keyVerification(1, "CompanyKey", "Company", false)); },
         "false",
         {}},
    };
    runCases(f, cases);
}

// Table and column names that come as arguments are checked against the schema before anything runs.
TEST(CompanyQueries, NamesFromCallersAreCheckedAgainstTheSchema) {
    // A refused call is told by its entry, where no statement follows "Query:". The calls with a
    // bad or unusual key field pass a nonzero keyValue, since 0 adds no where-clause and the name
    // would stay out of the statement.
    QueryFixture f;
    // With one row present, a count of 0 can't be mistaken for the honest count of an empty table:
    // the plain getCount of Company would give 1.
    f.add("Company", {{"Name", "Acme"}});
    const std::vector<ReaderCase> cases{
        {"getCount table",
         [](dataZQ& d) { return show(d.getCount("Company; DROP TABLE Company", true, "", 0, "")); },
         "0",
         {shown("DataZQ-GetCount\r\nQuery: ")}},
        {"getCount key field",
         [](dataZQ& d) { return show(d.getCount("Company", true, "1=1 OR CompanyKey", 4, "")); },
         "0",
         {shown("DataZQ-GetCount\r\nQuery: ")}},
        {"getCount order",
         [](dataZQ& d) { return show(d.getCount("Company", true, "", 0, "(SELECT 1)")); },
         "0",
         {shown("DataZQ-GetCount\r\nQuery: ")}},
        {"getCountSp order",
         [](dataZQ& d) { return show(d.getCountSp("Company", true, "", "Name--", 0, "")); },
         "0",
         {shown("DataZQ-GetCountSp\r\nQuery: ")}},
        {"getFields",
         [](dataZQ& d) { return show(d.getFields("sqlite_master")); },
         "none",
         {shown("DataZQ-GetFields\r\nQuery: ")}},
        {"getLastKeyInTable",
         [](dataZQ& d) { return show(d.getLastKeyInTable("Company", "CompanyKey DESC")); },
         "0",
         {shown("DataZQ-GetLastKeyInTable\r\nQuery:")}},
        {"keyVerification",
         [](dataZQ& d) { return show(d.keyVerification(1, "CompanyKey", "Nowhere", false)); },
         "false",
         {shown("DataZQ-KeyVerification\r\nQuery:")}},
        // Names that are SQL keywords are quoted.
        {"keyword column",
         [](dataZQ& d) { return show(d.getCount("UProfile", true, "index", 3, "")); },
         "0",
         {}},
    };
    runCases(f, cases);
    // The log is empty again after runCases, although most cases made an entry, so the size
    // checked below belongs to the getFields call alone.
    EXPECT_EQ(f.log().size(), 0);
    // Company still exists with its one row, so the "DROP TABLE" passed as part of a table name
    // never ran.
    EXPECT_EQ(f.scalar("SELECT count(*) FROM Company").toInt(), 1);
    // The description names what was refused.
    f.db.getFields("Nowhere");
    // An assertion rather than an expectation, because the next line indexes the first entry.
    ASSERT_EQ(f.log().size(), 1);
    EXPECT_EQ(f.log()[0].description, "no such table: Nowhere");
}

// Duplicates decide which key a caller gets, so each reader's choice is fixed here. The two
// companies, and likewise the two contacts, differ in letter case alone, which also shows that
// names match without regard to case.
TEST(CompanyQueries, WalkingReadersTakeTheLastMatchFirstRowReadersTheFirst) {
    QueryFixture f;
    const int acme1 = f.add("Company", {{"Name", "Acme"}});
    const int acme2 = f.add("Company", {{"Name", "ACME"}});
    // The address keys 11 and 12 have no Address rows behind them; they only tell which contact a
    // reader took.
    const int ann1 = f.add(
        "Contact", {{"FirstName", "Ann"}, {"LastName", "Lee"}, {"CompanyKey", acme1}, {"AddressKey", 11}});
    const int ann2 = f.add(
        "Contact", {{"FirstName", "ann"}, {"LastName", "lee"}, {"CompanyKey", acme2}, {"AddressKey", 12}});
    f.clearLog();
    // getCompanyKey walks all matches and keeps the last, so "acme" gives the second company.
    EXPECT_EQ(f.db.getCompanyKey("acme", false), acme2);
    EXPECT_EQ(f.db.getContactKey("Ann", "Lee", "*", false), ann2);
    EXPECT_EQ(f.db.getContactKey("Ann", "Lee", "Acme", false), ann2); // the company of the last "Acme"
    // The company key narrows the search to one contact, so ann1 comes back here without the order
    // of rows playing a part.
    EXPECT_EQ(f.db.getContactKeyFull("Ann Lee", acme1), ann1);
    // This reader and getAddressKey stop at the first row: the company of ann1, and her address
    // key 11 rather than 12.
    EXPECT_EQ(f.db.getCompanyKeyByContact("Ann", "Lee", false), acme1);
    EXPECT_EQ(f.db.getAddressKey("Ann Lee"), 11);
    EXPECT_EQ(f.db.getLastKeyInTable("Contact", "ContactKey"), ann2);
    EXPECT_EQ(f.db.getCompanyNameByKey(acme2, 0), "ACME");
    EXPECT_EQ(f.db.getContactByKey(ann1, 0), "Ann Lee");
    EXPECT_EQ(show(f.db.getContactKeys(acme1)), "[" + QString::number(ann1) + "]");
    EXPECT_EQ(f.db.getContactCountByCompanyKey(acme2), 1);
    // Column and table names may be given in any letter case; the schema check accepts
    // "contactkey" and "contact".
    EXPECT_TRUE(f.db.keyVerification(ann1, "contactkey", "contact", false));
    RecordsetPtr company = f.db.getCompany("acme");
    ASSERT_TRUE(company);
    // The recordset comes back standing on its first row with both matches in it, so a caller can
    // read at once or walk on.
    EXPECT_EQ(company->position(), 0);
    EXPECT_EQ(company->recordCount(), 2);
    RecordsetPtr contact = f.db.getContact("Acme", "Ann Lee");
    ASSERT_TRUE(contact);
    // The choice of company carries through: "Acme" resolves to acme2, the last match, and the
    // contact there is ann2, not ann1.
    EXPECT_EQ(contact->integer("ContactKey"), ann2);
    EXPECT_EQ(f.logDiff({}), QString());
}

TEST(CompanyQueries, NamesAreBoundSoApostrophesAndBlanksReadAsTyped) {
    QueryFixture f;
    // Pasted into a statement, the apostrophe in this name would end the SQL text early.
    const int k = f.add("Company", {{"Name", "O'Brien & Sons"}});
    f.add("Contact", {{"FirstName", "Mary"}, {"LastName", "Ann O'Neil"}, {"CompanyKey", k}});
    // Padding around the first name and a null last name cover both the trimming and the missing
    // part.
    f.add("Contact", {{"FirstName", "  Bo "}, {"LastName", QVariant()}, {"CompanyKey", k}});
    f.clearLog();
    // Finding the key again shows that the value was compared exactly as it was stored.
    EXPECT_EQ(f.db.getCompanyKey("O'Brien & Sons", false), k);
    // A full name splits at its first blank: the rest, blanks and all, is the last name.
    EXPECT_TRUE(f.db.getContact("O'Brien & Sons", "Mary Ann O'Neil"));
    // Names are trimmed; a missing part counts as empty text.
    EXPECT_EQ(show(f.db.getContactNames("O'Brien & Sons")), "[Mary Ann O'Neil,Bo ]");
    // Unlike getContactNames, this reader keeps the blanks: "  Bo ", the joining blank and an
    // empty last name give two blanks at the end. The list is also not in the order of insertion,
    // as Mary was added first.
    EXPECT_EQ(show(f.db.getContactAll()), "[  Bo  ,Mary Ann O'Neil]");
    EXPECT_EQ(f.logDiff({}), QString());
}

TEST(CompanyQueries, CountsAndHighestKeys) {
    QueryFixture f;
    // The order of insertion differs from the alphabet on purpose: Delta gets key 1, Alpha 2,
    // Charlie 3 and Echo, added below, 4. A key in a result therefore tells which name came last.
    for (const char* name : {"Delta", "Alpha", "Charlie"})
        f.add("Company", {{"Name", name}, {"AddressKey", 5}});
    // The different address key keeps Echo out of the filtered counts, so 3 and 4 stay
    // distinguishable.
    f.add("Company", {{"Name", "Echo"}, {"AddressKey", 7}});
    f.clearLog();
    EXPECT_EQ(f.db.getCount("Company", true, "", 0, ""), 4);
    EXPECT_EQ(f.db.getCount("Company", false, "CompanyKey", 0, ""), 4);
    // keyValue 0 adds no where-clause, whatever keyField holds.
    EXPECT_EQ(f.db.getCount("Company", true, "AddressKey", 0, ""), 4);
    // A nonzero keyValue does filter: Delta, Alpha and Charlie have address key 5.
    EXPECT_EQ(f.db.getCount("Company", true, "AddressKey", 5, ""), 3);
    // countRows clear: the first column of the last row in the order asked for.
    EXPECT_EQ(f.db.getCount("Company", false, "", 0, "Name"), 4);
    // Descending by name the rows run Echo, Delta, Charlie, Alpha, so the last one is Alpha with
    // key 2. A direction after the column name passes the schema check.
    EXPECT_EQ(f.db.getCount("Company", false, "", 0, "name desc"), 2);
    // Of the three rows with address key 5, Delta and Charlie sort after 'B' and Alpha doesn't,
    // which leaves 2.
    EXPECT_EQ(f.db.getCountSp("Company", true, "AddressKey=5 AND Name > 'B'", "", 0, ""), 2);
    // The filtered rows in name order are Alpha, Charlie, Delta; the result is Delta's key 1, not
    // a count.
    EXPECT_EQ(f.db.getCountSp("Company", false, "AddressKey=5", "Name", 0, ""), 1);
    EXPECT_EQ(f.db.getCounter("Select Count(Name) FROM Company WHERE AddressKey=?", {5}), 3);
    EXPECT_EQ(f.db.getCounter("Select Count(*) FROM Company"), 4);
    EXPECT_EQ(f.logDiff({}), QString());
    // The flag 1 announces a condition that is empty. The result is 0 with one log entry, not the
    // count of 4 for the whole table.
    EXPECT_EQ(f.db.getCountSp("Company", true, "", "", 1, ""), 0); // a where flag with no text
    EXPECT_EQ(f.log().size(), 1);
}

// Statements from rule files and free where-texts can read but never change anything.
TEST(CompanyQueries, CounterStatementsRunReadOnly) {
    QueryFixture f;
    f.add("Company", {{"Name", "Acme"}});
    // Each text reaches for a change in a different way: a plain write, a write behind a valid
    // count, a write that returns a row like a query, another database attached, and a setting
    // changed.
    const char* const writers[] = {
        "DELETE FROM Company",
        "Select Count(*) FROM Company; DELETE FROM Company",
        "UPDATE Company SET Name='x' RETURNING 1",
        "ATTACH DATABASE ':memory:' AS other",
        "PRAGMA writable_schema=1",
    };
    for (const char* sql : writers) {
        SCOPED_TRACE(sql);
        // Cleared on each pass, since the checks below expect exactly one entry per statement.
        f.clearLog();
        // For the text that starts with a valid count, 0 shows that the whole text was refused:
        // its first half alone would give 1.
        EXPECT_EQ(f.db.getCounter(sql), 0);
        ASSERT_EQ(f.log().size(), 1);
        EXPECT_EQ(f.log()[0].text, "DataZQ-GetCounter\r\nQuery: " + QString(sql));
        EXPECT_EQ(f.rec.shown.size(), 1);
    }
    f.clearLog();
    // The condition is free text placed in a statement, so it gets the same check as a complete
    // one.
    EXPECT_EQ(f.db.getCountSp("Company", true, "1=1; DELETE FROM Company", "", 0, ""), 0);
    EXPECT_EQ(f.log().size(), 1);
    // Read once after all attempts: the row is still there and still named "Acme", so neither a
    // delete nor the update took effect.
    EXPECT_EQ(f.column("SELECT Name FROM Company"), QStringList{"Acme"});
}

// As text, "10/1/2021" would sort first although it is the latest date.
TEST(CompanyQueries, FirstEntryDateOrdersByDateNotByText) {
    QueryFixture f;
    for (const char* date : {"10/1/2021", "2/1/2020", "3/15/20"})
        f.add("Company", {{"Name", "x"}, {"EntryDate", date}});
    // The two-digit year counts as 2020: read as 1920, "3/15/20" would come before February 2020
    // and be the result.
    EXPECT_EQ(f.db.getFirstEntryDate(), QDate(2020, 2, 1));
    f.add("Company", {{"Name", "y"}, {"EntryDate", "not a date"}});
    f.clearLog();
    // A single unreadable date makes the whole query fail, since the sorting passes every row
    // through zqdate. The caller gets the zero date and a shown entry, not the earliest of the
    // readable dates.
    EXPECT_EQ(f.db.getFirstEntryDate(), DateText::kZeroDate);
    EXPECT_EQ(f.logDiff({shown(
                  "DataZQ-GetFirstEntryDate\r\nQuery: Select * from Company order by zqdate(EntryDate)")}),
              QString());
}

TEST(CompanyQueries, FieldsOfEveryTableInStoredOrder) {
    QueryFixture f;
    for (const QString& table : Schema::tables()) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(f.db.getFields(table), Schema::columns(table));
    }
    f.add("Company", {{"Name", "Acme"}});
    // The loop above read empty tables, which log that no data is available. With a row in
    // Company, the call below must log nothing.
    f.clearLog();
    EXPECT_EQ(f.db.getFields("company"), Schema::columns("Company"));
    EXPECT_EQ(f.logDiff({}), QString());
}

// A recordset handed out stays readable while the gateway runs further statements (the address purge).
TEST(CompanyQueries, AddressPurgeWalksItsRecordsetWhileCheckingAndDeleting) {
    QueryFixture f;
    // A company added below refers to this address, so it has to survive the purge; the other two
    // have nothing pointing at them.
    const int used = f.add("Address", {{"City", "Boston"}});
    const int orphan1 = f.add("Address", {{"City", "Leeds"}});
    const int orphan2 = f.add("Address", {{"City", "York"}});
    f.add("Company", {{"Name", "Acme"}, {"AddressKey", used}});
    RecordsetPtr all = f.db.getAddressAll();
    ASSERT_TRUE(all);
    QList<int> purged;
    // The walk goes on over a recordset opened before the loop, while each pass runs up to two
    // checks and a delete on the same gateway.
    for (all->moveFirst(); !all->eof(); all->moveNext()) {
        const int key = all->integer("AddressKey");
        // An address may go only when neither a company nor a contact holds its key, so both
        // checks must come back false.
        if (!f.db.keyVerification(key, "AddressKey", "Company", false) &&
            !f.db.keyVerification(key, "AddressKey", "Contact", false)) {
            // False is the result of a successful delete here, as the remaining cities below
            // confirm.
            EXPECT_FALSE(f.db.delRecord(key, "Address"));
            purged << key;
        }
    }
    EXPECT_EQ(purged, (QList<int>{orphan1, orphan2}));
    EXPECT_EQ(f.column("SELECT City FROM Address"), QStringList{"Boston"});
    // With skip set nothing runs and the current recordset stays.
    const RecordsetPtr current = f.db.rs;
    // The key is in use by a company, so a check that really ran would give true; false comes from
    // the skip flag.
    EXPECT_FALSE(f.db.keyVerification(used, "AddressKey", "Company", true));
    // Pointers are compared, not contents: the gateway must still hold the very same recordset.
    EXPECT_EQ(f.db.rs, current);
}

TEST(CompanyQueries, ContactAllPassesErrorsToItsCaller) {
    QueryFixture f;
    // Without its table the statement fails outright, which is a different case from finding no
    // rows, where getContactAll logs and gives "none".
    f.db.execQuery("DROP TABLE Contact");
    f.clearLog();
    // Readers such as getFirstEntryDate turn a failed statement into a log entry and a default
    // value. This one throws and logs nothing, so its caller has to catch DbError.
    EXPECT_THROW(f.db.getContactAll(), DbError);
    EXPECT_EQ(f.logDiff({}), QString());
}
