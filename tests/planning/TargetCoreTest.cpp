// The target list without its window: the name comparison, the matching against the database, the
// rewrite of the table, and the company data of the web fill.
#include "data/DateText.h"
#include "data/Target.h"
#include "planning/CompanyData.h"
#include "planning/TargetMatching.h"
#include "planning/TargetStore.h"
#include "tests/data/QueryFixture.h"

#include <gtest/gtest.h>

namespace {

// The result is 1 for equal names, 2 for names alike enough to ask about, and 0 for different
// ones. TargetMatching takes a 1 without a question and asks on a 2. A blank-only name gives 0 on
// either side, while an empty one gives 2.
TEST(TargetNames, CompareAsTheMatchingDoes) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"General Motors", "Genral Motors", 2}, // spelt alike
        {"Oracle", "Orcale", 0},                // too far apart
        {"ACME", "acme", 2},                    // case differs
        {"Acme", "Acme Corp", 2},               // one holds the other
        {"Acme Corp", "Acme", 2},
        {"Acme", "Acme", 1},
        {"Acme", "   ", 0}, // a blank-only name has nothing to compare
        {"   ", "Acme", 0},
        {"Acme", "", 2}, // an empty text is held in every text
        {"Acme Widgets", "Zenith Paper", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compNames(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected)
            << c.a << " / " << c.b;
}

// A database with "Acme Corp": two contacts, one of them talked to, and three positions.
struct MatchingFixture : QueryFixture {
    int acme = 0;
    // The target and company of each question, in the order asked.
    QList<std::pair<QString, QString>> asked;
    bool answer = true;
    // The callback holds this and reads answer when it is called, so a test may change the answer
    // after the fixture is made. For the same reason the fixture must not be copied or moved.
    TargetMatching matching{db, [this](const QString& target, const QString& company) {
                                asked << std::make_pair(target, company);
                                return answer;
                            }};

    // The History row belongs to Ann alone. One contact with history is enough for the company to
    // count as contacted, while both contacts go into the contact count.
    MatchingFixture() {
        acme = add("Company", {{"Name", "Acme Corp"}});
        const int first = add("Contact", {{"FirstName", "Ann"}, {"LastName", "Lee"}, {"CompanyKey", acme}});
        add("Contact", {{"FirstName", "Bob"}, {"LastName", "Ray"}, {"CompanyKey", acme}});
        add("History", {{"ContactKey", first}, {"ContactCount", 1}, {"HistoryKey", "H1"}});
        for (const char* title : {"Analyst", "Engineer", "Manager"})
            add("Position", {{"Title", title}, {"CompanyKey", acme}});
    }
};

// The names Acme and Acme Corp compare as 2, so one question is asked. On yes the target takes the
// company's name, and then its key, its counts and the two Yes marks.
TEST(TargetMatching, AskedNameIsTakenAndTheCompanyCounted) {
    MatchingFixture f;
    // The stored row already bears the company's name and has key 0, so the update by name made
    // during sync has a row to change.
    f.add("Target", {{"TargetKey", 1}, {"Name", "Acme Corp"}, {"CompanyKey", 0}});
    // The company names have to be read before sync, which compares the target with that list.
    f.matching.readCompanyNames();
    Target t;
    t.TargetName = "Acme";
    f.matching.sync(t);
    ASSERT_EQ(f.asked.size(), 1);
    EXPECT_EQ(f.asked[0], std::make_pair(QString("Acme"), QString("Acme Corp")));
    EXPECT_EQ(t.TargetName, "Acme Corp");
    EXPECT_EQ(t.indb, "Yes");
    EXPECT_EQ(t.CompanyKey, f.acme);
    EXPECT_EQ(t.ContactCount, 2);
    EXPECT_EQ(t.PositionCount, 3);
    EXPECT_EQ(t.Contacted, "Yes");
    // The stored row of that name takes the company's key.
    EXPECT_EQ(f.scalar("SELECT CompanyKey FROM Target WHERE TargetKey=1").toInt(), f.acme);
    EXPECT_TRUE(f.rec.shown.isEmpty());
    EXPECT_EQ(
        TargetMatching::confirmText("Acme", "Acme Corp"),
        "Found [Acme] in Target Company List \r\n and   [Acme Corp] in database.  Do these refer to the "
        "the same company?");
}

// A refusal is not remembered: the second sync asks the same question again and still leaves name,
// mark and key as they were.
TEST(TargetMatching, NoKeepsTheTargetAndAsksAgainNextTime) {
    MatchingFixture f;
    f.answer = false;
    f.matching.readCompanyNames();
    Target t;
    t.TargetName = "Acme";
    t.indb = "No";
    f.matching.sync(t);
    f.matching.sync(t);
    EXPECT_EQ(f.asked.size(), 2);
    EXPECT_EQ(t.TargetName, "Acme");
    EXPECT_EQ(t.indb, "No");
    EXPECT_EQ(t.CompanyKey, 0);
}

