/*
 * Exercises the deleting, purging and re-keying calls of dataZQ against a database filled by the
 * fixture, and checks three things: the rows left behind, the returned value and the log entries.
 * A test fills tables, clears the log, makes the call and compares; an empty logDiff means that
 * the log held just the expected entries. Failures are provoked inside SQLite by triggers, which
 * shows whether a call of several statements is undone as a whole. The last tests cover
 * comma-separated key lists and unused addresses, where edits made by plain SQL must be noticed by
 * later calls.
 */
#include "data/KeyList.h"
#include "tests/data/QueryFixture.h"

#include <gtest/gtest.h>

namespace {
// Makes every statement of one kind on a table fail, as a broken disk or a full one would.
void refuse(QueryFixture& f, const QString& name, const QString& when) {
    // RAISE(ABORT) undoes the refused statement but leaves an open transaction and its earlier
    // statements in place, so restoring those is up to the code under test.
    ASSERT_TRUE(
        f.db.execQuery("CREATE TRIGGER " + name + " " + when + " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
}

// A company with two contacts (with history, events and profiles) and a position, and a second company.
struct Campaign : QueryFixture {
    // Keys handed out by the database as the rows are added; the tests use these instead of
    // assuming numbers.
    int acme, other, ann, bob, carl, position;
    Campaign() {
        acme = add("Company", {{"Name", "Acme"}, {"AddressKey", 1}});
        other = add("Company", {{"Name", "Other"}, {"AddressKey", 2}});
        ann = add("Contact", {{"FirstName", "Ann"}, {"LastName", "Lee"}, {"CompanyKey", acme}});
        bob = add("Contact", {{"FirstName", "Bob"}, {"LastName", "Ray"}, {"CompanyKey", acme}});
        carl = add("Contact", {{"FirstName", "Carl"}, {"LastName", "Fox"}, {"CompanyKey", other}});
        // History keys have the form contact key, dash, count, such as "3-1" and "3-2" for contact
        // 3. This is the form that updateContactSubset has to rebuild.
        for (int c : {ann, bob, carl})
            for (int n : {1, 2})
                add("History",
                    {{"HistoryKey", QString("%1-%2").arg(c).arg(n)}, {"ContactKey", c}, {"ContactCount", n}});
        position = add("Position", {{"Title", "Engineer"}, {"CompanyKey", acme}});
        add("Position", {{"Title", "Clerk"}, {"CompanyKey", other}});
        add("Event", {{"Event", "Call"}, {"CompanyKey", acme}, {"ContactKey", ann}});
        add("Event", {{"Event", "Meet"}, {"CompanyKey", other}, {"ContactKey", carl}});
        add("CProfile", {{"CompanyKey", acme}});
        add("CProfile", {{"CompanyKey", other}});
        add("JProfile", {{"PositionKey", position}, {"CompanyKey", acme}});
        // No record of the campaign is tied to this address by the setup; it is there so that a
        // cascade reaching into Address would show in the counts.
        add("Address", {{"City", "Boston"}});
        // Filling the tables must not leave entries that a test would mistake for those of the
        // call it checks.
        clearLog();
    }
    // Rows per table, as "Table:n" texts, for comparing whole states.
    QStringList counts() {
        QStringList out;
        for (const char* t :
             {"Company", "Contact", "History", "Position", "Event", "CProfile", "JProfile", "Address"})
            out << QString("%1:%2").arg(t).arg(scalar(QString("SELECT count(*) FROM %1").arg(t)).toInt());
        return out;
    }
    // Row order is insertion order here, so the first text belongs to Acme's row and the last to
    // the other company's.
    QStringList companyKeys(const QString& table) {
        return column(QString("SELECT CompanyKey FROM %1 ORDER BY rowid").arg(table));
    }
};
} // namespace

TEST(Deletion, DelRecordDeletesByTheKeyColumnOfEachTableAndLeavesAnAuditEntry) {
    QueryFixture f;
    struct Case {
        const char* table;
        const char* keyColumn;
    };
    // Document is the odd one out, with ResumeKey as its key column, and the two profile tables
    // CProfile and JProfile go by the key of their owner.
    for (const Case c :
         {Case{"Position", "PositionKey"}, Case{"Document", "ResumeKey"}, Case{"Company", "CompanyKey"},
          Case{"Address", "AddressKey"}, Case{"Contact", "ContactKey"}, Case{"Status", "StatusKey"},
          Case{"CProfile", "CompanyKey"}, Case{"JProfile", "PositionKey"}, Case{"UProfile", "UProfileKey"}}) {
        SCOPED_TRACE(c.table);
        // Rows already in the table would spoil the comparison with the single remaining key 71.
        f.db.execQuery(QString("DELETE FROM %1").arg(c.table));
        // Two rows carry the key 70 (profile rows go by their company or position), one carries 71.
        const bool profile = QString(c.table).endsWith("Profile") && c.table[0] != 'U';
        f.add(c.table, {{c.keyColumn, 70}});
        if (profile) f.add(c.table, {{c.keyColumn, 70}});
        f.add(c.table, {{c.keyColumn, 71}});
        f.clearLog();
        // The result is an error flag: false means that the delete went through.
        EXPECT_FALSE(f.db.delRecord(70, c.table));
        EXPECT_EQ(f.column(QString("SELECT %1 FROM %2").arg(c.keyColumn, c.table)), QStringList{"71"});
        const QList<LogEntry> log = f.log();
        ASSERT_EQ(log.size(), 1);
        // The audit entry uses the log's error format without an error: it is suppressed, has
        // number 0 and carries no description or source.
        EXPECT_TRUE(log[0].suppressed);
        EXPECT_EQ(log[0].description, QString());
        EXPECT_EQ(log[0].number, 0);
        EXPECT_EQ(log[0].source, QString());
        EXPECT_EQ(
            log[0].text,
            QString("DataZQ-DelRecord\r\nQuery: Delete from %1 where %2=70\r\nDELETE RECORD...irrecoverable")
                .arg(c.table, c.keyColumn));
        EXPECT_TRUE(f.rec.shown.isEmpty());
    }
}

TEST(Deletion, DelRecordResults) {
    Campaign f;
    // Key 0 stands for no record, so the call succeeds without deleting or even writing the audit
    // entry.
    EXPECT_FALSE(f.db.delRecord(0, "Company"));
    EXPECT_EQ(f.logDiff({}), QString());
    // Table names are matched exactly: an unknown one, or another spelling, is refused and reported.
    for (const char* table : {"contact", "History", "Contact; DROP TABLE Company"}) {
        SCOPED_TRACE(table);
        f.clearLog();
        // History exists as a table but is not one that delRecord accepts. The expected report has
        // nothing after "Query: ", since no statement is built for a refused name.
        EXPECT_TRUE(f.db.delRecord(f.ann, table));
        EXPECT_EQ(f.logDiff({shown("DataZQ-DelRecord\r\nQuery: ")}), QString());
    }
    f.clearLog();
    f.db.execQuery("DROP TABLE UProfile");
    f.clearLog();
    // Here the name is accepted and the statement is built, so the failure comes from SQLite and
    // the report quotes the full SQL.
    EXPECT_TRUE(f.db.delRecord(3, "UProfile"));
    EXPECT_EQ(f.logDiff({shown("DataZQ-DelRecord\r\nQuery: Delete from UProfile where UProfileKey=3")}),
              QString());
    // The refused calls were given Ann's key, so an unchanged Contact count shows that none of
    // them fell through to a real delete.
    EXPECT_EQ(f.counts(), (QStringList{"Company:2", "Contact:3", "History:6", "Position:2", "Event:2",
                                       "CProfile:2", "JProfile:1", "Address:1"}));
}

TEST(Deletion, RemoveRecDeletesEveryRowOfTheNameAndPassesErrorsOn) {
    Campaign f;
    f.add("Company", {{"Name", "ACME"}});
    // The name is compared without regard to case: "acme" takes both "Acme" and "ACME" with it.
    EXPECT_TRUE(f.db.removeRec("acme", "Company"));
    EXPECT_EQ(f.column("SELECT Name FROM Company"), QStringList{"Other"});
    // Unlike delRecord, a failing removeRec throws to its caller and logs nothing itself.
    EXPECT_THROW(f.db.removeRec("x", "Nowhere"), DbError);
    EXPECT_EQ(f.logDiff({}), QString());
}

TEST(Deletion, CompanyCascadeRemovesWhatHangsOnTheCompanyAndKeepsTheRest) {
    Campaign f;
    f.db.delContactsByCompany(f.acme);
    // Acme loses two contacts, their four history rows, a position, an event and both profiles.
    // The company row itself stays, as does the address, because the cascade covers only what
    // hangs on the company.
    EXPECT_EQ(f.counts(), (QStringList{"Company:2", "Contact:1", "History:2", "Position:1", "Event:1",
                                       "CProfile:1", "JProfile:0", "Address:1"}));
    EXPECT_EQ(f.column("SELECT ContactKey FROM History"),
              (QStringList{QString::number(f.carl), QString::number(f.carl)}));
    EXPECT_EQ(f.db.rs, nullptr); // the walked contacts are released
    EXPECT_EQ(f.logDiff({}), QString());

    // A company without contacts: a quiet entry, and the other deletes still run.
    f.db.execQuery("DELETE FROM Contact");
    f.clearLog();
    f.db.delContactsByCompany(f.other);
    // Carl's two history rows remain: history is found through the company's contacts, and his
    // contact row was already gone when the cascade ran.
    EXPECT_EQ(f.counts(), (QStringList{"Company:2", "Contact:0", "History:2", "Position:0", "Event:0",
                                       "CProfile:0", "JProfile:0", "Address:1"}));
    EXPECT_EQ(f.logDiff({quietly("DataZQ-DelContactsByCompany - No Contacts")}), QString());
}

TEST(Deletion, ACascadeOrReKeyingThatFailsPartWayChangesNothing) {
    {
        Campaign f;
        const QStringList before = f.counts();
        // Whatever the cascade removed before it reached Event has to come back, which is why the
        // counts of all tables are compared.
        refuse(f, "noEventDelete", "BEFORE DELETE ON Event");
        f.db.delContactsByCompany(f.acme);
        EXPECT_EQ(f.counts(), before);
        EXPECT_EQ(f.logDiff({shown(
                      QString("DataZQ-DelContactsByCompany\r\nQuery: Delete from Event where companykey=%1")
                          .arg(f.acme))}),
                  QString());
        // The text given to RAISE arrives as the description, so the log keeps the database's own
        // reason.
        EXPECT_EQ(f.log()[0].description, "refused");
    }
    {
        Campaign f;
        // Two companies are now called Acme, and the lookup by name must yield the one added last,
        // whose key appears in the expected statement.
        const int renamed = f.add("Company", {{"Name", "Acme"}});
        refuse(f, "noProfileMove", "BEFORE UPDATE ON CProfile");
        f.clearLog();
        // False is also the result of a successful re-keying, so the failure shows in the log and
        // the unchanged rows, not in the returned value.
        EXPECT_FALSE(f.db.updateCompanySubset("Acme", f.acme));
        EXPECT_EQ(f.companyKeys("Position").first(), QString::number(f.acme));
        EXPECT_EQ(f.companyKeys("Contact").first(), QString::number(f.acme));
        EXPECT_EQ(f.logDiff({shown(QString("DataZQ-UpdateCompanySubset\r\nQuery:Update CProfile set "
                                           "CompanyKey=%1 where CompanyKey=%2")
                                       .arg(renamed)
                                       .arg(f.acme))}),
                  QString());
    }
    {
        Campaign f;
        // The trigger watches the HistoryKey column alone. Moving the rows to contact 40 therefore
        // passes, and the failure comes in the later rebuild of their keys, after there is
        // something to undo.
        refuse(f, "noHistoryKeys", "BEFORE UPDATE OF HistoryKey ON History");
        f.clearLog();
        EXPECT_FALSE(f.db.updateContactSubset(40, f.ann));
        // The event and both history rows must be back under Ann's old key.
        EXPECT_EQ(f.scalar("SELECT count(*) FROM Event WHERE ContactKey=?", {f.ann}).toInt(), 1);
        EXPECT_EQ(f.scalar("SELECT count(*) FROM History WHERE ContactKey=?", {f.ann}).toInt(), 2);
        ASSERT_EQ(f.log().size(), 1);
        EXPECT_EQ(f.log()[0].text, "DataZQ-UpdateContactSubset\r\nQuery:Update History set HistoryKey=(40 || "
                                   "'-' || ifnull(ContactCount, '')) "
                                   "where contactkey=40");
    }
    {
        Campaign f;
        f.db.execQuery("UPDATE Position SET ContactList='1,2'");
        // With the condition on the title, the Engineer row is rewritten first and the Clerk row
        // is then refused, so the call fails between two rows of the same table.
        refuse(f, "noSecondList", "BEFORE UPDATE ON Position WHEN NEW.Title='Clerk'");
        f.clearLog();
        // The count is 0 although one row had been rewritten, because that rewrite is rolled back.
        // The final argument 1 makes the report a quiet one; with 0 it is shown to the user.
        EXPECT_EQ(f.db.updateContactList(40, 1, "Position", 1), 0);
        EXPECT_EQ(f.column("SELECT ContactList FROM Position"), (QStringList{"1,2", "1,2"}));
        EXPECT_EQ(f.logDiff({quietly("DataZQ-UpdateContactList\r\nQuery:Update Position set "
                                     "ContactList='40,2' where PositionKey=2")}),
                  QString());
    }
}

// Inside a caller's transaction the cascade is a savepoint: its failure undoes only its own part, and the
// caller's rollback undoes a cascade that succeeded.
TEST(Deletion, CascadesNestInsideACallersTransaction) {
    Campaign f;
    {
        dataZQ::Transaction save(f.db);
        f.add("Company", {{"Name", "New"}});
        refuse(f, "noJProfileDelete", "BEFORE DELETE ON JProfile");
        f.db.delContactsByCompany(f.acme);
        // The caller's transaction is still usable after the failed cascade, so this drop and the
        // commit below both succeed.
        f.db.execQuery("DROP TRIGGER noJProfileDelete");
        save.commit();
    }
    // The company added before the failed cascade survives the commit, which it would not if the
    // cascade had rolled back the whole transaction.
    EXPECT_EQ(f.column("SELECT Name FROM Company ORDER BY CompanyKey"),
              (QStringList{"Acme", "Other", "New"}));
    EXPECT_EQ(f.scalar("SELECT count(*) FROM Contact").toInt(), 3);
    const QStringList before = f.counts();
    {
        // This transaction is left without a commit, so the end of the block rolls it back
        // together with the cascade that succeeded inside it.
        dataZQ::Transaction save(f.db);
        f.db.delContactsByCompany(f.acme);
        // Reading through the same connection sees the uncommitted delete: just Carl is left,
        // which proves that the cascade did run before the rollback.
        EXPECT_EQ(f.scalar("SELECT count(*) FROM Contact").toInt(), 1);
    }
    EXPECT_EQ(f.counts(), before);
}

TEST(Deletion, CompanyReKeyingRePointsTheFourTables) {
    Campaign f;
    // The lower-case spelling checks that the lookup by name ignores case; again the row added
    // last is the one found.
    const int newKey = f.add("Company", {{"Name", "acme"}});
    f.clearLog();
    EXPECT_FALSE(f.db.updateCompanySubset("Acme", f.acme));
    const QString n = QString::number(newKey), o = QString::number(f.other);
    EXPECT_EQ(f.companyKeys("Position"), (QStringList{n, o}));
    EXPECT_EQ(f.companyKeys("Contact"), (QStringList{n, n, o}));
    EXPECT_EQ(f.companyKeys("CProfile"), (QStringList{n, o}));
    EXPECT_EQ(f.companyKeys("JProfile"), (QStringList{n}));
    // Events are re-pointed by the company save itself.
    EXPECT_EQ(f.companyKeys("Event"), (QStringList{QString::number(f.acme), o}));
    EXPECT_EQ(f.logDiff({}), QString());

    // Old key 0: nothing to do, and the only true result.
    EXPECT_TRUE(f.db.updateCompanySubset("Acme", 0));
    // No company of that name: reported by the lookup, and nothing is re-pointed to key 0.
    EXPECT_FALSE(f.db.updateCompanySubset("Gone", newKey));
    EXPECT_EQ(f.companyKeys("Contact"), (QStringList{n, n, o}));
    EXPECT_EQ(f.logDiff({shown("DataZQ-GetCompanyKey\r\nQuery:Select * from company where name='Gone'")}),
              QString());
}

TEST(Deletion, ContactReKeyingMovesEventsAndHistoryAndRebuildsHistoryKeys) {
    Campaign f;
    // No contact row with key 7 is needed, since the call changes the rows that refer to a contact
    // and not the contact itself.
    EXPECT_FALSE(f.db.updateContactSubset(7, f.ann));
    // Keys are put together from the new contact key and the stored ContactCount, so counts 1 and
    // 2 give "7-1" and "7-2".
    EXPECT_EQ(f.column("SELECT HistoryKey FROM History WHERE ContactKey=7 ORDER BY ContactCount"),
              (QStringList{"7-1", "7-2"}));
    EXPECT_EQ(f.scalar("SELECT count(*) FROM History WHERE ContactKey=?", {f.ann}).toInt(), 0);
    EXPECT_EQ(f.scalar("SELECT ContactKey FROM Event WHERE Event='Call'").toInt(), 7);
    // Bob's keys must keep their old form, which guards against a rebuild that runs over the whole
    // table.
    EXPECT_EQ(f.column("SELECT HistoryKey FROM History WHERE ContactKey=?", {f.bob}),
              (QStringList{QString("%1-1").arg(f.bob), QString("%1-2").arg(f.bob)}));
    EXPECT_EQ(f.logDiff({}), QString());
}

TEST(Deletion, KeyListsAreEditedItemByItem) {
    QueryFixture f;
    struct Case {
        const char* list;
        int oldKey, newKey;
        const char* expected;
        bool rewritten;
    };
    // Items match as wholes, so key 1 is not found in "11,21". New key 0 blanks the item but keeps
    // its comma, turning "3,5,7" into "3,,7" with the other positions unmoved. Old key 0 does not
    // match a blank item, so "3,,7" stays as it is.
    const Case cases[] = {
        {"11,1,21", 1, 40, "11,40,21", true},  {"1", 1, 40, "40", true},
        {"11,21", 1, 40, "11,21", false},      {"1,,1", 1, 40, "40,,40", true},
        {"3,5,7", 5, 0, "3,,7", true},         {"5", 5, 0, "", true},
        {"15,51,55", 5, 0, "15,51,55", false}, {"3,,7", 0, 9, "3,,7", false},
    };
    for (const char* table : {"Position", "Contact"}) {
        SCOPED_TRACE(table);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.list);
            f.db.execQuery(QString("DELETE FROM %1").arg(table));
            const bool contact = QString(table) == "Contact";
            f.add(table, contact ? QVariantMap{{"ContactList", c.list}, {"DocumentList", c.list}}
                                 : QVariantMap{{"ContactList", c.list}});
            // A second row with a Null or empty list must be neither rewritten nor counted.
            f.add(table, contact ? QVariantMap{{"ContactList", QVariant()}, {"DocumentList", ""}}
                                 : QVariantMap{{"ContactList", QVariant()}});
            f.clearLog();
            // The result counts rows, not items: "1,,1" has two items replaced and still gives 1.
            EXPECT_EQ(f.db.updateContactList(c.newKey, c.oldKey, table, 0), c.rewritten ? 1 : 0);
            EXPECT_EQ(
                f.column(QString("SELECT ContactList FROM %1 WHERE ContactList IS NOT NULL").arg(table)),
                QStringList{c.expected});
            if (contact) {
                EXPECT_EQ(f.db.updateDocList(c.newKey, c.oldKey, table, 0), c.rewritten ? 1 : 0);
                // When the rewritten list is empty, as for "5" with new key 0, the filter finds no
                // row and the missing value reads as the empty text that is expected.
                EXPECT_EQ(f.scalar("SELECT DocumentList FROM Contact WHERE DocumentList > ''").toString(),
                          c.expected);
            }
            EXPECT_EQ(f.logDiff({}), QString());
        }
    }
    // Document has no DocumentList: the trap at the caller's level.
    EXPECT_EQ(f.db.updateDocList(4, 2, "Document", 1), 0);
    EXPECT_EQ(f.logDiff({quietly("DataZQ-UpdateDocList\r\nQuery:")}), QString());
    f.clearLog();
    // A name that is not a known table is refused before it can become part of a statement, and
    // level 0 shows the report to the user.
    EXPECT_EQ(f.db.updateContactList(4, 2, "Contact' --", 0), 0);
    EXPECT_EQ(f.logDiff({shown("DataZQ-UpdateContactList\r\nQuery:")}), QString());
}

