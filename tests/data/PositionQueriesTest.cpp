/*
 * Checks the gateway's queries on positions: what they return, and which entries they write to the
 * error log. A table of cases covers the empty database, where each reader has its own empty value
 * and its own way of reporting it. The other tests add rows, clear the log, query, and then
 * compare the log with an expected list, so an unexpected entry fails them too. Dates are stored
 * as month/day/year text and compared with bounds that have a time of day. The last test exercises
 * XPosition without a database.
 */
#include "data/DateText.h"
#include "data/XPosition.h"
#include "tests/data/QueryFixture.h"

#include <gtest/gtest.h>

namespace {

// Both bounds are at midnight, as are stored dates without a time, so a step dated on either day
// equals the bound and falls outside a strict comparison.
const QDateTime kMarch1(QDate(2026, 3, 1), QTime(0, 0));
const QDateTime kMarch31(QDate(2026, 3, 31), QTime(0, 0));
} // namespace

// Runs the readers while there is a company but no position, so that the lookups fail at the
// position and not at the company, except where an unknown company is asked for.
TEST(PositionQueries, EmptyResultsTheirValuesAndTheirEntries) {
    QueryFixture f;
    const int acme = f.add("Company", {{"Name", "Acme"}});
    // The key appears in the statement text of some expected entries, so it is taken from the row
    // just added.
    const QString key = QString::number(acme);
    // Each case holds a name, the call, the expected result as text and the expected entries in
    // order. An entry is either logged quietly or also shown to the user. "none" differs from "[]"
    // and from 0: the first is the absence of a result, the others are results. A failed lookup
    // may add its own entry before the caller's: names for the unknown company "Gone" give a shown
    // entry for the key and then a quiet one for the list.
    const std::vector<ReaderCase> cases{
        {"getPositionNameByKey level 1",
         [](dataZQ& d) { return show(d.getPositionNameByKey(5, 1)); },
         "\"\"",
         {quietly("DataZQ-GetPositionNameByKey\r\nQuery: Select * from Position where PositionKey=5")}},
        {"getPositionNameByKey level 0",
         [](dataZQ& d) { return show(d.getPositionNameByKey(5, 0)); },
         "\"\"",
         {shown("DataZQ-GetPositionNameByKey\r\nQuery: Select * from Position where PositionKey=5")}},
        {"getPosition every",
         [](dataZQ& d) { return show(d.getPosition("Acme", "*")); },
         "none",
         {quietly("DataZQ-GetPosition- No positions found.")}},
        {"getPosition unknown title",
         [](dataZQ& d) { return show(d.getPosition("Acme", "Boss")); },
         "none",
         {shown("DataZQ-GetPositionKey\r\nQuery: Select * from Position where title='Boss' and CompanyKey=" +
                key),
          shown("DataZQ-GetPosition- Position Key not found.")}},
        {"getPositionByKey",
         [](dataZQ& d) { return show(d.getPositionByKey(5)); },
         "none",
         {quietly("DataZQ-GetPositionByKey - Position Key not found.")}},
        {"getPositionsExpiredCount",
         [&](dataZQ& d) { return show(d.getPositionsExpiredCount(acme)); },
         "0",
         {}},
        {"getProgressCount",
         [](dataZQ& d) { return show(d.getProgressCount("Hired", kMarch1, kMarch31)); },
         "none",
         {shown("DataZQ-GetPositionData\r\nQuery: Select * from Position where zqdatetime(Hired) > "
                "'2026-03-01 00:00:00' "
                "and zqdatetime(Hired) < '2026-03-31 00:00:00'")}},
        {"getProgressDateCount",
         [](dataZQ& d) { return show(d.getProgressDateCount("Interview", kMarch1, kMarch31, 3)); },
         "0",
         {}},
        {"getNewTableCount",
         [](dataZQ& d) { return show(d.getNewTableCount("Contact", kMarch1, kMarch31)); },
         "0",
         {}},
        {"getPositionNames",
         [](dataZQ& d) { return show(d.getPositionNames("Acme")); },
         "[]",
         {quietly("DataZQ-GetPositionNames - Acme: CompanyKey Not Found or No Positions available")}},
        {"getPositionNames unknown company",
         [](dataZQ& d) { return show(d.getPositionNames("Gone")); },
         "[]",
         {shown("DataZQ-GetCompanyKey\r\nQuery:Select * from company where name='Gone'"),
          quietly("DataZQ-GetPositionNames - Gone: CompanyKey Not Found or No Positions available")}},
        {"getPositionNames <New>", [](dataZQ& d) { return show(d.getPositionNames("<New>")); }, "none", {}},
        {"getPositionKey",
         [](dataZQ& d) { return show(d.getPositionKey("Boss", "Acme", false)); },
         "0",
         {shown("DataZQ-GetPositionKey\r\nQuery: Select * from Position where title='Boss' and CompanyKey=" +
                key)}},
        {"getPositionKey quiet",
         [](dataZQ& d) { return show(d.getPositionKey("Boss", "Acme", true)); },
         "0",
         {}},
        {"getPositionKeysAll",
         [](dataZQ& d) { return show(d.getPositionKeysAll()); },
         "[]",
         {quietly("DataZQ-getPositionKeysAll - No positions found")}},
        {"parsePositionText",
         [](dataZQ& d) { return show(d.parsePositionText(5, true)); },
         "[]",
         {shown("DataZQ-parsePositionText - Position key not found.")}},
    };
    runCases(f, cases);
    // "<New>" runs no statement.
    const RecordsetPtr current = f.db.rs;
    // The result is dropped on purpose. What counts is that rs is still the very same recordset
    // afterwards, compared by pointer.
    f.db.getPositionNames("<New>");
    EXPECT_EQ(f.db.rs, current);
}

