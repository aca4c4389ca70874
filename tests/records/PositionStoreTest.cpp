// The position save's database work against a real database file, without a window.
#include "records/PositionStore.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "tests/data/DatabaseContent.h"
#include "tests/data/QueryFixture.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

namespace {
// Acme's "Engineer" with two events and a profile, and Bolt's "Analyst" with an event of its own.
struct Store : QueryFixture {
    FakePlatform fake;
    int acme, bolt, engineer, analyst;
    Store() {
        // Fixes the current time, so that results don't depend on the day the tests run.
        fake.clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        // Companies go first: add returns the new key, which the positions need for CompanyKey.
        acme = add("Company", {{"Name", "Acme"}});
        bolt = add("Company", {{"Name", "Bolt"}});
        engineer = add("Position", {{"Title", "Engineer"}, {"CompanyKey", acme}, {"EntryDate", "2/1/2004"}});
        analyst = add("Position", {{"Title", "Analyst"}, {"CompanyKey", bolt}});
        for (const char* event : {"Interview", "Call back"})
            add("Event", {{"Event", event}, {"PositionKey", engineer}});
        // The control row: saving the Engineer must leave this event with the Analyst.
        add("Event", {{"Event", "Visit"}, {"PositionKey", analyst}});
        add("JProfile", {{"PositionKey", engineer}, {"PR", 4}, {"QCount", 8}});
        // Drops what the inserts above logged, so logged() shows just what the tested call wrote.
        clearLog();
    }
    PositionValues edited() const {
        PositionValues p;
        // The apostrophe would end a string literal early if the title were pasted into the SQL
        // instead of bound.
        p.title = "Engineer's lead";
        p.entryDate = "2/1/2004";
        p.responsibilities = "Lead";
        p.qualifications = "C++";
        p.keyword = "c++, lead";
        p.notes = "Call Ann";
        p.benefits = "401k";
        p.location = "Boston";
        // The second step has the date of an undone step but medium 4, so it must be stored as
        // given and not reset to 12/31/1999|0.
        p.steps = {{"8/1/2004", 3}, {"12/31/1999", 4}};
        p.offerStatus = "Open";
        p.source = "Web";
        p.contactList = "7,12";
        p.companyKey = acme;
        p.expires = "12/31/99";
        return p;
    }
    // Every column of the position rows of a table but the key, in stored order.
    QStringList rows(const QString& table, const QString& where, const QVariantList& params = {}) {
        QStringList out;
        // Table and condition are pasted into the statement; only the values for its question
        // marks go through params.
        const RecordsetPtr r = db.getExecQueryRecords("SELECT * FROM " + table + " WHERE " + where, params);
        for (const QVariantList& row : r->rows()) {
            QStringList cells;
            // Starts at 1 to skip the key, so a position and its recovery copy give the same text.
            // A null cell reads NULL, which keeps it apart from an empty string.
            for (qsizetype i = 1; i < row.size(); ++i)
                cells << (row[i].isNull() ? QStringLiteral("NULL") : row[i].toString());
            out << cells.join('|');
        }
        return out;
    }
    QStringList logged() {
        QStringList out;
        // Keeps the first line of each entry. An entry that was not suppressed gets " (shown)", so
        // comparing with the bare text also proves that it stayed quiet.
        for (const LogEntry& e : log())
            out << e.text.section("\r\n", 0, 0) + (e.suppressed ? "" : " (shown)");
        return out;
    }
};

// Date and medium of a step that was not done, joined as rows() joins two neighbouring columns.
const QString kNotDone = "12/31/1999|0";
// notDone(2) gives 12/31/1999|0|12/31/1999|0, with no bar at either end, so the caller adds those.
QString notDone(int steps) {
    QStringList pairs;
    for (int i = 0; i < steps; ++i)
        pairs << kNotDone;
    return pairs.join('|');
}
} // namespace

