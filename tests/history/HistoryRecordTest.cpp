// The history record: loading the n-th row of a contact, counting rows, and its error entries.
#include "history/History.h"
#include "tests/data/QueryFixture.h"

#include <gtest/gtest.h>

namespace {
const QString kLoadError = QStringLiteral("History-LoadDataFromDatabaseError\r\n");

// Fills the table with the rows of contact 4 and one sparse row of contact 9. The log is cleared
// last, so a test sees just the entries it causes itself.
struct HistoryRows : QueryFixture {
    HistoryRows() {
        // Contact 4: two rows of 1 March with running numbers 2 and 1, one of 5 March with 3.
        const struct {
            const char* key;
            int count;
            const char* date;
            const char* topic;
        } rows[] = {{"4-2", 2, "3/1/2004", "second"},
                    {"4-3", 3, "3/5/2004", "third"},
                    {"4-1", 1, "3/1/2004", "first"}};
        // The rows go in as 2, 3, 1, so a load that followed insertion order would return the
        // wrong entry.
        for (const auto& r : rows)
            add("History", {{"HistoryKey", r.key},
                            {"ContactKey", 4},
                            {"ContactCount", r.count},
                            {"ContactDate", r.date},
                            {"NextCall", "3/8/2004"},
                            {"Topic", r.topic},
                            {"Medium", "Phone"},
                            {"Length", "5 min"},
                            {"Details", "d"},
                            {"Location", "Office"},
                            {"Return", "Follow-up"},
                            {"DocumentXfer", 1}});
        // Contact 9's row names neither dates nor texts other than the topic; the test of
        // valueless columns loads it.
        add("History",
            {{"HistoryKey", "9-1"}, {"ContactKey", 9}, {"ContactCount", 1}, {"Topic", "no dates"}});
        clearLog();
    }
};
} // namespace

TEST(HistoryRecord, NewEntryHoldsZeroEmptyAndTheZeroDate) {
    const History h;
    EXPECT_EQ(h.ContactKey, 0);
    EXPECT_EQ(h.ContactCount, 0);
    for (const QString* text :
         {&h.medium, &h.Length, &h.topic, &h.Details, &h.Location, &h.ReturnCall, &h.DocXfer, &h.HistKey})
        EXPECT_TRUE(text->isEmpty());
    EXPECT_EQ(h.NextCall, DateText::kZeroDate);
    EXPECT_EQ(h.ContactDate, DateText::kZeroDate);
}

// Positions count from 1, and 0 gives the same row as 1. Rows 4-1 and 4-2 share 1 March, so the
// running number decides between them.
TEST(HistoryRecord, LoadsTheNthRowByDateThenRunningNumber) {
    HistoryRows f;
    const struct {
        int n;
        const char* key;
        const char* topic;
    } cases[] = {{0, "4-1", "first"}, {1, "4-1", "first"}, {2, "4-2", "second"}, {3, "4-3", "third"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // A new record for each position, so that no field can carry over from the load before.
        History h;
        h.loadDataFromDatabase(4, c.n);
        EXPECT_EQ(h.HistKey, c.key);
        EXPECT_EQ(h.topic, c.topic);
    }
    History h;
    h.loadDataFromDatabase(4, 3);
    EXPECT_EQ(h.ContactKey, 4);
    EXPECT_EQ(h.ContactCount, 3);
    EXPECT_EQ(h.medium, "Phone");
    EXPECT_EQ(h.Length, "5 min");
    EXPECT_EQ(h.Details, "d");
    EXPECT_EQ(h.Location, "Office");
    EXPECT_EQ(h.ReturnCall, "Follow-up");
    // The stored text has the month first: 3/8/2004 is read as 8 March.
    EXPECT_EQ(h.NextCall, QDate(2004, 3, 8));
    EXPECT_EQ(h.ContactDate, QDate(2004, 3, 5));
    EXPECT_EQ(h.DocXfer, "1");
    EXPECT_EQ(f.logDiff({}), "");
}

TEST(HistoryRecord, AMissingRowIsLoggedAndShownAndChangesNothing) {
    HistoryRows f;
    // One position just past contact 4's three rows, one far past them, and a contact that has no
    // rows.
    for (const auto& [contact, n] : {std::pair{4, 4}, {4, 9}, {5, 1}}) {
        SCOPED_TRACE(n);
        History h;
        // Set beforehand so that a failed load which reset or overwrote the fields would show.
        h.topic = QStringLiteral("kept");
        h.ContactCount = 42;
        // Emptied in each round, because exactly one error entry is expected per load.
        f.clearLog();
        h.loadDataFromDatabase(contact, n);
        EXPECT_EQ(h.topic, "kept");
        EXPECT_EQ(h.ContactCount, 42);
        EXPECT_TRUE(h.HistKey.isEmpty());
        EXPECT_EQ(f.logDiff({shown(kLoadError)}), "");
    }
}

TEST(HistoryRecord, ValuelessColumnsReadAsEmptyZeroAndTheZeroDate) {
    HistoryRows f;
    History h;
    // A row that is found but lacks a value must replace the old text with an empty one, unlike a
    // missing row, which leaves the fields as they were.
    h.Location = QStringLiteral("old");
    h.loadDataFromDatabase(9, 1);
    EXPECT_EQ(h.topic, "no dates");
    EXPECT_EQ(h.Location, "");
    EXPECT_EQ(h.NextCall, DateText::kZeroDate);
    EXPECT_EQ(h.ContactDate, DateText::kZeroDate);
    EXPECT_EQ(f.logDiff({}), "");
}

TEST(HistoryRecord, CountsRowsQuietlyAndReportsAFailedQuery) {
    HistoryRows f;
    History h;
    EXPECT_EQ(h.getHistoryCount(4), 3);
    // No rows is an ordinary answer and leaves no log entry.
    EXPECT_EQ(h.getHistoryCount(5), 0);
    EXPECT_EQ(f.logDiff({}), "");

    f.db.execQuery("DROP TABLE History");
    // Removes whatever the DROP itself may have logged, so that the count's two entries stand
    // alone.
    f.clearLog();
    // A failed query also returns 0, as for a contact without rows; the log is what tells the two
    // apart.
    EXPECT_EQ(h.getHistoryCount(4), 0);
    const QList<LogEntry> log = f.log();
    ASSERT_EQ(log.size(), 2); // the gateway's own entry, then the record's
    EXPECT_EQ(log[1].text, "History-getHistoryCountError\r\n");
    EXPECT_TRUE(log[1].description.contains("no such table")) << log[1].description.toStdString();
    EXPECT_FALSE(log[1].suppressed);
}

TEST(HistoryRecord, LogErrorPassesLevelsBelowZeroAsZero) {
    QueryFixture f;
    History h;
    // Level 1 is written without a message, while -1 comes out as a shown entry.
    h.logError(QStringLiteral("written only"), 1);
    h.logError(QStringLiteral("shown"), -1);
    EXPECT_EQ(f.logDiff({quietly("written only"), shown("shown")}), "");
}
