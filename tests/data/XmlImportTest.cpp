/*
 * Tests dataZQ::importXML, which reads a backup file either as a restore, replacing the tables, or
 * as a merge that adds only what is missing. Each test sets up a database through the Import
 * fixture, writes a file by hand or with createXML, imports it, and reads the result back with SQL
 * or compares it through DatabaseContent. Keys are renumbered on import, so the tests look up new
 * keys by name or compare content without keys. Failed imports must leave the database as it was,
 * show one message and release globalZQ::modalBusy. The shared status text in
 * globalZQ::xmlImportStatus is checked alongside.
 */
#include "bench/DatabaseGenerator.h"
#include "data/Connection.h"
#include "data/DateText.h"
#include "data/Schema.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "tests/data/DatabaseContent.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// db is a pointer and not a reference, because useFreshDatabase makes the fixture switch to
// another gateway halfway through a test. As in any class, the members are set up in the order
// they are declared, so env exists before db is taken from it.
struct Import {
    TestEnvironment env;
    dataZQ* db = &env.openDatabase();
    MessageRecorder rec;

    // Fills the database at env.databasePath() through a separate connection that lasts only for
    // this call.
    void fill(int companies) {
        Connection c;
        c.open(env.databasePath());
        bench::fillDatabase(c, companies);
    }
    // Replaces any earlier file of that name and returns its full path, which is what importXML
    // takes. createXML, in contrast, takes a name inside the program folder.
    QString write(const QString& name, const QByteArray& content) {
        QFile f(env.file(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return env.file(name);
    }
    // Points the shared gateway at a new blank database.
    void useFreshDatabase(const QString& fileName) {
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // function, not the calling test.
        QString error;
        ASSERT_TRUE(Schema::createBlankDatabase(env.file(fileName), Schema::initialSettings(), &error))
            << error.toStdString();
        // The order matters: the old gateway is dropped, the data source is changed, and only then
        // does data() open a gateway, which now finds the new file. The old db pointer is no good
        // after the reset, so it is set again at once, and tests must not keep copies of it.
        globalZQ::sharedData.reset();
        env.setDataSource(env.file(fileName));
        db = &globalZQ::data();
    }
    // Returns the first column of each row as text. A failed query and a Null get markers of their
    // own, so neither can be mistaken for an empty result or an empty text in a comparison.
    QStringList column(const QString& sql, const QVariantList& params = {}) {
        QStringList out;
        const RecordsetPtr r = db->getExecQueryRecords(sql, params);
        if (!r) return {QStringLiteral("<failed>")};
        for (const auto& row : r->rows())
            out << (row[0].isNull() ? QStringLiteral("<Null>") : variantText(row[0]));
        return out;
    }
    // Gives the first row's value, or a marker when there is no row. Callers that go on to toInt()
    // get 0 for any of the markers, since none of them is a number.
    QString value(const QString& sql, const QVariantList& params = {}) {
        const QStringList v = column(sql, params);
        return v.isEmpty() ? QStringLiteral("<none>") : v.first();
    }
};

// The records of a small backup file, with their Data elements; Restore and extra tables around them.
QByteArray backup(bool restore, const QByteArray& tables) {
    // The tables text goes in unchecked, so a test can pass repeated elements, broken values or
    // elements in any order.
    return (restore ? QByteArray("<Zarqen Restore=\"1\">") : QByteArray("<Zarqen>")) + tables + "</Zarqen>";
}
// Empty elements for the six tables that a restore demands in addition to Company and Document. A
// restore file without one of them is refused, while a merge does without them.
const QByteArray kRestoreOnlyTables =
    "<Data Table=\"CProfile\"/><Data Table=\"JProfile\"/><Data Table=\"Question\"/>"
    "<Data Table=\"Event\"/><Data Table=\"Target\"/><Data Table=\"UProfile\"/>";

} // namespace

// Makes two round trips: database to file to an empty database, then from there to a second file
// and over a database full of other records. Content is compared without keys because an import
// gives every company, contact and similar record a new one.
TEST(XmlRoundTrip, AGeneratedDatabaseComesBackWholeUnderNewKeys) {
    Import t;
    t.fill(12);
    // An address with nearly all its columns set to empty text, which has to come back the same
    // after the file has carried it.
    t.db->execQuery(
        "INSERT INTO Address(Address1,Address2,City,State,Zip,Country,Phone1,Phone2,Phone3,Fax,Email1,Email2,"
        "URL1,URL2,EntryDate) VALUES('x','','','','','USA','','','','','','','','','1/1/01')");
    // The name would end the statement and drop a table if the import pasted values into its SQL.
    // The note holds control characters and the literal text "&amp;", which must be escaped once
    // more on writing so that reading does not turn it into a lone ampersand.
    t.db->execQuery("INSERT INTO Company(Name,ShortName,AddressKey,Industry,Notes,EntryDate) "
                    "VALUES(?,'',(SELECT max(AddressKey) FROM Address),'',?,'')",
                    {"x'); DROP TABLE Company; --", "ctrl \t\r\n & <tag attr=\"v\">&amp;</tag>"});
    const auto before = DatabaseContent::withoutKeys(*t.db);
    // Twelve generated companies and the one added by hand. The check makes sure that the
    // comparison further down has real content on both sides.
    ASSERT_EQ(before.value("Company").size(), 13);
    ASSERT_TRUE(t.db->createXML("backup.xml", true));

    // Into an empty database: same content, keys renumbered consistently.
    t.useFreshDatabase("fresh.db");
    EXPECT_TRUE(t.db->importXML(t.env.file("backup.xml")));
    EXPECT_EQ(globalZQ::xmlImportStatus, "Import Complete");
    const auto restored = DatabaseContent::withoutKeys(*t.db);
    EXPECT_EQ(DatabaseContent::difference(before, restored), "");

    // Backing the restored database up and restoring that over a database full of other records.
    ASSERT_TRUE(t.db->createXML("again.xml", true));
    // This database is filled through a connection of its own below, because the fixture's fill
    // works on env.databasePath().
    t.useFreshDatabase("other.db");
    Connection c;
    c.open(t.env.file("other.db"));
    bench::fillDatabase(c, 5, 99);
    EXPECT_TRUE(t.db->importXML(t.env.file("again.xml")));
    // Compared with the state before the first export, not with the first restored copy, so a loss
    // in either round trip shows.
    EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::withoutKeys(*t.db)), "");
    EXPECT_TRUE(t.rec.shown.isEmpty());
    EXPECT_FALSE(globalZQ::modalBusy);
}

