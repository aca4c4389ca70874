/*
 * Fills a test database with fixed or mass-produced rows and stands up a report window over it, so
 * that report texts can be compared with stored ones. Each row goes through insertRow, whose
 * returned key links later rows to earlier ones: addresses come first, then companies, contacts
 * and positions. Failed checks are recorded with EXPECT macros, which let the test run on.
 * ReportWindow supplies the database, the fixed clock and the PDF printer; a test then adds rows
 * and presses a button.
 */
#include "tests/reports/ReportFixture.h"

#include "data/dataZQ.h"
#include "shell/ImageButton.h"
#include "tests/shell/MainWindowFixture.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

int insertRow(dataZQ& db, const QString& sql, const QVariantList& params) {
    EXPECT_TRUE(db.execQuery(sql, params)) << sql.toStdString();
    // last_insert_rowid() must be read before another insert on the connection. A failed insert
    // leaves it unchanged, so an earlier row's key would come back.
    return db.getExecQueryRecords(QStringLiteral("SELECT last_insert_rowid()"))->rows().at(0).at(0).toInt();
}

namespace {
// A default QVariant is invalid and stands for Null, distinct from the empty strings used beside
// it.
const QVariant null;

int address(dataZQ& db, const QVariantList& columns) {
    return insertRow(
        db,
        QStringLiteral("INSERT INTO Address (Address1, Address2, City, State, Zip, Phone1, Phone2, "
                       "Email1, Email2, Country, EntryDate) VALUES (?,?,?,?,?,?,?,?,?,'USA','1/2/23')"),
        columns);
}

int company(dataZQ& db, const QString& name, const QVariant& addressKey, const QVariant& industry,
            const QVariant& entryDate) {
    return insertRow(
        db, QStringLiteral("INSERT INTO Company (Name, AddressKey, Industry, EntryDate) VALUES (?,?,?,?)"),
        {name, addressKey, industry, entryDate});
}

int contact(dataZQ& db, int companyKey, const QVariantList& columns) {
    QVariantList values = columns;
    // CompanyKey is the last of the ten columns, so the caller's list must hold exactly nine
    // values in the statement's order.
    values << companyKey;
    return insertRow(
        db,
        QStringLiteral("INSERT INTO Contact (FirstName, Middle, LastName, Title, AddressKey, ReportsTo, "
                       "Department, LastContact, Notes, CompanyKey) VALUES (?,?,?,?,?,?,?,?,?,?)"),
        values);
}

void history(dataZQ& db, int contactKey, int count) {
    // The key is text made of both numbers, contact 1 with count 2 giving "1-2"; repeating a pair
    // would repeat the key.
    insertRow(db,
              QStringLiteral(
                  "INSERT INTO History (HistoryKey, ContactKey, ContactCount, Topic) VALUES (?,?,?,'call')"),
              {QStringLiteral("%1-%2").arg(contactKey).arg(count), contactKey, count});
}

// steps: the eleven step dates in order.
int position(dataZQ& db, int companyKey, const QVariantList& columns, const QVariantList& steps) {
    QVariantList values = columns;
    values << companyKey;
    // Appending a list adds its elements, not one nested value: five columns, the company key and
    // eleven steps fill the seventeen placeholders.
    values << steps;
    return insertRow(db,
                     QStringLiteral("INSERT INTO Position (Title, Keyword, Expires, EntryDate, ContactList, "
                                    "CompanyKey, CompanyResearch, PositionResearch, InfoContact, InfoFollow, "
                                    "PrepareCover, PrepareResume, SentResume, Response, Interview, FollowUp, "
                                    "Hired) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     values);
}

QVariantList steps(const QVariant& all) {
    // Parentheses pick the count constructor, eleven copies of one value; braces would make a list
    // of two items.
    return QVariantList(11, all);
}
} // namespace

void fillReportFixture(dataZQ& db) {
    const int a1 = address(db, {"12 Main St", "Suite 4", "Springfield", "IL", "62701", "555-0100", null,
                                "info@acme.test", null});
    // An Address1 of 15 characters or more, City Null, an empty Phone1.
    const int a2 =
        address(db, {"1234 Industrial Parkway", "Bldg 7", null, "OH", "44101", "", null, null, null});
    // City empty.
    const int a3 = address(
        db, {"9 Elm", null, "", null, null, "555-0199", "555-0198", "carl@delta.test", "c.dunn@home.test"});
    const int a4 = address(db, {"400 Oak Ave", null, "Dayton", "Ohio", "45402-1234", null, null, null, null});

    // Delta Corp goes in before Acme Tools, so insertion order and name order differ.
    const int delta = company(db, "Delta Corp", a4, "Logistics and Freight", "1/15/2023");
    const int acme = company(db, "Acme Tools", a1, "Tools", "3/4/2023");
    company(db, "~ Banking ~", null, null, null);
    const int delta2 = company(db, "Delta Corp", null, "", null);

    const int ann = contact(db, acme,
                            {"Ann", "Q", "Archer", "Purchasing Buyer", a2, "Bob Boss", "Purchasing",
                             "5/6/2023", "Met at the fair | call back"});
    // Ann gets two history rows, Carl one and Mary Ann none.
    history(db, ann, 1);
    history(db, ann, 2);
    // A blank inside the first name, no last name, no address.
    contact(db, acme, {"Mary Ann", null, null, "", null, null, null, null, null});
    const int carl = contact(
        db, delta, {"Carl", "", "Dunn", "Operations Manager at Large", a3, null, "", "2/28/2024", ""});
    history(db, carl, 1);

    QVariantList noDate = steps("12/31/1999");
    // The copy detaches on its first write: indexes 0 and 10, CompanyResearch and Hired, change
    // while the nine between keep 12/31/1999.
    QVariantList firstAndLast = noDate;
    firstAndLast[0] = "3/5/2023";
    firstAndLast[10] = "4/1/2023";
    // Entered before "Analyst", which comes first in title order. A step holding text that is no date.
    QVariantList textStep = steps(null);
    textStep[2] = "soon";
    position(db, acme, {"Engineer", null, null, null, ""}, textStep);
    // An empty item (a removed contact) and a key whose contact is gone.
    position(db, acme, {"Analyst", "SQL, reporting", "12/31/99", "3/5/2023", QString("%1,,99").arg(ann)},
             firstAndLast);
    QVariantList second = steps(null);
    second[0] = "12/31/99";
    second[1] = "1/21/2023";
    position(db, delta, {"Manager", "ops", "6/30/2024", "1/20/2023", QString::number(carl)}, second);
    // Shares company and title with the row above, but has Null for its contact list and every
    // step.
    position(db, delta, {"Manager", "night shift", "7/31/2024", "1/22/2023", null}, steps(null));
    position(db, delta2, {"Clerk With A Very Long Position Title", "", "", "", ""}, steps(""));

    const QString target = QStringLiteral(
        "INSERT INTO Target (TargetKey, Rank, Name, InDB, Contacted, Contacts, Positions, Business, Type, "
        "Employees, Sales, TargetURL, Public, EntryDate) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    insertRow(db, target,
              {1, 1, "Initech Global Holdings", "Yes", "No", 2, 1, "Software", "Private", "500", "12M",
               "www.initech.test", "No", "2/3/2023"});
    insertRow(db, target,
              {3, 12, "Hooli", "No", "No", 0, 0, "Search", "Public", "9000", "1B", "hooli.test", "Yes",
               "5/5/2023"});
}

void addCompanies(dataZQ& db, int count, bool withAddress) {
    // One transaction spans the loop, since SQLite would otherwise commit each insert by itself;
    // the commit must follow the last insert.
    dataZQ::Transaction tx(db);
    for (int i = 1; i <= count; ++i) {
        const QVariant addressKey =
            withAddress ? QVariant(address(db, {"1234 Industrial Parkway", "Bldg 7", "Springfield", "IL",
                                                "62701-0001", "555-0100", "555-0101", "sales@company.test",
                                                "jobs@company.test"}))
                        : null;
        // Padding turns 7 into "Company 007", so name order matches number order up to 999.
        company(db, QStringLiteral("Company %1").arg(i, 3, 10, QLatin1Char('0')), addressKey, "Tools",
                "1/1/2024");
    }
    tx.commit();
}

QString expectedText(const QString& name) {
    QFile f(QStringLiteral(ZQ_SOURCE_DIR "/tests/reports/expected/") + name + QStringLiteral(".txt"));
    // A file that cannot be opened fails the test, yet the function still returns, with an empty
    // text.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return QString::fromUtf8(f.readAll());
}

QString withLf(const QString& crlf) {
    // A lone LF makes the counts differ: "a\r\nb\n" has two LF but one CR LF.
    EXPECT_EQ(crlf.count(QLatin1Char('\n')), crlf.count(QLatin1String("\r\n")));
    return QString(crlf).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Members are initialized in declaration order, so env must stay declared before db.
ReportWindow::ReportWindow() : db(env.openDatabase()) {
    installPictures(env.programFolder());
    // The clock is set before the window exists, so nothing the window reads from it can be
    // another date.
    fake.clock.set(QDateTime(QDate(2024, 7, 4), QTime(9, 30)));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(env.file(QStringLiteral("report.pdf")));
    window = new frmReport(nullptr, &printer);
    window->show();
}

ReportWindow::~ReportWindow() {
    // The destructor body runs before members are destroyed, so the window goes while the printer
    // it points to still exists.
    delete window;
}

void ReportWindow::press(ImageButton* button) {
    // The click is delivered directly, so its handlers have run when this returns and a test can
    // check the result at once.
    QTest::mouseClick(button, Qt::LeftButton);
}