// Two titles differ only in case and one position belongs to another company, which brings out how
// each reader matches and sorts.
TEST(PositionQueries, ReadersOfPositions) {
    QueryFixture f;
    const int acme = f.add("Company", {{"Name", "Acme"}});
    const int other = f.add("Company", {{"Name", "Other"}});
    const int p1 = f.add("Position", {{"Title", "Engineer"}, {"CompanyKey", acme}});
    const int p2 = f.add("Position", {{"Title", "Analyst"}, {"CompanyKey", acme}});
    const int p3 = f.add("Position", {{"Title", "engineer"}, {"CompanyKey", acme}});
    const int p4 = f.add("Position", {{"Title", "Clerk"}, {"CompanyKey", other}});
    // Entries written while the rows were added are dropped, so the empty difference at the end
    // speaks of the readers alone.
    f.clearLog();
    // Titles match regardless of case: "Engineer" fits both p1 and p3, and the later key is
    // returned.
    EXPECT_EQ(f.db.getPositionKey("Engineer", "Acme", false), p3); // the last of the same title
    EXPECT_EQ(f.db.getPositionNameByKey(p2, 0), "Analyst");
    // The company is found as "acme" too, the titles come sorted, and both spellings of the same
    // title are kept.
    EXPECT_EQ(show(f.db.getPositionNames("acme")), "[Analyst,Engineer,engineer]");
    EXPECT_EQ(f.db.getPositionKeysAll(), (QList<int>{p1, p2, p3, p4}));
    // With "*" as the title the company name plays no part, so even a company that does not exist
    // yields the positions of all companies.
    RecordsetPtr all = f.db.getPosition("ignored", "*");
    ASSERT_TRUE(all);
    QStringList titles;
    // Reads from the current row onwards, which relies on the recordset arriving at its first row.
    for (; !all->eof(); all->moveNext())
        titles << all->text("Title");
    EXPECT_EQ(titles, (QStringList{"Analyst", "Clerk", "Engineer", "engineer"}));
    RecordsetPtr one = f.db.getPosition("Other", "Clerk");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->integer("PositionKey"), p4);
    EXPECT_EQ(f.db.getPositionByKey(p1)->text("Title"), "Engineer");
    EXPECT_EQ(f.logDiff({}), QString());
}