// Builds pairs of contacts, positions, companies and documents that have the same names but
// different content and links. An import that recognised records by name would fold each pair into
// one or hand one twin's history, answers or address to the other. A restore must go by the file's
// keys alone.
TEST(XmlRestore, RecordsThatShareANameAllComeBackEachWithWhatBelongsToIt) {
    Import t;
    t.fill(3);
    // A copy of a row under a new key, with some values changed; the new key.
    const auto copy = [&](const QString& table, const QString& keyColumn, int key,
                          const QMap<QString, QVariant>& changes) {
        // Reads the whole source row, so the copy carries every column without the test having to
        // list them.
        const RecordsetPtr r = t.db->getExecQueryRecords(
            QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(table, keyColumn), {key});
        QStringList columns, marks;
        QVariantList values;
        for (int i = 0; i < r->fieldCount(); ++i) {
            const QString column = r->fieldName(i);
            // The key is left out of the INSERT, so the database assigns a new one, which is read
            // back at the end.
            if (column == keyColumn) continue;
            // Column names are quoted because some could be SQL words.
            columns << Schema::quoted(column);
            marks << QStringLiteral("?");
            // Takes the changed value if there is one for this column, and otherwise the value of
            // the source row.
            values << changes.value(column, r->rows().front()[i]);
        }
        EXPECT_TRUE(
            t.db->execQuery(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                                .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                            values));
        // Gives the key of the row just inserted. The callers use it to link further copies to
        // this one, so it must be read before anything else goes into the table.
        return t.db->getLastKeyInTable(table, keyColumn);
    };
    // The lowest keys are taken so that the originals are fixed rows of the generated data: a
    // company, a contact and a position of that company, and a document.
    const int company = t.value("SELECT min(CompanyKey) FROM Company").toInt();
    const int contact = t.value("SELECT min(ContactKey) FROM Contact WHERE CompanyKey=?", {company}).toInt();
    const int position =
        t.value("SELECT min(PositionKey) FROM Position WHERE CompanyKey=?", {company}).toInt();
    const int document = t.value("SELECT min(ResumeKey) FROM Document").toInt();
    // Finds the address of a contact or company, so that its copy can have an address row of its
    // own instead of sharing one.
    const auto addressOf = [&](const QString& table, const QString& keyColumn, int key) {
        return t.value(QStringLiteral("SELECT AddressKey FROM %1 WHERE %2=?").arg(table, keyColumn), {key})
            .toInt();
    };

    // A second contact of the same name at the same company, with notes, an address and a history of their
    // own, named in another contact's list, a position's list and an event.
    const int twinAddress = copy("Address", "AddressKey", addressOf("Contact", "ContactKey", contact),
                                 {{"Address1", "2 Other Street"}});
    // The name and the company stay the same as in the original. The note, the address and the
    // emptied list are what tell the twins apart afterwards.
    const int twin = copy("Contact", "ContactKey", contact,
                          {{"Notes", "the other one"}, {"AddressKey", twinAddress}, {"ContactList", ""}});
    // Copies the original's history to the twin. A history key is the contact's key and the
    // entry's count, so entry 2 of a twin with key 19 gets "19-2". The details are prefixed, so an
    // entry that ends up with the wrong twin changes the comparison.
    for (const QString& count : t.column("SELECT ContactCount FROM History WHERE ContactKey=?", {contact}))
        t.db->execQuery("INSERT INTO History SELECT ?, ?, ContactCount, Medium, Length, Topic, "
                        "'theirs: ' || Details, Location, \"Return\", NextCall, ContactDate, DocumentXfer "
                        "FROM History WHERE ContactKey=? AND ContactCount=?",
                        {QStringLiteral("%1-%2").arg(twin).arg(count), twin, contact, count});
    // The original now lists its own twin, so the translation of key lists is tested on a key
    // whose name alone does not identify it.
    t.db->execQuery("UPDATE Contact SET ContactList=? WHERE ContactKey=?", {QString::number(twin), contact});
    // A second position of one title at that company, with answers of its own and an event.
    const int twinPosition = copy("Position", "PositionKey", position,
                                  {{"Notes", "the other one"}, {"ContactList", QString::number(twin)}});
    // Answers with a value of their own, tied to the second position, so they show whether the
    // profile followed the right one.
    t.db->execQuery("INSERT INTO JProfile(PositionKey,Qans,PR,QCount,TemplateKey,CompanyKey) "
                    "VALUES(?,'#9#',3,1,1,?)",
                    {twinPosition, company});
    copy("Event", "EventKey", t.value("SELECT min(EventKey) FROM Event").toInt(),
         {{"PositionKey", twinPosition}, {"ContactKey", twin}, {"CompanyKey", company}});
    // A second company of the same name, with its own address, answers and a contact of the first one's
    // name; and a second document of one name, in the twin's document list.
    const int twinCompany =
        copy("Company", "CompanyKey", company,
             {{"Notes", "the other one"},
              {"AddressKey", copy("Address", "AddressKey", addressOf("Company", "CompanyKey", company),
                                  {{"City", "Elsewhere"}})}});
    // A third contact of that name, this time at the second company, so neither the name nor the
    // company's name can identify it.
    copy("Contact", "ContactKey", contact,
         {{"CompanyKey", twinCompany},
          {"AddressKey", copy("Address", "AddressKey", twinAddress, {{"City", "Elsewhere"}})},
          {"ContactList", QString::number(twin)}});
    t.db->execQuery("INSERT INTO CProfile(CompanyKey,QAns,PR,QCount,TemplateKey) VALUES(?,'#8#',2,1,1)",
                    {twinCompany});
    const int twinDocument = copy("Document", "ResumeKey", document, {{"Version", "the other one"}});
    // Done last because the key of the second document exists only now.
    t.db->execQuery("UPDATE Contact SET DocumentList=? WHERE ContactKey=?",
                    {QString::number(twinDocument), twin});

    // Taken after all the copies are in place, so it covers the twins and their links.
    const auto before = DatabaseContent::withoutKeys(*t.db);
    ASSERT_TRUE(t.db->createXML("restore.xml", true));
    // The file is restored over the database it came from. The old rows are still there when the
    // import starts and must be replaced, not matched or doubled.
    ASSERT_TRUE(t.db->importXML(t.env.file("restore.xml")));
    EXPECT_EQ(DatabaseContent::difference(before, DatabaseContent::withoutKeys(*t.db)), "");
    EXPECT_TRUE(t.rec.shown.isEmpty());
}

