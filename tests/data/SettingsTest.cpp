/*
 * Checks how settings are read, written and deleted in the Status table, and how their texts are
 * turned into numbers and switches. The Settings tests work through Store, which begins with an
 * empty table, puts rows in by plain SQL and reads them back the same way, so dataZQ's methods are
 * not checked by themselves. Failures are looked for in two places: the messages recorded as
 * shown, and the error log file. The SettingValues tests need no database and run tables of text
 * and expected value.
 */
#include "data/DateText.h"
#include "data/SettingValues.h"
#include "data/dataZQ.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// env must stay declared before db, because members are initialised in that order and db is a
// reference obtained from env.
struct Store {
    TestEnvironment env;
    dataZQ& db = env.openDatabase();
    MessageRecorder rec;
    // A new database already holds settings; without this they would mix with the rows of a test.
    Store() { db.execQuery("DELETE FROM Status"); }
    // Inserts without looking for the name first, so a test can store the same name several times,
    // with a date of its choice.
    void row(const QString& name, const QString& value, const QString& date = DateText::today()) {
        db.execQuery("INSERT INTO Status (StatusDescription, StatusDate, StatusValue) VALUES (?,?,?)",
                     {name, date, value});
    }
    // In key order, so the first text is the one that getStatusValue should return.
    QStringList values(const QString& name) {
        QStringList v;
        for (const auto& r :
             db.getExecQueryRecords(
                   "SELECT StatusValue FROM Status WHERE StatusDescription=? ORDER BY StatusKey", {name})
                 ->rows())
            v << r[0].toString();
        return v;
    }
    QString errorLog() { return env.readFile("ErrorLog.txt"); }
};
} // namespace

