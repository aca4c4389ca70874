/*
 * Pins down the stored layout that the rest of the program relies on: table names, column order,
 * how keys are given out, and the settings a new database starts with. The layout tests ask Schema
 * alone. The others first make a file with createBlankDatabase and then read it through a separate
 * Connection, so they see what was really written. The last test feeds a short text to the
 * settings parser without a database.
 */
#include "data/Connection.h"
#include "data/Schema.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

// Order matters as well as content: rows are read and compared by column position elsewhere in
// these tests, and a column moved or added changes those texts.
TEST(Schema, SeventeenTablesWithTheirColumnsInStoredOrder) {
    const QStringList tables = Schema::tables();
    EXPECT_EQ(tables, (QStringList{"Address", "Company", "Contact", "Position", "Document", "History", "Event", "Question",
                                   "CProfile", "JProfile", "Target", "UProfile", "Status", "ContactRecovery",
                                   "PositionRecovery", "EventRecovery", "TargetRecovery"}));
    // The count catches a column added or lost anywhere, while the run catches a change of order
    // or spelling in the part it covers.
    struct Case {
        const char* table;
        int count;
        QStringList some; // a run of columns that must stand in this order
    };
    const Case cases[] = {
        {"Address", 16, {"AddressKey", "Address1", "Address2", "City", "State", "Zip", "Country", "Phone1"}},
        {"Company", 7, {"CompanyKey", "Name", "ShortName", "AddressKey", "Industry", "Notes", "EntryDate"}},
        {"Contact", 19, {"LastContact", "EventKey", "ContactList", "DocumentList", "CompanyKey", "ContactLevel", "EntryDate"}},
        {"Position", 37, {"Hired", "HiredMedium", "PersonalRanking", "OfferStatus", "Source", "ContactList", "CompanyKey", "Expires"}},
        {"Document", 10, {"ResumeKey", "Document", "Version", "Target", "Sent", "CreationDate", "Style", "Notes", "Path", "Type"}},
        {"History", 12, {"HistoryKey", "ContactKey", "ContactCount", "Medium", "Length", "Topic", "Details", "Location", "Return"}},
        {"Event", 15, {"EventKey", "Event", "EventDate", "EventTime", "EventDuration", "AMPM", "Reminder1"}},
        {"Question", 7, {"QKey", "Question", "AnswerCount", "AnswerPref", "Answers", "AnswerType", "ProfileType"}},
        {"CProfile", 6, {"CProfileKey", "CompanyKey", "QAns", "PR", "QCount", "TemplateKey"}},
        {"JProfile", 7, {"JProfileKey", "PositionKey", "Qans", "PR", "QCount", "TemplateKey", "CompanyKey"}},
        {"Target", 25, {"ExecCEO", "Exec1", "Exec2", "Exec3", "Exec4", "BusinessUnits", "Public", "TargetURL", "Rank"}},
        {"UProfile", 17, {"Function3", "Index", "ExperienceTime", "Location", "Notes", "Subcategory", "Subtitle"}},
        {"Status", 4, {"StatusKey", "StatusDescription", "StatusDate", "StatusValue"}},
    };
    for (const auto& c : cases) {
        const QStringList cols = Schema::columns(QString::fromUtf8(c.table));
        EXPECT_EQ(cols.size(), c.count) << c.table;
        // The run may start anywhere in the table. For Company it starts at 0 and takes all 7
        // columns; for Contact it covers 7 of the 19. A missing first column gives -1, and the
        // assertion ends the test before mid is called with it.
        const int start = static_cast<int>(cols.indexOf(c.some.first()));
        ASSERT_GE(start, 0) << c.table;
        EXPECT_EQ(cols.mid(start, c.some.size()), c.some) << c.table;
    }
    // The recovery tables carry the same columns under the same names.
    for (const char* t : {"Contact", "Position", "Event", "Target"})
        EXPECT_EQ(Schema::columns(QString::fromUtf8(t) + QStringLiteral("Recovery")), Schema::columns(QString::fromUtf8(t)));
    // Lookup ignores case but answers in the table's own spelling, which differs between the two
    // profile tables: QAns in CProfile, Qans in JProfile.
    EXPECT_EQ(Schema::columnName(QStringLiteral("cprofile"), QStringLiteral("qans")), QStringLiteral("QAns"));
    EXPECT_EQ(Schema::columnName(QStringLiteral("jprofile"), QStringLiteral("QANS")), QStringLiteral("Qans"));
    // A text that is not exactly a table name gives an empty string, so SQL appended to a name
    // does not pass as one.
    EXPECT_EQ(Schema::tableName(QStringLiteral("Company; DROP TABLE x")), QString());
}