// Spells out what a restore does with each column: which keys are translated, which stay as they
// are, and what an empty or absent attribute becomes. The file is written by hand, with keys that
// differ from those the database will assign.
TEST(XmlRestore, ReplacesTheTablesTranslatesKeysOnceAndKeepsWhatTheFileCarries) {
    Import t;
    // This company is not in the file and must be gone afterwards, while the recovery row belongs
    // to a table that no backup carries and must stay.
    t.db->execQuery("INSERT INTO Company(Name,AddressKey) VALUES('Old',0)");
    t.db->execQuery("INSERT INTO ContactRecovery(ContactKey,FirstName) VALUES(5,'Kept')");
    // The settings are read before the import and compared at the end, since a restore must not
    // touch them.
    const QStringList status =
        t.column("SELECT StatusDescription || '=' || StatusValue FROM Status ORDER BY StatusKey");
    // The file has gaps on purpose: some attributes are empty, some are missing, and some keys
    // point to records it does not hold. Keys such as 10, 40 and 8 are far from the first keys of
    // a table, so a value that was not translated is easy to see.
    const QByteArray file = backup(
        true,
        "<Data Table=\"Address\"><Record AddressKey=\"10\" Address1=\"A\" Country=\"\" EntryDate=\"\"/>"
        "<Record AddressKey=\"11\" Address1=\"B\" Country=\"Canada\" EntryDate=\"1/2/03\"/>"
        "<Record AddressKey=\"12\" Address1=\"C\"/></Data>"
        "<Data Table=\"Company\"><Record CompanyKey=\"40\" Name=\"Acme\" AddressKey=\"10\" "
        "EntryDate=\"5/6/2020\"/></Data>"
        // File key 2 comes first and gets the first new key: "1,2" must become the new keys of 1 and 2, once
        // each.
        "<Data Table=\"Contact\"><Record ContactKey=\"2\" FirstName=\"Bo\" LastName=\"Two\" "
        "AddressKey=\"11\" "
        "CompanyKey=\"40\" ContactList=\"1,2,77,,x\" DocumentList=\"9\" ContactLevel=\"57\" EventKey=\"\" "
        "LastContact=\"\" EntryDate=\"2/3/2024\"/>"
        "<Record ContactKey=\"1\" FirstName=\"Al\" LastName=\"One\" AddressKey=\"12\" CompanyKey=\"40\" "
        "ContactList=\"2\" LastContact=\"4/4/2004\"/></Data>"
        "<Data Table=\"History\"><Record HistoryKey=\"2-1\" ContactKey=\"2\" ContactCount=\"1\" "
        "Return=\"Other\"/>"
        "<Record HistoryKey=\"2-2\" ContactKey=\"2\" ContactCount=\"2\"/></Data>"
        "<Data Table=\"Position\"><Record PositionKey=\"8\" Title=\"Dev\" CompanyKey=\"40\" "
        "ContactList=\"1\" "
        "SentResume=\"3/3/2023\" SentResumeMedium=\"4\" Expires=\"\"/></Data>"
        "<Data Table=\"Document\"><Record ResumeKey=\"9\" Document=\"CV\" Sent=\"\"/></Data>"
        "<Data Table=\"CProfile\"><Record CProfileKey=\"3\" CompanyKey=\"40\" QAns=\"#2#\" PR=\"9\" "
        "QCount=\"1\" "
        "TemplateKey=\"1\"/></Data>"
        "<Data Table=\"JProfile\"><Record JProfileKey=\"3\" PositionKey=\"8\" CompanyKey=\"40\" "
        "Qans=\"#1#\"/></Data>"
        "<Data Table=\"Question\"><Record QKey=\"7\" Question=\"Q?\" ProfileType=\"1\"/></Data>"
        "<Data Table=\"Event\"><Record Event=\"Call\" PositionKey=\"8\" ContactKey=\"1\" CompanyKey=\"0\"/>"
        "<Record Event=\"Free\" PositionKey=\"\" ContactKey=\"55\" CompanyKey=\"40\"/></Data>"
        "<Data Table=\"Target\"><Record TargetKey=\"\" Name=\"T1\" CompanyKey=\"40\"/>"
        "<Record TargetKey=\"\" Name=\"T2\" CompanyKey=\"\"/><Record TargetKey=\"9\" Name=\"T3\"/></Data>"
        "<Data Table=\"UProfile\"><Record Title=\"U\" Index=\"Index\" EntryDate=\"\"/></Data>");
    ASSERT_TRUE(t.db->importXML(t.write("restore.xml", file)));
    EXPECT_EQ(globalZQ::xmlImportStatus, "Import Complete");

    // The new keys are looked up by name, because the test does not rely on the numbers the
    // database assigns.
    const QString acme = t.value("SELECT CompanyKey FROM Company WHERE Name='Acme'");
    const QString bo = t.value("SELECT ContactKey FROM Contact WHERE FirstName='Bo'");
    const QString al = t.value("SELECT ContactKey FROM Contact WHERE FirstName='Al'");
    const QString dev = t.value("SELECT PositionKey FROM Position WHERE Title='Dev'");
    const QString cv = t.value("SELECT ResumeKey FROM Document WHERE Document='CV'");
    EXPECT_EQ(t.column("SELECT Name FROM Company"), QStringList{"Acme"});
    EXPECT_EQ(t.value("SELECT EntryDate FROM Company"), "5/6/2020");
    // Addresses: the file's country and date when given, "USA" and today when empty; unread ones dropped.
    EXPECT_EQ(
        t.column("SELECT Address1 || ':' || Country || ':' || EntryDate FROM Address ORDER BY Address1"),
        (QStringList{"A:USA:" + DateText::today(), "B:Canada:1/2/03", "C:USA:" + DateText::today()}));
    // Suppose Bo, file key 2, gets the new key 1 and Al, file key 1, gets 2. Then "1,2" must
    // become "2,1". Replacing one key after the other would turn it first into "2,2" and then into
    // "1,1". Entries with no match, here 77, the empty one and x, stay where they are.
    EXPECT_EQ(t.value("SELECT ContactList FROM Contact WHERE FirstName='Bo'"), al + "," + bo + ",77,,x");
    EXPECT_EQ(t.value("SELECT ContactList FROM Contact WHERE FirstName='Al'"), bo);
    // The document list is translated through the documents' own map, from file key 9 to the new
    // key.
    EXPECT_EQ(t.value("SELECT DocumentList FROM Contact WHERE FirstName='Bo'"), cv);
    // An empty EventKey becomes 0 and an empty LastContact becomes Null, while a given level and
    // entry date are kept. typeof is used because joining a Null with || would make the whole text
    // Null.
    EXPECT_EQ(
        t.column("SELECT ContactLevel || ':' || EventKey || ':' || EntryDate || ':' || typeof(LastContact) "
                 "FROM Contact WHERE FirstName='Bo'"),
        QStringList{"57:0:2/3/2024:null"});
    // Al's record has no ContactLevel and no EntryDate at all. The level falls back to 0 and the
    // date to Null, not to today as it does for an address.
    EXPECT_EQ(t.column("SELECT ContactLevel || ':' || typeof(EntryDate) || ':' || LastContact FROM Contact "
                       "WHERE FirstName='Al'"),
              QStringList{"0:null:4/4/2004"});
    // The history key is rebuilt from the contact's new key and the count, so "2-1" does not
    // survive as text. The second entry has no Return attribute and gets an empty text, since a
    // Null would have made the whole row read as Null.
    EXPECT_EQ(
        t.column(
            "SELECT HistoryKey || ':' || ContactKey || ':' || \"Return\" FROM History ORDER BY HistoryKey"),
        (QStringList{bo + "-1:" + bo + ":Other", bo + "-2:" + bo + ":"}));
    // The position carries neither CompanyResearch nor its medium, and its Expires is empty. Both
    // dates become 12/31/1999 and the medium becomes Null, while the dates and medium the file
    // does give are kept.
    EXPECT_EQ(t.column("SELECT ContactList || ':' || CompanyResearch || ':' || (CompanyResearchMedium IS "
                       "NULL) || ':' || "
                       "SentResume || ':' || SentResumeMedium || ':' || Expires FROM Position"),
              QStringList{al + ":12/31/1999:1:3/3/2023:4:12/31/1999"});
    // An empty Sent date becomes Null here, unlike the fixed date that positions get.
    EXPECT_EQ(t.value("SELECT typeof(Sent) FROM Document"), "null");
    // Company key 40 of the file must have become Acme's new key in the answers as well.
    EXPECT_EQ(t.column("SELECT CompanyKey || ':' || QAns FROM CProfile"), QStringList{acme + ":#2#"});
    EXPECT_EQ(t.column("SELECT PositionKey || ':' || CompanyKey || ':' || Qans FROM JProfile"),
              QStringList{dev + ":" + acme + ":#1#"});
    // Questions keep the key they have in the file.
    EXPECT_EQ(t.column("SELECT QKey || ':' || Question FROM Question"), QStringList{"7:Q?"});
    // Event keys follow the maps; a key the file did not bring stays, an empty one is Null.
    EXPECT_EQ(
        t.column("SELECT Event || ':' || ifnull(PositionKey,'N') || ':' || ContactKey || ':' || CompanyKey "
                 "FROM Event ORDER BY Event"),
        (QStringList{"Call:" + dev + ":" + al + ":0", "Free:N:55:" + acme}));
    // Targets keep the CompanyKey of their file and their place; an empty place is their place in the file.
    EXPECT_EQ(
        t.column(
            "SELECT TargetKey || ':' || Name || ':' || ifnull(CompanyKey,'N') FROM Target ORDER BY Name"),
        (QStringList{"1:T1:40", "2:T2:N", "9:T3:N"}));
    // An empty entry date in the self-profile becomes the fixed date, as for a position.
    EXPECT_EQ(t.column("SELECT \"Index\" || ':' || EntryDate FROM UProfile"),
              QStringList{"Index:12/31/1999"});
    // Settings and recovery copies are not part of a backup.
    EXPECT_EQ(t.column("SELECT StatusDescription || '=' || StatusValue FROM Status ORDER BY StatusKey"),
              status);
    EXPECT_EQ(t.column("SELECT FirstName FROM ContactRecovery"), QStringList{"Kept"});
    EXPECT_TRUE(t.rec.shown.isEmpty());
}

