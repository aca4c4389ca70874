// The history's save: the rows written back in date order, the last contact date and the pipeline steps
// it feeds, all or nothing.
#include "history/HistoryStore.h"
#include "tests/data/DatabaseContent.h"
#include "tests/data/QueryFixture.h"

#include <gtest/gtest.h>

namespace {
// Builds an entry whose next call is seven days after its date, so 1 March gives 8 March. The key
// and running number keep their defaults, because the save gives them out.
History entry(int contactKey, const QDate& date, const QString& topic, const QString& returnCall = {},
              const QString& docs = QStringLiteral("0")) {
    History h;
    h.ContactKey = contactKey;
    h.ContactDate = date;
    h.NextCall = date.addDays(7);
    h.topic = topic;
    h.medium = QStringLiteral("Phone");
    h.ReturnCall = returnCall;
    h.DocXfer = docs;
    return h;
}

// Company 1 with contacts 7 and 12 and three positions; company 2 with one position listing 12.
struct Stored : QueryFixture {
    Stored() {
        add("Company", {{"CompanyKey", 1}, {"Name", "Brightwater"}});
        add("Company", {{"CompanyKey", 2}, {"Name", "Northfield"}});
        add("Contact", {{"ContactKey", 7}, {"FirstName", "Ann"}, {"LastName", "Lee"}, {"CompanyKey", 1}});
        add("Contact", {{"ContactKey", 12}, {"FirstName", "Raj"}, {"LastName", "Patel"}, {"CompanyKey", 1}});
        // Each row tests one part of the match for contact 12. Position 1 belongs to its company
        // and lists it. Position 2 has 112, which contains 12 only as part of a longer number.
        // Position 3 lists 12 but belongs to company 2, and position 4 has no list at all.
        const struct {
            int key;
            int company;
            const char* title;
            const char* list;
        } positions[] = {{1, 1, "Architect", "3,12"},
                         {2, 1, "Builder", "3,112"},
                         {3, 2, "Clerk", "12"},
                         {4, 1, "Developer", nullptr}};
        // A null list pointer becomes an empty QVariant, stored as NULL. The date 12/31/1999 with
        // medium 0 is how an untouched step reads in steps().
        for (const auto& p : positions)
            add("Position", {{"PositionKey", p.key},
                             {"CompanyKey", p.company},
                             {"Title", p.title},
                             {"ContactList", p.list ? QVariant(p.list) : QVariant()},
                             {"InfoFollow", "12/31/1999"},
                             {"InfoFollowMedium", 0},
                             {"SentResume", "12/31/1999"},
                             {"SentResumeMedium", 0}});
        // Contact 7's old row must give way to the saved entries, while contact 12's shows that a
        // save for 7 leaves other contacts alone.
        add("History", {{"HistoryKey", "7-1"}, {"ContactKey", 7}, {"ContactCount", 1}, {"Topic", "old"}});
        add("History", {{"HistoryKey", "12-1"}, {"ContactKey", 12}, {"ContactCount", 1}, {"Topic", "other"}});
        clearLog();
    }
    // In SQLite, joining NULL with || makes the whole result NULL, so the columns that may be
    // without a value go through ifnull first.
    QStringList rows(int contactKey) {
        return column(
            "SELECT HistoryKey || '|' || ContactCount || '|' || ifnull(ContactDate, '') || '|' || Topic || "
            "'|' || ifnull(NextCall, '') || '|' || ifnull(DocumentXfer, '') FROM History "
            "WHERE ContactKey=? ORDER BY ContactCount",
            {contactKey});
    }
    // Gives one text per position: key, InfoFollow date and medium, then SentResume date and
    // medium, as in 1:3/4/2004/7 3/2/2004/7.
    QStringList steps() {
        return column(
            "SELECT PositionKey || ':' || InfoFollow || '/' || InfoFollowMedium || ' ' || SentResume || "
            "'/' || SentResumeMedium FROM Position ORDER BY PositionKey");
    }
};
} // namespace