// A position counts as expired from the day after its expiry date.
TEST(PositionQueries, ExpiredPositionsCompareTheExpiryDateWithToday) {
    QueryFixture f;
    const int acme = f.add("Company", {{"Name", "Acme"}});
    const int other = f.add("Company", {{"Name", "Other"}});
    const QDate today = QDate::currentDate();
    // Covers yesterday as the nearest expired day, a date long past, and a date written with a
    // two-digit year, which must be read as the right century to count.
    const QString expired[] = {DateText::shortDate(today.addDays(-1)), "1/5/2001",
                               DateText::shortDateYY(today.addDays(-40))};
    // Today is the boundary and does not count. The two constants and the empty text mean that no
    // real expiry date is set, so they must not be taken for past dates.
    const QString current[] = {DateText::shortDate(today), DateText::shortDate(today.addDays(1)),
                               DateText::kNoExpiry, DateText::kNoDate, ""};
    for (const QString& e : expired)
        f.add("Position", {{"CompanyKey", acme}, {"Expires", e}});
    for (const QString& e : current)
        f.add("Position", {{"CompanyKey", acme}, {"Expires", e}});
    // Null is neither counted nor reported as an error.
    f.add("Position", {{"CompanyKey", acme}, {"Expires", QVariant()}});
    // An expired position of the other company: it would raise the first count to 4 if the company
    // were not part of the condition.
    f.add("Position", {{"CompanyKey", other}, {"Expires", "1/5/2001"}});
    f.clearLog();
    EXPECT_EQ(f.db.getPositionsExpiredCount(acme), 3);
    EXPECT_EQ(f.db.getPositionsExpiredCount(other), 1);
    EXPECT_EQ(f.logDiff({}), QString());
}

// The bounds themselves are excluded, and the medium narrows the count unless it is 0.
TEST(PositionQueries, StepsAndNewRowsAreCountedStrictlyInsideThePeriod) {
    QueryFixture f;
    // A null hired is stored as Null, not as empty text, so that a step without any value is
    // covered as well.
    struct Row {
        const char* interview;
        int interviewMedium;
        const char* hired;
    };
    // Inside: 3/2, 3/15, 3/30; on the bounds: 3/1, 3/31; outside: 2/28, 4/1; not done: 12/31/1999; none:
    // Null.
    for (const Row r :
         {Row{"3/2/2026", 3, "3/15/2026"}, Row{"3/15/2026", 6, "3/1/2026"}, Row{"3/30/2026", 3, "12/31/1999"},
          Row{"3/1/2026", 3, "3/31/2026"}, Row{"3/31/2026", 3, "3/30/2026"}, Row{"2/28/2026", 3, "4/1/2026"},
          Row{"4/1/2026", 3, nullptr}, Row{"12/31/1999", 3, "3/2/2026"}})
        f.add("Position", {{"Interview", r.interview},
                           {"InterviewMedium", r.interviewMedium},
                           {"Hired", r.hired ? QVariant(r.hired) : QVariant()},
                           {"HiredMedium", 1}});
    f.clearLog();
    // Medium 0 accepts every medium: 3/2, 3/15 and 3/30 count, while 3/1 and 3/31 lie on the
    // bounds.
    EXPECT_EQ(f.db.getProgressDateCount("Interview", kMarch1, kMarch31, 0), 3);
    // The interview of 3/15 has medium 6 and drops out, which leaves 3/2 and 3/30.
    EXPECT_EQ(f.db.getProgressDateCount("Interview", kMarch1, kMarch31, 3), 2);
    EXPECT_EQ(f.db.getProgressDateCount("Offers", kMarch1, kMarch31, 0), 3);
    // The medium is read from the column that belongs to the step, here HiredMedium, which is 1 in
    // every row. The dates 3/15, 3/30 and 3/2 are inside.
    EXPECT_EQ(f.db.getProgressDateCount("Hired", kMarch1, kMarch31, 1), 3);
    // The time of day of the bounds takes part: a step of 3/2 lies after 3/1 23:59 but not after 3/2 0:00.
    EXPECT_EQ(f.db.getProgressDateCount("Interview", kMarch1.addSecs(86340), kMarch31, 0), 3);
    // The start is now 3/2 0:00, equal to the first interview, so only 3/15 and 3/30 remain.
    EXPECT_EQ(f.db.getProgressDateCount("Interview", kMarch1.addDays(1), kMarch31, 0), 2);
    // The no-date value counts when the period holds it.
    EXPECT_EQ(f.db.getProgressDateCount("Interview", QDateTime(QDate(1999, 1, 1), QTime()), kMarch1, 0), 2);
    // Unlike the count, this reader hands back the rows themselves, for any medium.
    RecordsetPtr progress = f.db.getProgressCount("Interview", kMarch1, kMarch31);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->recordCount(), 3);
    // The recordset arrives at its end: a caller who wants to read the rows has to move back to
    // the first one.
    EXPECT_TRUE(progress->eof());
    EXPECT_EQ(f.logDiff({}), QString());

    // A step name that is no column, and a date that is no date, are trapped.
    EXPECT_EQ(f.db.getProgressDateCount("Lunch", kMarch1, kMarch31, 0), 0);
    // One unreadable date spoils the whole count: the same call gave 3 before this row was added
    // and gives 0 now, instead of skipping the row.
    f.add("Position", {{"Interview", "soon"}});
    EXPECT_EQ(f.db.getProgressDateCount("Interview", kMarch1, kMarch31, 0), 0);
    // One entry for each of the two failing calls; the size is asserted because the next line
    // reads the second.
    ASSERT_EQ(f.log().size(), 2);
    EXPECT_EQ(f.log()[1].text, "DataZQ-GetProgressDateCount\r\nQuery: Select * from position");
}