// The database and the file overlap in one company, one contact, one position and one document.
// The test follows each file key to the row it must stand for: an existing row when the name
// matches, otherwise a newly added one. Lists in added rows are translated through the same maps.
TEST(XmlMerge, AddsOnlyWhatIsMissingAndLeavesExistingRowsAlone) {
    Import t;
    t.db->execQuery("INSERT INTO Address(Address1,Country) VALUES('Old street','USA')");
    t.db->execQuery("INSERT INTO Company(Name,AddressKey,Notes) VALUES('Acme',1,'db notes')");
    // Ann's list holds 2, which is also Bob's key in the file. If the merge translated the lists
    // of existing rows too, this value would change.
    t.db->execQuery("INSERT INTO Contact(FirstName,LastName,CompanyKey,AddressKey,ContactList) "
                    "VALUES('Ann','Lee',1,1,'2')");
    // The same trap for a position: its 3 is also a contact key in the file and must stay 3.
    t.db->execQuery("INSERT INTO Position(Title,CompanyKey,ContactList) VALUES('Engineer',1,'3')");
    t.db->execQuery("INSERT INTO Document(Document,Version) VALUES('CV','db')");
    t.db->execQuery("INSERT INTO Event(Event) VALUES('Mine')");
    // In this file company 7 is the existing Acme in other letters and company 8 is new. Contact 1
    // is the existing Ann, 2 and 3 are the same Bob twice, 4 is Cy at the new company, and 9 names
    // company 99, which the file does not have. Document 5 matches the existing CV and 6 is new.
    const QByteArray file = backup(
        false,
        "<Data Table=\"Address\"><Record AddressKey=\"1\" Address1=\"File street\"/>"
        "<Record AddressKey=\"2\" Address1=\"Bob street\"/><Record AddressKey=\"3\" Address1=\"Beta street\" "
        "Country=\"\" EntryDate=\"\"/><Record AddressKey=\"4\" Address1=\"Cy street\"/></Data>"
        "<Data Table=\"Company\"><Record CompanyKey=\"7\" Name=\"ACME\" AddressKey=\"1\" Notes=\"file "
        "notes\"/>"
        "<Record CompanyKey=\"8\" Name=\"Beta\" AddressKey=\"3\"/></Data>"
        "<Data Table=\"Contact\"><Record ContactKey=\"1\" FirstName=\"Ann\" LastName=\"Lee\" "
        "CompanyKey=\"7\" "
        "AddressKey=\"1\" Notes=\"file\"/>"
        "<Record ContactKey=\"2\" FirstName=\"Bob\" LastName=\"Ray\" CompanyKey=\"7\" AddressKey=\"2\" "
        "ContactList=\"1,3\" DocumentList=\"5,6\" ContactLevel=\"34\"/>"
        "<Record ContactKey=\"3\" FirstName=\"Bob\" LastName=\"Ray\" CompanyKey=\"7\" AddressKey=\"2\"/>"
        "<Record ContactKey=\"4\" FirstName=\"Cy\" LastName=\"Doe\" CompanyKey=\"8\" AddressKey=\"4\" "
        "ContactList=\"2\"/>"
        "<Record ContactKey=\"9\" FirstName=\"No\" LastName=\"Company\" CompanyKey=\"99\" "
        "AddressKey=\"1\"/></Data>"
        "<Data Table=\"History\"><Record ContactKey=\"1\" ContactCount=\"1\"/><Record ContactKey=\"2\" "
        "ContactCount=\"1\"/>"
        "<Record ContactKey=\"3\" ContactCount=\"1\"/><Record ContactKey=\"2\" ContactCount=\"2\"/></Data>"
        "<Data Table=\"Position\"><Record PositionKey=\"1\" Title=\"Engineer\" CompanyKey=\"7\" "
        "Notes=\"file\"/>"
        "<Record PositionKey=\"2\" Title=\"Manager\" CompanyKey=\"7\" ContactList=\"2,3\"/></Data>"
        "<Data Table=\"Document\"><Record ResumeKey=\"5\" Document=\"cv\" Version=\"file\"/>"
        "<Record ResumeKey=\"6\" Document=\"Letter\"/></Data>"
        "<Data Table=\"Event\"><Record Event=\"Theirs\"/></Data>");
    ASSERT_TRUE(t.db->importXML(t.write("merge.xml", file)));
    // A record that is left out does not make the import fail. It is counted in the closing
    // status, here the contact with company 99.
    EXPECT_EQ(globalZQ::xmlImportStatus,
              "Import Complete. 1 contact was left out: it belongs to no company of the file.");

    // The existing company (names compare ignoring case) keeps its row, notes and address.
    EXPECT_EQ(t.column("SELECT CompanyKey || ':' || Name || ':' || Notes || ':' || AddressKey FROM Company "
                       "WHERE Name='Acme'"),
              QStringList{"1:Acme:db notes:1"});
    EXPECT_EQ(t.value("SELECT Address1 FROM Address WHERE AddressKey=1"), "Old street");
    // Its missing contact is added once, under the existing key; rows that were there stay as they were.
    EXPECT_EQ(
        t.column("SELECT FirstName || ' ' || LastName FROM Contact WHERE CompanyKey=1 ORDER BY ContactKey"),
        (QStringList{"Ann Lee", "Bob Ray"}));
    // Bob is read as a single value, since the check above has shown that the two file records
    // gave one row.
    const QString bob = t.value("SELECT ContactKey FROM Contact WHERE FirstName='Bob'");
    const QString cy = t.value("SELECT ContactKey FROM Contact WHERE FirstName='Cy'");
    const QString letter = t.value("SELECT ResumeKey FROM Document WHERE Document='Letter'");
    EXPECT_EQ(t.value("SELECT ContactList || ':' || ifnull(Notes,'') FROM Contact WHERE FirstName='Ann'"),
              "2:");
    // Bob's contact list "1,3" becomes Ann's existing key 1 and Bob's own new key, since file key
    // 3 is a second Bob. His document list "5,6" becomes the existing CV, key 1, and the new
    // letter.
    EXPECT_EQ(t.value("SELECT ContactList || ':' || DocumentList || ':' || ContactLevel FROM Contact "
                      "WHERE FirstName='Bob'"),
              "1," + bob + ":1," + letter + ":34");
    // Cy belongs to another company, so the map of contact keys has to cover the whole file and
    // not just one company.
    EXPECT_EQ(t.value("SELECT ContactList FROM Contact WHERE FirstName='Cy'"), bob);
    // Only the new contact's own history comes over.
    EXPECT_EQ(t.column("SELECT HistoryKey FROM History ORDER BY HistoryKey"),
              (QStringList{bob + "-1", bob + "-2"}));
    // The new position lists "2,3", and both are Bob, so his key appears twice: the translation
    // keeps each place of the list and does not drop repeats. The empty part in the middle is the
    // Notes column.
    EXPECT_EQ(
        t.column(
            "SELECT Title || ':' || ifnull(Notes,'') || ':' || ContactList FROM Position WHERE CompanyKey=1 "
            "ORDER BY PositionKey"),
        (QStringList{"Engineer::3", "Manager:" + QString(":%1,%1").arg(bob)}));
    // Beta's address has an empty country and date and gets the defaults, in a merge as in a
    // restore.
    EXPECT_EQ(
        t.column("SELECT Address1 || ':' || Country || ':' || a.EntryDate FROM Address a JOIN Company c "
                 "ON c.AddressKey=a.AddressKey WHERE c.Name='Beta'"),
        QStringList{"Beta street:USA:" + DateText::today()});
    EXPECT_EQ(t.value("SELECT CompanyKey FROM Contact WHERE FirstName='Cy'"),
              t.value("SELECT CompanyKey FROM Company WHERE Name='Beta'"));
    // The existing document keeps its version although the file has another one. The added letter
    // has no version in the file and gets an empty text.
    EXPECT_EQ(t.column("SELECT Document || ':' || Version FROM Document ORDER BY ResumeKey"),
              (QStringList{"CV:db", "Letter:"}));
    EXPECT_EQ(t.column("SELECT FirstName FROM Contact WHERE FirstName='No'"), QStringList{});
    // A merge reads no events, profiles, questions, targets or self-profile entries.
    EXPECT_EQ(t.column("SELECT Event FROM Event"), QStringList{"Mine"});
    EXPECT_TRUE(t.rec.shown.isEmpty());

    // Merging the same file again adds nothing.
    const auto once = DatabaseContent::snapshot(*t.db);
    // This time the comparison is of snapshots and not of content without keys, as no row may be
    // added, renumbered or changed.
    ASSERT_TRUE(t.db->importXML(t.env.file("merge.xml")));
    EXPECT_EQ(DatabaseContent::snapshot(*t.db), once);
}

