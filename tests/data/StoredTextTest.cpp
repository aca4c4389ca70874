// Text that earlier versions stored decomposed ("Nguyễn" with a combining tilde, as Windows-1258 files and
// decomposed UTF-8 vCards were stored) or with a control character read from a file is found by the names
// read now, which are composed and clean: on opening, such a database has its text mended once, in one
// transaction that a failure leaves undone.
#include "data/StoredText.h"
#include "calendar/CalendarImport.h"
#include "data/Connection.h"
#include "data/CsvFile.h"
#include "data/DerivedSchema.h"
#include "data/MappedImport.h"
#include "data/Schema.h"
#include "data/globalZQ.h"
#include "tests/data/StagedCard.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kCompany = QStringLiteral("Công ty Nguyễn");
const QString kFirst = QStringLiteral("Văn");
const QString kLast = QStringLiteral("Nguyễn");
const QString kEvent = QStringLiteral("Họp với Nguyễn");
const QString kRoom = QStringLiteral("Phòng họp");
const QString kMark = QString::number(StoredText::kStoredVersion);

QString decomposed(const QString& text) {
    return text.normalized(QString::NormalizationForm_D);
}

// A database as an earlier version left it: its indexes made, no mark, and a company, its contact and an
// appointment stored with decomposed names.
void makeOldDatabase(const QString& path) {
    QString error;
    ASSERT_TRUE(Schema::createBlankDatabase(path, Schema::initialSettings(), &error)) << error.toStdString();
    Connection db;
    db.open(path);
    DerivedSchema::ensure(db);
    db.execute(QStringLiteral("INSERT INTO Company (Name) VALUES (?)"), {decomposed(kCompany)});
    db.execute(QStringLiteral("INSERT INTO Contact (FirstName, LastName, CompanyKey) VALUES (?, ?, ?)"),
               {decomposed(kFirst), decomposed(kLast), db.lastInsertRowId()});
    db.execute(QStringLiteral("INSERT INTO Event (Event, EventDate, Description) VALUES (?, '3/10/2004', ?)"),
               {decomposed(kEvent), decomposed(kRoom)});
    ASSERT_EQ(db.execute(QStringLiteral("PRAGMA user_version"))->at(0, 0).toInt(), 0);
}

// The mark and the stored names, one text.
QString stored(const QString& path) {
    Connection db;
    db.open(path);
    QStringList parts{db.execute(QStringLiteral("PRAGMA user_version"))->at(0, 0).toString()};
    for (const char* sql : {"SELECT Name FROM Company", "SELECT FirstName || ' ' || LastName FROM Contact",
                            "SELECT Event || ' / ' || Description FROM Event"}) {
        const RecordsetPtr rows = db.execute(QString::fromLatin1(sql));
        for (int row = 0; row < rows->recordCount(); ++row)
            parts << rows->at(row, 0).toString();
    }
    return parts.join(QLatin1Char('|'));
}

int count(dataZQ& db, const char* table) {
    return db.getExecQueryRecords(QStringLiteral("SELECT COUNT(*) FROM ") + table)->at(0, 0).toInt();
}

} // namespace

TEST(StoredText, NamesStoredDecomposedAreFoundByTheNamesReadNow) {
    TestEnvironment env;
    MessageRecorder rec;
    makeOldDatabase(env.databasePath());
    dataZQ& db = env.openDatabase();
    EXPECT_EQ(
        stored(env.databasePath()),
        QStringList({kMark, kCompany, kFirst + " " + kLast, kEvent + " / " + kRoom}).join(QLatin1Char('|')));
    EXPECT_TRUE(env.readFile(QStringLiteral("OpLog.txt")).contains("Stored text composed: 3 rows"));

    // The same person from a vCard in decomposed UTF-8, read composed: the contact is known, and storing
    // the entry makes no second company.
    const QByteArray card = ("BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + decomposed(kLast) + ";" +
                             decomposed(kFirst) + "\r\nORG:" + decomposed(kCompany) + "\r\nEND:VCARD\r\n")
                                .toUtf8();
    StagedCard staged(card);
    EXPECT_TRUE(staged.contact.oExists()) << "the contact is offered as new";
    EXPECT_NE(staged.company.getCompanyKey(), 0);
    staged.contact.setOFName(QString()); // the company alone, as for a card whose contact is known
    EXPECT_EQ(PimContactStore(db).storeStaged({staged.entry()}).stored, 1);
    EXPECT_EQ(count(db, "Company"), 1);

    // The same row as a comma-separated file in decomposed UTF-8.
    const CsvFile::Records records = CsvFile::read(
        (decomposed(kCompany) + "," + decomposed(kFirst) + "," + decomposed(kLast) + "\r\n").toUtf8());
    const MappedImport::Result csv =
        MappedImport(
            db,
            {{}, {QStringLiteral("FirstName:2"), QStringLiteral("LastName:3")}, {QStringLiteral("Name:1")}})
            .run(records, 1, 1);
    EXPECT_EQ(csv.stored, 1);
    EXPECT_EQ(csv.newCompanies, 0);
    EXPECT_EQ(count(db, "Company"), 1);

    // The appointment of the calendar file, against the events stored.
    CalendarImport::Appointment appointment;
    appointment.summary = kEvent;
    appointment.description = kRoom;
    appointment.start = appointment.end = QDateTime(QDate(2004, 3, 10), QTime(9, 0));
    QList<CalendarImport::Known> known;
    const RecordsetPtr events =
        db.getExecQueryRecords(QStringLiteral("SELECT Event, Description FROM Event"));
    for (int row = 0; row < events->recordCount(); ++row)
        known.append({events->at(row, 0).toString(), QDate(2004, 3, 10), events->at(row, 1).toString()});
    EXPECT_TRUE(CalendarImport::newRows({appointment}, known).isEmpty())
        << "the appointment is taken in again";

    // Opened again: the mark is read, nothing more is written.
    const QString logBefore = env.readFile(QStringLiteral("OpLog.txt"));
    { dataZQ again; }
    EXPECT_EQ(env.readFile(QStringLiteral("OpLog.txt")).count(QStringLiteral("Stored text")),
              logBefore.count(QStringLiteral("Stored text")));
}

