// Text taken in from other programs' files is stored as a name typed here would be: without control
// characters other than tab and line ends, and composed (NFC). The XML backup holds only what XML can.
#include "calendar/CalendarImport.h"
#include "data/Connection.h"
#include "data/CsvFile.h"
#include "data/MappedImport.h"
#include "data/dataZQ.h"
#include "history/MailCapture.h"
#include "platform/MailReader.h"
#include "platform/PimCalendar.h"
#include "tests/data/StagedCard.h"
#include "tests/support/LegacyAddressBooks.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The control characters a file may hold where a user meets them: the first one, backspace, vertical
// tab, form feed, the Ctrl-Z a DOS program leaves, escape and the last one.
const char16_t kControls[] = {0x01, 0x08, 0x0B, 0x0C, 0x1A, 0x1B, 0x1F};

QString hex(char16_t c) {
    return QStringLiteral("U+%1").arg(int(c), 4, 16, QLatin1Char('0'));
}

QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

QString decomposed(const QString& text) {
    return text.normalized(QString::NormalizationForm_D);
}

// Each row of a query, its columns joined by "|".
QStringList rows(dataZQ& db, const QString& sql) {
    QStringList out;
    const RecordsetPtr r = db.getExecQueryRecords(sql);
    for (int row = 0; row < r->recordCount(); ++row) {
        QStringList columns;
        for (int column = 0; column < r->fieldCount(); ++column)
            columns << r->at(row, column).toString();
        out << columns.join(QLatin1Char('|'));
    }
    return out;
}