TEST(PositionStore, SavingAStoredPositionGivesANewKeyARecoveryCopyAndMovesItsEventsAndProfile) {
    Store s;
    const std::optional<int> key = PositionStore(s.db).save(s.edited(), s.engineer);
    ASSERT_TRUE(key);
    // The Analyst was added last and has the highest key so far, so a greater one can't be the
    // Engineer's old key used again.
    EXPECT_GT(*key, s.analyst);
    // In stored column order: the two steps of edited() and nine undone ones make eleven. The
    // double bar after them is a column left empty.
    const QString row =
        "Engineer's lead|2/1/2004|Lead|C++|c++, lead|Call Ann|401k|Boston|8/1/2004|3|12/31/1999|4|" +
        notDone(9) + "||Open|Web|7,12|" + QString::number(s.acme) + "|12/31/99";
    EXPECT_EQ(s.rows("Position", "PositionKey=?", {*key}), QStringList{row});
    EXPECT_EQ(s.rows("PositionRecovery", "PositionKey IS NULL"), QStringList{row});
    EXPECT_EQ(s.scalar("SELECT count(*) FROM Position WHERE PositionKey=?", {s.engineer}).toInt(), 0);
    EXPECT_EQ(s.column("SELECT Event FROM Event WHERE PositionKey=? ORDER BY EventKey", {*key}),
              (QStringList{"Interview", "Call back"}));
    EXPECT_EQ(s.column("SELECT Event FROM Event WHERE PositionKey=?", {s.analyst}), QStringList{"Visit"});
    // Reads the table without a condition: one row with the new key means that the profile was
    // moved, neither copied nor left behind.
    EXPECT_EQ(s.column("SELECT PositionKey FROM JProfile"), QStringList{QString::number(*key)});
    // The deletion of the old row is listed quietly.
    EXPECT_EQ(s.logged(), QStringList{"DataZQ-DelRecord"});
}

TEST(PositionStore, ANewPositionDeletesNothingAndMovesNothing) {
    Store s;
    // Its PositionKey equals the 0 passed to save below, so a move that didn't treat 0 as "no old
    // row" would take this event along.
    s.add("Event", {{"Event", "Unlinked"}, {"PositionKey", 0}});
    const QMap<QString, QStringList> before = DatabaseContent::snapshot(s.db);
    PositionValues p;
    p.title = "Designer";
    p.entryDate = "3/5/2024";
    p.companyKey = s.bolt;
    p.expires = "4/4/2024";
    const std::optional<int> key = PositionStore(s.db).save(p, 0);
    ASSERT_TRUE(key);
    EXPECT_EQ(s.rows("Position", "PositionKey=?", {*key}),
              QStringList{"Designer|3/5/2024|||||||" + notDone(11) + "|||||" + QString::number(s.bolt) +
                          "|4/4/2024"});
    // Only the new row and its recovery copy were added: no row left, no event or profile moved.
    const QMap<QString, QStringList> after = DatabaseContent::snapshot(s.db);
    // QMap iterates in key order, so the expected names are alphabetical. sqlite_sequence is
    // SQLite's own counter for autoincrement keys and changes with the inserts.
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (it.value() != before.value(it.key())) changed << it.key();
    EXPECT_EQ(changed, (QStringList{"Position", "PositionRecovery", "sqlite_sequence"}));
    EXPECT_EQ(after.value("Position").size(), before.value("Position").size() + 1);
    EXPECT_EQ(after.value("PositionRecovery").size(), 1);
    EXPECT_TRUE(s.logged().isEmpty());
}

TEST(PositionStore, AStepThatFailsPartWayLeavesEveryTableAsItWas) {
    // Each trigger breaks a different write of the save. ABORT undoes just the failing statement
    // and leaves the transaction open, so the save has to roll back the earlier writes itself.
    // ROLLBACK ends the transaction at once, so the save must also cope with finding none open.
    for (const char* trigger : {
             "BEFORE INSERT ON Position BEGIN SELECT RAISE(ABORT, 'refused'); END",
             "BEFORE INSERT ON PositionRecovery BEGIN SELECT RAISE(ABORT, 'refused'); END",
             "BEFORE DELETE ON Position BEGIN SELECT RAISE(ABORT, 'refused'); END",
             "BEFORE UPDATE ON Event BEGIN SELECT RAISE(ABORT, 'refused'); END",
             "BEFORE UPDATE ON JProfile BEGIN SELECT RAISE(ROLLBACK, 'refused'); END",
         }) {
        SCOPED_TRACE(trigger);
        // A new database for each round, so that the trigger of one round can't refuse a write in
        // the next.
        Store s;
        ASSERT_TRUE(s.db.execQuery(QStringLiteral("CREATE TRIGGER refuse ") + trigger));
        const QMap<QString, QStringList> before = DatabaseContent::snapshot(s.db);
        EXPECT_FALSE(PositionStore(s.db).save(s.edited(), s.engineer));
        EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::snapshot(s.db)), "");
        // The one failure is reported and shown; the save stopped there.
        ASSERT_EQ(s.rec.shown.size(), 1);
        EXPECT_TRUE(s.rec.shown[0].text.contains("refused")) << s.rec.shown[0].text.toStdString();
    }
}

