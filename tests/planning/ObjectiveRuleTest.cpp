// Measures counted over a small database with known rows: the rule language, its refusals, ratios and
// averages.
#include "planning/ObjectiveRule.h"
#include "planning/Objective.h"
#include "tests/data/QueryFixture.h"

#include <gtest/gtest.h>

namespace {

const QDate kFirst(2026, 3, 1);
const QDate kLast(2026, 3, 31);

// The refusal messages carry the measure's name, so the default Test is what the checks for
// "Objective - Test" rely on.
Objective measure(const QString& type, const QString& rule, const QString& name = QStringLiteral("Test")) {
    Objective o;
    o.setObjName(name);
    o.setObjType(type);
    o.setObjRule(rule);
    o.setObjCategory(QStringLiteral("research"));
    return o;
}

// Companies around the phase of March 2026 and positions at some of them.
struct Rules : QueryFixture {
    // The address keys are 5, 5, 1, 2, 3, none, 4 and 6 in order of entry. So EQ,5 finds two
    // companies, GE,5 finds three with the 6 of Acme Holdings, and LT,2 finds Corner Shop alone;
    // the missing key of Fig Tree meets no comparison. Changing a row here changes the counts in
    // the tables below.
    Rules() {
        const int first = company("Acme", "3/1/2026", "Tech", 5);
        company("Brick Works", "3/31/2026 4:15:00 PM", "Retail", 5);
        const int before = company("Corner Shop", "2/28/2026", "Tech", 1);
        company("Dyeworks", "4/1/2026", "Tech", 2);
        company("Elm Lane", "12/31/1999", "Tech", 3);
        company("Fig Tree", "", "Tech", QVariant());
        company("Gull Rock", "soon", "Tech", 4);
        // The NULL industry makes Count(Industry) 7 of 8 rows. The longer name shows that EQ
        // compares the whole text, since ACME finds one company and not two.
        company("Acme Holdings", QVariant(), QVariant(), 6);
        // Three positions at a company inside the phase, one at a company entered the day before
        // it, and one whose key 999 belongs to no company. A join limited to the phase counts 3,
        // one without it 4, and the orphan is in neither.
        for (int i = 0; i < 3; ++i)
            add("Position", {{"Title", "Clerk"}, {"CompanyKey", first}});
        add("Position", {{"Title", "Porter"}, {"CompanyKey", before}});
        add("Position", {{"Title", "Orphan"}, {"CompanyKey", 999}});
        clearLog();
    }
    int company(const QString& name, const QVariant& entry, const QVariant& industry,
                const QVariant& address) {
        return add("Company",
                   {{"Name", name}, {"EntryDate", entry}, {"Industry", industry}, {"AddressKey", address}});
    }
    QString count(const QString& type, const QString& rule) {
        return measure(type, rule).parseCounter(kFirst, kLast);
    }
    // A snapshot of the key, name and date of every company. Without ifnull, a NULL date joined by
    // || would turn the whole text into NULL and lose the key and name with it.
    QStringList companies() {
        return column("SELECT CompanyKey || Name || ifnull(EntryDate, '-') FROM Company");
    }
};

TEST(ObjectiveRules, CountersCountWhatTheirRulesSay) {
    Rules f;
    // A rule has five fields split by commas: table, column or condition after a slash, code, date
    // column or value, and the second table of a join. The fourth depends on the third: a date
    // column after BETWEEN, a value after a comparison code, so Company,AddressKey,GE,5, reads as
    // AddressKey >= 5.
    const struct {
        const char* type;
        const char* rule;
        const char* count;
    } cases[] = {
        // Both ends of the phase count, a time of day included; the day before and after, the "no date"
        // value, an empty date and a text that is no date do not.
        {"counter", "Company,CompanyKey,BETWEEN,EntryDate,", "2"},
        {"Counter", "Company,Name,Between,EntryDate,", "2"},
        {"COUNTER", "Company,Name,between,EntryDate,", "2"},
        // A code compares the counted column with the value, text ignoring case, numbers from text.
        {"counter", "Company,Name,EQ,ACME,", "1"},
        {"counter", "Company,AddressKey,EQ,5,", "2"},
        {"counter", "Company,AddressKey,GE,5,", "3"},
        {"counter", "Company,AddressKey,LT,2,", "1"},
        // Lower-case codes and anything else filter nothing; Count(column) skips empty values.
        {"counter", "Company,Name,eq,Acme,", "8"},
        {"counter", "Company,Industry,,,", "7"},
        // A condition counts every row that meets it within the phase.
        {"counter", "Company,/Industry = 'tech',BETWEEN,EntryDate,", "1"},
        {"counter", "Company,/ industry='Retail'  and AddressKey>=5 ,BETWEEN,EntryDate,", "1"},
        {"counter", "Company,/Industry IS NOT NULL AND AddressKey <> 5,BETWEEN,EntryDate,", "0"},
        {"counter", "Company,/Notes is null,BETWEEN,EntryDate,", "2"},
        // Joins count the rows of the first table that meet a row of the second; a code does nothing.
        {"joincounter", "Position,CompanyKey,BETWEEN,EntryDate,Company", "3"},
        {"joincounter", "Position,CompanyKey,,,Company", "4"},
        {"joincounter", "Position,CompanyKey,EQ,Acme,Company", "4"},
        // Other types count nothing.
        {"ratio", "Company,CompanyKey,BETWEEN,EntryDate,", ""},
        {"", "Company,CompanyKey,BETWEEN,EntryDate,", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // An empty text means that the type does not count at all, which differs from the 0 of a
        // rule that finds nothing or is refused.
        EXPECT_EQ(f.count(c.type, c.rule), QString::fromLatin1(c.count));
    }
    EXPECT_EQ(f.logDiff({}), QString());
}

// A refusal gives 0 and one shown entry with the full rule. Refused are unknown tables and
// columns, conditions with OR, a function, a subquery, a comment, a doubled quote or a second
// statement, a condition without BETWEEN, and four or six fields instead of five.
TEST(ObjectiveRules, RefusedRulesCountZeroAndRunNothing) {
    Rules f;
    const QStringList before = f.companies();
    // In a join the linking column must exist in both tables and the date column in the second.
    // Title is a column of Position but not of Company, so both join rules here are refused.
    const struct {
        const char* type;
        const char* rule;
    } cases[] = {
        {"counter", "Nowhere,Name,BETWEEN,EntryDate,"},
        {"counter", "Company,Nothing,BETWEEN,EntryDate,"},
        {"counter", "Company,Name,BETWEEN,Nothing,"},
        {"counter", "Company,/Name='x'; DELETE FROM Company,BETWEEN,EntryDate,"},
        {"counter", "Company,/Name='x' --,BETWEEN,EntryDate,"},
        {"counter", "Company,/Name='x' OR 1=1,BETWEEN,EntryDate,"},
        {"counter", "Company,/lower(Name)='x',BETWEEN,EntryDate,"},
        {"counter", "Company,/CompanyKey IN (SELECT 1),BETWEEN,EntryDate,"},
        {"counter", "Company,/Name='it''s',BETWEEN,EntryDate,"},
        {"counter", "Company,/Title='x',BETWEEN,EntryDate,"},
        {"counter", "Company,/Name='x',EQ,Acme,"},
        {"counter", "Company,/Name='x',,,"},
        {"counter", "Company,Name,BETWEEN,EntryDate"},
        {"counter", "Company,Name,BETWEEN,EntryDate,,"},
        {"joincounter", "Position,Title,BETWEEN,EntryDate,Company"},
        {"joincounter", "Position,CompanyKey,BETWEEN,Title,Company"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        f.clearLog();
        EXPECT_EQ(f.count(c.type, c.rule), QStringLiteral("0"));
        EXPECT_EQ(f.logDiff({shown("Objective - Test\r\nRule not valid: " + QString::fromLatin1(c.rule))}),
                  QString());
    }
    // Compared after all the rules have run, so a DELETE carried out from a condition would show
    // here even if its count came back as 0.
    EXPECT_EQ(f.companies(), before);
}

// Anything but the five exact codes gives an empty operator, which is why a counter rule with eq
// filters nothing and counts all 8 names. BETWEEN is empty too: it limits the phase and compares
// no value.
TEST(ObjectiveRules, ComparisonCodesAreUpperCaseOnly) {
    const struct {
        const char* code;
        const char* op;
    } cases[] = {{"LE", "<="}, {"LT", "<"}, {"EQ", "="},     {"GT", ">"}, {"GE", ">="},
                 {"le", ""},   {"Eq", ""},  {"BETWEEN", ""}, {"", ""},    {"NE", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(Objective::convertOperator(QString::fromLatin1(c.code)), QString::fromLatin1(c.op))
            << c.code;
}

TEST(ObjectiveRules, RatiosAndAveragesHaveTwoDecimals) {
    Rules f;
    // 12 addresses on the second day of March, and 2469 documents on its first.
    for (int i = 0; i < 12; ++i)
        f.add("Address", {{"City", "Lyon"}, {"EntryDate", "3/2/26"}});
    // The recursion tests the number before the new one, so i < 2469 still yields 2469 as the
    // last.
    f.db.execQuery("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2469) "
                   "INSERT INTO Document (Document, CreationDate) SELECT 'd' || i, '3/1/2026' FROM n");
    f.clearLog();
    const Objective tech = measure("counter", "Company,/Industry = 'Tech',BETWEEN,EntryDate,");          // 1
    const Objective positions = measure("joincounter", "Position,CompanyKey,BETWEEN,EntryDate,Company"); // 3
    const Objective none = measure("counter", "Company,Name,EQ,nobody,");                                // 0
    const Objective addresses = measure("counter", "Address,AddressKey,BETWEEN,EntryDate,");             // 12
    const Objective documents = measure("counter", "Document,ResumeKey,BETWEEN,EntryDate,"); // refused
    const Objective docs = measure("counter", "Document,ResumeKey,BETWEEN,CreationDate,");   // 2469
    const Objective ratio = measure("ratio", "A,B,,,", "Share");
    const Objective average = measure("average", "A,,,,", "Pace");

    EXPECT_EQ(ratio.parseRatio(tech, positions, kFirst, kLast), "0.33");
    EXPECT_EQ(ratio.parseRatio(positions, tech, kFirst, kLast), "3.00");
    EXPECT_EQ(ratio.parseRatio(tech, none, kFirst, kLast), "0.00");
    // The average divides by the days from the first date to the last, which is not itself
    // counted: 1 to 9 March is 8 days, and 12 / 8 = 1.50. With no days between, or the end before
    // the start, the result is 0.00.
    EXPECT_EQ(average.parseAverage(addresses, kFirst, QDate(2026, 3, 9)), "1.50");
    EXPECT_EQ(average.parseAverage(addresses, kFirst, kFirst), "0.00");
    EXPECT_EQ(average.parseAverage(addresses, QDate(2026, 3, 9), kFirst), "0.00");
    // Two days, so 2469 / 2 = 1234.5, large enough to show the group separator.
    EXPECT_EQ(average.parseAverage(docs, kFirst, QDate(2026, 3, 3)), "1,234.50");
    EXPECT_EQ(f.logDiff({}), QString());

    // An operand that does not count gives an empty result and a quiet entry naming it.
    EXPECT_EQ(ratio.parseRatio(tech, ratio, kFirst, kLast), "");
    EXPECT_EQ(average.parseAverage(Objective(), kFirst, kLast), "");
    EXPECT_EQ(f.logDiff({quietly("Objective - Share: Share is not a counting measure"),
                         quietly("Objective - Pace: A is not a counting measure")}),
              QString());
    // A refused operand counts 0 after its own entry.
    f.clearLog();
    EXPECT_EQ(ratio.parseRatio(documents, tech, kFirst, kLast), "0.00");
    EXPECT_EQ(f.logDiff({shown("Objective - Test\r\nRule not valid: Document,ResumeKey,BETWEEN,EntryDate,")}),
              QString());
}

TEST(ObjectiveRules, ClearKeepsTheType) {
    Objective o = measure("joincounter", "Position,CompanyKey,,,Company");
    o.setObjDescription("How many");
    o.setObjThreshold(4.5);
    o.clear();
    EXPECT_EQ(o.objType(), "joincounter");
    // The joined text is empty only if all four parts are.
    EXPECT_EQ(o.objName() + o.objDescription() + o.objRule() + o.objCategory(), "");
    EXPECT_EQ(o.objThreshold(), 0.0);
    EXPECT_EQ(o.ruleParser("anything"), 0);
}

} // namespace