// The lines of a text, whatever ends them.
QStringList lines(const QString& text) {
    return text.trimmed().split(QRegularExpression(QStringLiteral("\r?\n")));
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A backup file of companies, each with its address, in the form the program writes (a merge file, or a
// restore file with every table).
QByteArray backup(bool restore, const QList<QByteArray>& companyNames) {
    QByteArray addresses, companies;
    for (int i = 0; i < companyNames.size(); ++i) {
        const QByteArray key = QByteArray::number(i + 1);
        addresses += "<Record AddressKey=\"" + key + "\" Address1=\"" + key + " Main St\"/>";
        companies += "<Record CompanyKey=\"" + key + "\" Name=\"" + companyNames[i] + "\" AddressKey=\"" +
                     key + "\"/>";
    }
    QByteArray file = QByteArray("<Zarqen") + (restore ? " Restore=\"1\"" : "") +
                      "><Data Table=\"Address\">" + addresses + "</Data><Data Table=\"Company\">" +
                      companies +
                      "</Data><Data Table=\"Contact\"/><Data Table=\"History\"/><Data Table=\"Position\"/>"
                      "<Data Table=\"Document\"/>";
    if (restore)
        file += "<Data Table=\"CProfile\"/><Data Table=\"JProfile\"/><Data Table=\"Question\"/>"
                "<Data Table=\"Event\"/><Data Table=\"Target\"/><Data Table=\"UProfile\"/>";
    return file + "</Zarqen>";
}

// What a conforming XML parser says of a file: empty when it takes it.
QString xmlParserComplaint(const QString& path) {
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    if (!xmllint.waitForFinished(60000))
        return QStringLiteral("xmllint did not run: ") + xmllint.errorString();
    const QString said = QString::fromUtf8(xmllint.readAllStandardError());
    if (xmllint.exitStatus() != QProcess::NormalExit || xmllint.exitCode() != 0 || !said.isEmpty())
        return QStringLiteral("exit code %1: ").arg(xmllint.exitCode()) + said;
    return {};
}

} // namespace

// Each control character in turn, where files hold them: at the start of a line (before a name), inside a
// value and at its end, through each reader the program takes files in with; what is stored holds none.
TEST(ImportedText, ControlCharactersFromEveryImporterAreNotStored) {
    for (const char16_t c : kControls) {
        SCOPED_TRACE(hex(c).toStdString());
        const QString control(QChar{c});
        TestEnvironment env;
        MessageRecorder rec;
        dataZQ& db = env.openDatabase();

        // A comma-separated file: the records after the control character are kept, and its company
        // is the same as the one the next file names without it.
        const QByteArray csv = utf8("Acme Tools,1 Main St\r\n" + control + "Fairview Robotics,\"2 Oak" +
                                    control + " Ave\"\r\nZenith" + control + ",3 Elm St\r\n");
        const MappedImport::Result imported =
            MappedImport(db, {{QStringLiteral("Address1:2")}, {}, {QStringLiteral("Name:1")}})
                .run(CsvFile::read(csv), 1, 3);
        EXPECT_EQ(imported.stored, 3);
        EXPECT_EQ(rows(db, "SELECT Name FROM Company ORDER BY Name"),
                  QStringList({"Acme Tools", "Fairview Robotics", "Zenith"}));
        EXPECT_EQ(rows(db, "SELECT Address1 FROM Address ORDER BY AddressKey"),
                  QStringList({"1 Main St", "2 Oak Ave", "3 Elm St"}));

        // A vCard of a contact at that company.
        const QByteArray card = utf8("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rivera" + control + ";" + control +
                                     "Ana\r\nORG:" + control + "Fairview Robotics\r\nEND:VCARD\r\n");
        StagedCard staged(card);
        EXPECT_EQ(PimContactStore(db).storeStaged({staged.entry()}).stored, 1);
        EXPECT_EQ(rows(db, "SELECT FirstName, LastName, Name FROM Contact JOIN Company USING (CompanyKey)"),
                  QStringList{"Ana|Rivera|Fairview Robotics"});
        EXPECT_EQ(rows(db, "SELECT COUNT(*) FROM Company"), QStringList{"3"});

        // An appointment of the calendar file.
        const QByteArray ics = utf8("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:" + control +
                                    "Interview\r\nDESCRIPTION:Fairview" + control +
                                    " Robotics\\, 2nd floor\r\nDTSTART:20040310T090000\r\n"
                                    "DTEND:20040310T100000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        const platform::PimCalendar::Month month = platform::PimCalendar::readMonth(ics, 3, 2004);
        ASSERT_EQ(month.appointments.size(), 1);
        ASSERT_TRUE(CalendarImport::store(db, CalendarImport::newRows(month.appointments, {})));
        EXPECT_EQ(rows(db, "SELECT Event, Description FROM Event"),
                  QStringList{"Interview|Fairview Robotics, 2nd floor"});

        // A mail: what its history entry is made of.
        const QString from = "From: \"Ana" + control + " Rivera\" <ana@fairview.example>\r\n";
        const QString subject = "Subject: " + control + "Offer\r\n";
        const QString body = "Dear" + control + " Sir,\r\nthe offer.\r\n";
        const QByteArray mail = utf8(from + "To: me@home.example\r\n" + subject +
                                     "Date: Wed, 10 Mar 2004 09:00:00 +0000\r\n"
                                     "Content-Type: text/plain; charset=utf-8\r\n\r\n" +
                                     body);
        const platform::MailReader::Result read = platform::MailReader::read(mail, {});
        ASSERT_EQ(read.status, platform::MailReader::Status::Read);
        EXPECT_EQ(read.message.SenderName, QStringLiteral("Ana Rivera"));
        EXPECT_EQ(read.message.Subject, QStringLiteral("Offer"));
        EXPECT_EQ(lines(read.message.Body), QStringList({"Dear Sir,", "the offer."}));
        EXPECT_FALSE(MailCapture::details(read.message).contains(control));

        // Backups as an earlier version wrote them, the control character as a reference: merged, the
        // company is the one stored; restored, it is stored without it.
        const QByteArray reference = "&#" + QByteArray::number(int(c)) + ";";
        write(env.file("merge.xml"),
              backup(false, {reference + "Fairview Robotics", "New" + reference + " Co"}));
        ASSERT_TRUE(db.importXML(env.file("merge.xml")));
        EXPECT_EQ(rows(db, "SELECT Name FROM Company ORDER BY Name"),
                  QStringList({"Acme Tools", "Fairview Robotics", "New Co", "Zenith"}));
        write(env.file("restore.xml"), backup(true, {reference + "Fairview Robotics", "Zenith" + reference}));
        ASSERT_TRUE(db.importXML(env.file("restore.xml")));
        EXPECT_EQ(rows(db, "SELECT Name FROM Company ORDER BY Name"),
                  QStringList({"Fairview Robotics", "Zenith"}));
        EXPECT_TRUE(rec.shown.isEmpty()) << rec.shown.first().text.toStdString();
    }
}

// A database that holds characters XML cannot hold (written by another program, the sqlite3 shell): the
// export and the restore file leave them out of the values, write every row, and say how many they left
// out; a conforming XML parser takes the files, and the restore reads its file back.
TEST(ImportedText, AnExportOfStoredControlCharactersIsXmlThatTheRestoreReadsBack) {
    TestEnvironment env;
    MessageRecorder rec;
    dataZQ& db = env.openDatabase();
    {
        Connection other;
        other.open(env.databasePath());
        other.execute("INSERT INTO Address (Address1) VALUES ('1 Main St')");
        other.execute(
            "INSERT INTO Company (Name, AddressKey, Notes) VALUES (?, 1, ?)",
            {QStringLiteral("\x1A"
                            "Fairview Robotics"),
             QStringLiteral("tab\tand line\r\nkept, \x01\x0B\x1F gone, ") + QChar(0xFFFE) + QChar(0xFFFF)});
        // A Null character inside the text.
        other.execute("INSERT INTO Company (Name, AddressKey) VALUES (CAST(X'5A656E0069746800' AS TEXT), 1)");
    }
    ASSERT_TRUE(db.createXML("Export.xml", false));
    ASSERT_TRUE(db.createXML("restore.xml", true));
    for (const char* name : {"Export.xml", "restore.xml"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(xmlParserComplaint(env.file(name)), "");
        EXPECT_EQ(env.readFile(name).count("<Record CompanyKey="), 2);
        EXPECT_TRUE(
            env.readFile("OpLog.txt")
                .contains(QStringLiteral("XML export %1: 8 characters that XML cannot hold were left out")
                              .arg(name)))
            << env.readFile("OpLog.txt").toStdString();
    }

    ASSERT_TRUE(db.importXML(env.file("restore.xml")));
    EXPECT_EQ(rows(db, "SELECT Name, Notes FROM Company ORDER BY Name"),
              QStringList({"Fairview Robotics|tab\tand line\r\nkept,  gone, ", "Zenith|"}));
    EXPECT_TRUE(rec.shown.isEmpty()) << rec.shown.first().text.toStdString();
}

// Mail and calendar files written decomposed: what is stored of them equals the names stored from
// everywhere else, composed.
TEST(ImportedText, MailAndCalendarTextIsStoredComposed) {
    const QString sender = QStringLiteral("Nguyễn Văn Đức");
    const QString subject = QStringLiteral("Lời mời phỏng vấn — Müller & Søn");
    const QString body = QStringLiteral("Chào anh Đức,\r\nhẹn gặp ở Köln.\r\n");
    ASSERT_NE(decomposed(sender), sender);

    // UTF-8 as it stands, and in encoded words.
    for (const bool encodedWords : {false, true}) {
        SCOPED_TRACE(encodedWords ? "encoded words" : "UTF-8");
        const auto header = [encodedWords](const QString& text) {
            return encodedWords ? "=?UTF-8?B?" + decomposed(text).toUtf8().toBase64() + "?="
                                : decomposed(text).toUtf8();
        };
        const QByteArray mail = "From: " + header(sender) + " <duc@example.vn>\r\nTo: " + header(sender) +
                                " <me@home.example>\r\nSubject: " + header(subject) +
                                "\r\nDate: Wed, 10 Mar 2004 09:00:00 +0000\r\n"
                                "Content-Type: text/plain; charset=utf-8\r\n\r\n" +
                                decomposed(body).toUtf8();
        const platform::MailReader::Result read = platform::MailReader::read(mail, {});
        ASSERT_EQ(read.status, platform::MailReader::Status::Read);
        EXPECT_EQ(read.message.SenderName, sender);
        EXPECT_EQ(read.message.Subject, subject);
        EXPECT_EQ(lines(read.message.Body), lines(body));
        EXPECT_EQ(read.message.To, sender + " <me@home.example>");
    }

    TestEnvironment env;
    MessageRecorder rec;
    dataZQ& db = env.openDatabase();
    const QByteArray ics =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:" + decomposed(subject).toUtf8() +
        "\r\nDESCRIPTION:" + decomposed(sender).toUtf8() +
        "\r\nDTSTART:20040310T090000\r\nDTEND:20040310T100000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const platform::PimCalendar::Month month = platform::PimCalendar::readMonth(ics, 3, 2004);
    ASSERT_EQ(month.appointments.size(), 1);
    ASSERT_TRUE(CalendarImport::store(db, CalendarImport::newRows(month.appointments, {})));
    EXPECT_EQ(rows(db, "SELECT Event, Description FROM Event"), QStringList{subject + "|" + sender});
    EXPECT_TRUE(rec.shown.isEmpty());
}

namespace {

// Text in a page. An ISO-2022 encoder goes back to ASCII only before an ASCII character: the text ends
// with a line end, as every line of a real file does.
QByteArray bytesIn(const char* page, const QString& text) {
    QStringEncoder encoder(page);
    EXPECT_TRUE(encoder.isValid()) << page;
    return encoder.encode(text);
}

// A comma-separated file's second record stored through a mapping of first name, last name, company and
// notes (the columns absent from `columns` left out), and what the database then holds of it.
QStringList storedCsvRecord(dataZQ& db, const QByteArray& file, const QStringList& columns) {
    MappedImport::Maps maps;
    for (int i = 0; i < columns.size(); ++i)
        MappedImport::setMapping(columns[i] == "Name" ? maps.company : maps.contact, columns[i], i + 1);
    const CsvFile::Records records = CsvFile::read(file);
    EXPECT_EQ(records.size(), 2u);
    EXPECT_EQ(MappedImport(db, maps).run(records, 2, 2).stored, 1);
    return rows(db, "SELECT FirstName, LastName, Contact.Notes, Name FROM Contact JOIN Company USING "
                    "(CompanyKey)");
}

QStringList mailTexts(const QByteArray& message) {
    const platform::MailReader::Result read = platform::MailReader::read(message, {});
    EXPECT_EQ(read.status, platform::MailReader::Status::Read);
    const platform::MailMessage& m = read.message;
    return {m.SenderName + " <" + m.fromAddress + ">", m.Subject, m.Body.trimmed()};
}

const QByteArray kDate = "Date: Wed, 10 Mar 2004 09:00:00 +0000\r\n";

} // namespace

// Files in the shapes real programs write, each losing something before: what is stored of them.
TEST(ImportedText, RealFileShapesKeepTheirText) {
    const QString fromWord = u"Met at the job fair.\r\nPasted from Word\vNext page of the note\fLast page"_s;
    const struct {
        const char* what;
        std::function<QStringList(dataZQ&)> stored;
        QStringList expected;
    } cases[] = {
        {"a desktop calendar with a NUL at the end of a description",
         [](dataZQ& db) {
             const QByteArray ics =
                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Desk Calendar//EN\r\n"
                 "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:Interview at Fairview\r\n"
                 "DESCRIPTION:Bring the portfolio" +
                 QByteArray(1, '\0') +
                 "\r\nDTSTART:20040310T090000\r\nDTEND:20040310T100000\r\nEND:VEVENT\r\n"
                 "BEGIN:VEVENT\r\nUID:2\r\nSUMMARY:Lunch with Ana\r\nDESCRIPTION:Corner caf\xC3\xA9"
                 "\r\nDTSTART:20040315T120000\r\nDTEND:20040315T130000\r\nEND:VEVENT\r\n"
                 "END:VCALENDAR\r\n";
             const platform::PimCalendar::Month month = platform::PimCalendar::readMonth(ics, 3, 2004);
             EXPECT_TRUE(CalendarImport::store(db, CalendarImport::newRows(month.appointments, {})));
             return rows(db, "SELECT Event, Description FROM Event ORDER BY EventKey");
         },
         {"Interview at Fairview|Bring the portfolio", "Lunch with Ana|Corner café"}},
        {"an mbox whose first sender's name holds a Ctrl-Z",
         [](dataZQ&) {
             const QByteArray mbox =
                 "From margaret@fairview.example Wed Mar 10 08:00:00 2004\n"
                 "From: Margaret O'Donnell\x1A <margaret@fairview.example>\nSubject: Your application\n" +
                 kDate + "\nThank you.\n\nFrom ana@fairview.example Wed Mar 10 08:30:00 2004\n" +
                 "From: Ana Rivera <ana@fairview.example>\nSubject: Lunch\n" + kDate + "\nSee you.\n";
             QStringList senders;
             for (const platform::MailReader::MboxEntry& e : platform::MailReader::mboxEntriesIn(mbox)) {
                 const platform::MailMessage m =
                     platform::MailReader::readMboxEntry(
                         QByteArrayView(mbox).sliced(e.begin, e.end - e.begin), e.fromLineTime)
                         .message;
                 senders << m.SenderName + " <" + m.fromAddress + ">";
             }
             return senders;
         },
         {"Margaret O'Donnell <margaret@fairview.example>", "Ana Rivera <ana@fairview.example>"}},
        {"a mail whose raw subject and body hold a NUL",
         [](dataZQ&) {
             return mailTexts("From: Ana Rivera <ana@fairview.example>\r\nSubject: Second interview" +
                              QByteArray(1, '\0') + " confirmed\r\n" + kDate +
                              "Content-Type: text/plain; charset=utf-8\r\n\r\nThursday at" +
                              QByteArray(1, '\0') + " ten.\r\n");
         },
         {"Ana Rivera <ana@fairview.example>", "Second interview confirmed", "Thursday at ten."}},
        {"a desktop mail program's export, notes pasted from a word processor",
         [fromWord](dataZQ& db) {
             const QByteArray csv = "First Name,Last Name,Company,Notes\r\nAna,Rivera,Fairview\vRobotics,\"" +
                                    fromWord.toUtf8() + "\"\r\n";
             return storedCsvRecord(db, csv, {"FirstName", "LastName", "Name", "Notes"});
         },
         {"Ana|Rivera|Met at the job fair.\r\nPasted from Word\r\nNext page of the note\r\nLast "
          "page|Fairview "
          "Robotics"}},
        {"a Polish export in Windows-1250, a note pasted from a word processor",
         [](dataZQ& db) {
             const legacy::LocaleScope polish("pl_PL.UTF-8");
             const QByteArray csv = bytesIn(
                 "windows-1250", u"Imię,Nazwisko,Firma,Notatki\r\nMałgorzata,Wiśniewska,Spółka Budowlana "
                                 u"Łódź,\"Rozmowa w środę\vpo południu\"\r\n"_s);
             return storedCsvRecord(db, csv, {"FirstName", "LastName", "Name", "Notes"});
         },
         {"Małgorzata|Wiśniewska|Rozmowa w środę\npo południu|Spółka Budowlana Łódź"}},
        {"a Japanese mail program's address book in ISO-2022-JP",
         [](dataZQ& db) {
             const QByteArray csv = bytesIn("ISO-2022-JP", u"名,姓,会社\r\n太郎,野村,株式会社サンプル\r\n"_s);
             return storedCsvRecord(db, csv, {"FirstName", "LastName", "Name"});
         },
         {"太郎|野村||株式会社サンプル"}},
        {"a Japanese address book in ISO-2022-JP-2, with European names inside the Japanese",
         [](dataZQ& db) {
             const QByteArray csv =
                 bytesIn("ISO-2022-JP-2", u"名,姓,会社\r\nFrançois,Müller,株式会社サンプル Ελλάς\r\n"_s);
             return storedCsvRecord(db, csv, {"FirstName", "LastName", "Name"});
         },
         {"François|Müller||株式会社サンプル Ελλάς"}},
        {"a desktop mail program's export, a street with a word processor's line break",
         [](dataZQ& db) {
             // The same street with CR LF, as a quoted field gives it, beside it.
             const QByteArray csv = "First Name,Last Name,Company,Business Street\r\n"
                                    "Ana,Rivera,Fairview,Quay Street 14\vUnit 3\r\n"
                                    "Ben,Okafor,Harbour Co,\"Harbour Road 2\r\nFloor 5\"\r\n";
             MappedImport::Maps maps;
             MappedImport::setMapping(maps.contact, "FirstName", 1);
             MappedImport::setMapping(maps.contact, "LastName", 2);
             MappedImport::setMapping(maps.company, "Name", 3);
             MappedImport::setMapping(maps.address, "Address1", 4);
             EXPECT_EQ(MappedImport(db, maps).run(CsvFile::read(csv), 2, 3).stored, 2);
             return rows(db, "SELECT FirstName, Address1 FROM Contact JOIN Address USING (AddressKey) "
                             "ORDER BY ContactKey");
         },
         {"Ana|Quay Street 14\nUnit 3", "Ben|Harbour Road 2\r\nFloor 5"}},
        {"a Korean address book in ISO-2022-KR",
         [](dataZQ& db) {
             const QByteArray csv = bytesIn("ISO-2022-KR", u"이름,성,회사\r\n길동,홍,한빛전자\r\n"_s);
             return storedCsvRecord(db, csv, {"FirstName", "LastName", "Name"});
         },
         {"길동|홍||한빛전자"}},
        {"a Chinese address book in ISO-2022-CN",
         [](dataZQ& db) {
             const QByteArray csv = bytesIn("ISO-2022-CN", u"名,姓,公司\r\n思梅,陆,华为技术\r\n"_s);
             return storedCsvRecord(db, csv, {"FirstName", "LastName", "Name"});
         },
         {"思梅|陆||华为技术"}},
        {"a Japanese mail program's vCard in ISO-2022-JP",
         [](dataZQ& db) {
             StagedCard staged(bytesIn("ISO-2022-JP",
                                       u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:野村;太郎\r\n"
                                       u"FN:野村 太郎\r\nORG:株式会社サンプル\r\nEND:VCARD\r\n"_s));
             EXPECT_EQ(PimContactStore(db).storeStaged({staged.entry()}).stored, 1);
             return rows(db, "SELECT FirstName, LastName, Name FROM Contact JOIN Company USING (CompanyKey)");
         },
         {"太郎|野村|株式会社サンプル"}},
        {"a Japanese mail program's mail in ISO-2022-JP, no charset named",
         [](dataZQ&) {
             return mailTexts(bytesIn("ISO-2022-JP", u"From: 野村 太郎 <nomura@sample.example.jp>\r\n"
                                                     u"Subject: 面接のご案内\r\n"_s) +
                              kDate + "MIME-Version: 1.0\r\nContent-Type: text/plain\r\n\r\n" +
                              bytesIn("ISO-2022-JP", u"来週の火曜日にお会いしましょう。\r\n"_s));
         },
         {"野村 太郎 <nomura@sample.example.jp>", "面接のご案内", "来週の火曜日にお会いしましょう。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment env;
        MessageRecorder rec;
        EXPECT_EQ(c.stored(env.openDatabase()), c.expected);
        EXPECT_TRUE(rec.shown.isEmpty());
    }
}