TEST(PositionStore, TheStoredRowAndItsPipelineAsASaveCarriesThemOver) {
    Store s;
    const std::optional<PositionStore::Stored> stored = PositionStore(s.db).stored(s.engineer);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->entryDate.toString(), "2/1/2004");
    EXPECT_EQ(stored->companyKey, s.acme);
    // A key without a row gives an empty optional, and the next line shows that this is not
    // logged.
    EXPECT_FALSE(PositionStore(s.db).stored(999));
    EXPECT_TRUE(s.logged().isEmpty());

    // Each row gives stored date and medium, then the expected "date/medium". A date that is
    // missing, unreadable or before 12/31/1999 resets the step, medium included: 12/30/1999 with 2
    // becomes 12/31/1999/0. Other dates are rewritten without leading zeros and with a four-digit
    // year, and the medium is its leading number, so "6 Meeting" gives 6 and null gives 0.
    const struct {
        QVariant date, medium;
        QString carried;
    } steps[] = {
        {"8/1/2004", 3, "8/1/2004/3"},
        {"12/31/1999", 4, "12/31/1999/4"}, // the no-date value itself counts as done here
        {QVariant(), 5, "12/31/1999/0"},
        {"", 2, "12/31/1999/0"},
        {"12/30/1999", 2, "12/31/1999/0"},
        {"08/01/04", "6 Meeting", "8/1/2004/6"},
        {"2004-08-01", QVariant(), "8/1/2004/0"},
        {"soon", 1, "12/31/1999/0"},
    };
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < int(std::size(steps)); ++i) {
        columns << PositionStore::stepColumn(i) << PositionStore::stepColumn(i) + "Medium";
        values << steps[i].date << steps[i].medium;
    }
    // The join puts "=?, " between the names and the text after it closes the last one. The key is
    // appended to the values last, to match the final question mark.
    ASSERT_TRUE(s.db.execQuery("UPDATE Position SET " + columns.join("=?, ") + "=? WHERE PositionKey=?",
                               values << s.analyst));
    const RecordsetPtr row = s.db.getPositionByKey(s.analyst);
    ASSERT_TRUE(row);
    const QList<PipelineStep> carried = PositionStore::carriedSteps(*row);
    ASSERT_EQ(carried.size(), PositionStore::kSteps);
    for (int i = 0; i < PositionStore::kSteps; ++i) {
        // Steps past the end of the table were never written for the Analyst and must come out as
        // not done.
        const QString expected = i < int(std::size(steps)) ? steps[i].carried : "12/31/1999/0";
        EXPECT_EQ(carried[i].date + "/" + QString::number(carried[i].medium), expected) << i;
    }
}

TEST(PositionStore, AnAssignmentMarksTheInformationContactStepDoneByMeeting) {
    Store s;
    // Without a condition this sets both positions alike, so the check below can show that only
    // the Engineer's row changed, to medium 6.
    ASSERT_TRUE(s.db.execQuery("UPDATE Position SET InfoContact='8/1/2004', InfoContactMedium=3"));
    PositionStore store(s.db);
    EXPECT_TRUE(store.markInfoContact(s.engineer, "3/5/2024"));
    EXPECT_EQ(s.column("SELECT InfoContact || '/' || InfoContactMedium FROM Position ORDER BY PositionKey"),
              (QStringList{"3/5/2024/6", "8/1/2004/3"}));
    // Key 0 (a position not stored yet) and a key without a row change nothing.
    const QMap<QString, QStringList> before = DatabaseContent::snapshot(s.db);
    EXPECT_FALSE(store.markInfoContact(0, "3/5/2024"));
    EXPECT_FALSE(store.markInfoContact(999, "3/5/2024"));
    EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::snapshot(s.db)), "");
}