TEST(Deletion, KeyListHelper) {
    EXPECT_EQ(KeyList::split("3,,7"), (QStringList{"3", "", "7"}));
    EXPECT_EQ(KeyList::join({"3", "", "7"}), "3,,7");
    EXPECT_TRUE(KeyList::contains("15,5", 5));
    // Neither 112 nor "12x" is the key 12; a comparison of plain text would find it in both.
    EXPECT_FALSE(KeyList::contains("112,12x", 12));
    EXPECT_FALSE(KeyList::contains("3,,7", 0)); // key 0 is no key
    // Blank items and items that are not numbers are dropped here, whereas split keeps them.
    EXPECT_EQ(KeyList::keys("3,,12,x,40"), (QList<int>{3, 12, 40}));
    // Both matching items are blanked and the commas stay, so 112 remains the second of three
    // items.
    EXPECT_EQ(KeyList::removed("12,112,12", "12"), ",112,");
}

TEST(Deletion, ThePurgeDeletesExactlyTheAddressesNobodyRefersTo) {
    QueryFixture f;
    // Several keys share digits (5, 15 and 51; 1 and 15), so a purge that matched parts of numbers
    // would keep or delete the wrong address.
    for (int key : {1, 2, 5, 7, 15, 51})
        f.add("Address", {{"AddressKey", key}, {"City", QString("City %1").arg(key)}});
    const int acme = f.add("Company", {{"Name", "Acme"}, {"AddressKey", 1}});
    const int other = f.add("Company", {{"Name", "Other"}, {"AddressKey", 7}});
    // Namesakes at two companies; Bob moves from address 51 to 15, the company at 7 goes.
    f.add("Contact", {{"FirstName", "Ann"}, {"LastName", "Lee"}, {"CompanyKey", acme}, {"AddressKey", 15}});
    f.add("Contact", {{"FirstName", "Ann"}, {"LastName", "Lee"}, {"CompanyKey", other}, {"AddressKey", 2}});
    const int bob = f.add(
        "Contact", {{"FirstName", "Bob"}, {"LastName", "Ray"}, {"CompanyKey", acme}, {"AddressKey", 51}});
    // Address 51 loses its one reference here and address 7 loses its own with the company below;
    // address 5 never had any.
    f.db.execQuery("UPDATE Contact SET AddressKey=15 WHERE ContactKey=?", {bob});
    f.db.execQuery("DELETE FROM Company WHERE CompanyKey=?", {other});
    f.clearLog();

    f.db.purgeOrphanAddresses();
    // Address 2 is kept by the contact that pointed to the deleted company: a reference counts
    // even when the contact's company is gone.
    EXPECT_EQ(f.column("SELECT AddressKey FROM Address ORDER BY AddressKey"), (QStringList{"1", "2", "15"}));
    QStringList audited;
    for (const LogEntry& e : f.log()) {
        EXPECT_TRUE(e.suppressed);
        audited << e.text;
    }
    // The purge leaves the same audit entry as delRecord, one for each address and in ascending
    // key order.
    const QString audit = "DataZQ-DelRecord\r\nQuery: Delete from Address where AddressKey=%1\r\nDELETE "
                          "RECORD...irrecoverable";
    EXPECT_EQ(audited, (QStringList{audit.arg(5), audit.arg(7), audit.arg(51)}));
    // Nothing is left to purge until an address loses its last reference.
    f.clearLog();
    f.db.purgeOrphanAddresses();
    EXPECT_EQ(f.log().size(), 0);
    // Clearing the field releases address 1 just as deleting the company would have done.
    f.db.execQuery("UPDATE Company SET AddressKey=NULL WHERE CompanyKey=?", {acme});
    f.db.purgeOrphanAddresses();
    EXPECT_EQ(f.column("SELECT AddressKey FROM Address ORDER BY AddressKey"), (QStringList{"2", "15"}));
}

