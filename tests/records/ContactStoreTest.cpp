// The contact save's database work against a real database file, without a window.
#include "records/ContactStore.h"
#include "tests/data/DatabaseContent.h"
#include "tests/data/QueryFixture.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

namespace {
// Acme with Ann Lee (her own address, key lists, an event and two history entries) and Bob Ray, whose
// other-contact list and a position's list name Ann; an address nobody refers to.
struct Store : QueryFixture {
    // The fixed clock makes the dates that a save writes predictable: the tests below expect
    // 3/5/2024 in a contact's EntryDate and 3/5/24 in an address's.
    FakePlatform fake;
    int acme, annAddress, ann, bob, unused;
    Store() {
        fake.clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        acme = add("Company", {{"Name", "Acme"}});
        annAddress = add("Address", {{"Address1", "12 Elm Street"}, {"City", "Boston"}});
        ann = add(
            "Contact",
            {{"FirstName", "Ann"}, {"LastName", "Lee"}, {"AddressKey", annAddress}, {"CompanyKey", acme}});
        // The second entry, 11, shows whether the list is treated as whole numbers. With a first
        // contact of key 1, the list "1,11" must become "3,11" for a new key 3, where a plain text
        // replacement would give "3,33".
        bob = add("Contact", {{"FirstName", "Bob"},
                              {"LastName", "Ray"},
                              {"CompanyKey", acme},
                              {"ContactList", QString("%1,11").arg(ann)}});
        add("Position",
            {{"Title", "Engineer"}, {"CompanyKey", acme}, {"ContactList", QString("%1").arg(ann)}});
        add("Event", {{"Event", "Interview"}, {"ContactKey", ann}, {"CompanyKey", acme}});
        // HistoryKey is text built from the contact's key and a running count, such as "1-2", so a
        // save that changes the contact's key has to rewrite this column as well as ContactKey.
        for (int n : {1, 2})
            add("History",
                {{"HistoryKey", QString("%1-%2").arg(ann).arg(n)}, {"ContactKey", ann}, {"ContactCount", n}});
        unused = add("Address", {{"Address1", "unused"}});
        // Empties the log after the rows are in place, so that logged() reports what the tested
        // save did and nothing from the setup.
        clearLog();
    }
    // The values as edited on the screen. The apostrophe in the last name would end an SQL literal
    // early if the save pasted texts into its statements, and the address key stays the stored
    // one, so no address row is due.
    ContactValues annEdited() const {
        ContactValues c;
        c.firstName = "Ann";
        c.lastName = "O'Lee";
        c.title = "VP Engineering";
        c.addressKey = annAddress;
        c.hiringMgr = "111000001";
        c.bestMedium = "10010000";
        c.lastContact = "4/12/2004";
        c.contactList = QString::number(bob);
        c.documentList = "1,3";
        c.companyKey = acme;
        c.contactLevel = 39;
        return c;
    }
    // Joins the columns into one text. In SQLite a NULL operand makes the whole || result NULL, so
    // an equal text also shows that none of these columns is NULL. Several matching rows are
    // joined with " + ", so a surplus row fails the comparison too.
    QString contactRow(const QString& table, const QString& where, const QVariantList& params) {
        return column(
                   "SELECT FirstName || '/' || LastName || '/' || Title || '/' || AddressKey || '/' || "
                   "HiringMgr || '/' || BestMedium || '/' || LastContact || '/' || EventKey || '/' || "
                   "ContactList || '/' || DocumentList || '/' || CompanyKey || '/' || ContactLevel || '/' || "
                   "EntryDate FROM " +
                       table + " WHERE " + where,
                   params)
            .join(" + ");
    }
    // The first line of each entry of the error log, and whether any was shown.
    QStringList logged() {
        QStringList out;
        for (const LogEntry& e : log())
            out << e.text.section("\r\n", 0, 0) + (e.suppressed ? "" : " (shown)");
        return out;
    }
};
} // namespace

TEST(ContactStore, SavingAStoredContactGivesANewKeyARecoveryCopyAndMovesEveryReference) {
    Store s;
    const std::optional<ContactStore::Saved> saved = ContactStore(s.db).save(s.annEdited(), s.ann);
    ASSERT_TRUE(saved);
    const int key = saved->contactKey;
    // The second contact has the highest key before the save, so a greater one means that a new
    // row was inserted instead of the old one being updated in place.
    EXPECT_GT(key, s.bob);
    EXPECT_EQ(saved->addressKey, s.annAddress);
    const QString k = QString::number(key);
    const QString row =
        QString("Ann/O'Lee/VP Engineering/%1/111000001/10010000/4/12/2004/0/%2/1,3/%3/39/3/5/2024")
            .arg(s.annAddress)
            .arg(s.bob)
            .arg(s.acme);
    EXPECT_EQ(s.contactRow("Contact", "ContactKey=?", {key}), row);
    EXPECT_EQ(s.scalar("SELECT count(*) FROM Contact WHERE ContactKey=?", {s.ann}).toInt(), 0);
    // The recovery copy carries the same values as the new row, but its ContactKey stays NULL,
    // which is how this query finds it.
    EXPECT_EQ(s.contactRow("ContactRecovery", "ContactKey IS NULL", {}), row);
    // Every reference follows the new key; 11 in Bob's list is another contact.
    EXPECT_EQ(s.column("SELECT ContactList FROM Contact WHERE ContactKey=?", {s.bob}),
              QStringList{k + ",11"});
    EXPECT_EQ(s.column("SELECT ContactList FROM Position"), QStringList{k});
    EXPECT_EQ(s.column("SELECT ContactKey FROM Event"), QStringList{k});
    EXPECT_EQ(s.column("SELECT HistoryKey FROM History WHERE ContactKey=? ORDER BY ContactCount", {key}),
              (QStringList{k + "-1", k + "-2"}));
    // The address nobody refers to is gone; Ann's stays, and no new one was written.
    EXPECT_EQ(s.column("SELECT AddressKey FROM Address"), QStringList{QString::number(s.annAddress)});
    // The deletions of the old row and of the unused address are listed quietly.
    EXPECT_EQ(s.logged(), (QStringList{"DataZQ-DelRecord", "DataZQ-DelRecord"}));
}

