// The events' database work against a real database file, without a window.
#include "calendar/EventStore.h"
#include "tests/calendar/EventRows.h"
#include "tests/data/DatabaseContent.h"
#include "tests/data/QueryFixture.h"

#include <gtest/gtest.h>

namespace {
// The event that the tests store. The apostrophe and the brackets in its texts would expose
// quoting or rewriting on the way to the database. Reminder2 and complete are left unset.
EventRow interview() {
    EventRow r;
    r.event = "O'Brien's call";
    r.eventDate = "3/15/2004";
    r.eventTime = "10:00";
    r.eventDuration = "1.5";
    r.ampm = "AM";
    r.reminder1 = "48";
    r.description = "Bring Event(s) list";
    r.companyKey = 4;
    r.contactKey = 5;
    r.positionKey = 6;
    r.medium = "Phone";
    r.eventType = "Event";
    return r;
}
// interview() as eventRows prints it: the 0 after 48 is the Reminder2 that was left unset, the
// keys follow as position 6, contact 5 and company 4, and the last bar is followed by the empty
// Complete.
const char* kInterview = "O'Brien's call|3/15/2004|10:00|1.5|AM|48|0|Bring Event(s) list|6|5|4|Phone|Event|";
} // namespace

// The key that insert returns has to find the row. The copy is read with the condition 1, which
// holds for every row, so the comparison also fails if more than one copy was written.
TEST(EventStore, InsertWritesTheRowAndAnIdenticalCopy) {
    QueryFixture f;
    const int key = EventStore(f.db).insert(interview());
    ASSERT_GT(key, 0);
    EXPECT_EQ(eventRows(f.db, "Event", "EventKey=?", {key}), kInterview);
    // The copy keeps the texts as typed: no statement text is rewritten for it.
    EXPECT_EQ(eventRows(f.db, "EventRecovery", "1"), kInterview);
    EXPECT_TRUE(f.rec.shown.isEmpty());
}

// Two equal events are stored first, so that replacing one of them shows whether the other is left
// alone. The second also holds the highest key, which the key of the saved row has to exceed.
TEST(EventStore, SaveReplacesTheOldRowUnderANewKey) {
    QueryFixture f;
    EventStore store(f.db);
    const int old = store.insert(interview());
    const int other = store.insert(interview());
    EventRow edited = interview();
    edited.event = "Second interview";
    const auto saved = store.save(edited, old, std::nullopt);
    ASSERT_TRUE(saved);
    EXPECT_GT(saved->eventKey, other);
    EXPECT_EQ(saved->positionKey, 6);
    EXPECT_EQ(f.scalar("SELECT count(*) FROM Event WHERE EventKey=?", {old}).toInt(), 0);
    EXPECT_EQ(f.column("SELECT Event FROM Event ORDER BY EventKey"),
              (QStringList{"O'Brien's call", "Second interview"}));
    // Two inserts and one save make three copies: deleting the old event does not take its copy
    // away.
    EXPECT_EQ(f.scalar("SELECT count(*) FROM EventRecovery").toInt(), 3);

    // A new item deletes nothing.
    ASSERT_TRUE(store.save(interview(), 0, std::nullopt));
    // An old key of 0 means there is no row to replace, so two events become three.
    EXPECT_EQ(f.scalar("SELECT count(*) FROM Event").toInt(), 3);
}

// Both cases run in one database, so the second finds the first one's position already there. That
// is why the checks look for the highest key and the last copy.
TEST(EventStore, PlaceholderPositionIsWrittenWithItsCopyAndLinked) {
    QueryFixture f;
    const struct { const char* contactList; } cases[] = {{"5"}, {""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contactList);
        const auto saved = EventStore(f.db).save(
            interview(), 0, PlaceholderPosition{"Position5", "7/14/2004", c.contactList, 4});
        ASSERT_TRUE(saved);
        const QString position =
            "Position5|7/14/2004|Zarqen Generated Position|" + QString(c.contactList) + "|4";
        // In SQL, joining with || gives NULL as soon as one part is NULL. The case with the empty
        // contact list therefore passes only if the list is stored as empty text.
        const QString columns =
            "SELECT Title||'|'||EntryDate||'|'||Notes||'|'||ContactList||'|'||CompanyKey FROM ";
        EXPECT_EQ(f.column(columns + "Position WHERE PositionKey=?", {saved->positionKey}).join(""),
                  position);
        EXPECT_EQ(f.column(columns + "PositionRecovery").last(), position);
        EXPECT_EQ(saved->positionKey, f.scalar("SELECT max(PositionKey) FROM Position").toInt());
        // interview() carries position 6, but the stored event must point to the position created
        // along with it.
        EXPECT_EQ(f.scalar("SELECT PositionKey FROM Event WHERE EventKey=?", {saved->eventKey}).toInt(),
                  saved->positionKey);
        // Every other column of the placeholder is empty.
        EXPECT_TRUE(
            f.scalar("SELECT Responsibilities FROM Position WHERE PositionKey=?", {saved->positionKey})
                .isNull());
    }
}