// The file declares two entities of its own, one with a text and one that points to a file on the
// system. Neither may be replaced: both references stay as literal text, and no other file is
// read. "&amp;", "&lt;" and the character reference "&#65;" are decoded as usual, to an ampersand,
// an opening bracket and "A".
TEST(XmlImport, ReadsNoDocumentTypeAndExpandsOnlyThePredefinedEntities) {
    Import t;
    const QByteArray file =
        "<!DOCTYPE Zarqen [<!ENTITY x \"expanded\"><!ENTITY ext SYSTEM \"file:///etc/passwd\">]>" +
        backup(false, "<Data Table=\"Company\"/><Data Table=\"Document\">"
                      "<Record ResumeKey=\"1\" Document=\"&x;&ext;&amp;&lt;&#65;\"/></Data>");
    ASSERT_TRUE(t.db->importXML(t.write("doctype.xml", file)));
    EXPECT_EQ(t.column("SELECT Document FROM Document"), QStringList{"&x;&ext;&<A"});
}

// An import can read a file in one pass or whole, and both ways must write the same rows in the
// same order. The history entries here are mixed between contacts, which an approach that handles
// one run of entries at a time could easily get wrong.
TEST(XmlRestore, HistoryEntriesInAnyOrderComeBackAsFromTheFileReadWhole) {
    // Entries of two contacts interleaved, a comment and blanks inside a run, an entry without a contact
    // and one of a contact of no company of the file between runs, and a second History element, which
    // is not read.
    const QByteArray tables =
        "<Data Table=\"Address\"><Record AddressKey=\"1\"/><Record AddressKey=\"2\"/><Record "
        "AddressKey=\"3\"/></Data>"
        "<Data Table=\"Company\"><Record CompanyKey=\"1\" Name=\"Acme\" AddressKey=\"1\"/></Data>"
        "<Data Table=\"Contact\"><Record ContactKey=\"7\" FirstName=\"Ann\" CompanyKey=\"1\" "
        "AddressKey=\"2\"/>"
        "<Record ContactKey=\"9\" FirstName=\"Bob\" CompanyKey=\"1\" AddressKey=\"3\"/></Data>"
        "<Data Table=\"History\">"
        "<Record ContactKey=\"7\" ContactCount=\"1\" Topic=\"a1\"/>\n <!-- kept apart -->\n"
        "<Record ContactKey=\"7\" ContactCount=\"2\" Topic=\"a2\"></Record>"
        "<Record ContactKey=\"9\" ContactCount=\"1\" Topic=\"b1\"/><Record ContactKey=\"\" Topic=\"none\"/>"
        "<Record ContactKey=\"7\" ContactCount=\"3\" Topic=\"a3\"/><Record ContactKey=\"4\" Topic=\"stray\"/>"
        "<Record ContactKey=\"9\" ContactCount=\"2\" Topic=\"b2\"/><Record ContactKey=\"7\" "
        "ContactCount=\"4\" "
        "Topic=\"a4\"/></Data>"
        "<Data Table=\"History\"><Record ContactKey=\"7\" ContactCount=\"5\" Topic=\"second "
        "element\"/></Data>"
        "<Data Table=\"Document\"/>" +
        kRestoreOnlyTables;
    // Indexed by the bool of the loop: place 0 is the file read in one pass and place 1 the file
    // read whole.
    QStringList restored[2];
    for (const bool whole : {false, true}) {
        // A new environment for each round, so both start from an empty database and assign the
        // same keys.
        Import t;
        // A document type makes the file one that is read whole.
        const QByteArray file =
            (whole ? QByteArray("<!DOCTYPE Zarqen>") : QByteArray()) + backup(true, tables);
        ASSERT_TRUE(t.db->importXML(t.write("history.xml", file))) << whole;
        // Ordered by rowid, which follows the order of insertion here. That way the check also
        // covers the order in which the import wrote the entries.
        restored[whole] = t.column(
            "SELECT h.HistoryKey || ' ' || c.FirstName || ' ' || h.Topic FROM History h JOIN Contact c ON "
            "c.ContactKey = h.ContactKey ORDER BY h.rowid");
    }
    // Ann's four entries come together before Bob's although the file mixes them. The entry
    // without a contact, the one of contact 4 and the one in the second History element are
    // missing.
    EXPECT_EQ(restored[false], (QStringList{"1-1 Ann a1", "1-2 Ann a2", "1-3 Ann a3", "1-4 Ann a4",
                                            "2-1 Bob b1", "2-2 Bob b2"}));
    EXPECT_EQ(restored[false], restored[true]);
}

// Some of the literals below are split in two because a \x escape takes in every hex digit that
// follows: "\xBFA" would be read as one escape and not as a byte and the letter A.
TEST(XmlImport, TextIsStoredAsQStringTakesItInWhateverItsBytes) {
    // Plain and multi-byte UTF-8, and what QString might treat apart: a byte-order mark, noncharacters,
    // overlong forms, surrogates, code points beyond U+10FFFF, cut sequences, lone continuation bytes.
    const QList<QByteArray> values{"plain",
                                   "Z\xC3\xBCrich",
                                   "\xE6\x97\xA5\xF0\x9F\x98\x80",
                                   "\xEF\xBB\xBF"
                                   "A",
                                   "\xEF\xBF\xBE",
                                   "\xEF\xB7\x90",
                                   "\xC0\x80",
                                   "\xED\xA0\x80",
                                   "\xF4\x90\x80\x80",
                                   "\xE2\x82",
                                   "\x80x",
                                   "a\xFF"
                                   "b"};
    // Each value goes into the Notes of a document of its own, named d0, d1 and so on, and is put
    // in as raw bytes. The names stay plain, so a row can be found whatever happened to its note.
    QByteArray records;
    for (int i = 0; i < values.size(); ++i)
        records += "<Record ResumeKey=\"" + QByteArray::number(i + 1) + "\" Document=\"d" +
                   QByteArray::number(i) + "\" Notes=\"" + values[i] + "\"/>";
    Import t;
    ASSERT_TRUE(t.db->importXML(
        t.write("bytes.xml",
                backup(false, "<Data Table=\"Company\"/><Data Table=\"Document\">" + records + "</Data>"))));
    // The expected text is what a trip through QString leaves: valid characters come back
    // unchanged, and broken bytes become U+FFFD, so 61 FF 62 is stored as 61 EF BF BD 62. The
    // query returns the stored bytes as hex digits, so no further decoding on the way back can
    // hide a difference.
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(t.value("SELECT hex(CAST(Notes AS BLOB)) FROM Document WHERE Document=?",
                          {QStringLiteral("d%1").arg(i)}),
                  QString::fromLatin1(QString::fromUtf8(values[i]).toUtf8().toHex().toUpper()))
            << values[i].toHex().toStdString();
}