// What counts as new depends on the table: companies go by their entry date, contacts by their
// history.
TEST(PositionQueries, NewRowsOfAPeriod) {
    QueryFixture f;
    f.add("Company", {{"Name", "a"}, {"EntryDate", "3/5/2026"}});
    f.add("Company", {{"Name", "b"}, {"EntryDate", "4/5/2026"}});
    // A contact is new in the period of its first conversation.
    f.add("History", {{"ContactKey", 1}, {"ContactCount", 1}, {"ContactDate", "2/20/2026"}});
    // A second conversation in March does not make contact 1 new, since the first was on 2/20;
    // contact 2 had its first on 3/21 and is the one counted.
    f.add("History", {{"ContactKey", 1}, {"ContactCount", 2}, {"ContactDate", "3/20/2026"}});
    f.add("History", {{"ContactKey", 2}, {"ContactCount", 1}, {"ContactDate", "3/21/2026"}});
    // The entry date of this contact lies in the period, yet the count of contacts below stays at
    // 1 because that column is not consulted for them.
    f.add("Contact", {{"FirstName", "x"}, {"EntryDate", "3/5/2026"}});
    f.clearLog();
    EXPECT_EQ(f.db.getNewTableCount("Company", kMarch1, kMarch31), 1);
    EXPECT_EQ(f.db.getNewTableCount("Contact", kMarch1, kMarch31), 1);
    // For the history itself each conversation in the period counts, whatever its number: 3/20 and
    // 3/21.
    EXPECT_EQ(f.db.getNewTableCount("History", kMarch1, kMarch31), 2);
    EXPECT_EQ(f.db.getNewTableCount("UProfile", kMarch1, kMarch31), 0);
    EXPECT_EQ(f.logDiff({}), QString());
    // An unknown table gives 0 as an empty one does, and only the log tells them apart. Its entry
    // has no statement after "Query: ".
    EXPECT_EQ(f.db.getNewTableCount("Nowhere", kMarch1, kMarch31), 0);
    EXPECT_EQ(f.logDiff({shown("DataZQ-GetNewTableCount\r\nQuery: ")}), QString());
}

// Splits the text columns of a position into words, in the order of the columns; the flag adds the
// longer texts to the keyword and the title.
TEST(PositionQueries, WordsOfAPosition) {
    QueryFixture f;
    const int p = f.add("Position", {{"Keyword", "Networks"},
                                     {"Title", "Senior Sales Engineer, Boston"},
                                     {"Responsibilities", "Design the LAN"},
                                     {"Qualifications", QVariant()},
                                     {"Notes", "IT-Security"}});
    // The comma after "Engineer" separates words and is not kept.
    EXPECT_EQ(f.db.parsePositionText(p, false),
              (QStringList{"Networks", "Senior", "Sales", "Engineer", "Boston"}));
    // "the", "LAN" and "IT" are missing from the result, so short words are dropped. The hyphen
    // splits "IT-Security", of which only "Security" is left, and the Null qualifications add
    // nothing.
    EXPECT_EQ(f.db.parsePositionText(p, true),
              (QStringList{"Networks", "Senior", "Sales", "Engineer", "Boston", "Design", "Security"}));
}

TEST(PositionQueries, XPositionIsAPlainRecord) {
    XPosition p;
    EXPECT_EQ(p.Pkey, 0);
    EXPECT_EQ(p.HiredMedium, 0);
    auto contacts = std::make_shared<QList<int>>(QList<int>{3, 12});
    p.ContactList = contacts; // the reference itself, not a copy
    p.Title = "Engineer";
    // These three calls leave the title and the list as they were, as the checks below show.
    p.loadPos();
    p.addPos();
    p.updatePos();
    // Appended through the other pointer after the assignment, and still visible through p,
    // because both share one list. Code that needs its own list has to copy it first.
    contacts->append(40);
    EXPECT_EQ(*p.ContactList, (QList<int>{3, 12, 40}));
    EXPECT_EQ(p.Title, "Engineer");
}
