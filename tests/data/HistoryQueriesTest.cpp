/*
 * Checks the readers of history, events and self profiles: what they return and log when nothing
 * matches, the order of their rows, and which row wins among duplicates. Each test builds its own
 * fixture, puts rows in through it or through a second connection, reads them back through the
 * dataZQ readers and mostly compares one column as a list of texts. Log checks compare the entries
 * with an expected list; an empty list means the readers have to stay silent.
 */
#include "tests/data/QueryFixture.h"

#include <gtest/gtest.h>

namespace {
// Walks the recordset from its first row, so it moves the cursor. A null or empty recordset gives
// an empty list, which makes a failed read show up as a mismatch instead of a crash.
QStringList columnOf(RecordsetPtr r, const char* field) {
    QStringList out;
    if (r && !r->isEmpty())
        for (r->moveFirst(); !r->eof(); r->moveNext())
            out << r->nzText(field);
    return out;
}
} // namespace

TEST(HistoryQueries, EmptyResultsTheirValuesAndTheirEntries) {
    QueryFixture f;
    // Each case holds a name, the call, its result as text and the log entries it has to leave.
    // Entries add up when one reader relies on another: getUProfile by title first reports the
    // missing key and then the missing profile, while a given key 3 skips the first entry.
    // Likewise getUProfileCount(false) adds an entry of its own to the one that the quiet count
    // leaves.
    const std::vector<ReaderCase> cases{
        {"getHistoryCount",
         [](dataZQ& d) { return show(d.getHistoryCount(4)); },
         "0",
         {quietly("DataZQ-GetHistoryCount\r\nQuery: Select * from History where ContactKey=4 - No contacts "
                  "found.")}},
        {"getHistoryByContactKeyCnt",
         [](dataZQ& d) { return show(d.getHistoryByContactKeyCnt(4)); },
         "rows 0 at 0",
         {}},
        {"getHistoryByContactKey",
         [](dataZQ& d) { return show(d.getHistoryByContactKey(4)); },
         "rows 0 at 0",
         {}},
        {"getEventByKey", [](dataZQ& d) { return show(d.getEventByKey(4)); }, "rows 0 at 0", {}},
        {"getEventByPositionKey",
         [](dataZQ& d) { return show(d.getEventByPositionKey(4)); },
         "rows 0 at 0",
         {}},
        {"getLastEventAddedKey", [](dataZQ& d) { return show(d.getLastEventAddedKey()); }, "0", {}},
        {"getEventAll", [](dataZQ& d) { return show(d.getEventAll("")); }, "rows 0 at 0", {}},
        {"getUProfile by key",
         [](dataZQ& d) { return show(d.getUProfile("", "", 3)); },
         "none",
         {shown("DataZQ-GetUProfile- UProfile not found.")}},
        {"getUProfile by title",
         [](dataZQ& d) { return show(d.getUProfile("BA", "History")); },
         "none",
         {shown("DataZQ-GetUProfileKey - UProfileKey not found."),
          shown("DataZQ-GetUProfile- UProfile not found.")}},
        {"getUProfileCount quiet",
         [](dataZQ& d) { return show(d.getUProfileCount(true)); },
         "0",
         {quietly("DataZQ - GetUProfileKeyAll - No UProfiles found")}},
        {"getUProfileCount",
         [](dataZQ& d) { return show(d.getUProfileCount(false)); },
         "0",
         {quietly("DataZQ - GetUProfileKeyAll - No UProfiles found"), shown("DataZQ-GetUProfileCount\r\n")}},
        {"getUProfileByKey",
         [](dataZQ& d) { return show(d.getUProfileByKey(3)); },
         "none",
         {shown("DataZQ-GetUProfileByKey - UProfile not found.")}},
        {"getUProfileKeyAll",
         [](dataZQ& d) { return show(d.getUProfileKeyAll()); },
         "none",
         {quietly("DataZQ - GetUProfileKeyAll - No UProfiles found")}},
        {"getUProfileKey",
         [](dataZQ& d) { return show(d.getUProfileKey("BA", "History")); },
         "0",
         {shown("DataZQ-GetUProfileKey - UProfileKey not found.")}},
    };
    runCases(f, cases);
    // Trapped failures: a damaged table reports through the reader's own tag.
    f.db.execQuery("DROP TABLE Event");
    // Cleared so that the comparison below covers getEventAll alone. A null result marks the
    // failure; a query that merely finds nothing gives an empty recordset, as in the cases above,
    // which is why the table is dropped only after they have run.
    f.clearLog();
    EXPECT_EQ(f.db.getEventAll("Task"), nullptr);
    EXPECT_EQ(f.logDiff({shown("DataZQ-GetEventAll\r\nQuery: Select * from Event where eventType='Task'")}),
              QString());
}

