/*
 * Imports small CSV texts into a blank database and checks what is stored, what is undone and what
 * is reported. The fixture turns the text into records and runs them through a gateway of its own,
 * while the checks mostly read through another, so they see committed rows. One refused record
 * costs only its own rows, but a transaction that ends early or fails to commit costs the whole
 * import. Triggers created by the tests provoke these failures at a chosen last name. The search
 * indexes must agree with the tables after either outcome.
 */
#include "data/MappedImport.h"
#include "tests/data/QueryFixture.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A blank database, the shared gateway of the checks and a second gateway for the import, as the import
// window keeps one. Fields: company, first name, last name, city.
struct Fixture : QueryFixture {
    dataZQ importData;
    // The maps come in the order address, contact, company. The number after the colon is the CSV
    // field counted from 1, so "Acme,Ann,Lee,Salem" gives Name "Acme" and City "Salem".
    MappedImport::Maps maps{{QStringLiteral("City:4")},
                            {QStringLiteral("FirstName:2"), QStringLiteral("LastName:3")},
                            {QStringLiteral("Name:1")}};

    // Imports every record of the text; the range counts from 1 and includes its last record.
    MappedImport::Result run(const QByteArray& csv) {
        const CsvFile::Records records = CsvFile::read(csv);
        return MappedImport(importData, maps).run(records, 1, static_cast<int>(records.size()));
    }
    int count(const char* table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }
    // Gives one line for each contact, such as "Ann Lee @ Acme / Salem". The joins are inner ones,
    // so a contact stored without a valid company or address would be missing from the list and
    // fail the comparison.
    QStringList contacts() {
        return column(QStringLiteral("SELECT c.FirstName || ' ' || c.LastName || ' @ ' || k.Name || ' / ' || "
                                     "IFNULL(a.City, '-') FROM Contact c JOIN Company k ON k.CompanyKey = "
                                     "c.CompanyKey JOIN Address a ON a.AddressKey = c.AddressKey ORDER BY "
                                     "c.ContactKey"));
    }
};

} // namespace

TEST(MappedImport, AFailingRecordLeavesNoneOfItsRowsAndTheOthersAreStored) {
    Fixture f;
    // The contact of record 2 fails: its new company and both its addresses must go with it.
    ASSERT_TRUE(f.db.execQuery(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Contact WHEN NEW.LastName = 'Fail' "
                       "BEGIN SELECT RAISE(ABORT, 'refused by a trigger'); END")));
    // The three records take three paths: the first is stored, the second is refused by the
    // trigger at its contact, and the third opens a quote that is still open at the end of the
    // text.
    const MappedImport::Result r = f.run("Acme,Ann,Lee,Salem\r\n"
                                         "Doomed Inc,Bob,Fail,Dover\r\n"
                                         "\"Open,Cid,Roe,Erie\r\n");
    EXPECT_EQ(r.stored, 1);
    EXPECT_EQ(r.newCompanies, 1);
    EXPECT_EQ(r.contacts, 1);
    // This text is for a failure of the import as a whole; refused records leave it empty.
    EXPECT_TRUE(r.failure.isEmpty());
    EXPECT_EQ(f.contacts(), QStringList{"Ann Lee @ Acme / Salem"});
    EXPECT_EQ(f.count("Company"), 1);
    // Both addresses belong to record 1: its single City field yields one row for the company and
    // one for the contact.
    EXPECT_EQ(f.count("Address"), 2);
    EXPECT_EQ(MappedImport::summary(r), QStringLiteral("Stored 1 of 3 records: 1 new company, 1 contact.\n"
                                                       "Record 2 (line 2): the contact could not be stored\n"
                                                       "Record 3 (line 3): a quoted field is not closed"));
    // Logged with the statement, never shown.
    EXPECT_TRUE(f.rec.shown.isEmpty());
    // Each entry is reduced to its description, a bar and the first line of its text. The
    // database's own error has a description; the entries that the import writes about a record
    // have none and so begin with the bar.
    QStringList logged;
    for (const LogEntry& e : f.log()) {
        EXPECT_TRUE(e.suppressed);
        logged << e.description + QLatin1Char('|') + e.text.section(QStringLiteral("\r\n"), 0, 0);
    }
    // The refusal by the trigger accounts for two entries, one for the statement and one for the
    // record; the open quote reaches no statement and gives one.
    ASSERT_EQ(logged.size(), 3) << logged.join("\n").toStdString();
    EXPECT_EQ(logged[0], QStringLiteral("refused by a trigger|DataZQ-ExecQuery"));
    EXPECT_TRUE(f.log()[0].text.contains(QStringLiteral("'Fail'")));
    EXPECT_EQ(logged[1],
              QStringLiteral("|Import-MappedRecords - Record 2 (line 2) was not stored: the contact "
                             "could not be stored"));
    EXPECT_EQ(logged[2], QStringLiteral("|Import-MappedRecords - Record 3 (line 3) was not stored: a quoted "
                                        "field is not closed"));
}