// Runs a table of faulty files against one filled database. For each, the import must fail with
// its specific reason, show one message, release the busy flag and leave the database exactly as
// it was.
TEST(XmlImport, ABadFileChangesNothingAndSaysWhy) {
    Import t;
    t.fill(3);
    // A real backup serves as the base for two cases, one cut in half and one with a bad record
    // placed at the end of its contacts.
    ASSERT_TRUE(t.db->createXML("good.xml", true));
    const QByteArray good = QByteArray::fromStdString(t.env.readFile("good.xml").toStdString());
    const QByteArray company = "<Data Table=\"Company\"/>", document = "<Data Table=\"Document\"/>";
    const struct Case {
        const char* name;
        QByteArray content;
        const char* reason;
    } cases[] = {
        {"truncated", good.left(good.size() / 2), "is not well-formed XML"},
        {"empty", "", "is not well-formed XML (No document element found at line 1)"},
        {"no company table", backup(true, document + kRestoreOnlyTables),
         "has no Data element for table Company."},
        {"merge without documents", backup(false, company), "has no Data element for table Document."},
        {"restore without events", backup(true, company + document + "<Data Table=\"Target\"/>"),
         "has no Data element for table CProfile."},
        {"key not a number",
         backup(true, company + document + kRestoreOnlyTables +
                          "\n<Data Table=\"Contact\">\n<Record ContactKey=\"7x\" CompanyKey=\"1\"/></Data>"),
         "at line 3, the Contact record's ContactKey \"7x\" is not a whole number."},
        {"link key not a number",
         backup(true, company + document +
                          QByteArray(kRestoreOnlyTables)
                              .replace("<Data Table=\"Event\"/>",
                                       "<Data Table=\"Event\"><Record ContactKey=\"1;\"/></Data>")),
         "the Event record's ContactKey \"1;\" is not a whole number."},
        {"dangling address",
         backup(true, document + kRestoreOnlyTables +
                          "<Data Table=\"Address\"><Record AddressKey=\"1\"/></Data>"
                          "<Data Table=\"Company\"><Record CompanyKey=\"1\" AddressKey=\"1\"/></Data>"
                          "<Data Table=\"Contact\"><Record ContactKey=\"3\" CompanyKey=\"1\" "
                          "AddressKey=\"99\"/></Data>"),
         "the Contact record with ContactKey 3 names AddressKey \"99\", which has no Address record."},
        {"duplicate key",
         backup(false,
                document +
                    "<Data Table=\"Address\"><Record AddressKey=\"1\"/></Data><Data Table=\"Company\">"
                    "<Record CompanyKey=\"1\" AddressKey=\"1\"/><Record CompanyKey=\"1\" AddressKey=\"1\"/>"
                    "</Data>"),
         "CompanyKey 1 appears twice in table Company."},
        {"two roots",
         backup(false, company + document) + backup(true, company + document + kRestoreOnlyTables),
         "the file has a second root element."},
        {"text after the root", backup(false, company + document) + "trailing",
         "the file has text outside its root element."},
        {"a written backup with a dangling address in its last contact",
         QByteArray(good).replace("</Data><Data Table=\"CProfile\"",
                                  "<Record ContactKey=\"99999\" CompanyKey=\"1\" AddressKey=\"99999\"/>"
                                  "</Data><Data Table=\"CProfile\""),
         "the Contact record with ContactKey 99999 names AddressKey \"99999\", which has no Address record."},
    };
    // One snapshot is enough for all cases, because none of them may change anything. A case that
    // did would also make the ones after it fail.
    const auto before = DatabaseContent::snapshot(*t.db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.rec.shown.clear();
        // Sets a status from the middle of an import, so that "Import Failed" must come from this
        // call and cannot be left over from the case before.
        globalZQ::xmlImportStatus = "Document Key";
        const QString path = t.write("bad.xml", c.content);
        EXPECT_FALSE(t.db->importXML(path));
        EXPECT_EQ(globalZQ::xmlImportStatus, "Import Failed");
        // The flag has to be released on failure too, or every later import would be refused as
        // already running.
        EXPECT_FALSE(globalZQ::modalBusy);
        // Exactly one message, and an assertion that ends the test, since the lines below read the
        // first entry.
        ASSERT_EQ(t.rec.shown.size(), 1);
        EXPECT_TRUE(t.rec.shown[0].text.contains(QString::fromUtf8(c.reason)))
            << t.rec.shown[0].text.toStdString();
        EXPECT_TRUE(t.rec.shown[0].text.contains("\"" + path + "\" cannot be imported"));
        EXPECT_TRUE(t.rec.shown[0].text.contains("DataZQ-ImportXML"));
        EXPECT_EQ(DatabaseContent::snapshot(*t.db), before);
    }
    t.rec.shown.clear();
    // A file that is not there fails in the same way, with a message of its own and no change.
    EXPECT_FALSE(t.db->importXML(t.env.file("missing.xml")));
    ASSERT_EQ(t.rec.shown.size(), 1);
    EXPECT_TRUE(t.rec.shown[0].text.contains("cannot be opened"));
    EXPECT_EQ(DatabaseContent::snapshot(*t.db), before);
}

