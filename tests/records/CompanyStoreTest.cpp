// The company save's and removal's database work against a real database file, without a window.
#include "records/CompanyStore.h"
#include "tests/data/DatabaseContent.h"
#include "tests/data/QueryFixture.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

namespace {
// Acme (entered 3/2/2004, its address in Canada) with two contacts, Ann (two history entries) and Bob,
// a position, an event and both questionnaire rows; a namesake Acme with a contact, Cy, and rows of its
// own; Delta, whose contact and position list Ann and Cy.
struct Store : QueryFixture {
    // QueryFixture supplies the database, the log and the shown messages (db, log(), rec); this
    // platform supplies the clock that the expected dates are taken from.
    FakePlatform fake;
    // Keys handed back by add(). Tests compare against these instead of literal numbers, so rows
    // can be added to the setup without renumbering the expectations.
    int acmeAddress, acme, ann, bob, position, namesake, cy, delta, dee, deltaPosition;
    Store() {
        // Pins today, which a save is expected to write as 3/8/2024 in Company and as 3/8/24 in
        // Address.
        fake.clock.set(QDateTime(QDate(2024, 3, 8), QTime(9, 30)));
        // Goes in before the company, which needs its key. Canada differs from the USA a new
        // company gets, so a rename that lost the stored country would show.
        acmeAddress = add("Address", {{"Address1", "1 Quay"}, {"City", "Halifax"}, {"Country", "Canada"}});
        acme = add("Company", {{"Name", "Acme"}, {"AddressKey", acmeAddress}, {"EntryDate", "3/2/2004"}});
        ann = add("Contact", {{"FirstName", "Ann"}, {"LastName", "Lee"}, {"CompanyKey", acme}});
        // Bob lists Ann, a contact of the same company, so a removal meets a list whose owner goes
        // as well.
        bob = add("Contact", {{"FirstName", "Bob"},
                              {"LastName", "Ray"},
                              {"CompanyKey", acme},
                              {"ContactList", QString::number(ann)}});
        // A history key is the contact's key, a dash and the entry's number: a contact with key 7
        // would get 7-1 and 7-2. The rows are given no company key, so only the contact ties them
        // to Acme.
        for (int n : {1, 2})
            add("History",
                {{"HistoryKey", QString("%1-%2").arg(ann).arg(n)}, {"ContactKey", ann}, {"ContactCount", n}});
        position = add("Position", {{"Title", "Engineer"}, {"CompanyKey", acme}});
        add("Event", {{"Event", "Interview"}, {"CompanyKey", acme}});
        add("CProfile", {{"CompanyKey", acme}, {"PR", 5}, {"QCount", 10}});
        add("JProfile", {{"PositionKey", position}, {"CompanyKey", acme}, {"PR", 2}});

        // Same name as Acme but another key: work that picked rows by name instead of key would
        // touch these too.
        namesake = add("Company", {{"Name", "Acme"}, {"EntryDate", "1/1/2003"}});
        cy = add("Contact", {{"FirstName", "Cy"}, {"LastName", "Ng"}, {"CompanyKey", namesake}});
        add("History", {{"HistoryKey", QString("%1-1").arg(cy)}, {"ContactKey", cy}, {"ContactCount", 1}});
        add("Position", {{"Title", "Analyst"}, {"CompanyKey", namesake}});
        add("Event", {{"Event", "Call"}, {"CompanyKey", namesake}});
        add("CProfile", {{"CompanyKey", namesake}, {"PR", 3}});

        delta = add("Company", {{"Name", "Delta"}});
        // The two keys to be removed stand at the start and the end with Cy between them, so both
        // edges of a list are covered.
        dee = add("Contact", {{"FirstName", "Dee"},
                              {"LastName", "Fox"},
                              {"CompanyKey", delta},
                              {"ContactList", QString("%1,%2,%3").arg(ann).arg(cy).arg(bob)}});
        // Here the key to be removed is last and the one that must survive is first.
        deltaPosition = add(
            "Position",
            {{"Title", "Lead"}, {"CompanyKey", delta}, {"ContactList", QString("%1,%2").arg(cy).arg(ann)}});
        // Drops whatever the setup logged, so logged() returns only what the tested call wrote.
        clearLog();
    }
    // Values for saving over Acme. The quotes in the name and the URL would break SQL built by
    // plain joining, and the three address lines have to be divided between two columns. No
    // country or entry date is set, so those in the saved rows must come from elsewhere.
    CompanyValues renamed() const {
        CompanyValues c;
        c.name = "Acme O'Brien Works";
        c.shortName = "AOW";
        c.industry = "Shipping";
        c.notes = "Met at the fair";
        c.address = "1 Quay\nDock 4\nGate B";
        c.city = "Halifax";
        c.state = "NS";
        c.zip = "B3H";
        c.phone1 = "902-555-0100";
        c.email1 = "hr@acme.example";
        c.url2 = "acme.example/o'brien";
        return c;
    }
    // The CompanyKey of every dependent row of a table, in key order.
    QStringList owners(const QString& table) {
        // A table name can't be a bound parameter, so it is joined into the text; pass only fixed
        // names. Rows updated in place keep their rowid and thus their position in the list.
        return column("SELECT CompanyKey FROM " + table + " ORDER BY rowid");
    }
    QStringList logged() {
        QStringList out;
        // Keeps the text before the first CR LF and marks an entry that was not suppressed.
        // Expecting a bare name therefore also checks that the user was not shown it.
        for (const LogEntry& e : log())
            out << e.text.section("\r\n", 0, 0) + (e.suppressed ? "" : " (shown)");
        return out;
    }
};

// Text form of a key, since column() returns its values as strings.
QString key(int k) {
    return QString::number(k);
}
} // namespace