// Both halves make the import fail after record 1 has been accepted, and expect that record to
// vanish too.
TEST(MappedImport, ATransactionTheDatabaseEndsOrACommitThatFailsStoresNothing) {
    {
        Fixture f;
        ASSERT_TRUE(f.db.execQuery(
            QStringLiteral("CREATE TRIGGER undo BEFORE INSERT ON Contact WHEN NEW.LastName = 'Undo' "
                           "BEGIN SELECT RAISE(ROLLBACK, 'the whole import undone'); END")));
        // RAISE(ROLLBACK) ends the whole transaction, not just the statement. Record 3 is valid,
        // and would be stored on its own if the import went on without a transaction; the count of
        // 0 shows that it stops.
        const MappedImport::Result r = f.run("Acme,Ann,Lee,Salem\nBeta,Bob,Undo,Dover\nGamma,Cy,Roe,Erie\n");
        EXPECT_EQ(r.stored, 0);
        EXPECT_EQ(MappedImport::summary(r),
                  QStringLiteral("No record was stored: the database ended the import's transaction after "
                                 "record 2 (the whole import undone)."));
        EXPECT_EQ(f.count("Company") + f.count("Contact") + f.count("Address"), 0);
    }
    {
        // A deferred constraint fails only at the commit.
        Fixture f;
        // SQLite keeps this setting for each connection and ignores a change inside a transaction,
        // so it is made on the import's gateway before the run.
        ASSERT_TRUE(f.importData.execQuery(QStringLiteral("PRAGMA foreign_keys = ON")));
        ASSERT_TRUE(f.db.execQuery(QStringLiteral("CREATE TABLE Parent (k INTEGER PRIMARY KEY)")));
        ASSERT_TRUE(f.db.execQuery(QStringLiteral(
            "CREATE TABLE Child (k INTEGER REFERENCES Parent(k) DEFERRABLE INITIALLY DEFERRED)")));
        ASSERT_TRUE(
            f.db.execQuery(QStringLiteral("CREATE TRIGGER orphan AFTER INSERT ON Contact WHEN "
                                          "NEW.LastName = 'Late' BEGIN INSERT INTO Child VALUES (9); END")));
        // The trigger adds a Child row that refers to a Parent 9 that does not exist. Being
        // deferred, the constraint lets the insert pass, so both records look stored until the
        // commit is refused.
        const MappedImport::Result r = f.run("Acme,Ann,Lee,Salem\nBeta,Bob,Late,Dover\n");
        EXPECT_EQ(r.stored, 0);
        EXPECT_TRUE(r.failure.contains(QStringLiteral("FOREIGN KEY"))) << r.failure.toStdString();
        EXPECT_EQ(f.count("Company") + f.count("Contact") + f.count("Address"), 0);
    }
}