TEST(TargetMatching, EqualNamesAskNothingAndACompanyWithoutContactsIsNotContacted) {
    MatchingFixture f;
    const int bare = f.add("Company", {{"Name", "Bare Ltd"}});
    // An empty name compares as 2 with another name, so it would raise a question for each target
    // if it stayed in the list. The empty record of questions below shows that it was left out.
    f.add("Company", {{"Name", ""}}); // empty and blank names would match every target
    f.add("Company", {{"Name", "   "}});
    f.matching.readCompanyNames();
    Target t;
    t.TargetName = "Bare Ltd";
    f.matching.sync(t);
    EXPECT_TRUE(f.asked.isEmpty());
    EXPECT_EQ(t.indb, "Yes");
    EXPECT_EQ(t.CompanyKey, bare);
    EXPECT_EQ(t.ContactCount, 0);
    EXPECT_EQ(t.PositionCount, 0);
    EXPECT_EQ(t.Contacted, "No");
}

TEST(TargetMatching, NoCompaniesLeaveTheTargetUnmatched) {
    QueryFixture f;
    int asked = 0;
    // The comma expression counts the question and then answers yes, so a wrongly asked question
    // would also change the target.
    TargetMatching matching(f.db, [&](const QString&, const QString&) { return ++asked, true; });
    matching.readCompanyNames();
    QList<std::shared_ptr<Target>> list{std::make_shared<Target>()};
    list[0]->TargetName = "Acme";
    list[0]->indb = "No";
    matching.syncTargetWithDatabase(list, 1);
    matching.syncTargetWithDatabase(list, 2); // past the list: nothing
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(list[0]->indb, "No");
}

// The texts hold an apostrophe and commas on purpose, since these would break SQL put together
// from plain text. TargetKey is left unset because the store numbers the rows itself.
std::shared_ptr<Target> target(const QString& name, int rank) {
    auto t = std::make_shared<Target>();
    t->TargetName = name;
    t->indb = "No";
    t->Contacted = "No";
    t->Flags = "1001";
    t->Business = "Widgets";
    t->ExecCEO = "Ann O'Neil, CEO";
    t->BizUnits = "Sales,Research";
    t->PubPriv = "Yes";
    t->Rank = rank;
    t->ProfileRank = "0";
    t->EntryDate = QDate(2026, 3, 9);
    return t;
}

// The position in the list decides the key: the first target becomes 1 and the last 60, so Old One
// with its former key 1 makes way for O'Brien & Sons. The former row is found in TargetRecovery
// afterwards.
TEST(TargetStore, RewritesTheTableInListOrderAndKeepsTheFormerRows) {
    QueryFixture f;
    f.add("Target", {{"TargetKey", 1}, {"Name", "Old One"}});
    QList<std::shared_ptr<Target>> list;
    for (int i = 1; i <= 60; ++i)
        list << target(QStringLiteral("Company %1").arg(i), i);
    list[0]->TargetName = "O'Brien & Sons";
    ASSERT_TRUE(TargetStore(f.db).save(list));
    EXPECT_EQ(f.column("SELECT TargetKey FROM Target").size(), 60);
    EXPECT_EQ(f.column("SELECT Name FROM Target WHERE TargetKey IN (1, 2, 60) ORDER BY TargetKey"),
              QStringList({"O'Brien & Sons", "Company 2", "Company 60"}));
    EXPECT_EQ(f.column("SELECT Name FROM TargetRecovery"), QStringList({"Old One"}));
    // Joins the columns of the first row into one text. The typeof parts check that Rank and
    // Contacts are stored as integers and not as text, which would sort 10 before 2.
    EXPECT_EQ(f.column("SELECT Flags || '|' || ExecCEO || '|' || BusinessUnits || '|' || Public || '|' || "
                       "ProfileRank || '|' || EntryDate || '|' || typeof(Rank) || '|' || typeof(Contacts) "
                       "FROM Target WHERE TargetKey=1"),
              QStringList({"1001|Ann O'Neil, CEO|Sales,Research|Yes|0|3/9/2026|integer|integer"}));
    // Read back, the list comes in the same order.
    const auto read = f.db.getTargets();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 60);
    EXPECT_EQ(read->at(59)->TargetName, "Company 60");
    EXPECT_EQ(read->at(59)->TargetKey, 60);
}