// A database that the first composing marked: the mail and calendar text stored since (decomposed, as they
// were read then) and the names stored with a control character from a file are mended at the next
// opening, once.
TEST(StoredText, RowsStoredAfterTheFirstMarkAreMendedAtTheNextOpening) {
    TestEnvironment env;
    MessageRecorder rec;
    {
        QString error;
        ASSERT_TRUE(Schema::createBlankDatabase(env.databasePath(), Schema::initialSettings(), &error));
        Connection db;
        db.open(env.databasePath());
        DerivedSchema::ensure(db);
        db.execute(QStringLiteral("PRAGMA user_version = 1"));
        db.execute(QStringLiteral("INSERT INTO Company (Name, Notes) VALUES (?, ?)"),
                   {QStringLiteral("\x1A"
                                   "Fairview Robotics"),
                    QStringLiteral("page one\x0Cpage two")});
        db.execute(QStringLiteral("INSERT INTO Contact (FirstName, LastName, CompanyKey) VALUES (?, ?, 1)"),
                   {decomposed(kFirst), decomposed(kLast)});
        db.execute(
            QStringLiteral("INSERT INTO History (HistoryKey, ContactKey, ContactCount, Topic, Details) "
                           "VALUES ('1-1', 1, 1, ?, ?)"),
            {decomposed(QStringLiteral("[OL-Incoming] ") + kEvent),
             decomposed(QStringLiteral("Sender:") + kLast + QStringLiteral("\r\n") + kRoom)});
        db.execute(
            QStringLiteral("INSERT INTO Event (Event, EventDate, Description) VALUES (?, '3/10/2004', ?)"),
            {decomposed(kEvent), decomposed(kRoom)});
    }
    env.setDataSource(env.databasePath());
    env.markInstalled();
    {
        dataZQ db;
        EXPECT_EQ(db.getCompanyKey(QStringLiteral("Fairview Robotics"), true), 1);
    }
    Connection db;
    db.open(env.databasePath());
    const auto column = [&db](const char* sql) {
        return db.execute(QString::fromLatin1(sql))->at(0, 0).toString();
    };
    EXPECT_EQ(column("PRAGMA user_version"), kMark);
    EXPECT_EQ(column("SELECT Name || '/' || Notes FROM Company"), "Fairview Robotics/page onepage two");
    EXPECT_EQ(column("SELECT FirstName || ' ' || LastName FROM Contact"), kFirst + " " + kLast);
    EXPECT_EQ(column("SELECT Topic || '/' || Details FROM History"),
              "[OL-Incoming] " + kEvent + "/Sender:" + kLast + "\r\n" + kRoom);
    EXPECT_EQ(column("SELECT Event || '/' || Description FROM Event"), kEvent + "/" + kRoom);
    const QString log = env.readFile(QStringLiteral("OpLog.txt"));
    EXPECT_TRUE(log.contains("Stored text cleaned: 1 rows held control characters")) << log.toStdString();
    EXPECT_TRUE(log.contains("Stored text composed: 3 rows")) << log.toStdString();

    // Opened again: the mark is read, nothing more is written.
    { dataZQ again; }
    EXPECT_EQ(env.readFile(QStringLiteral("OpLog.txt")).count(QStringLiteral("Stored text")), 2);
}