// The file is in order here, but one INSERT fails when rows have already been replaced. The whole
// restore has to be rolled back, including whatever it did to the search indexes, and a second try
// has to work.
TEST(XmlImport, AStatementThatFailsHalfwayUndoesTheWholeRestore) {
    Import t;
    t.fill(4);
    // This position goes into the backup and is the row that the trigger picks out later.
    t.db->execQuery("INSERT INTO Position(Title,EntryDate,CompanyKey) VALUES('Boom','3/4/24',2)");
    ASSERT_TRUE(t.db->createXML("restore.xml", true));
    // Created after the backup was written. It lets other positions through and aborts only the
    // insert with this title, so the failure comes after the restore has begun its work.
    t.db->execQuery("CREATE TRIGGER injected BEFORE INSERT ON Position WHEN NEW.Title='Boom' "
                    "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    // Taken with the trigger in place and compared after the failure, so it must show the old rows
    // with their old keys.
    const auto before = DatabaseContent::snapshot(*t.db);
    EXPECT_FALSE(t.db->importXML(t.env.file("restore.xml")));
    EXPECT_EQ(globalZQ::xmlImportStatus, "Import Failed");
    EXPECT_EQ(DatabaseContent::snapshot(*t.db), before);
    ASSERT_EQ(t.rec.shown.size(), 1);
    EXPECT_TRUE(t.rec.shown[0].text.contains("injected failure"));
    EXPECT_TRUE(t.rec.shown[0].text.contains("was undone; nothing was changed."));
    // The message names the operation and quotes the statement that failed. Title is its first
    // column, as the key is left to the database.
    EXPECT_TRUE(t.rec.shown[0].text.contains("DataZQ-ImportXML\r\nQuery: INSERT INTO Position(Title,"));
    // The statement is quoted with the values it had, taken from the file's record before it was let go.
    EXPECT_TRUE(t.rec.shown[0].text.contains("VALUES('Boom','3/4/24',")) << t.rec.shown[0].text.toStdString();
    EXPECT_FALSE(globalZQ::modalBusy);
    // The search indexes, set aside for the restore, are back as they were.
    const QList<int> boom = *t.db->getKSearch("Position", "Title", "BOOM");
    EXPECT_EQ(boom.size(), 1);

    // Without the fault the same file restores, and nothing of the failed try is left behind.
    t.db->execQuery("DROP TRIGGER injected");
    EXPECT_TRUE(t.db->importXML(t.env.file("restore.xml")));
    // One row and not two: the second import replaced the old position and nothing was left from
    // the first try.
    EXPECT_EQ(t.column("SELECT count(*) FROM Position WHERE Title='Boom'"), QStringList{"1"});
    // The restored rows are found through the search indexes, and later rows too.
    EXPECT_EQ(*t.db->getKSearch("Position", "Title", "BOOM"),
              QList<int>{t.value("SELECT PositionKey FROM Position WHERE Title='Boom'").toInt()});
    // Changes a row after the restore to see that the indexes follow later updates as well.
    // "MERANG" stands in the middle of the new title, so this also needs a search inside words.
    t.db->execQuery("UPDATE Position SET Title='Boomerang' WHERE Title='Boom'");
    EXPECT_EQ(t.db->getKSearch("Position", "Title", "MERANG")->size(), 1);
}

// An import lets the event loop run between its steps so that the window stays alive. The test
// hooks a timer into those pauses to watch the busy flag and the status text, and to start a
// second import from inside the first.
TEST(XmlImport, YieldsWithTheBusyFlagHeldAndRefusesASecondImportMeanwhile) {
    Import t;
    t.fill(2);
    ASSERT_TRUE(t.db->createXML("merge.xml", false));
    t.useFreshDatabase("fresh.db");

    // QCoreApplication keeps references to argc and argv, so these variables have to outlive it.
    // They are declared before it and are therefore destroyed after it.
    int argc = 1;
    char name[] = "xml_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QStringList seen;
    bool busyThroughout = true;
    // -1 means not tried yet, 0 refused and 1 accepted.
    int secondCall = -1;
    QTimer timer;
    // Runs inside the import, whenever that lets events be handled, and captures the test's
    // variables by reference. This is fine because the timer is stopped and destroyed before they
    // are.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        busyThroughout = busyThroughout && globalZQ::modalBusy;
        // Notes a status only when it differs from the last one, since several pauses can show the
        // same text.
        if (seen.isEmpty() || seen.last() != globalZQ::xmlImportStatus) seen << globalZQ::xmlImportStatus;
        // The second import is tried once, at the first pause. Its result replaces the -1, so
        // later ticks only watch.
        if (secondCall < 0) secondCall = globalZQ::data().importXML(t.env.file("merge.xml")) ? 1 : 0;
    });
    // With an interval of 0 the timer fires each time events are handled, so no pause goes by
    // unseen.
    timer.start(0);
    ASSERT_TRUE(t.db->importXML(t.env.file("merge.xml")));
    timer.stop();

    // Checks for 0 and not just for "not accepted", because -1 would mean that the import never
    // paused and the test proved nothing.
    EXPECT_EQ(secondCall, 0);
    ASSERT_EQ(t.rec.shown.size(), 1);
    EXPECT_TRUE(t.rec.shown[0].text.contains("An import is already running"));
    EXPECT_TRUE(busyThroughout);
    EXPECT_FALSE(globalZQ::modalBusy);
    // Each status is seen during the yield that follows it; a contact's address is announced without one.
    QStringList kinds;
    // Cuts each status at its first colon to get its kind without the key, and joins neighbours of
    // the same kind. What remains is the sequence of steps, whatever the keys are.
    for (const QString& s : seen) {
        const QString kind = s.section(':', 0, 0);
        if (kinds.isEmpty() || kinds.last() != kind) kinds << kind;
    }
    // Contacts and their history alternate, which shows that each contact's entries are written
    // straight after it and not in a pass at the end.
    EXPECT_EQ(kinds.mid(0, 6), (QStringList{"Address Key", "Company Key", "Contact Key", "History Key",
                                            "Contact Key", "History Key"}));
    EXPECT_TRUE(kinds.contains("Position Key"));
    EXPECT_FALSE(kinds.contains("Contact Address Key"));
    EXPECT_EQ(kinds.mid(kinds.size() - 3),
              (QStringList{"Company Data Complete.", "Document Key", "Import Complete"}));
    // The refused call did not disturb the import.
    EXPECT_EQ(t.column("SELECT count(*) FROM Company"), QStringList{"2"});
    EXPECT_EQ(t.column("SELECT count(*) FROM Contact"), QStringList{"6"});
}

// The key of the company is no number, so the import fails and quotes it. The test varies its
// length to see where the message cuts the quote.
TEST(XmlImport, AHugeBadValueIsQuotedOnlyInPart) {
    Import t;
    const auto message = [&](const QByteArray& key) {
        t.rec.shown.clear();
        // The log is removed before each run, so its size afterwards reflects this failure alone.
        QFile::remove(t.env.file("ErrorLog.txt"));
        const QByteArray file =
            backup(false, "<Data Table=\"Document\"/><Data Table=\"Company\"><Record CompanyKey=\"" + key +
                              "\"/></Data>");
        EXPECT_FALSE(t.db->importXML(t.write("bad.xml", file)));
        return t.rec.shown.isEmpty() ? QString() : t.rec.shown[0].text;
    };
    const QString small = message("k");
    const QString huge = message(QByteArray(1 << 20, 'k'));
    // The box and the log quote 200 characters of the 1 MB key and an ellipsis, nothing more.
    EXPECT_TRUE(huge.contains("\"" + QString(200, 'k') + QChar(0x2026) + "\""))
        << huge.left(400).toStdString();
    // The small message quotes one character, the huge one 200 and the ellipsis, which makes 201.
    // The difference is 200, so nothing else in the message grew with the key.
    EXPECT_EQ(huge.size(), small.size() + 200);
    // The limit has to hold for the log as well, where a whole key would add a megabyte for each
    // failure.
    EXPECT_LT(t.env.readFile("ErrorLog.txt").size(), 1000);
    // A value of 200 characters is quoted whole; the cut never splits a character.
    EXPECT_TRUE(message(QByteArray(200, 'k')).contains("\"" + QString(200, 'k') + "\""));
    // 199 UTF-16 units end in the first half of a pair: the quote stops before that character.
    const QString face = QString::fromUcs4(U"\U0001F600");
    // The leading "k" shifts the pairs by one. Unit 0 is the "k", the first face takes units 1 and
    // 2, and the hundredth takes 199 and 200, so a cut after 200 units would fall in the middle of
    // it. The quote stops after 199 units, which is the "k" and 99 whole faces.
    QString faces = "k";
    for (int i = 0; i < 150; ++i)
        faces += face;
    const QString wide = message(faces.toUtf8());
    EXPECT_TRUE(wide.contains("\"" + faces.left(199) + QChar(0x2026) + "\"")) << wide.toStdString();
}