TEST(Settings, LowestKeyWinsNamesIgnoreCaseAndReplaceVersusAdd) {
    Store s;
    s.row("A", "1");
    s.row("A", "2");
    s.row("TimeDelta", "15");
    EXPECT_EQ(s.db.getStatusValue("A", false), "1");
    // One row, not three: the two rows of A read before it have been replaced.
    EXPECT_EQ(s.db.getStatusValue("timedelta", false), "15");
    // The current recordset holds the rows of the name just read.
    EXPECT_EQ(s.db.rs->recordCount(), 1);

    const RecordsetPtr before = s.db.rs;
    // The last argument chooses between adding and replacing. With false the rows 1 and 2 stay and
    // 3 is added behind them, so the value read is still 1.
    s.db.writeStatus("A", "3", false);
    EXPECT_EQ(s.values("A"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(s.db.getStatusValue("A", false), "1");
    // With true all three rows give way to one, although the name is now written in lower case.
    s.db.writeStatus("a", "3", true);
    EXPECT_EQ(s.values("A"), (QStringList{"3"}));
    // writeStatus and delStatus leave the current recordset alone.
    const RecordsetPtr current = s.db.rs;
    s.db.writeStatus("B", "x", true);
    EXPECT_TRUE(s.db.delStatus("B", 0));
    EXPECT_EQ(s.db.rs, current);
    // Deleting a name that has no rows counts as success.
    EXPECT_TRUE(s.db.delStatus("NoSuchName", 0));
    // Values are stored exactly as given, apostrophes included, dated today.
    s.db.writeStatus("PDFViewer", "/opt/O'Reilly/viewer", true);
    EXPECT_EQ(s.db.getStatusValue("PDFViewer", false), "/opt/O'Reilly/viewer");
    RecordsetPtr r =
        s.db.getExecQueryRecords("SELECT StatusDate FROM Status WHERE StatusDescription='PDFViewer'");
    r->moveFirst();
    EXPECT_EQ(r->text("StatusDate"), DateText::today());
    EXPECT_TRUE(s.rec.shown.isEmpty());
}

TEST(Settings, MissingAndNullValuesReadAsEmptyWithASuppressedEntry) {
    Store s;
    // For a missing name the flag makes no difference: both rounds must log a suppressed entry and
    // show nothing.
    for (bool quiet : {true, false}) {
        // Removed in each round, or the second check would be met by the entry of the first.
        QFile::remove(s.env.file("ErrorLog.txt"));
        EXPECT_EQ(s.db.getStatusValue("Nothing", quiet), QString());
        EXPECT_TRUE(s.errorLog().contains(
            "\r\nSuppressed \r\n0\r\n\r\nDataZQ-GetStatusValue - StatusValue Not Found\r\n-------"));
    }
    EXPECT_TRUE(s.rec.shown.isEmpty());

    // The row exists but its value is Null, which is another case than a missing name: it is
    // logged as error 94, and here the flag does decide whether the user sees it.
    s.db.execQuery("INSERT INTO Status (StatusDescription, StatusValue) VALUES ('N', NULL)");
    QFile::remove(s.env.file("ErrorLog.txt"));
    EXPECT_EQ(s.db.getStatusValue("N", true), QString());
    EXPECT_TRUE(s.errorLog().contains("Suppressed Invalid use of Null\r\n94\r\n"));
    EXPECT_TRUE(s.errorLog().contains("DataZQ-GetStatusValueErr\r\nQuery: Select * from Status where "
                                      "StatusDescription='N' Order by StatusKey\r\n"));
    EXPECT_TRUE(s.rec.shown.isEmpty());
    // The same read without the quiet flag still returns an empty text, but now shows one message.
    EXPECT_EQ(s.db.getStatusValue("N", false), QString());
    EXPECT_EQ(s.rec.shown.size(), 1);
}

// Replacing a setting removes the old row and inserts a new one. If the insert fails, the old row
// must still be there.
TEST(Settings, AFailedInsertNeverLosesTheSetting) {
    Store s;
    s.row("Autosave", "1");
    // Refuses the value 'bad' alone, so the failure strikes the insert and not the removal of the
    // old row.
    s.db.execQuery("CREATE TRIGGER refuse BEFORE INSERT ON Status WHEN NEW.StatusValue='bad' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    s.db.writeStatus("Autosave", "bad", true);
    EXPECT_EQ(s.values("Autosave"), (QStringList{"1"}));
    ASSERT_EQ(s.rec.shown.size(), 1);
    EXPECT_TRUE(s.rec.shown[0].text.contains("refused\r\n"));
    // The one message carries both the database's reason and the statement that failed.
    EXPECT_TRUE(s.rec.shown[0].text.contains("DataZQ-WriteStatus\r\nQuery: INSERT INTO STATUS"));
}

TEST(Settings, StatusHoursCountsMinutesStrictlyBetweenTheBounds) {
    Store s;
    struct Row {
        const char* date;
        const char* minutes;
    };
    // Rows of 30, 45 and 50 minutes inside; rows on the bounds, outside, or undated are not counted.
    for (const Row r :
         {Row{"3/2/2026", "30"}, Row{"3/15/2026", "45"}, Row{"3/30/2026", "50"}, Row{"3/1/2026", "600"},
          Row{"3/31/2026", "600"}, Row{"4/5/2026", "600"}, Row{"", "600"}})
        s.row("MinLog", r.minutes, r.date);
    // Inside the bounds, but under another name, so its ten hours must not count.
    s.row("TimeLog", "600", "3/10/2026");
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0)), to(QDate(2026, 3, 31), QTime(0, 0));
    // 30 + 45 + 50 = 125 minutes, which makes 2 whole hours. Any of the 600-minute rows counted by
    // mistake would add 10. The row of 3/1 falls exactly on the lower bound and the row of 3/31 on
    // the upper one.
    EXPECT_EQ(s.db.getStatusHours(from, to), 2);
    // With the bounds exchanged no date can lie between them, so the sum is 0 and not an error.
    EXPECT_EQ(s.db.getStatusHours(to, from), 0);
    s.db.execQuery("DELETE FROM Status");
    EXPECT_EQ(s.db.getStatusHours(from, to), 0);
    // Minutes that are not a number give 0 hours, and unlike an empty table they are reported to
    // the user.
    s.row("MinLog", "lots", "3/2/2026");
    EXPECT_EQ(s.db.getStatusHours(from, to), 0);
    ASSERT_EQ(s.rec.shown.size(), 1);
    EXPECT_TRUE(s.rec.shown[0].text.contains(
        "DataZQ-GetStatusHours\r\nQuery: Select * from Status where StatusDescription='MinLog'"));
}

TEST(SettingValues, WholeNumbersStayInTheSixteenBitRangeAfterRounding) {
    // The range is tested after rounding: 32767.4 becomes 32767 and fits, while 32767.5 becomes
    // 32768 and does not. At the lower end -32768.5 has to count as -32769. Text that is no finite
    // number gives no value, rather than 0.
    const std::pair<const char*, std::optional<int>> cases[] = {{"32767", 32767},
                                                                {"32767.4", 32767},
                                                                {"32767.5", std::nullopt},
                                                                {"-32768", -32768},
                                                                {"-32768.4", -32768},
                                                                {"-32768.5", std::nullopt},
                                                                {" 12 ", 12},
                                                                {"nan", std::nullopt},
                                                                {"inf", std::nullopt},
                                                                {"1e300", std::nullopt},
                                                                {"x", std::nullopt},
                                                                {"", std::nullopt}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SettingValues::wholeNumber(text), expected) << text;
}

TEST(SettingValues, LeadingNumberReadsWhatANumericPrefixParserReads) {
    // Reading stops at the first character that cannot continue the number. An exponent without
    // digits is dropped, so "1e+" is 1 and "4ever" is 4, and D serves as an exponent letter like
    // E. &H1F is 16 + 15 = 31 and &O17 is 8 + 7 = 15, but 8 is no octal digit, so &O8 is 0. A
    // number too large for a double gives 0, not infinity.
    const std::pair<const char*, double> cases[] = {
        {"12", 12},    {"3rd", 3},       {"-5", -5},    {".5", 0.5},      {"  0.05 x", 0.05},
        {"1e3", 1000}, {"2.5E-1", 0.25}, {"1D2", 100},  {"1e", 1},        {"1e+", 1},
        {"4ever", 4},  {"&H1F", 31},     {"&h1fz", 31}, {"&O17", 15},     {"&O8", 0},
        {"&H", 0},     {"0", 0},         {"$5", 0},     {"none", 0},      {"", 0},
        {"-", 0},      {".", 0},         {"1e999", 0},  {"12.5.3", 12.5}, {"e5", 0}};
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(SettingValues::leadingNumber(QString::fromUtf8(text)), expected) << text;
}

TEST(SettingValues, ACheckSettingIsOnForANonzeroNumberOrTrue) {
    // The whole text must be a number or the word true, with spaces around it allowed. "1x" is
    // therefore off, although leadingNumber would read a 1 from it.
    const std::pair<const char*, bool> cases[] = {
        {"1", true},  {"-1", true},   {"2.5", true},    {"True", true}, {"TRUE", true}, {" true ", true},
        {"0", false}, {"0.0", false}, {"False", false}, {"", false},    {"yes", false}, {"1x", false}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SettingValues::isOn(QString::fromUtf8(text)), expected) << text;
}