TEST(ContactStore, ANewContactGetsAnAddressRowFromThePendingTextsAndMovesNoReference) {
    Store s;
    // Reads the lists and keys that can name a contact before the save; the same four queries run
    // again afterwards, leaving out the new contact's own row, and must give the same result.
    const QStringList references =
        s.column("SELECT ContactList FROM Contact UNION ALL SELECT ContactList FROM Position UNION ALL "
                 "SELECT ContactKey FROM Event UNION ALL SELECT HistoryKey FROM History");
    ContactValues c;
    c.firstName = "Lee";
    c.lastName = "Ward";
    c.lastContact = "12/31/1999";
    c.companyKey = s.acme;
    // The line break separates two columns: "1 Main St" is expected in Address1 and "Apt 2" in
    // Address2.
    c.address.pendingAddress = "1 Main St\r\nApt 2";
    c.address.pendingCity = "Salem";
    c.address.pendingEmail1 = "lee.ward@example.com";
    c.address.pendingUrl2 = "example.com/o'brien";
    const std::optional<ContactStore::Saved> saved = ContactStore(s.db).save(c, 0);
    ASSERT_TRUE(saved);
    EXPECT_GT(saved->addressKey, s.unused);
    EXPECT_EQ(s.scalar("SELECT AddressKey FROM Contact WHERE ContactKey=?", {saved->contactKey}).toInt(),
              saved->addressKey);
    // State was not given and comes back as empty text, not NULL, or the joined value would be
    // NULL. Country was not given either and is expected as "USA".
    EXPECT_EQ(
        s.column("SELECT Address1 || '|' || Address2 || '|' || City || '|' || State || '|' || Country || "
                 "'|' || Email1 || '|' || URL2 || '|' || EntryDate FROM Address WHERE AddressKey=?",
                 {saved->addressKey}),
        QStringList{"1 Main St|Apt 2|Salem||USA|lee.ward@example.com|example.com/o'brien|3/5/24"});
    EXPECT_EQ(s.column("SELECT FirstName || ' ' || LastName || ' ' || EventKey FROM ContactRecovery"),
              QStringList{"Lee Ward 0"});
    EXPECT_EQ(
        s.column("SELECT ContactList FROM Contact WHERE ContactKey<>? UNION ALL SELECT ContactList FROM "
                 "Position UNION ALL SELECT ContactKey FROM Event UNION ALL SELECT HistoryKey FROM History",
                 {saved->contactKey}),
        references);
    EXPECT_EQ(s.scalar("SELECT count(*) FROM Address WHERE Address1='unused'").toInt(), 0);
    // One deletion is logged, that of the unused address. A new contact has no old row to delete,
    // unlike the two entries after saving a stored contact.
    EXPECT_EQ(s.logged(), QStringList{"DataZQ-DelRecord"});
}

TEST(ContactStore, AStepThatFailsPartWayLeavesEveryTableAsItWas) {
    // Each trigger refuses one kind of statement, so the save fails at a different step. ABORT
    // undoes the refused statement and leaves the transaction open for the save to roll back,
    // while ROLLBACK has already ended the transaction when the error reaches the save. The last
    // case fires because the store holds an address that nobody refers to.
    const struct {
        const char* trigger;
        bool newContact;
    } cases[] = {
        {"BEFORE INSERT ON Address BEGIN SELECT RAISE(ABORT, 'refused'); END", true},
        {"BEFORE INSERT ON Contact BEGIN SELECT RAISE(ABORT, 'refused'); END", true},
        {"BEFORE INSERT ON ContactRecovery BEGIN SELECT RAISE(ABORT, 'refused'); END", false},
        {"BEFORE UPDATE ON Position BEGIN SELECT RAISE(ABORT, 'refused'); END", false},
        {"BEFORE UPDATE ON History BEGIN SELECT RAISE(ABORT, 'refused'); END", false},
        {"BEFORE DELETE ON Address BEGIN SELECT RAISE(ROLLBACK, 'refused'); END", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.trigger);
        Store s;
        ASSERT_TRUE(s.db.execQuery(QStringLiteral("CREATE TRIGGER refuse ") + k.trigger));
        // Taken after the trigger is created, so both snapshots see the database in the same state
        // apart from the save.
        const QMap<QString, QStringList> before = DatabaseContent::snapshot(s.db);
        ContactValues c = s.annEdited();
        // Without an address key the save has to insert an address, which the first trigger needs
        // in order to fire.
        if (k.newContact) c.addressKey = 0;
        EXPECT_FALSE(ContactStore(s.db).save(c, k.newContact ? 0 : s.ann));
        EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::snapshot(s.db)), "");
        // The one failure is reported and shown; the save stopped there.
        ASSERT_EQ(s.rec.shown.size(), 1);
        EXPECT_TRUE(s.rec.shown[0].text.contains("refused")) << s.rec.shown[0].text.toStdString();
        // The failure is the last entry in the log, so no later step ran and logged anything after
        // it.
        EXPECT_TRUE(s.logged().last().endsWith(" (shown)"));
    }
}