// The file says Restore, but the second argument of importXML asks for a merge, and the argument
// wins. This lets a caller add a backup's records without losing what the database holds.
TEST(XmlRestore, AFileMarkedForRestoreIsOnlyMergedWhenTheCallerAsksForAMerge) {
    Import t;
    t.db->execQuery("INSERT INTO Company(Name,AddressKey) VALUES('Old',0)");
    t.db->execQuery("INSERT INTO Event(Event) VALUES('Kept event')");
    // The event in the file would replace the existing one in a restore, so the event left at the
    // end tells which of the two took place.
    const QByteArray file = backup(
        true, "<Data Table=\"Address\"><Record AddressKey=\"1\" Address1=\"A\"/></Data>"
              "<Data Table=\"Company\"><Record CompanyKey=\"4\" Name=\"New\" AddressKey=\"1\"/></Data>"
              "<Data Table=\"Document\"/><Data Table=\"Event\"><Record Event=\"From file\"/></Data>" +
                  QByteArray("<Data Table=\"CProfile\"/><Data Table=\"JProfile\"/><Data Table=\"Question\"/>"
                             "<Data Table=\"Target\"/><Data Table=\"UProfile\"/>"));
    ASSERT_TRUE(t.db->importXML(t.write("restore.xml", file), true));
    // Both companies are there: the old one was not deleted and the new one was added after it.
    EXPECT_EQ(t.column("SELECT Name FROM Company ORDER BY CompanyKey"), (QStringList{"Old", "New"}));
    // The tables only a restore replaces are left alone.
    EXPECT_EQ(t.column("SELECT Event FROM Event"), QStringList{"Kept event"});
    EXPECT_EQ(globalZQ::xmlImportStatus, "Import Complete");
}

// A contact or position of no company of the file, and a history entry of no contact the import reads, is
// not written; the end message and the operation log say how many, whichever way the file is read (a
// document type makes it one read whole), in a restore as in a merge.
TEST(XmlImport, WhatBelongsToNoCompanyOfTheFileIsCountedInTheEndMessageAndTheLog) {
    // The part all rows have in common. It holds one company, so any other company key in a row is
    // one the file lacks, and there are two addresses for the company and Ann.
    const QByteArray kept =
        "<Data Table=\"Address\"><Record AddressKey=\"1\"/><Record AddressKey=\"2\"/></Data>"
        "<Data Table=\"Company\"><Record CompanyKey=\"1\" Name=\"Acme\" AddressKey=\"1\"/></Data>";
    // One set of records with the text it must add to the closing status. An empty leftOut means
    // that nothing may be reported.
    struct Row {
        const char* name;
        QByteArray contacts, positions, history;
        QString leftOut; // after "Import Complete"
    };
    // In the last row Bob and Cy are the two contacts, Ops and QA the two positions, and the
    // entries for contact 8 twice, for no contact, for 9 and for 4 are the five in the history. Cy
    // names address 5, which does not exist, but since Cy is not written this is no error, unlike
    // for a contact that is kept.
    const Row rows[] = {
        {"nothing left out", "<Record ContactKey=\"7\" FirstName=\"Ann\" CompanyKey=\"1\" AddressKey=\"2\"/>",
         "<Record PositionKey=\"3\" Title=\"Dev\" CompanyKey=\"1\"/>",
         "<Record ContactKey=\"7\" ContactCount=\"1\"/>", ""},
        {"one contact of a company the file lacks",
         "<Record ContactKey=\"7\" FirstName=\"Ann\" CompanyKey=\"1\" AddressKey=\"2\"/>"
         "<Record ContactKey=\"8\" FirstName=\"Bob\" CompanyKey=\"99\" AddressKey=\"2\"/>",
         "", "", ". 1 contact was left out: it belongs to no company of the file."},
        {"one history entry of a contact the file lacks",
         "<Record ContactKey=\"7\" FirstName=\"Ann\" CompanyKey=\"1\" AddressKey=\"2\"/>", "",
         "<Record ContactKey=\"7\" ContactCount=\"1\"/><Record ContactKey=\"4\" ContactCount=\"1\"/>",
         ". 1 history entry was left out: it belongs to no company of the file."},
        {"of every kind, with and without keys",
         // Bob's company is missing, Cy has none; their entries go with them, as do one of no contact and
         // one of a contact the file lacks, between Ann's.
         "<Record ContactKey=\"7\" FirstName=\"Ann\" CompanyKey=\"1\" AddressKey=\"2\"/>"
         "<Record ContactKey=\"8\" FirstName=\"Bob\" CompanyKey=\"99\" AddressKey=\"2\"/>"
         "<Record ContactKey=\"9\" FirstName=\"Cy\" CompanyKey=\"\" AddressKey=\"5\"/>",
         "<Record PositionKey=\"3\" Title=\"Dev\" CompanyKey=\"1\"/>"
         "<Record PositionKey=\"4\" Title=\"Ops\" CompanyKey=\"99\"/><Record PositionKey=\"5\" "
         "Title=\"QA\"/>",
         "<Record ContactKey=\"7\" ContactCount=\"1\"/><Record ContactKey=\"8\" ContactCount=\"1\"/>"
         "<Record ContactKey=\"8\" ContactCount=\"2\"/><Record ContactKey=\"\" ContactCount=\"1\"/>"
         "<Record ContactKey=\"9\" ContactCount=\"1\"/><Record ContactKey=\"4\" ContactCount=\"1\"/>"
         "<Record ContactKey=\"7\" ContactCount=\"2\"/>",
         ". 2 contacts, 2 positions and 5 history entries were left out: they belong to no company of the "
         "file."},
    };
    // Four rows, each as a restore and as a merge and each read in both ways, make 16 imports. The
    // counts must not depend on any of these choices.
    for (const Row& row : rows)
        for (const bool restore : {true, false})
            for (const bool whole : {false, true}) {
                // Names the combination in every failure, as the checks below are the same for all
                // of them.
                SCOPED_TRACE(QStringLiteral("%1, %2, %3")
                                 .arg(QLatin1String(row.name), restore ? "restore" : "merge",
                                      whole ? "read whole" : "read in one pass")
                                 .toStdString());
                // A database of its own for each import, so that Ann is not already there when a
                // merge looks for her.
                Import t;
                // Only the document type at the front decides how the file is read. The rest is
                // identical for both ways, and a restore also needs the elements a merge can do
                // without.
                const QByteArray file =
                    (whole ? QByteArray("<!DOCTYPE Zarqen>") : QByteArray()) +
                    backup(restore, kept + "<Data Table=\"Contact\">" + row.contacts +
                                        "</Data><Data Table=\"Position\">" + row.positions +
                                        "</Data><Data Table=\"History\">" + row.history +
                                        "</Data><Data Table=\"Document\"/>" +
                                        (restore ? kRestoreOnlyTables : QByteArray()));
                const QString path = t.write("file.xml", file);
                ASSERT_TRUE(t.db->importXML(path));
                EXPECT_EQ(globalZQ::xmlImportStatus, "Import Complete" + row.leftOut);
                // Only what belongs to Acme was written.
                EXPECT_EQ(t.column("SELECT FirstName FROM Contact"), QStringList{"Ann"});
                const QString log = t.env.readFile("OpLog.txt");
                // The log repeats the same sentence after the file's path, without the ". " that
                // joins it to the status, which is why the first two characters are skipped. When
                // nothing is left out, the log must not mention it.
                if (row.leftOut.isEmpty())
                    EXPECT_FALSE(log.contains("left out")) << log.toStdString();
                else
                    EXPECT_TRUE(log.contains("XML import " + path + ": " + row.leftOut.mid(2)))
                        << log.toStdString();
                // Records left out are reported in the status and the log only. No message box
                // appears, since the import itself succeeded.
                EXPECT_TRUE(t.rec.shown.isEmpty());
            }
}