TEST(Deletion, ADatabaseFromBeforeTheIndexesGetsThemOnOpenWithEveryUnusedAddress) {
    QueryFixture f;
    f.add("Address", {{"AddressKey", 15}});
    f.add("Contact", {{"FirstName", "Ann"}, {"AddressKey", 15}, {"ContactList", "15,5"}});
    // The file as an earlier program left it: none of the derived objects, an unused address and a list
    // written without the triggers.
    for (const QString& object : f.column(
             "SELECT type || ' ' || name FROM sqlite_master WHERE type IN ('table','trigger') AND (name "
             "LIKE 'AddressToCheck%' OR name LIKE '%Search%' OR name LIKE '%KeyLists%') ORDER BY type DESC"))
        f.db.execQuery("DROP " + object.section(' ', 0, 0) + " IF EXISTS " + object.section(' ', 1));
    // If a trigger were left, it would take note of the rows added next, and the test would no
    // longer show that opening the database finds them.
    ASSERT_EQ(f.scalar("SELECT count(*) FROM sqlite_master WHERE type='trigger'").toInt(), 0);
    f.add("Address", {{"AddressKey", 5}});
    f.add("Contact", {{"FirstName", "Bob"}, {"LastName", "Ray"}, {"ContactList", "5"}});
    f.clearLog();

    // Opening a second connection to the same database has to create the missing objects and fill
    // them from the rows already stored.
    dataZQ reopened;
    reopened.purgeOrphanAddresses();
    EXPECT_EQ(f.column("SELECT AddressKey FROM Address"), QStringList{"15"});
    // Both lists hold key 5: "15,5" from before the objects were dropped and "5" written without
    // them. Each becomes a rewritten row.
    EXPECT_EQ(reopened.updateContactList(40, 5, "Contact", 0), 2);
    EXPECT_EQ(f.column("SELECT ContactList FROM Contact ORDER BY ContactKey"), (QStringList{"15,40", "40"}));
    // The name search has to work on the rebuilt objects too, and it finds Ray whatever the case
    // of the search text.
    EXPECT_EQ(reopened.getKSearch("Contact", "LastName", "RAY"), QList<int>{2});
}