// Good is acceptable and Bad is refused by the trigger. In SQLite, ABORT undoes only the failing
// statement, so both tables can be as before only if the whole save is taken back as one: no Good
// in Target, and Older still in TargetRecovery.
TEST(TargetStore, AFailedInsertChangesNothing) {
    QueryFixture f;
    f.add("Target", {{"TargetKey", 1}, {"Name", "Kept"}});
    f.add("TargetRecovery", {{"TargetKey", 1}, {"Name", "Older"}});
    f.db.execQuery("CREATE TRIGGER refuse BEFORE INSERT ON Target WHEN NEW.Name='Bad' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(TargetStore(f.db).save({target("Good", 1), target("Bad", 2)}));
    EXPECT_EQ(f.column("SELECT Name FROM Target"), QStringList({"Kept"}));
    EXPECT_EQ(f.column("SELECT Name FROM TargetRecovery"), QStringList({"Older"}));
    ASSERT_EQ(f.rec.shown.size(), 1); // the gateway's error
    EXPECT_TRUE(f.rec.shown[0].text.contains("refused"));
}

// An empty list is a valid save and not an error. The old rows still move to TargetRecovery, so
// emptying the list can be undone from there.
TEST(TargetStore, NoTargetsEmptyTheTableAndKeepTheFormerRows) {
    QueryFixture f;
    f.add("Target", {{"TargetKey", 1}, {"Name", "Gone"}});
    ASSERT_TRUE(TargetStore(f.db).save({}));
    EXPECT_TRUE(f.column("SELECT Name FROM Target").isEmpty());
    EXPECT_EQ(f.column("SELECT Name FROM TargetRecovery"), QStringList({"Gone"}));
}

TEST(CompanyData, RequestAddresses) {
    const struct {
        const char* base;
        const char* company;
        const char* expected; // the address, or the message
    } cases[] = {
        {"http://127.0.0.1:8080", "Smith & Sons Ltd", "http://127.0.0.1:8080/cdata/Smith_and_Sons_Ltd.xml"},
        {"https://data.example.com/base/", "Acme", "https://data.example.com/base/cdata/Acme.xml"},
        {"data.example.com", "O`Neil", "http://data.example.com/cdata/ONeil.xml"},
        {"http://h", "a/../b?c#d%e", "http://h/cdata/a%2F..%2Fb%3Fc%23d%25e.xml"},
        {"http://h", "..", "http://h/cdata/...xml"},
        {"", "Acme", "No company data server is set up (Options, Company Data Server)."},
        {"ftp://h", "Acme", "The company data server address must begin with http:// or https://."},
    };
    for (const auto& c : cases) {
        // The result holds either the address or a message to show. The encoded form is compared
        // because a readable form of the address could hide whether %2F was really encoded.
        const auto url = CompanyData::requestUrl(QString::fromLatin1(c.base), QString::fromLatin1(c.company));
        const QString got = std::holds_alternative<QUrl>(url)
                                ? QString::fromLatin1(std::get<QUrl>(url).toEncoded())
                                : std::get<QString>(url);
        EXPECT_EQ(got, QString::fromLatin1(c.expected)) << c.base << " " << c.company;
    }
}

TEST(CompanyData, ReadsTheLayoutAndRefusesAnythingElse) {
    const auto data = CompanyData::read(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<company><business> Widgets &amp; gears </business>"
        "<industry>Manufacturing</industry><sector></sector><public>Yes</public><url>acme.com</url>"
        "<executive>A, CEO</executive><executive>B, CFO</executive><executive>C</executive>"
        "<executive>D</executive><executive>E</executive><executive>F</executive>"
        "<unit>Sales</unit><unit>Research</unit><other>x</other></company>");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->business, "Widgets & gears");
    EXPECT_EQ(data->industry, "Manufacturing");
    EXPECT_EQ(data->sector, "");
    EXPECT_EQ(data->publicCompany, "Yes");
    // Six executives are given and the first five kept, in their order; F is dropped.
    EXPECT_EQ(data->executives, QStringList({"A, CEO", "B, CFO", "C", "D", "E"}));
    EXPECT_EQ(data->units, QStringList({"Sales", "Research"}));

    // Refused are a document type with its own entity, an entity that is not declared, another
    // root element, two roots, a tag left open, plain text and an empty text. The first is refused
    // even though its entity is declared.
    for (const char* refused : {
             "<!DOCTYPE company [<!ENTITY x \"boom\">]><company><business>&x;</business></company>",
             "<company><business>&x;</business></company>",
             "<firm><business>x</business></firm>",
             "<company/><company/>",
             "<company><business>x</company>",
             "not xml at all",
             "",
         })
        EXPECT_FALSE(CompanyData::read(refused)) << refused;
}

} // namespace
