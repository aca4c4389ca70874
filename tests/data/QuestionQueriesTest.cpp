/*
 * Checks the gateway's questionnaire reads and its keyword search, both by their results and by
 * the log entries they write. Each test starts from a blank database, adds its own rows and clears
 * the log, so that later entries come from the calls being tested. The expected log is as much a
 * part of the contract as the value: some calls end quietly with a blank result, some write a
 * suppressed entry, and some show an error.
 */
#include "data/AnswerList.h"
#include "tests/data/QueryFixture.h"

#include <gtest/gtest.h>

namespace {
// The company questionnaire of three questions and a position questionnaire of one.
struct Questionnaires : QueryFixture {
    // QKey jumps from 3 to 5, so the key of the last company question differs from its place in
    // the list, and QKey 1 occurs under both profile types, so a read that ignored ProfileType
    // would mix them. Clearing the log last gives the tests an empty start.
    Questionnaires() {
        add("Question", {{"QKey", 1},
                         {"Question", "Size?"},
                         {"AnswerPref", 2},
                         {"Answers", "#Yes#No#Maybe#"},
                         {"ProfileType", 0}});
        add("Question", {{"QKey", 2},
                         {"Question", "Travel?"},
                         {"AnswerPref", 0},
                         {"Answers", "#Often#Never#"},
                         {"ProfileType", 0}});
        add("Question", {{"QKey", 3},
                         {"Question", "Sector?"},
                         {"AnswerPref", QVariant()},
                         {"Answers", QVariant()},
                         {"ProfileType", 0}});
        add("Question", {{"QKey", 5},
                         {"Question", "Fifth?"},
                         {"AnswerPref", 1},
                         {"Answers", "#a#b#c#d#"},
                         {"ProfileType", 0}});
        add("Question", {{"QKey", 1},
                         {"Question", "Remote?"},
                         {"AnswerPref", 1},
                         {"Answers", "#Full#Part#"},
                         {"ProfileType", 1}});
        clearLog();
    }
};
} // namespace

TEST(QuestionQueries, AnswerListItems) {
    struct Case {
        const char* list;
        int k;
        std::optional<QString> item;
    };
    // Items count from 1: in "#Yes#No#Maybe#" item 1 is Yes and item 3 is Maybe, while 0 and 4
    // give no item. An empty item is different from a missing one: "##7#" has an empty text as
    // item 1, but an empty list has no item 1.
    for (const Case& c :
         {Case{"#Yes#No#Maybe#", 1, "Yes"}, Case{"#Yes#No#Maybe#", 3, "Maybe"}, Case{"#Yes#No#Maybe#", 0, {}},
          Case{"#Yes#No#Maybe#", 4, {}}, Case{"#12#3#", 1, "12"}, Case{"##7#", 1, ""}, Case{"", 1, {}}}) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(AnswerList::item(c.list, c.k), c.item) << c.k;
    }
}

TEST(QuestionQueries, QuestionsPreferredAnswersAndAnswerTexts) {
    Questionnaires f;
    EXPECT_EQ(f.db.getCQuestions(0), (QStringList{"Size?", "Travel?", "Sector?", "Fifth?"}));
    EXPECT_EQ(f.db.getCQuestions(1), QStringList{"Remote?"});
    // Item AnswerPref of each question's answers; empty for 0 or Null.
    EXPECT_EQ(f.db.getPrefAnswers(0), (QStringList{"No", "", "", "a"}));
    // The arguments are profile type, answer number and question, so (0, 3, 1) is the third answer
    // of company question 1. Answer number 0 and one past the end both give an empty text.
    EXPECT_EQ(f.db.getAnswers(0, 3, 1), "Maybe");
    EXPECT_EQ(f.db.getAnswers(0, 1, 1), "Yes");
    EXPECT_EQ(f.db.getAnswers(0, 0, 1), "");
    EXPECT_EQ(f.db.getAnswers(0, 9, 1), ""); // past the end of the list
    EXPECT_EQ(f.db.getAnswers(1, 2, 1), "Part");
    EXPECT_EQ(f.db.getQKey("anything", 3), 0);
    // Blank results caused by 0, Null or a number past the end are normal here and must leave no
    // entry.
    EXPECT_EQ(f.logDiff({}), QString());
}