// A backup of an earlier version holds the names as it stored them: merged, they find the rows of the same
// names; restored, they are stored composed.
TEST(StoredText, BackupsOfEarlierVersionsAreTakenInComposed) {
    TestEnvironment env;
    MessageRecorder rec;
    dataZQ& db = env.openDatabase();
    ASSERT_TRUE(db.execQuery(QStringLiteral("INSERT INTO Company (Name) VALUES (?)"), {kCompany}));
    ASSERT_TRUE(
        db.execQuery(QStringLiteral("INSERT INTO Contact (FirstName, LastName, CompanyKey) VALUES (?, ?, 1)"),
                     {kFirst, kLast}));
    const auto write = [&env](const char* name, const QByteArray& restoreMark, const QByteArray& tables) {
        QFile f(env.file(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<Zarqen" + restoreMark + ">" + tables + "</Zarqen>");
        return f.fileName();
    };
    const QByteArray people =
        "<Data Table=\"Address\"><Record AddressKey=\"1\" Address1=\"1 Street\"/></Data>"
        "<Data Table=\"Company\"><Record CompanyKey=\"5\" Name=\"" +
        decomposed(kCompany).toUtf8() +
        "\" AddressKey=\"1\"/></Data><Data Table=\"Contact\"><Record ContactKey=\"3\" "
        "FirstName=\"" +
        decomposed(kFirst).toUtf8() + "\" LastName=\"" + decomposed(kLast).toUtf8() +
        "\" CompanyKey=\"5\" AddressKey=\"1\"/></Data><Data Table=\"History\"/><Data "
        "Table=\"Position\"/><Data Table=\"Document\"/>";
    ASSERT_TRUE(db.importXML(write("merge.xml", {}, people)));
    EXPECT_EQ(count(db, "Company"), 1);
    EXPECT_EQ(count(db, "Contact"), 1);

    ASSERT_TRUE(db.importXML(write("restore.xml", " Restore=\"1\"",
                                   people +
                                       "<Data Table=\"CProfile\"/><Data Table=\"JProfile\"/><Data "
                                       "Table=\"Question\"/><Data Table=\"Event\"><Record Event=\"" +
                                       decomposed(kEvent).toUtf8() +
                                       "\"/></Data><Data Table=\"Target\"/><Data Table=\"UProfile\"/>")));
    EXPECT_EQ(stored(env.databasePath()),
              QStringList({kMark, kCompany, kFirst + " " + kLast, kEvent + " / "}).join(QLatin1Char('|')));
}

// Every file-system call of the opening failed in turn: the database is either composed and marked, or
// exactly as it was (and composed at the next opening), never partly composed.
TEST(StoredText, AFailureWhileComposingLeavesTheDatabaseAsItWas) {
    FaultVfs vfs; // before the database opens
    TestEnvironment env;
    MessageRecorder rec;
    const QString old = env.file(QStringLiteral("old.db"));
    makeOldDatabase(old);
    const QString before = stored(old);
    env.setDataSource(env.databasePath());
    env.markInstalled();
    const auto open = [&](FaultVfs::Fault fault, int at) {
        QFile::remove(env.databasePath());
        ASSERT_TRUE(QFile::copy(old, env.databasePath()));
        QFile::remove(env.file(QStringLiteral("OpLog.txt")));
        vfs.arm(fault, at);
        { dataZQ db; }
        vfs.disarm();
    };
    open(FaultVfs::Fault::None, 0);
    const int calls = vfs.calls();
    const QString after = stored(env.databasePath());
    ASSERT_NE(after, before);

    int undone = 0;
    for (const FaultVfs::Fault fault : {FaultVfs::Fault::IoError, FaultVfs::Fault::DiskFull}) {
        // A full disk fails every write that grows a file from the call armed on: every fourth call is tried.
        for (int at = 1; at <= calls; at += fault == FaultVfs::Fault::IoError ? 1 : 4) {
            SCOPED_TRACE(testing::Message() << (fault == FaultVfs::Fault::IoError ? "I/O error" : "full disk")
                                            << " at call " << at << " of " << calls);
            open(fault, at);
            const QString now = stored(env.databasePath());
            EXPECT_TRUE(now == before || now == after) << now.toStdString();
            if (env.readFile(QStringLiteral("OpLog.txt")).contains("Stored text not composed")) {
                ++undone;
                EXPECT_EQ(now, before);
            }
        }
    }
    EXPECT_GT(undone, 0) << "no fault struck while the text was composed";
    // The next opening on a sound disk composes it.
    open(FaultVfs::Fault::None, 0);
    EXPECT_EQ(stored(env.databasePath()), after);
}
