/*
 * Tests the XML export of a database through dataZQ::createXML against real files in a temporary
 * environment. Most tests fill the database with SQL, export it, and compare the bytes on disk
 * with a literal text or with a second rendering built here from pugixml. The others make the
 * export fail, through a dropped table, a refused name or a FailingFileSystem, and check the
 * single message shown and that the file already there was kept. The last test turns to
 * backupShortfall, which compares a finished backup with the database it came from.
 */
#include "data/Connection.h"
#include "data/XmlBackupWriter.h"
#include "data/dataZQ.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>

namespace {
// What twelve empty tables export to, in the order the writer must keep. The tests compare the
// whole file with it, so a table added, dropped or moved in the export has to be changed here too.
const QString kEmptyTables = QStringLiteral(
    "<Data Table=\"Address\"/><Data Table=\"Company\"/><Data Table=\"Contact\"/><Data Table=\"CProfile\"/>"
    "<Data Table=\"Document\"/><Data Table=\"Event\"/><Data Table=\"History\"/><Data Table=\"JProfile\"/>"
    "<Data Table=\"Position\"/><Data Table=\"Question\"/><Data Table=\"Target\"/><Data Table=\"UProfile\"/>");

// The members are set up in the order they are declared: db refers to a gateway opened by env, so
// env must come first. Teardown runs the other way, so the recorder and the reference go before
// the environment they depend on.
struct Export {
    TestEnvironment env;
    dataZQ& db = env.openDatabase();
    MessageRecorder rec;
    // Gives the raw bytes with no text conversion, so line ends and UTF-8 can be compared exactly.
    // A file that cannot be opened gives an empty array, the same as an empty file, so a caller
    // has to compare with content it knows or first assert that the export worked.
    QByteArray bytes(const QString& name) {
        QFile f(env.file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
} // namespace

// Both forms come from the same empty database and differ only in the Restore attribute, which the
// second argument of createXML switches on.
TEST(XmlExport, EmptyDatabaseGivesTheRootAndTwelveEmptyDataElementsInOrder) {
    Export e;
    ASSERT_TRUE(e.db.createXML("restore.xml", true));
    EXPECT_EQ(e.env.readFile("restore.xml"), "<Zarqen Restore=\"1\">" + kEmptyTables + "</Zarqen>");
    ASSERT_TRUE(e.db.createXML("Export.xml", false));
    EXPECT_EQ(e.env.readFile("Export.xml"), "<Zarqen>" + kEmptyTables + "</Zarqen>");
    // The current recordset is the last table's.
    EXPECT_EQ(e.db.rs->fieldNames().first(), "UProfileKey");
    EXPECT_TRUE(e.rec.shown.isEmpty());
}

// Columns that the INSERT statements leave out are Null and must still appear as empty attributes,
// so every record carries its table's full column list. ExperienceTime, stored as 0, has to come
// out as "0" and not as an empty text.
TEST(XmlExport, WritesEveryColumnInStoredOrderWithExactNamesEscapesAndNullAsEmpty) {
    Export e;
    // Between them these values hold a quote, an ampersand, both angle brackets, a line break, a
    // tab, an apostrophe and a letter outside ASCII. Only some of them need escaping: the expected
    // text keeps ">" and the apostrophe as they are.
    e.db.execQuery(
        "INSERT INTO Address(Address1,Address2,City,Country,Phone1,URL2,EntryDate) VALUES(?,?,?,?,?,?,?)",
        {"1 \"Main\" St & <Co>", "Suite 5\r\nFloor 2", "Zürich", "USA", "555'0100", "x\ty", "3/4/24"});
    // QVariant() binds a Null for ShortName. AddressKey 1 is the key that the address inserted
    // just before received as the first row of its table.
    e.db.execQuery(
        "INSERT INTO Company(Name,ShortName,AddressKey,Industry,Notes,EntryDate) VALUES(?,?,?,?,?,?)",
        {"O'Neill & Sons", QVariant(), 1, "Software", "a > b", "3/4/2024"});
    e.db.execQuery("INSERT INTO CProfile(CompanyKey,QAns,PR,QCount,TemplateKey) VALUES(1,'#2#1#',70,2,1)");
    e.db.execQuery(
        "INSERT INTO JProfile(PositionKey,Qans,PR,QCount,TemplateKey,CompanyKey) VALUES(4,'#1#',50,1,1,1)");
    e.db.execQuery("INSERT INTO History(HistoryKey,ContactKey,ContactCount,Medium,\"Return\",DocumentXfer) "
                   "VALUES('7-1',7,1,'Phone','Follow-up',0)");
    // Index is an SQL keyword, so the column name needs its quotes here, while the attribute in
    // the file is written plainly as Index.
    e.db.execQuery(
        "INSERT INTO UProfile(Title,\"Index\",ExperienceTime,EntryDate) VALUES('Dev','Index',0,'1/2/2003')");

    ASSERT_TRUE(e.db.createXML("backup.xml", true));
    // The tab and the line break must be written as character references, because an XML reader
    // turns literal ones inside an attribute into spaces and the value would not come back as it
    // was. The text is converted to UTF-8 as a whole, so "Zürich" is compared by its bytes.
    const QByteArray expected =
        QStringLiteral(
            "<Zarqen Restore=\"1\">"
            "<Data Table=\"Address\"><Record AddressKey=\"1\" Address1=\"1 &quot;Main&quot; St &amp; "
            "&lt;Co>\" "
            "Address2=\"Suite 5&#13;&#10;Floor 2\" City=\"Zürich\" State=\"\" Zip=\"\" Country=\"USA\" "
            "Phone1=\"555'0100\" Phone2=\"\" Phone3=\"\" Fax=\"\" Email1=\"\" Email2=\"\" URL1=\"\" "
            "URL2=\"x&#09;y\" "
            "EntryDate=\"3/4/24\"/></Data>"
            "<Data Table=\"Company\"><Record CompanyKey=\"1\" Name=\"O'Neill &amp; Sons\" ShortName=\"\" "
            "AddressKey=\"1\" Industry=\"Software\" Notes=\"a > b\" EntryDate=\"3/4/2024\"/></Data>"
            "<Data Table=\"Contact\"/>"
            "<Data Table=\"CProfile\"><Record CProfileKey=\"1\" CompanyKey=\"1\" QAns=\"#2#1#\" PR=\"70\" "
            "QCount=\"2\" "
            "TemplateKey=\"1\"/></Data>"
            "<Data Table=\"Document\"/><Data Table=\"Event\"/>"
            "<Data Table=\"History\"><Record HistoryKey=\"7-1\" ContactKey=\"7\" ContactCount=\"1\" "
            "Medium=\"Phone\" "
            "Length=\"\" Topic=\"\" Details=\"\" Location=\"\" Return=\"Follow-up\" NextCall=\"\" "
            "ContactDate=\"\" "
            "DocumentXfer=\"0\"/></Data>"
            "<Data Table=\"JProfile\"><Record JProfileKey=\"1\" PositionKey=\"4\" Qans=\"#1#\" PR=\"50\" "
            "QCount=\"1\" "
            "TemplateKey=\"1\" CompanyKey=\"1\"/></Data>"
            "<Data Table=\"Position\"/><Data Table=\"Question\"/><Data Table=\"Target\"/>"
            "<Data Table=\"UProfile\"><Record UProfileKey=\"1\" Title=\"Dev\" TimeStart=\"\" TimeEnd=\"\" "
            "Category=\"\" "
            "Function1=\"\" Function2=\"\" Function3=\"\" Index=\"Index\" ExperienceTime=\"0\" Location=\"\" "
            "Notes=\"\" "
            "Subcategory=\"\" Subtitle=\"\" TimeStartYear=\"\" TimeEndYear=\"\" "
            "EntryDate=\"1/2/2003\"/></Data>"
            "</Zarqen>")
            .toUtf8();
    EXPECT_EQ(e.bytes("backup.xml"), expected);
    EXPECT_TRUE(e.rec.shown.isEmpty());
}

// UTF-8 text without the characters XML 1.0 cannot hold (controls other than tab and line ends, U+FFFE,
// U+FFFF), which the backup leaves out.
QByteArray xmlCharacters(QByteArray text) {
    // These are the UTF-8 bytes of U+FFFE and U+FFFF. They are taken out as whole sequences, since
    // their single bytes also occur in characters that must stay.
    text.replace("\xEF\xBF\xBE", "").replace("\xEF\xBF\xBF", "");
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there, count as
    // below 0x20 and be removed, which would break every multi-byte character. A Null byte does
    // go, so 61 00 62 becomes "ab".
    text.removeIf(
        [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r'; });
    return text;
}

// The file as the backup has always been written: each row read into a recordset, each value's text as
// the recordset gives it in UTF-8 without what XML cannot hold, printed by pugixml.
QByteArray writtenThroughPugixml(const QString& dbPath, bool restore) {
    // Reads the database file through a connection of its own, so the expected text does not pass
    // through the gateway that made the export.
    Connection db;
    db.open(dbPath);
    QByteArray out = restore ? "<Zarqen Restore=\"1\">" : "<Zarqen>";
    // The table order is taken from the writer itself, so this rendering cannot notice a wrong
    // order. The tests with literal texts pin it.
    for (const QString& table : XmlBackupWriter::tables()) {
        const RecordsetPtr rows = db.execute("SELECT * FROM " + table);
        if (rows->isEmpty()) {
            out += "<Data Table=\"" + table.toUtf8() + "\"/>";
            continue;
        }
        out += "<Data Table=\"" + table.toUtf8() + "\">";
        for (int row = 0; row < rows->recordCount(); ++row) {
            // Each row gets a new document holding one Record, so memory does not grow with the
            // table and the print below yields just that element.
            pugi::xml_document doc;
            pugi::xml_node record = doc.append_child("Record");
            for (int column = 0; column < rows->fieldCount(); ++column) {
                const QByteArray text = xmlCharacters(rows->utf8Text(row, column));
                record.append_attribute(rows->fieldName(column).toUtf8().constData())
                    .set_value(text.constData(), static_cast<size_t>(text.size()));
            }
            std::ostringstream printed;
            // Raw format adds no indentation or line breaks, which the backup does not have
            // either.
            record.print(printed, "", pugi::format_raw, pugi::encoding_utf8);
            out += QByteArray::fromStdString(printed.str());
        }
        out += "</Data>";
    }
    return out + "</Zarqen>";
}

TEST(XmlExport, AwkwardValuesAreWrittenByteForByteAsPugixmlWritesTheRecordsetsText) {
    Export e;
    // Every byte alone, Null characters inside text, valid UTF-8 of every length and the code points
    // QString might treat apart, bytes that are no UTF-8, blobs, and numbers of every storage class.
    QStringList hex;
    // Two digits are needed because an SQL blob literal takes whole bytes: 1 must become X'01',
    // not X'1'. Zero is left out of the loop and is covered by the longer values with 00 in the
    // middle.
    for (int c = 1; c < 256; ++c)
        hex << QString::asprintf("%02X", c);
    hex << "610062"
        << "C3A900C3BC"
        << "5AC3BC72696368"
        << "E697A5E69CAC"
        << "F09F9880"
        << "EFBBBF41"
        << "EFBFBE"
        << "EFB790"
        << "F48FBFBF"
        << "C080"
        << "EDA080"
        << "F4908080"
        << "E282"
        << "80"
        << "FF41";
    // Each byte sequence is stored twice, as TEXT in Name and as a blob in Notes, so both ways of
    // reading a value are compared. The sequences hold hex digits only, so they can be put
    // straight into the SQL.
    for (const QString& h : hex)
        ASSERT_TRUE(e.db.execQuery("INSERT INTO Company(Name, Notes) VALUES(CAST(X'" + h + "' AS TEXT), X'" +
                                   h + "')"));
    // The numbers are written into the SQL as literals instead of being bound, so SQLite itself
    // decides how each is stored. Each goes into two columns, which may convert it differently.
    for (const char* number : {"3.5", "1e20", "1.0/3", "-2.5e-7", "-9223372036854775808", "0", "42", "'007'"})
        ASSERT_TRUE(e.db.execQuery(QStringLiteral("INSERT INTO Company(AddressKey, Industry) VALUES(%1, %1)")
                                       .arg(QLatin1String(number))));
    ASSERT_TRUE(e.db.execQuery("INSERT INTO History(ContactKey, Details) VALUES(X'00FF', ?)",
                               {QStringLiteral("a\r\nb\t\"&<>'")}));
    ASSERT_TRUE(e.db.createXML("awkward.xml", true));
    EXPECT_EQ(e.bytes("awkward.xml"), writtenThroughPugixml(e.db.databasePath(), true));
    EXPECT_TRUE(e.rec.shown.isEmpty());
}

TEST(XmlExport, ReplacesTheFileWholeAndAFailureLeavesTheEarlierFile) {
    Export e;
    ASSERT_TRUE(e.db.createXML("restore.xml", true));
    // The new row makes the second export differ from the first, so finding it in the file below
    // proves that the earlier file was replaced.
    e.db.execQuery("INSERT INTO Document(Document) VALUES('CV')");
    ASSERT_TRUE(e.db.createXML("restore.xml", true));
    const QByteArray good = e.bytes("restore.xml");
    EXPECT_TRUE(good.contains("<Record ResumeKey=\"1\" Document=\"CV\""));

    // A table that cannot be read stops the export: the earlier file stays and no half file is left.
    e.db.execQuery("DROP TABLE Target");
    // Empties the record of messages so that the count below covers the failed export alone.
    e.rec.shown.clear();
    EXPECT_FALSE(e.db.createXML("restore.xml", true));
    EXPECT_EQ(e.bytes("restore.xml"), good);
    ASSERT_EQ(e.rec.shown.size(), 1);
    EXPECT_TRUE(e.rec.shown[0].text.contains("DataZQ-CreateXML\r\nQuery: Select * from Target\r\n"));
    // Hidden files are listed as well, so a temporary file left under a dotted name would show up
    // here.
    const QStringList left =
        QDir(e.env.programFolder()).entryList({"*.xml*", "*restore*"}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList{"restore.xml"});
}

TEST(XmlExport, NamesThatLeaveTheProgramFolderAreRefused) {
    Export e;
    // The names cover a step up, an absolute path, no name at all, and a path that enters a folder
    // and then climbs out by two steps, which a check of the first characters alone would let
    // through.
    for (const QString name : {"../escape.xml", "/tmp/zq-escape.xml", "", "sub/../../escape.xml"}) {
        e.rec.shown.clear();
        EXPECT_FALSE(e.db.createXML(name, false)) << name.toStdString();
        ASSERT_EQ(e.rec.shown.size(), 1);
        EXPECT_TRUE(e.rec.shown[0].text.contains("does not name a file in the program folder"))
            << name.toStdString();
    }
    // A false result does not prove that nothing was written, so the places outside the folder are
    // looked at as well.
    EXPECT_FALSE(QFile::exists(e.env.root() + "/escape.xml"));
    EXPECT_FALSE(QFile::exists("/tmp/zq-escape.xml"));
}

TEST(XmlExport, AFullDiskLeavesTheEarlierFileAndGivesTheSystemsReason) {
    Export e;
    // 300 notes of 1000 characters make a backup of more than 300,000 bytes, big enough to need
    // several writes. A small one could be finished before the fourth write, and that round would
    // not fail.
    for (int i = 0; i < 300; ++i)
        e.db.execQuery("INSERT INTO Document(Document, Notes) VALUES(?, ?)",
                       {QStringLiteral("CV %1").arg(i), QString(1000, QChar('n'))});
    ASSERT_TRUE(e.db.createXML("backup.xml", true));
    const QByteArray good = e.bytes("backup.xml");
    // Added after the good bytes were taken, so a backup that got through by mistake would differ
    // from them.
    e.db.execQuery("INSERT INTO Document(Document) VALUES('one more')");
    // The disk fills at the first write, at the second and at a later one, so the export fails
    // both with nothing written and with part of the data already out.
    for (int fullAt : {1, 2, 4}) {
        SCOPED_TRACE(fullAt);
        FailingFileSystem disk;
        disk.fullAtWrite = fullAt;
        e.rec.shown.clear();
        EXPECT_FALSE(e.db.createXML("backup.xml", true));
        ASSERT_EQ(e.rec.shown.size(), 1);
        EXPECT_TRUE(e.rec.shown[0].text.contains(": No space left on device"))
            << e.rec.shown[0].text.toStdString();
        EXPECT_EQ(e.bytes("backup.xml"), good);
        EXPECT_EQ(QDir(e.env.programFolder()).entryList({"*backup*"}, QDir::Files | QDir::Hidden),
                  QStringList{"backup.xml"});
    }
    {
        FailingFileSystem disk;
        // Here the writes succeed and only the flush to the device fails. That must count as a
        // failed export too, since the data may not have reached the disk.
        disk.failFsync = true;
        e.rec.shown.clear();
        EXPECT_FALSE(e.db.createXML("backup.xml", true));
        ASSERT_EQ(e.rec.shown.size(), 1);
        EXPECT_TRUE(e.rec.shown[0].text.contains(": Input/output error"));
        EXPECT_EQ(e.bytes("backup.xml"), good);
    }
}

TEST(XmlExport, TheProgramsOwnFilesAreNeverOverwritten) {
    Export e;
    const QString folder = e.env.programFolder();
    for (const char* name :
         {"Plenwick.db", "Plenwick.db-journal", "ErrorLog.txt", "OpLog.txt", "Plenwick.dsn", "eula.dat",
          "zarqen", "ZQSetup", "ZQUninstall", "launchGuide3.zqh", "ZQHelp/Content.zqh", "blank/Plenwick.db",
          "libzq.so.1", "tool"}) {
        SCOPED_TRACE(name);
        // Some names lie in subfolders that may not exist yet, and opening a file does not create
        // its folder.
        QDir(folder).mkpath(QFileInfo(e.env.file(name)).path());
        QFile f(e.env.file(name));
        // Append creates a missing file but keeps the content of one that is there. Plain
        // WriteOnly would empty the open database and the logs.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.close();
        // The name "tool" appears in no pattern of the others, so here the execute permission is
        // what marks the file as the program's own.
        if (QByteArray(name) == "tool") f.setPermissions(f.permissions() | QFile::ExeOwner);
        const QByteArray before = e.bytes(name);
        e.rec.shown.clear();
        EXPECT_FALSE(e.db.createXML(name, false));
        ASSERT_EQ(e.rec.shown.size(), 1);
        EXPECT_TRUE(e.rec.shown[0].text.contains("is one of the program's own files; nothing was written."));
        // The error log takes the report of the refusal, and nothing else.
        EXPECT_TRUE(e.bytes(name).startsWith(before));
        EXPECT_FALSE(e.bytes(name).contains("<Zarqen"));
    }
    // Ordinary names still work.
    EXPECT_TRUE(e.db.createXML("Export.xml", false));
    EXPECT_TRUE(e.db.createXML("backup.xml", true));
}

// The files the install lists name: the build's upgrade.txt and ZQSetup's manifest, which also names what
// a later version added.
TEST(XmlExport, NoFileTheInstallListsNameIsOverwritten) {
    Export e;
    const QString folder = e.env.programFolder();
    // Replaces the file's whole content, so it must not be called on a file whose text is still
    // needed.
    const auto write = [&e, &folder](const QString& name, const QByteArray& bytes) {
        QDir(folder).mkpath(QFileInfo(e.env.file(name)).path());
        QFile f(e.env.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The two lists use different forms on purpose: both line endings occur, a name in a
    // subfolder, and a name with a space that is held in quotes.
    write("upgrade.txt", "areacodes.zqd\r\noccupations/nurse.zqd\r\n");
    write("ZQInstall.lst", "areacodes.zqd\r\n\"Later List.zqd\"\n");
    for (const char* name :
         {"areacodes.zqd", "occupations/nurse.zqd", "Later List.zqd", "upgrade.txt", "ZQInstall.lst"}) {
        SCOPED_TRACE(name);
        // Only missing files are created. The last two names are the lists themselves, and writing
        // over them would remove the entries the refusals depend on.
        if (!QFile::exists(e.env.file(name))) write(name, "shipped\r\n");
        const QByteArray before = e.bytes(name);
        e.rec.shown.clear();
        EXPECT_FALSE(e.db.createXML(name, false));
        ASSERT_EQ(e.rec.shown.size(), 1);
        EXPECT_TRUE(e.rec.shown[0].text.contains("is one of the program's own files; nothing was written."));
        EXPECT_EQ(e.bytes(name), before);
    }
    // A name no list gives is written.
    EXPECT_TRUE(e.db.createXML("occupations/export.xml", false));
    EXPECT_TRUE(e.bytes("occupations/export.xml").contains("<Zarqen>"));
}

TEST(XmlExport, TheBackupCheckFindsAFileCutShortOrNotMatchingTheDatabase) {
    Export e;
    // 50 notes of 2000 characters give more than 100,000 bytes, so the cut at 60,000 bytes further
    // down falls inside the document.
    for (int i = 0; i < 50; ++i)
        e.db.execQuery("INSERT INTO Document(Document, Notes) VALUES(?, ?)",
                       {QStringLiteral("CV %1").arg(i), QString(2000, QChar('n'))});
    ASSERT_TRUE(e.db.createXML("backup.xml", true));
    EXPECT_EQ(e.db.backupShortfall("backup.xml"), std::nullopt);

    // The file is left as it was while the database grows to 51 rows, so the check has to count
    // rows and not only parse the XML.
    e.db.execQuery("INSERT INTO Document(Document) VALUES('one more')");
    EXPECT_EQ(e.db.backupShortfall("backup.xml"), "it holds 50 rows of table Document, the database 51");

    // A device that drops the end of the file while saying it wrote it.
    {
        FailingFileSystem disk;
        disk.dropAfterBytes = 60000;
        // createXML still reports success, because the device claimed to have written everything.
        // Only the later check can find the loss.
        ASSERT_TRUE(e.db.createXML("backup.xml", true));
    }
    const auto shortfall = e.db.backupShortfall("backup.xml");
    ASSERT_TRUE(shortfall.has_value());
    EXPECT_TRUE(shortfall->startsWith("it is not well-formed XML")) << shortfall->toStdString();
    // A missing file is reported as a shortfall with its own reason, never as a backup that
    // matches.
    EXPECT_TRUE(e.db.backupShortfall("missing.xml")->startsWith("it cannot be opened"));
}