// Compares the search results with the tables after a run that mixes stored, undone and renamed
// rows, then checks that the schema is as it was and that later changes still reach the index.
TEST(MappedImport, SearchesRightAfterwardsFindWhatWasStoredAndNothingOfWhatWasUndone) {
    Fixture f;
    const int known = f.add("Company", {{"Name", "Acme Widgets"}});
    const int kim = f.add("Contact", {{"FirstName", "Kim"}, {"LastName", "Oldfield"}, {"CompanyKey", known}});
    const auto derived = [&f] {
        return f.column("SELECT type || ' ' || name FROM sqlite_master WHERE type IN ('trigger','table') "
                        "ORDER BY name");
    };
    // Taken before the refuse trigger exists, so that trigger has to be dropped before the lists
    // are compared again.
    const QStringList before = derived();
    ASSERT_TRUE(f.db.execQuery(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Contact WHEN NEW.LastName = 'Fail' "
                       "BEGIN SELECT RAISE(ABORT, 'refused by a trigger'); END")));
    // Record 2 is undone in its savepoint after its company was written; record 3 joins a company that
    // was there before; a contact that was there before is renamed while the import runs.
    const CsvFile::Records records = CsvFile::read("Zenith Labs,Ann,Lee,Salem\n"
                                                   "Doomed Inc,Bob,Fail,Dover\n"
                                                   "Acme Widgets,Cid,Quirke,Erie\n");
    // The rename goes through the import's own gateway, since SQLite admits one writer at a time
    // and a write from db would compete with the running import.
    MappedImport::Result r = MappedImport(f.importData, f.maps).run(records, 1, 3, [&f, kim](int record) {
        if (record == 3)
            f.importData.execQuery("UPDATE Contact SET LastName='Newfield' WHERE ContactKey=?", {kim});
    });
    ASSERT_EQ(r.stored, 2);
    f.db.execQuery("DROP TRIGGER refuse");

    const int ann = f.scalar("SELECT ContactKey FROM Contact WHERE LastName='Lee'").toInt();
    const int cid = f.scalar("SELECT ContactKey FROM Contact WHERE LastName='Quirke'").toInt();
    const int zenith = f.scalar("SELECT CompanyKey FROM Company WHERE Name='Zenith Labs'").toInt();
    struct Search {
        const char* table;
        const char* column;
        const char* term;
        QList<int> keys;
    };
    // The terms differ in case from the stored text, and some are only part of it: "QUIRK" finds
    // Quirke and "widget" finds Acme Widgets. Empty lists stand for rows undone or names replaced;
    // an empty optional would not equal them, so a search that gives no answer fails here.
    for (const Search& s : std::vector<Search>{{"Contact", "LastName", "lee", {ann}},
                                               {"Contact", "LastName", "QUIRK", {cid}},
                                               {"Contact", "LastName", "fail", {}},
                                               {"Contact", "LastName", "oldfield", {}},
                                               {"Contact", "LastName", "newfield", {kim}},
                                               {"Contact", "FirstName", "bob", {}},
                                               {"Company", "Name", "zenith", {zenith}},
                                               {"Company", "Name", "doomed", {}},
                                               {"Company", "Name", "widget", {known}}})
        EXPECT_EQ(f.db.getKSearch(s.table, s.column, s.term), std::optional<QList<int>>(s.keys))
            << s.table << "." << s.column << " " << s.term;
    // This insert is an FTS5 command and adds no row. With rank 1 it also compares the index with
    // the table it indexes, and the statement fails if they disagree.
    for (const char* index : {"ContactSearch", "CompanySearch", "ContactKeyLists"})
        EXPECT_TRUE(f.db.execQuery(QStringLiteral("INSERT INTO %1(%1, rank) VALUES('integrity-check', 1)")
                                       .arg(QLatin1String(index))))
            << index;
    // The triggers are the database's own again: a change after the import is found at once.
    EXPECT_EQ(derived(), before);
    // Temporary objects are visible only to the connection that made them, so the import's gateway
    // has to be asked.
    EXPECT_EQ(f.importData.getExecQueryRecords("SELECT count(*) FROM sqlite_temp_master")->at(0, 0).toInt(),
              0);
    f.importData.execQuery("UPDATE Contact SET LastName='Lindqvist' WHERE ContactKey=?", {ann});
    EXPECT_EQ(f.db.getKSearch("Contact", "LastName", "lindq"), std::optional<QList<int>>(QList<int>{ann}));
}

// Covers the helpers that edit and read a map, then the limit on the refusals that the summary
// lists.
TEST(MappedImport, MapsKeepOneEntryPerColumnAndTheSummaryListsTenRefusals) {
    QStringList map;
    MappedImport::setMapping(map, QStringLiteral("City"), 3);
    MappedImport::setMapping(map, QStringLiteral("Zip"), 5);
    // A second mapping of City replaces the first in its place, so City stays ahead of Zip.
    MappedImport::setMapping(map, QStringLiteral("City"), 7);
    EXPECT_EQ(map, (QStringList{"City:7", "Zip:5"}));
    EXPECT_EQ(MappedImport::mappedField(map, QStringLiteral("City")), 7);
    // Column names in a map are compared with regard to case. The result 0 means unmapped, which
    // cannot be mistaken for a field because fields count from 1.
    EXPECT_EQ(MappedImport::mappedField(map, QStringLiteral("city")), 0);
    EXPECT_EQ(MappedImport::mappedField(map, QStringLiteral("State")), 0);
    // Here case does not matter: "companykey" is recognised as well.
    for (const char* column : {"AddressKey", "companykey", "ContactKey"})
        EXPECT_TRUE(MappedImport::isSetByImport(QLatin1String(column))) << column;
    EXPECT_FALSE(MappedImport::isSetByImport(QStringLiteral("Name")));

    Fixture f;
    // The added records fill only the city, and an address alone is not worth storing: all 12 are
    // refused.
    QByteArray csv = "Acme,Ann,Lee,Salem\n";
    for (int i = 0; i < 12; ++i)
        csv += ",,,Nowhere\n";
    const MappedImport::Result r = f.run(csv);
    const QStringList lines = MappedImport::summary(r).split(QLatin1Char('\n'));
    // One head line, ten refusals and a closing line make 12; the 12 refusals less the ten listed
    // leave the "2 more".
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], QStringLiteral("Stored 1 of 13 records: 1 new company, 1 contact."));
    EXPECT_EQ(lines[1], QStringLiteral("Record 2 (line 2): no company and no contact"));
    EXPECT_EQ(lines[10], QStringLiteral("Record 11 (line 11): no company and no contact"));
    EXPECT_EQ(lines[11], QStringLiteral("… and 2 more, listed in ErrorLog.txt"));
    // Just the two addresses of Acme: the refused records left no address behind.
    EXPECT_EQ(f.count("Address"), 2);
}