TEST(CompanyStore, RenamingAStoredCompanyWritesNewRowsKeepsItsDatesAndCountryAndMovesEveryReference) {
    Store s;
    const std::optional<int> saved = CompanyStore(s.db).save(s.renamed(), s.acme);
    // Stops the test here on failure, because reading an empty optional below would be undefined.
    ASSERT_TRUE(saved);
    const int k = *saved;
    // Delta was added last and has the highest company key, so a greater one proves a new row and
    // not a reused key.
    EXPECT_GT(k, s.delta);
    EXPECT_EQ(s.scalar("SELECT count(*) FROM Company WHERE CompanyKey=?", {s.acme}).toInt(), 0);
    const int address = s.scalar("SELECT AddressKey FROM Company WHERE CompanyKey=?", {k}).toInt();
    EXPECT_GT(address, s.acmeAddress);
    // In SQLite, joining with NULL gives NULL, so one unset column would spoil the whole string.
    // The entry date is the stored 3/2/2004, not the clock's day.
    EXPECT_EQ(
        s.column("SELECT Name || '|' || ShortName || '|' || Industry || '|' || Notes || '|' || EntryDate "
                 "FROM Company WHERE CompanyKey=?",
                 {k}),
        QStringList{"Acme O'Brien Works|AOW|Shipping|Met at the fair|3/2/2004"});
    // The first line, then the rest with its line break as CR LF; the country of the replaced address.
    EXPECT_EQ(
        s.column("SELECT Address1 || '|' || Address2 || '|' || City || '|' || State || '|' || Zip || '|' "
                 "|| Country || '|' || Phone1 || '|' || Email1 || '|' || URL2 || '|' || EntryDate FROM "
                 "Address WHERE AddressKey=?",
                 {address}),
        QStringList{"1 Quay|Dock 4\r\nGate B|Halifax|NS|B3H|Canada|902-555-0100|hr@acme.example|"
                    "acme.example/o'brien|3/8/24"});
    // The old address stays for the purge.
    EXPECT_EQ(s.scalar("SELECT count(*) FROM Address WHERE AddressKey=?", {s.acmeAddress}).toInt(), 1);
    // Everything of Acme follows the new key; the namesake's and Delta's rows stay with them.
    const QString n = key(s.namesake);
    // The order is Ann, Bob, Cy, Dee: the first two move to the new key and the others keep
    // theirs.
    EXPECT_EQ(s.owners("Contact"), (QStringList{key(k), key(k), n, key(s.delta)}));
    EXPECT_EQ(s.owners("Position"), (QStringList{key(k), n, key(s.delta)}));
    EXPECT_EQ(s.owners("Event"), (QStringList{key(k), n}));
    EXPECT_EQ(s.owners("CProfile"), (QStringList{key(k), n}));
    EXPECT_EQ(s.owners("JProfile"), QStringList{key(k)});
    EXPECT_EQ(s.logged(), QStringList{"DataZQ-DelRecord"});
    EXPECT_TRUE(s.rec.shown.isEmpty());
}

TEST(CompanyStore, ANewCompanyGetsTodayAndUsaAndMovesNothing) {
    Store s;
    const QMap<QString, QStringList> before = DatabaseContent::snapshot(s.db);
    CompanyValues c;
    c.name = "Zenith";
    c.address = "9 Hill Road";
    // Key 0 stands for a company not stored yet, so there is no old row to replace or take dates
    // from.
    const std::optional<int> saved = CompanyStore(s.db).save(c, 0);
    ASSERT_TRUE(saved);
    EXPECT_EQ(
        s.column("SELECT C.EntryDate || '|' || A.Address1 || '|' || A.Address2 || '|' || A.Country || '|' "
                 "|| A.EntryDate FROM Company C JOIN Address A ON A.AddressKey = C.AddressKey WHERE "
                 "C.CompanyKey=?",
                 {*saved}),
        QStringList{"3/8/2024|9 Hill Road||USA|3/8/24"});
    // Only the two new rows differ.
    QMap<QString, QStringList> after = DatabaseContent::snapshot(s.db);
    // Takes the new row off the end of each table; if anything else had changed, the comparison
    // below would still report it.
    for (const char* table : {"Address", "Company"})
        after[table].removeLast();
    // SQLite keeps the last key given out per AUTOINCREMENT table here, so it moves with an insert
    // and is left out on both sides.
    after.remove("sqlite_sequence");
    QMap<QString, QStringList> expected = before;
    expected.remove("sqlite_sequence");
    EXPECT_EQ(DatabaseContent::difference(expected, after), "");
    EXPECT_TRUE(s.logged().isEmpty());
}