// Stored rows refer to each other by key, so a key given to a second company would attach the old
// company's rows to it.
TEST(Schema, AutomaticKeysAreNeverReusedAndTargetAndQuestionKeysArePlainNumbers) {
    TestEnvironment env;
    QString error;
    ASSERT_TRUE(Schema::createBlankDatabase(env.databasePath(), {}, &error));
    Connection c;
    c.open(env.databasePath());
    c.execute(QStringLiteral("INSERT INTO Company (Name) VALUES ('A')"));
    c.execute(QStringLiteral("INSERT INTO Company (Name) VALUES ('B')"));
    // The row deleted is the one with the highest key. A plain SQLite row id would be the highest
    // left plus one, which is 2 again; the 3 expected below shows that used keys are remembered.
    c.execute(QStringLiteral("DELETE FROM Company WHERE CompanyKey=2"));
    c.execute(QStringLiteral("INSERT INTO Company (Name) VALUES ('C')"));
    EXPECT_EQ(c.lastInsertRowId(), 3);
    EXPECT_EQ(Schema::autoKeyColumn(QStringLiteral("Company")), QStringLiteral("CompanyKey"));
    // The key column cannot be derived from the table's name: Document's is ResumeKey.
    EXPECT_EQ(Schema::autoKeyColumn(QStringLiteral("Document")), QStringLiteral("ResumeKey"));
    // An empty answer means that the database does not number the table's rows, so whoever inserts
    // one must supply the key.
    EXPECT_EQ(Schema::autoKeyColumn(QStringLiteral("Target")), QString());
    EXPECT_EQ(Schema::autoKeyColumn(QStringLiteral("Question")), QString());
    EXPECT_EQ(Schema::autoKeyColumn(QStringLiteral("History")), QString());
    // Two targets can hold one place while the targets window renumbers them.
    c.execute(QStringLiteral("INSERT INTO Target (TargetKey, Name) VALUES (1, 'X')"));
    // Fails if TargetKey is ever made unique or a primary key.
    EXPECT_NO_THROW(c.execute(QStringLiteral("INSERT INTO Target (TargetKey, Name) VALUES (1, 'Y')")));
    // A key beyond 16 bits is kept whole.
    c.execute(QStringLiteral("INSERT INTO Company (CompanyKey, Name) VALUES (40000, 'Big')"));
    // Numbering goes on from the highest key stored, also when that key was given explicitly:
    // 40000 leads to 40001.
    c.execute(QStringLiteral("INSERT INTO Company (Name) VALUES ('Next')"));
    EXPECT_EQ(c.lastInsertRowId(), 40001);
}

// The second createBlankDatabase call uses the path of the file just made. It must return false,
// since otherwise a user's data could be replaced by an empty database.
TEST(Schema, BlankDatabaseHoldsTheInitialSettingsAndRefusesToOverwrite) {
    TestEnvironment env;
    QString error;
    const auto settings = Schema::initialSettings();
    ASSERT_FALSE(settings.isEmpty());
    ASSERT_TRUE(Schema::createBlankDatabase(env.databasePath(), settings, &error));
    Connection c;
    c.open(env.databasePath());
    // One row for each setting: none is dropped and none is stored twice.
    EXPECT_EQ(c.execute(QStringLiteral("SELECT * FROM Status"))->recordCount(), settings.size());
    RecordsetPtr td = c.execute(QStringLiteral("SELECT StatusValue FROM Status WHERE StatusDescription='TimeDelta'"));
    // Stops here when the row is missing, because the next line reads rows()[0].
    ASSERT_EQ(td->recordCount(), 1);
    EXPECT_EQ(td->rows()[0][0].toString(), QStringLiteral("10"));
    // No company data server ships: Web Fill says so until one is set in Options.
    RecordsetPtr server = c.execute(
        QStringLiteral("SELECT StatusValue FROM Status WHERE StatusDescription='CompanyDataServer'"));
    ASSERT_EQ(server->recordCount(), 1);
    EXPECT_EQ(server->rows()[0][0].toString(), QString());
    EXPECT_EQ(c.execute(QStringLiteral("SELECT * FROM Company"))->recordCount(), 0);
    EXPECT_FALSE(Schema::createBlankDatabase(env.databasePath(), settings, &error));
}

// The text mixes both line endings. Its comment line and its blank line give nothing, which leaves
// three settings. The tab ends the name, so the space in "x y" belongs to the value, and a name
// with nothing after its tab is kept with an empty value.
TEST(Schema, SettingsTextParsesNamesAndValues) {
    const auto s = Schema::parseSettings(QStringLiteral("# comment\r\nA\t1\r\n\r\nPDFViewer\t\nB\tx y\n"));
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0], Schema::Setting("A", "1"));
    EXPECT_EQ(s[1], Schema::Setting("PDFViewer", ""));
    EXPECT_EQ(s[2], Schema::Setting("B", "x y"));
}