TEST(HistoryQueries, HistoryAndEventsComeInDateOrder) {
    QueryFixture f;
    struct Row {
        const char* date;
        int count;
    };
    // Sorted as text, 10/1/2025 would come first and 9/30/2025 last, so only a real date order
    // passes. The two rows of 2/1/2026 go in as 3, then 2, yet are expected as 2, then 3:
    // ContactCount breaks the tie.
    for (const Row r : {Row{"10/1/2025", 1}, Row{"2/1/2026", 3}, Row{"2/1/2026", 2}, Row{"9/30/2025", 4}})
        f.add("History", {{"HistoryKey", QString("7-%1").arg(r.count)},
                          {"ContactKey", 7},
                          {"ContactCount", r.count},
                          {"ContactDate", r.date}});
    // Another contact's row with the earliest date: it would head both lists below if the contact
    // filter were lost.
    f.add("History", {{"ContactKey", 8}, {"ContactCount", 1}, {"ContactDate", "1/1/2020"}});
    EXPECT_EQ(columnOf(f.db.getHistoryByContactKeyCnt(7), "ContactCount"), (QStringList{"4", "1", "2", "3"}));
    EXPECT_EQ(columnOf(f.db.getHistoryByContactKey(7), "ContactDate"),
              (QStringList{"9/30/2025", "10/1/2025", "2/1/2026", "2/1/2026"}));
    // The running number of the last row read.
    EXPECT_EQ(f.db.getHistoryCount(7), 4);

    for (const char* e : {"10/1/2025|Event|1", "2/1/2026|Task|1", "9/30/2025|Event|2", "12/31/1999|Task|1"}) {
        const QStringList p = QString(e).split('|');
        f.add("Event", {{"EventDate", p[0]}, {"EventType", p[1]}, {"PositionKey", p[2].toInt()}});
    }
    EXPECT_EQ(columnOf(f.db.getEventAll(""), "EventDate"),
              (QStringList{"12/31/1999", "9/30/2025", "10/1/2025", "2/1/2026"}));
    // The type is matched without regard to case: "event" finds the rows stored as "Event".
    EXPECT_EQ(columnOf(f.db.getEventAll("event"), "EventDate"), (QStringList{"9/30/2025", "10/1/2025"}));
    EXPECT_EQ(columnOf(f.db.getEventByPositionKey(1), "EventDate"),
              (QStringList{"12/31/1999", "10/1/2025", "2/1/2026"}));
    EXPECT_EQ(f.db.getLastEventAddedKey(), 4);
    RecordsetPtr event = f.db.getEventByKey(2);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->text("EventType"), "Task");
    EXPECT_EQ(f.logDiff({}), QString());
}