TEST(HistoryStore, WritesTheEntriesInDateOrderUnderNewKeysAndTheLatestDate) {
    Stored f;
    QList<History> entries{entry(7, QDate(2004, 3, 5), "O'Brien's offer"),
                           entry(7, QDate(2004, 3, 1), "first"),
                           entry(7, QDate(2004, 3, 3), "middle", {}, "1")};
    // The latest entry carries the key 7-1 from an earlier load. The save numbers by date order
    // and ignores it: the entry ends as 7-3, and 7-1 goes to the one of 1 March.
    entries[0].HistKey = QStringLiteral("7-1");
    ASSERT_TRUE(HistoryStore(f.db).save(7, entries));
    // The stored topic "old" is gone, and the apostrophe in O'Brien's comes back unchanged.
    EXPECT_EQ(f.rows(7), (QStringList{"7-1|1|3/1/2004|first|3/8/2004|0", "7-2|2|3/3/2004|middle|3/10/2004|1",
                                      "7-3|3|3/5/2004|O'Brien's offer|3/12/2004|0"}));
    EXPECT_EQ(f.rows(12), (QStringList{"12-1|1||other||"}));
    EXPECT_EQ(f.scalar("SELECT LastContact FROM Contact WHERE ContactKey=7").toString(), "3/5/2004");
    EXPECT_EQ(f.logDiff({}), "");
}

TEST(HistoryStore, EntriesOfOneDateEndInTheExchangeSortsOrder) {
    // a and b share a date; c is earlier. The exchange puts c first by swapping it with a: b, then a.
    QList<History> entries{entry(7, QDate(2004, 3, 2), "a"), entry(7, QDate(2004, 3, 2), "b"),
                           entry(7, QDate(2004, 3, 1), "c")};
    // Sorts the list in place and is not stable: a stood before b on the same date and ends after
    // it. A stable sort would give c, a, b and fail here.
    HistoryStore::sortByContactDate(entries);
    QStringList order;
    for (const History& h : entries)
        order << h.topic;
    EXPECT_EQ(order, (QStringList{"c", "b", "a"}));
}

TEST(HistoryStore, LastContactIsNeverEarlierThanTheFirstOf1999) {
    Stored f;
    // The single entry is of 1 June 1998, before the lower limit, so the limit is stored instead
    // of the entry's own date.
    ASSERT_TRUE(HistoryStore(f.db).save(7, {entry(7, QDate(1998, 6, 1), "long ago")}));
    EXPECT_EQ(f.scalar("SELECT LastContact FROM Contact WHERE ContactKey=7").toString(), "1/1/1999");
}