TEST(EventStore, AStepThatFailsLeavesEveryTableAsItWas) {
    // Each trigger refuses a different write of the same save. ABORT undoes only the failing
    // statement, so earlier writes are left for the store to undo, while ROLLBACK makes SQLite end
    // the whole transaction itself.
    const char* const triggers[] = {
        "BEFORE INSERT ON PositionRecovery BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "BEFORE INSERT ON Event BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "BEFORE INSERT ON EventRecovery BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "BEFORE DELETE ON Event BEGIN SELECT RAISE(ROLLBACK, 'refused'); END",
    };
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        QueryFixture f;
        // The old event goes in before the trigger exists, because two of the triggers would
        // refuse this insert as well.
        const int old = EventStore(f.db).insert(interview());
        ASSERT_TRUE(f.db.execQuery(QStringLiteral("CREATE TRIGGER refuse ") + trigger));
        // Taken after the trigger is created, so any difference found later comes from the save
        // alone.
        const auto before = DatabaseContent::snapshot(f.db);
        f.clearLog();
        EXPECT_FALSE(
            EventStore(f.db).save(interview(), old, PlaceholderPosition{"Position5", "7/14/2004", "5", 4}));
        EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::snapshot(f.db)), "");
        // A failed save is reported once, with the text raised by the trigger.
        ASSERT_EQ(f.rec.shown.size(), 1);
        EXPECT_TRUE(f.rec.shown[0].text.contains("refused")) << f.rec.shown[0].text.toStdString();
    }
    // The writer alone undoes its row when the copy fails.
    QueryFixture f;
    ASSERT_TRUE(f.db.execQuery(
        "CREATE TRIGGER refuse BEFORE INSERT ON EventRecovery BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // A key of 0 is how insert reports failure.
    EXPECT_EQ(EventStore(f.db).insert(interview()), 0);
    EXPECT_EQ(f.scalar("SELECT count(*) FROM Event").toInt(), 0);
}

TEST(EventStore, RemoveAndCompletionTouchOnlyTheirRow) {
    QueryFixture f;
    EventStore store(f.db);
    EventRow task = interview();
    task.eventType = "Task";
    const int a = store.insert(task);
    const int b = store.insert(task);
    // A finished task is marked Complete, whereas an acknowledged event gets OkEvent. Rows are
    // read in key order, so the first value belongs to a and the second, which must stay empty, to
    // b.
    EXPECT_TRUE(store.setTaskComplete(a, true));
    EXPECT_EQ(f.column("SELECT Complete FROM Event ORDER BY EventKey"), (QStringList{"Complete", ""}));
    EXPECT_TRUE(store.setTaskComplete(a, false));
    EXPECT_EQ(f.column("SELECT Complete FROM Event ORDER BY EventKey"), (QStringList{"", ""}));
    EXPECT_TRUE(store.remove(a));
    EXPECT_EQ(f.column("SELECT EventKey FROM Event"), QStringList{QString::number(b)});
    // Both copies outlive the removal of a.
    EXPECT_EQ(f.scalar("SELECT count(*) FROM EventRecovery").toInt(), 2);
}

// The second position is there to show that the step reaches only the position it names. The step
// says position 1 although the event itself carries 6, so it is the step's key that counts.
TEST(EventStore, AcknowledgeRecordsTheStepAndMarksTheEventTogether) {
    const struct {
        bool followUp;
        const char* position; // Interview|InterviewMedium|FollowUp|FollowUpMedium afterwards
    } cases[] = {{false, "3/15/2004|6|-|-"}, {true, "-|-|3/15/2004|6"}};
    // A NULL column would turn the whole joined text into NULL, so ifnull shows it as a dash.
    const char* columns =
        "SELECT ifnull(Interview,'-')||'|'||ifnull(InterviewMedium,'-')||'|'||"
        "ifnull(FollowUp,'-')||'|'||ifnull(FollowUpMedium,'-') FROM Position WHERE PositionKey=?";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.followUp);
        QueryFixture f;
        ASSERT_TRUE(f.db.execQuery("INSERT INTO Position (Title) VALUES ('Analyst'), ('Other')"));
        const int key = EventStore(f.db).insert(interview());
        EXPECT_TRUE(
            EventStore(f.db).acknowledge(key, EventStore::InterviewStep{1, c.followUp, "3/15/2004", 6}));
        EXPECT_EQ(f.scalar(columns, {1}).toString(), c.position);
        EXPECT_EQ(f.scalar(columns, {2}).toString(), "-|-|-|-");
        EXPECT_EQ(f.scalar("SELECT Complete FROM Event WHERE EventKey=?", {key}).toString(), "OkEvent");
    }
    // Without a step only the event is marked.
    QueryFixture f;
    ASSERT_TRUE(f.db.execQuery("INSERT INTO Position (Title) VALUES ('Analyst')"));
    const int key = EventStore(f.db).insert(interview());
    // The position must keep its four dashes here, since no step was passed.
    EXPECT_TRUE(EventStore(f.db).acknowledge(key, std::nullopt));
    EXPECT_EQ(f.scalar(columns, {1}).toString(), "-|-|-|-");
    EXPECT_EQ(f.scalar("SELECT Complete FROM Event WHERE EventKey=?", {key}).toString(), "OkEvent");
}

TEST(EventStore, AFailedAcknowledgementWritesNothing) {
    // One trigger refuses the write to the position, the other the write to the event. Together
    // they show that neither write survives without the other, in whichever order they are made.
    const char* const triggers[] = {
        "BEFORE UPDATE OF InterviewMedium ON Position BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "BEFORE UPDATE ON Event BEGIN SELECT RAISE(ABORT, 'refused'); END",
    };
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        QueryFixture f;
        ASSERT_TRUE(f.db.execQuery("INSERT INTO Position (Title) VALUES ('Analyst')"));
        const int key = EventStore(f.db).insert(interview());
        ASSERT_TRUE(f.db.execQuery(QStringLiteral("CREATE TRIGGER refuse ") + trigger));
        const auto before = DatabaseContent::snapshot(f.db);
        f.clearLog();
        EXPECT_FALSE(EventStore(f.db).acknowledge(key, EventStore::InterviewStep{1, false, "3/15/2004", 6}));
        EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::snapshot(f.db)), "");
        // The user sees one message for the whole attempt.
        ASSERT_EQ(f.rec.shown.size(), 1);
        EXPECT_TRUE(f.rec.shown[0].text.contains("refused"));
    }
}