TEST(CompanyStore, AStepThatFailsPartWayLeavesEveryTableAsItWas) {
    // Each trigger refuses a different statement of the save. ABORT undoes only that statement and
    // leaves the transaction open for the caller to roll back; ROLLBACK ends the transaction at
    // once, so statements run after it would take effect by themselves.
    const char* triggers[] = {
        "BEFORE INSERT ON Address BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "BEFORE INSERT ON Company BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "BEFORE DELETE ON Company BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "BEFORE UPDATE ON Contact BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "BEFORE UPDATE ON Event BEGIN SELECT RAISE(ROLLBACK, 'refused'); END",
    };
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        // A fresh database per round: the trigger name is the same each time, and an earlier
        // trigger would otherwise fire as well.
        Store s;
        ASSERT_TRUE(s.db.execQuery(QStringLiteral("CREATE TRIGGER refuse ") + trigger));
        // Taken after the trigger is created, so the comparison covers only what the save does.
        const QMap<QString, QStringList> before = DatabaseContent::snapshot(s.db);
        EXPECT_FALSE(CompanyStore(s.db).save(s.renamed(), s.acme));
        EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::snapshot(s.db)), "");
        // Exactly one message for one failure. It has to be an ASSERT, as the next line reads the
        // first element.
        ASSERT_EQ(s.rec.shown.size(), 1);
        EXPECT_TRUE(s.rec.shown[0].text.contains("refused")) << s.rec.shown[0].text.toStdString();
    }
}

TEST(CompanyStore, RemovalTakesTheCompanysRowsAndListedKeysAndLeavesTheNamesakeAlone) {
    Store s;
    ASSERT_TRUE(CompanyStore(s.db).remove(s.acme));
    const QString n = key(s.namesake);
    EXPECT_EQ(s.column("SELECT CompanyKey FROM Company ORDER BY CompanyKey"), (QStringList{n, key(s.delta)}));
    EXPECT_EQ(s.owners("Contact"), (QStringList{n, key(s.delta)}));
    EXPECT_EQ(s.owners("Position"), (QStringList{n, key(s.delta)}));
    EXPECT_EQ(s.owners("Event"), QStringList{n});
    EXPECT_EQ(s.owners("CProfile"), QStringList{n});
    EXPECT_EQ(s.owners("JProfile"), QStringList());
    // Ann's two entries are gone although they hold no company key; they have to be found through
    // her contact key.
    EXPECT_EQ(s.column("SELECT HistoryKey FROM History"), QStringList{key(s.cy) + "-1"});
    // Ann and Bob leave Delta's lists; the namesake's Cy stays listed.
    EXPECT_EQ(s.column("SELECT ContactList FROM Contact WHERE ContactKey=?", {s.dee}),
              QStringList{"," + key(s.cy) + ","});
    // Only the key's digits go and the commas stay: with Cy as 3 and Ann as 1, "3,1" becomes "3,".
    // In the same way Dee's "1,3,2" becomes ",3,".
    EXPECT_EQ(s.column("SELECT ContactList FROM Position WHERE PositionKey=?", {s.deltaPosition}),
              QStringList{key(s.cy) + ","});
    // As with a rename, the address row outlives its company.
    EXPECT_EQ(s.scalar("SELECT count(*) FROM Address WHERE AddressKey=?", {s.acmeAddress}).toInt(), 1);
    EXPECT_TRUE(s.rec.shown.isEmpty());
}

TEST(CompanyStore, ARemovalThatFailsPartWayRemovesNothing) {
    // The last one ends the whole transaction, as a full disk or an I/O error does: the other contacts'
    // key lists must not lose the removed contacts on their own.
    for (const char* trigger : {"BEFORE DELETE ON Position BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                "BEFORE DELETE ON Company BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                "BEFORE UPDATE ON Position BEGIN SELECT RAISE(ROLLBACK, 'refused'); END"}) {
        SCOPED_TRACE(trigger);
        Store s;
        ASSERT_TRUE(s.db.execQuery(QStringLiteral("CREATE TRIGGER refuse ") + trigger));
        const QMap<QString, QStringList> before = DatabaseContent::snapshot(s.db);
        EXPECT_FALSE(CompanyStore(s.db).remove(s.acme));
        // Covers the lists of Delta's contact and position too, which belong to a company that is
        // not being removed.
        EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::snapshot(s.db)), "");
        ASSERT_EQ(s.rec.shown.size(), 1);
    }
}