TEST(HistoryStore, FeedsTheStepsOfThePositionsOfTheContactsOwnCompanyThatListIt) {
    // In the first case Follow-up stands on 2 March with two entries after it. InfoFollow takes 4
    // March, the date of the last one, and SentResume takes 2 March, the date of the entry with
    // documents. In the second case nothing comes after the Follow-up, so no step is written. In
    // the third the capital U makes the text differ, and only SentResume changes.
    const struct {
        const char* what;
        QStringList returns;
        int docsRow; // -1: none
        QStringList steps;
    } cases[] = {
        {"follow-up then two more; documents on the second",
         {"Will Contact Me", "Follow-up", "Other", "No Contact"},
         1,
         {"1:3/4/2004/7 3/2/2004/7", "2:12/31/1999/0 12/31/1999/0", "3:12/31/1999/0 12/31/1999/0",
          "4:12/31/1999/0 12/31/1999/0"}},
        {"follow-up on the last row only",
         {"Other", "Other", "Other", "Follow-up"},
         -1,
         {"1:12/31/1999/0 12/31/1999/0", "2:12/31/1999/0 12/31/1999/0", "3:12/31/1999/0 12/31/1999/0",
          "4:12/31/1999/0 12/31/1999/0"}},
        {"the mail capture's Follow-Up does not count; its documents do",
         {"Follow-Up", "Other", "Other", "Other"},
         3,
         {"1:12/31/1999/0 3/4/2004/7", "2:12/31/1999/0 12/31/1999/0", "3:12/31/1999/0 12/31/1999/0",
          "4:12/31/1999/0 12/31/1999/0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new database for each case, so that steps written by one cannot show up in the next.
        Stored f;
        QList<History> entries;
        // Index i is dated 1 March plus i days, so the list is already in date order and docsRow 3
        // means 4 March.
        for (int i = 0; i < 4; ++i)
            entries << entry(12, QDate(2004, 3, 1 + i), QString::number(i), c.returns[i],
                             i == c.docsRow ? QStringLiteral("1") : QStringLiteral("0"));
        ASSERT_TRUE(HistoryStore(f.db).save(12, entries));
        EXPECT_EQ(f.steps(), c.steps);
        EXPECT_EQ(f.logDiff({}), "");
    }
}

TEST(HistoryStore, AContactWithoutCompanyGetsItsHistoryAndNoStep) {
    // Neither 0 nor 99 is the key of a Company row in this database.
    for (const char* company : {"0", "99"}) {
        SCOPED_TRACE(company);
        Stored f;
        f.db.execQuery("UPDATE Contact SET CompanyKey=? WHERE ContactKey=12", {QString::fromLatin1(company)});
        const QStringList before = f.steps();
        // The first entry has both a Follow-up with an entry after it and documents, which would
        // feed both steps if the contact had a company.
        ASSERT_TRUE(HistoryStore(f.db).save(
            12, {entry(12, QDate(2004, 3, 1), "x", "Follow-up", "1"), entry(12, QDate(2004, 3, 2), "y")}));
        // Two rows and not three: the contact's earlier row is replaced here too.
        EXPECT_EQ(f.rows(12).size(), 2);
        EXPECT_EQ(f.scalar("SELECT LastContact FROM Contact WHERE ContactKey=12").toString(), "3/2/2004");
        EXPECT_EQ(f.steps(), before);
        EXPECT_EQ(f.logDiff({}), "");
    }
}

TEST(HistoryStore, AFailedStatementUndoesTheWholeSave) {
    // The triggers stop the save at different points: on the third history row, at the last
    // contact date and at either step. RAISE(ABORT) undoes just its own statement and leaves the
    // transaction open, so the save has to roll back the earlier ones itself.
    const char* triggers[] = {
        "CREATE TRIGGER t BEFORE INSERT ON History WHEN NEW.ContactCount = 3 BEGIN SELECT RAISE(ABORT, "
        "'no'); END",
        "CREATE TRIGGER t BEFORE UPDATE OF LastContact ON Contact BEGIN SELECT RAISE(ABORT, 'no'); END",
        "CREATE TRIGGER t BEFORE UPDATE OF SentResume ON Position BEGIN SELECT RAISE(ABORT, 'no'); END",
        // Ends the whole transaction, as a full disk or an I/O error does: the step after it must not be
        // written on its own.
        "CREATE TRIGGER t BEFORE UPDATE OF InfoFollow ON Position BEGIN SELECT RAISE(ROLLBACK, 'no'); END",
    };
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        Stored f;
        f.db.execQuery(QString::fromLatin1(trigger));
        const auto before = DatabaseContent::snapshot(f.db);
        QList<History> entries;
        // Four entries, each with Follow-up and documents, take the save as far as the third
        // insert and both pipeline steps, so that every trigger fires.
        for (int i = 0; i < 4; ++i)
            entries << entry(12, QDate(2004, 3, 1 + i), QString::number(i), "Follow-up", "1");
        EXPECT_FALSE(HistoryStore(f.db).save(12, entries));
        EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::snapshot(f.db)), "");
        // The user gets one message for the failed save, whichever statement it was.
        EXPECT_EQ(f.rec.shown.size(), 1);
        // Must hold both when the save rolls back itself and when the trigger has already ended
        // the transaction.
        EXPECT_FALSE(f.db.inTransaction());
    }
}