TEST(HistoryQueries, SelfProfileReaders) {
    QueryFixture f;
    // The first two rows share title and subtitle. Lookup by title has to give the one added
    // first, and only an explicit key, as with ba2 below, reaches the second.
    const int ba1 = f.add("UProfile", {{"Title", "BA"}, {"Subtitle", "History"}, {"Category", "Education"}});
    const int ba2 = f.add("UProfile", {{"Title", "BA"}, {"Subtitle", "History"}, {"Category", "Skills"}});
    const int it = f.add("UProfile", {{"Title", "O'Reilly course"}, {"Subtitle", "IT"}});
    f.clearLog();
    EXPECT_EQ(f.db.getUProfileKey("ba", "history"), ba1);
    EXPECT_EQ(f.db.getUProfileKey("O'Reilly course", "IT"), it);
    EXPECT_EQ(f.db.getUProfileKeyAll(), (QList<int>{ba1, ba2, it}));
    EXPECT_EQ(f.db.getUProfileCount(false), 3);
    EXPECT_EQ(f.db.getUProfile("BA", "History")->text("Category"), "Education");
    EXPECT_EQ(f.db.getUProfile("BA", "History", ba2)->text("Category"), "Skills");
    EXPECT_EQ(f.db.getUProfileByKey(it)->text("Subtitle"), "IT");
    EXPECT_EQ(f.logDiff({}), QString());
}

TEST(HistoryQueries, EventsComeInTheOrderOfTheirDatesAsSQLiteSortsThem) {
    QueryFixture f;
    // Many rows on few dates, so most sort among equals; every form a stored date may take, and texts
    // that are no date (Null and empty among them), which come first. Tasks and events mixed.
    const QVariantList dates{QVariant(),   "",          "12/31/1999",       "3/4/2025",
                             "03/04/2025", "3/4/25",    "3/4/2025 9:30 AM", " 3/4/2025",
                             "2025-03-04", "2/29/2024", "2/30/2024",        "1/1/30",
                             "12/31/29",   "no date",   "7/1/2024",         "7/01/2024",
                             20240701,     "1/1/0001",  "6/15/2024\tx",     "6/15/2024 later",
                             "5/5/5"};
    Connection direct;
    direct.open(f.env.databasePath());
    // One transaction spares a separate commit for each of the 3000 inserts. It has to be
    // committed before the reader's own connection can see the rows.
    direct.execute(QStringLiteral("BEGIN"));
    // With 21 dates, i * 7 alone would reach only indexes 0, 7 and 14; adding i / 5 shifts the
    // pick every five rows, so all dates occur: i = 5 gives 36 % 21 = 15. Every third row is a
    // Task, leaving 2000 of type Event.
    for (int i = 0; i < 3000; ++i)
        direct.execute(QStringLiteral("INSERT INTO Event (Event, EventDate, EventType, Description) VALUES "
                                      "(?,?,?,?)"),
                       {QStringLiteral("E%1").arg(i), dates[(i * 7 + i / 5) % dates.size()],
                        i % 3 ? QStringLiteral("Event") : QStringLiteral("Task"),
                        QString(200, QLatin1Char('x'))});
    direct.execute(QStringLiteral("COMMIT"));
    // SQLite's own sort of these rows; with the smallest cache it sorts them in parts and merges them.
    direct.execute(QStringLiteral("PRAGMA cache_size=1"));
    for (const QString& type : {QString(), QStringLiteral("Event")}) {
        SCOPED_TRACE(type.toStdString());
        QStringList sorted;
        const RecordsetPtr r = direct.execute(
            type.isEmpty()
                ? QStringLiteral("Select * from Event Order by zqdate(EventDate)")
                : QStringLiteral("Select * from Event where eventType=? Order by zqdate(EventDate)"),
            type.isEmpty() ? QVariantList() : QVariantList{type});
        for (int row = 0; row < r->recordCount(); ++row)
            sorted << r->at(row, 0).toString();
        const QStringList read = columnOf(f.db.getEventAll(type), "EventKey");
        EXPECT_EQ(read.size(), type.isEmpty() ? 3000 : 2000);
        // Equal dates are compared too, so the reader has to leave ties in the very order SQLite
        // does.
        EXPECT_EQ(read, sorted);
    }
    // Every column of a row stays with its row.
    const RecordsetPtr all = f.db.getEventAll(QString());
    // Keys count from 1 and names from E0, so the row with key 98 has to hold E97, wherever the
    // sort put it.
    for (int row = 0; row < all->recordCount(); row += 97)
        EXPECT_EQ(all->at(row, all->fieldIndex("Event")).toString(),
                  QStringLiteral("E%1").arg(all->at(row, 0).toInt() - 1));
}