TEST(Deletion, KeyListsEditedAndDeletedAreFollowedByTheRePointing) {
    QueryFixture f;
    const int a = f.add("Position", {{"ContactList", "15"}});
    // This list holds key 5 at first, but its row is deleted before the re-pointing, so it must
    // not be counted.
    const int b = f.add("Position", {{"ContactList", "5,115"}});
    const int c = f.add("Position", {{"ContactList", "51"}});
    // The lists change after they were written; a row that held the key goes.
    f.db.execQuery("UPDATE Position SET ContactList='15,5' WHERE PositionKey=?", {a});
    // The new list contains the digit 5 twice but not as an item of its own, so it must stay
    // untouched throughout.
    f.db.execQuery("UPDATE Position SET ContactList='x5,55' WHERE PositionKey=?", {c});
    f.db.execQuery("DELETE FROM Position WHERE PositionKey=?", {b});
    f.add("Position", {{"ContactList", "5"}});
    f.clearLog();
    // Two rows hold the item 5 by now: the edited first one, which becomes "15,", and the one
    // added last, which becomes empty.
    EXPECT_EQ(f.db.updateContactList(0, 5, "Position", 0), 2);
    EXPECT_EQ(f.column("SELECT ContactList FROM Position ORDER BY PositionKey"),
              (QStringList{"15,", "x5,55", ""}));
    EXPECT_EQ(f.db.updateContactList(7, 15, "Position", 0), 1);
    // The earlier call blanked the last items equal to 5, so nothing is left to re-point and the
    // count is 0.
    EXPECT_EQ(f.db.updateContactList(7, 5, "Position", 0), 0);
    EXPECT_EQ(f.column("SELECT ContactList FROM Position ORDER BY PositionKey"),
              (QStringList{"7,", "x5,55", ""}));
    EXPECT_EQ(f.logDiff({}), QString());
}
