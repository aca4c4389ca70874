/*
 * Inserts rows with insertRow into the fixture's database and compares the stored cells, the
 * returned key and the log with exact expectations. Seed rows go in through the fixture's add, and
 * the log is cleared just before the insert under test, so that what it holds afterwards comes
 * from that insert alone. One test covers inserts that succeed, the other those that end with key
 * 0.
 */
#include "tests/data/QueryFixture.h"

#include <gtest/gtest.h>

// Every value of a table's rows, as "Column=value" texts in stored order ("NULL" for Null).
static QStringList rowTexts(QueryFixture& f, const QString& table) {
    QStringList out;
    const RecordsetPtr r = f.db.getExecQueryRecords("SELECT * FROM " + table + " ORDER BY rowid");
    for (const QVariantList& row : r->rows()) {
        QStringList cells;
        for (int i = 0; i < row.size(); ++i)
            cells << r->fieldNames().at(i) + "=" +
                         (row[i].isNull() ? QStringLiteral("NULL") : variantText(row[i]));
        out << cells.join('|');
    }
    return out;
}

TEST(RowWriter, WritesEveryColumnButTheKeyInStoredOrderWithValuesBoundAndMissingOnesNull) {
    QueryFixture f;
    f.add("Address", {{"City", "Boston"}});
    f.clearLog();
    // Names compare ignoring case; a value for a column the table lacks is not written.
    const int key = f.db.insertRow("Address", {{"address1", "1 O'Neil Street"},
                                               {"CITY", "St. John's"},
                                               {"Country", "USA"},
                                               {"Phone1", 5551234},
                                               {"NoSuchColumn", "x"}});
    // Boston already holds key 1, so the new row must get 2.
    EXPECT_EQ(key, 2);
    // The second row by position. value gives an empty text when there is no such row, so a lost
    // insert fails the comparison instead of reading past the end.
    EXPECT_EQ(rowTexts(f, "Address").value(1),
              "AddressKey=2|Address1=1 O'Neil Street|Address2=NULL|City=St. John's|State=NULL|Zip=NULL|"
              "Country=USA|Phone1=5551234|Phone2=NULL|Phone3=NULL|Fax=NULL|Email1=NULL|Email2=NULL|URL1=NULL|"
              "URL2=NULL|EntryDate=NULL");
    // Dropping NoSuchColumn is not an error and must leave no entry.
    EXPECT_EQ(f.logDiff({}), "");

    // A recovery table takes the columns of its table: its own first column, the contact's key, stays Null.
    const dataZQ::RowValues contact{{"FirstName", "Ann"}, {"LastName", "O'Hara"}, {"ContactLevel", 37}};
    const int contactKey = f.db.insertRow("Contact", contact);
    EXPECT_GT(contactKey, 0);
    EXPECT_GT(f.db.insertRow("ContactRecovery", contact, "Contact"), 0);
    EXPECT_EQ(f.column("SELECT ContactKey FROM Contact"), QStringList{QString::number(contactKey)});
    // In SQL a Null joined to text makes the whole text Null, so the empty key is turned into
    // 'none' first.
    EXPECT_EQ(f.column("SELECT coalesce(ContactKey, 'none') || '/' || FirstName || '/' || LastName || '/' || "
                       "ContactLevel FROM ContactRecovery"),
              QStringList{"none/Ann/O'Hara/37"});
}

TEST(RowWriter, AFailureGivesKeyZeroAndIsReportedAndCounted) {
    QueryFixture f;
    f.add("Address", {{"City", "Boston"}});
    f.add("Contact", {{"FirstName", "Bob"}});
    // Both seed rows are stored by now: the triggers fire before every insert and would stop those
    // as well.
    ASSERT_TRUE(f.db.execQuery(
        "CREATE TRIGGER refuse BEFORE INSERT ON Address BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // A trigger that drops the row without an error leaves no new key.
    ASSERT_TRUE(
        f.db.execQuery("CREATE TRIGGER drop_it BEFORE INSERT ON Contact BEGIN SELECT RAISE(IGNORE); END"));
    const struct {
        const char* table;
        const char* entry; // the start of the reported text
    } cases[] = {
        {"Address", "DataZQ-ExecQuery\r\nQuery: INSERT INTO Address ( Address1,Address2,City,"},
        {"Contact", "DataZQ-InsertRow - No row written into Contact"},
        {"NoSuchTable", "DataZQ-InsertRow\r\nQuery: INSERT INTO NoSuchTable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        f.clearLog();
        const int errors = f.db.trappedErrorCount();
        // One list of values serves all the tables, since columns a table lacks are skipped:
        // Address takes City and ignores FirstName.
        EXPECT_EQ(f.db.insertRow(c.table, {{"City", "Salem"}, {"FirstName", "Ann"}}), 0);
        EXPECT_EQ(f.db.trappedErrorCount(), errors + 1);
        const QList<LogEntry> entries = f.log();
        // Exactly one entry: a failure must not be reported by both the query and insertRow. The
        // assertion also guards the entries[0] below.
        ASSERT_EQ(entries.size(), 1);
        EXPECT_TRUE(entries[0].text.startsWith(c.entry)) << entries[0].text.toStdString();
        EXPECT_FALSE(entries[0].suppressed);
    }
    // Only the seed rows are left, so neither failed insert stored anything.
    EXPECT_EQ(f.scalar("SELECT count(*) FROM Address").toInt(), 1);
    EXPECT_EQ(f.scalar("SELECT count(*) FROM Contact").toInt(), 1);
}