TEST(QuestionQueries, ChosenAnswersRanksAndCounts) {
    Questionnaires f;
    // QAns holds one chosen answer number per question, in question order: company 7 chose answer
    // 3 for the first question, 1 for the second and 4 for the third.
    f.add("CProfile", {{"CompanyKey", 7}, {"QAns", "#3#1#4#"}, {"PR", 55}, {"QCount", 3}});
    f.add("CProfile",
          {{"CompanyKey", 8}, {"QAns", "#2#12#1#1#1#1#1#1#1#1#1#9#"}, {"PR", 20}, {"QCount", 12}});
    f.add("JProfile", {{"PositionKey", 4}, {"Qans", "#2#"}, {"PR", 70}, {"QCount", 1}, {"CompanyKey", 7}});
    f.clearLog();
    for (int i : {0, 1, 2})
        EXPECT_EQ(f.db.getAnswerNumber(0, i, 7), (QList<int>{3, 1, 4})[i]);
    // Whole items, however many: answer 12 is 12, the twelfth question is read.
    EXPECT_EQ(f.db.getAnswerNumber(0, 1, 8), 12);
    EXPECT_EQ(f.db.getAnswerNumber(0, 11, 8), 9);
    // The question index of getAnswerNumber counts from 0, so index 0 of "#2#" is 2.
    EXPECT_EQ(f.db.getAnswerNumber(1, 0, 4), 2);
    EXPECT_EQ(f.db.getProfileRank(0, 8), 20);
    EXPECT_EQ(f.db.getProfileRank(1, 4), 70);
    // The count is asked for by profile type without a key. Two company profiles are stored, with
    // counts 3 and 12, and the one added first is expected.
    EXPECT_EQ(f.db.getProfileCount(0), 3);
    EXPECT_EQ(f.db.getProfileCount(1), 1);
    // Question 5 of a profile of three questions reads the third chosen answer, in question 5's list.
    EXPECT_EQ(f.db.getProfileAnswers(0, 5, 7), "d");
    // Here the question counts from 1, unlike in getAnswerNumber: question 1 of company 7 has
    // chosen answer 3, and item 3 of "#Yes#No#Maybe#" is Maybe.
    EXPECT_EQ(f.db.getProfileAnswers(0, 1, 7), "Maybe");
    EXPECT_EQ(f.db.getProfileAnswers(1, 1, 4), "Part");
    EXPECT_EQ(f.logDiff({}), QString());

    // Index 3 lies past the three chosen answers. The result is 0 together with a shown error; the
    // check just above proved the log empty, so this entry must be the only one.
    EXPECT_EQ(f.db.getAnswerNumber(0, 3, 7), 0);
    EXPECT_EQ(
        f.logDiff({shown("DataZQ-GetAnswerNumber\r\nQuery: Select * from Cprofile where CompanyKey= 7")}),
        QString());
}

TEST(QuestionQueries, EmptyResults) {
    // Uses the plain fixture without questions or profiles, so each read below finds no rows.
    QueryFixture f;
    struct Case {
        const char* what;
        QString result;
        QString text;
    };
    // A braced list is evaluated from left to right, so the calls write their entries in the order
    // of the cases and log entry i belongs to case i. Reordering the cases means reordering the
    // results below as well.
    const Case cases[] = {
        {"getCQuestions", show(f.db.getCQuestions(0)),
         "DataZQ-getCQuestions - 0: Profile Type not found or No Questions Available"},
        {"getPrefAnswers", show(f.db.getPrefAnswers(1)),
         "DataZQ-getPrefAnswers - 1: Profile Type not found or No Questions Available"},
        {"getProfileAnswers", show(f.db.getProfileAnswers(1, 1, 3)),
         "DataZQ-getProfileAnswers - 1: Profile Type not found or No Questions Available"},
        {"getProfileRank", show(f.db.getProfileRank(1, 3)),
         "DataZQ-getProfileRank - : CProfile not found or No CProfiles available"},
        {"getProfileCount", show(f.db.getProfileCount(0)),
         "DataZQ-getProfileCount - : CProfile not found or No CProfiles available"},
        {"getAnswerNumber", show(f.db.getAnswerNumber(0, 0, 3)),
         "DataZQ-getAnswerNumber - 0: Profile Type not found or No Questions Available"},
        {"getAnswers", show(f.db.getAnswers(0, 1, 1)),
         "DataZQ-getAnswers - 0: Profile Type not found or No Questions Available"},
    };
    // The blank result depends on the reader: no list for the two list readers, an empty text for
    // the answer texts, -1 for rank and count, and 0 for the answer number.
    const QStringList results{"none", "none", "\"\"", "-1", "-1", "0", "\"\""};
    const QList<LogEntry> log = f.log();
    // This has to be an ASSERT, because the loop indexes the log and a shorter one would be read
    // past its end.
    ASSERT_EQ(log.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(cases[i].result, results[i]);
        EXPECT_TRUE(log[i].suppressed);
        EXPECT_EQ(log[i].text, cases[i].text);
    }
    EXPECT_TRUE(f.rec.shown.isEmpty());
}

TEST(QuestionQueries, ABadChosenAnswerIsTrapped) {
    Questionnaires f;
    // Neither item of this list is a number: the first is empty and the second is x. Question 1 of
    // getProfileAnswers reads the first, index 1 of getAnswerNumber the second, and both calls
    // return their blank value and show an error instead of throwing.
    f.add("CProfile", {{"CompanyKey", 7}, {"QAns", "##x#"}, {"QCount", 2}});
    EXPECT_EQ(f.db.getProfileAnswers(0, 1, 7), "");
    EXPECT_EQ(f.db.getAnswerNumber(0, 1, 7), 0);
    EXPECT_EQ(
        f.logDiff({shown("DataZQ-GetProfileAnswers\r\nQuery: Select * from CProfile where CompanyKey = 7"),
                   shown("DataZQ-GetAnswerNumber\r\nQuery: Select * from Cprofile where CompanyKey= 7")}),
        QString());
}

TEST(QuestionQueries, KeywordSearchMatchesLiterallyIgnoringCase) {
    QueryFixture f;
    // Several names are there to catch a wrong match. If % worked as a wildcard, "50%" would also
    // find 500 Inc; if _ did, "t_W" would also find NetXWorks. The others bring in an apostrophe,
    // a backslash and letters outside ASCII whose case must be ignored too.
    const QStringList names{"Brightsoft",  "softworks",  "50% Off",     "500 Inc",
                            "Net_Works",   "NetXWorks",  "O'Brien",     "Über AG",
                            "back\\slash", "Ärger & Co", "İstanbul Ltd"};
    QList<int> keys;
    for (const QString& n : names)
        keys << f.add("Company", {{"Name", n}});
    // The key of this row is left out of the list, so the empty search, which returns each named
    // row, must still pass over a Null name.
    f.add("Company", {{"Name", QVariant()}});
    f.clearLog();
    struct Case {
        const char* search;
        QList<int> expected;
    };
    const Case cases[] = {
        {"SOFT", {keys[0], keys[1]}},
        {"50%", {keys[2]}},
        {"_", {keys[4]}},
        {"O'B", {keys[6]}},
        {"über", {keys[7]}},
        {"ÜBER", {keys[7]}},
        {"\\", {keys[8]}},
        {"", keys},
        {"nothing", {}},
        // Three characters or more go through the full-text index, shorter ones through the scan: the same
        // literal, case-blind matching either way.
        {"t_W", {keys[4]}},
        {"0% o", {keys[2]}},
        {"k\\s", {keys[8]}},
        {"50", {keys[2], keys[3]}},
        {"BER A", {keys[7]}},
        {"ärger", {keys[9]}},
        {"ÄRG", {keys[9]}},
        {"ä", {keys[9]}},
        {"İSTANBUL", {keys[10]}},
        {"stanbul", {keys[10]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(f.db.getKSearch("Company", "Name", QString::fromUtf8(c.search)), c.expected);
    }
    // A search without a match, such as "nothing", is quiet as long as the table has rows.
    EXPECT_EQ(f.logDiff({}), QString());
}

TEST(QuestionQueries, KeywordSearchKeysTablesAndErrors) {
    QueryFixture f;
    // The contact's key is the part before the dash, so "12-1" gives 12. The topics differ in case
    // to show that the search ignores it.
    for (const char* key : {"12-1", "12-2", "12-3", "4-1"})
        f.add("History", {{"HistoryKey", key}, {"Topic", QString(key) == "4-1" ? "budget" : "Budget talk"}});
    const int entry = f.add("UProfile", {{"Index", "Index"}, {"Title", "x"}});
    f.add("Target", {{"TargetKey", 3}, {"Name", "Acme"}, {"Contacts", 12}});
    f.clearLog();
    // History gives the contact's key, once per matching entry.
    EXPECT_EQ(f.db.getKSearch("History", "Topic", "BUDGET"), (QList<int>{12, 12, 12, 4}));
    // Index is a reserved word in SQL, and the column is asked for in lower case, so this needs
    // both a quoted name and a lookup that ignores case.
    EXPECT_EQ(f.db.getKSearch("UProfile", "index", "dex"), QList<int>{entry});
    // A number column is searched by its digits: "2" is found within 12.
    EXPECT_EQ(f.db.getKSearch("Target", "Contacts", "2"), QList<int>{3});
    EXPECT_EQ(f.logDiff({}), QString());
    // An empty table: an empty list and a quiet entry.
    EXPECT_EQ(f.db.getKSearch("Event", "Description", "x"), QList<int>{});
    EXPECT_EQ(f.logDiff({quietly("DataZQ-getKsearch - Event::Description=x: No entries found.")}), QString());
    // Unknown tables and columns never reach SQL.
    f.clearLog();
    // A refused search gives no list at all, unlike the empty list of an empty table. The query in
    // its log entry is blank.
    EXPECT_EQ(show(f.db.getKSearch("History", "Topic LIKE '%' OR 1", "x")), "none");
    EXPECT_EQ(show(f.db.getKSearch("Question", "Question", "x")), "none"); // no key column
    EXPECT_EQ(f.logDiff({shown("DataZQ-GetKSearch\r\nQuery: "), shown("DataZQ-GetKSearch\r\nQuery: ")}),
              QString());
}
