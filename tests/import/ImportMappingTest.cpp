// A comma-separated file loaded, browsed, mapped and stored through the window, as a user does it.
#include "data/dataZQ.h"
#include "tests/import/ImportFixture.h"
#include "tests/support/LegacyAddressBooks.h"
#include "tests/support/QueuedInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// A contact export of 120 lines: a header row and 119 records.
QByteArray export120() {
    QByteArray csv = "Company,First,Last,Street,City\r\n"
                     "\"ACME corp\",Ann,Lee,\"1 Main St\",Salem\r\n"  // an existing company, other case
                     "Northwind,Bob,Ray,\"2 Elm, Suite 4\",Dover\r\n" // a new one, three times
                     "Northwind,Cy,Fox,3 Oak,Dover\r\n"
                     "northwind,Di,Kim,4 Ash,Erie\r\n"
                     ",Mary,Jones,5 Pine,Salem\r\n" // no company: her own
                     ",MARY,jones,6 Fir,Salem\r\n"  // the same name in other letters
                     "Bay Co,Pat,O'Brien,7 Bay,Cork\r\n";
    for (int n = 9; n <= 120; ++n)
        csv += QStringLiteral("Company %1,First%1,Last%1,\"%1 Road\",Town\r\n").arg(n).toUtf8();
    return csv;
}

} // namespace

TEST_F(ImportTest, StoresAMappedExportReusingCompaniesAndGivingEveryContactItsOwnAddress) {
    ASSERT_TRUE(db.execQuery("INSERT INTO Address (Address1, City) VALUES ('9 Old Rd', 'Boston')"));
    ASSERT_TRUE(db.execQuery("INSERT INTO Company (Name, AddressKey) VALUES ('Acme Corp', 1)"));

    // Loading: dots on the busy label while it works, then the first record.
    QString label;
    bool labelShown = false;
    w->txtFile->setText(writeFile("export.csv", export120()));
    chooseSource("Text-CSV");
    EXPECT_EQ(pressImport([&] {
                  label = w->Label5->text();
                  labelShown = w->Label5->isVisible();
              }),
              "Data Loaded.");
    EXPECT_EQ(label, "Loading, Please Wait..");
    EXPECT_TRUE(labelShown);
    EXPECT_FALSE(w->Label5->isVisible());
    EXPECT_EQ(w->Label5->text(), "Loading, Please Wait");
    EXPECT_EQ(w->HScroll1->minimum(), 1);
    EXPECT_EQ(w->HScroll1->maximum(), 120);
    EXPECT_EQ(w->txtRec->text(), "1");
    EXPECT_EQ(entries(w->lstImport),
              (QStringList{"1  -Company", "2  -First", "3  -Last", "4  -Street", "5  -City"}));
    w->HScroll1->setValue(3);
    EXPECT_EQ(w->txtRec->text(), "3");
    EXPECT_EQ(w->lstImport->item(3)->text(), "4  -2 Elm, Suite 4");

    // Mapping by clicks; mapping a column again replaces its number, shown at the next click in the list.
    map("Company.Name", 1);
    map("Contact.FirstName", 2);
    map("Contact.LastName", 3);
    map("Address.Address1", 4);
    map("Address.City", 4);
    EXPECT_EQ(w->txtCount->text(), "0");
    clickRow(w->lstFld, rowOf(w->lstFld, "Address.City"));
    EXPECT_EQ(w->txtTable->text(), "Address");
    EXPECT_EQ(w->txtField->text(), "City");
    EXPECT_EQ(w->txtCount->text(), "4");
    map("Address.City", 5);
    clickRow(w->lstFld, rowOf(w->lstFld, "Address.City"));
    EXPECT_EQ(w->txtCount->text(), "5");
    EXPECT_EQ(w->addressMap, (QStringList{"Address1:4", "City:5"}));
    EXPECT_EQ(w->showMapping("Contact", "LastName"), 3);

    w->txtRecordSet->setText("2-120");
    EXPECT_EQ(clickAndAnswer(w->cmdMap), "Stored 119 of 119 records: 115 new companies, 119 contacts.");
    EXPECT_FALSE(w->pbImport->isVisible());
    EXPECT_EQ(w->pbImport->minimum(), 2);
    EXPECT_EQ(w->pbImport->maximum(), 120);
    EXPECT_EQ(w->pbImport->value(), 120);

    EXPECT_EQ(number("SELECT COUNT(*) FROM Contact"), 119);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Company"), 116);
    EXPECT_EQ(column("SELECT c.FirstName FROM Contact c JOIN Company k ON k.CompanyKey = c.CompanyKey "
                     "WHERE k.Name = 'Acme Corp'"),
              QStringList{"Ann"});
    EXPECT_EQ(column("SELECT City FROM Address WHERE AddressKey = 1"), QStringList{"Boston"}); // kept
    EXPECT_EQ(column("SELECT CompanyKey FROM Company WHERE Name = 'Northwind'").size(), 1);
    EXPECT_EQ(column("SELECT c.FirstName FROM Contact c JOIN Company k ON k.CompanyKey = c.CompanyKey "
                     "WHERE k.Name = 'Northwind' ORDER BY c.ContactKey"),
              (QStringList{"Bob", "Cy", "Di"}));
    EXPECT_EQ(column("SELECT a.Address1 || '/' || a.City FROM Company k JOIN Address a ON a.AddressKey = "
                     "k.AddressKey WHERE k.Name = 'Northwind'"),
              QStringList{"2 Elm, Suite 4/Dover"});
    EXPECT_EQ(
        column("SELECT c.FirstName || ' ' || c.LastName FROM Contact c JOIN Company k ON k.CompanyKey = "
               "c.CompanyKey WHERE k.Name = 'Mary Jones' ORDER BY c.ContactKey"),
        (QStringList{"Mary Jones", "MARY jones"}));
    EXPECT_EQ(column("SELECT Name FROM Company WHERE Name = 'mary jones'"), QStringList{"Mary Jones"});
    EXPECT_EQ(column("SELECT LastName FROM Contact WHERE FirstName = 'Pat'"), QStringList{"O'Brien"});
    // Every contact has an Address row of its own, never its company's, and a real company.
    EXPECT_EQ(number("SELECT COUNT(DISTINCT AddressKey) FROM Contact"), 119);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Contact c JOIN Company k ON k.CompanyKey = c.CompanyKey "
                     "WHERE c.AddressKey = k.AddressKey"),
              0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Contact WHERE CompanyKey NOT IN (SELECT CompanyKey FROM Company)"),
              0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Address"), 1 + 115 + 119);
    EXPECT_EQ(column("SELECT a.Address1 FROM Contact c JOIN Address a ON a.AddressKey = c.AddressKey "
                     "WHERE c.FirstName = 'Cy'"),
              QStringList{"3 Oak"});
    EXPECT_TRUE(rec.shown.isEmpty());
}

// The store paints its progress without letting the window system in: what the user does meanwhile (a
// click on "Store Records" because nothing seems to happen, a double click, the space bar on the button)
// waits in the window system's queue. None of it stores again once the store is done; a click after it
// does.
TEST_F(ImportTest, ClicksWhileTheStoreRunsAreDroppedAndAClickAfterItStoresAgain) {
    ASSERT_EQ(load(writeFile("export.csv", export120())), "Data Loaded.");
    map("Company.Name", 1);
    map("Contact.FirstName", 2);
    map("Contact.LastName", 3);
    w->txtRecordSet->setText("2-120");
    w->cmdMap->setFocus();
    int queuedAt = 0;
    QObject::connect(w->pbImport, &QProgressBar::valueChanged, w.get(), [&](int record) {
        if (record != 60) return;
        queuedAt = record;
        QueuedInput::click(w->cmdMap);
        QueuedInput::doubleClick(w->cmdMap);
        QueuedInput::key(w->cmdMap, Qt::Key_Space);
    });
    const QString summary = "Stored 119 of 119 records: 116 new companies, 119 contacts.";
    EXPECT_EQ(clickAndAnswerAll(w->cmdMap), QStringList{summary});
    EXPECT_EQ(queuedAt, 60);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Contact"), 119);

    // The store's clicks are gone for good, and the next click is a command of its own.
    QTest::qWait(50);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Contact"), 119);
    EXPECT_EQ(clickAndAnswerAll(w->cmdMap),
              QStringList{"Stored 119 of 119 records: 0 new companies, 119 contacts."});
    EXPECT_EQ(number("SELECT COUNT(*) FROM Contact"), 238);
    EXPECT_TRUE(rec.shown.isEmpty());
}

// A word processor's line break in a field: the record list shows the field as the store will write it, a
// space while it is mapped to no column or to a one-line one, a line break once it is mapped to a column
// that holds lines (the street, notes); never the raw control character. Stored so.
TEST_F(ImportTest, TheRecordListShowsEachFieldAsItWillBeStored) {
    ASSERT_EQ(load(writeFile("breaks.csv",
                             "Company,Street,Note\r\nFair\vview,Quay Street 14\vUnit 3,Met\fagain\r\n")),
              "Data Loaded.");
    w->HScroll1->setValue(2);
    EXPECT_EQ(entries(w->lstImport),
              (QStringList{"1  -Fair view", "2  -Quay Street 14 Unit 3", "3  -Met again"}));
    map("Company.Name", 1);
    map("Address.Address1", 2);
    map("Company.Notes", 3);
    EXPECT_EQ(entries(w->lstImport),
              (QStringList{"1  -Fair view", "2  -Quay Street 14\nUnit 3", "3  -Met\nagain"}));
    w->txtRecordSet->setText("2-2");
    EXPECT_TRUE(clickAndAnswer(w->cmdMap).startsWith("Stored 1 of 1 record:"));
    EXPECT_EQ(column("SELECT k.Name || '|' || a.Address1 || '|' || k.Notes FROM Company k JOIN Address a "
                     "ON a.AddressKey = k.AddressKey"),
              QStringList{"Fair view|Quay Street 14\nUnit 3|Met\nagain"});
}

TEST_F(ImportTest, RefusedRecordsLeaveNoRowsAndAreNamedWithTheirLines) {
    ASSERT_TRUE(db.execQuery("CREATE TRIGGER refuse BEFORE INSERT ON Contact WHEN NEW.LastName = 'Fail' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ASSERT_EQ(load(writeFile("bad.csv", "Company,First,Last\n"
                                        "Acme,Ann,Lee\n"
                                        "Beta,Bob,Fail\n"
                                        "Gamma,Cy,Roe\n"
                                        "\"Delta,Di,Kim\n")),
              "Data Loaded.");

    // The keys the import sets cannot be mapped; a mapping needs a field of the record.
    clickRow(w->lstFld, rowOf(w->lstFld, "Company.AddressKey"));
    EXPECT_EQ(clickAndAnswer(w->cmdMapField),
              "Company.AddressKey is set by the import and cannot be mapped.");
    clickRow(w->lstFld, rowOf(w->lstFld, "Contact.Title"));
    EXPECT_EQ(clickAndAnswer(w->cmdMapField), "Please select a field of the record to map.");
    EXPECT_TRUE(w->companyMap.isEmpty());
    EXPECT_TRUE(w->contactMap.isEmpty());
    map("Company.Name", 1);
    map("Contact.FirstName", 2);
    map("Contact.LastName", 3);

    // Ranges that are not first-last inside the records write nothing.
    for (const char* range : {"5-2", "0-3", "2-6", "abc", "3", "2-x", "-4"}) {
        w->txtRecordSet->setText(range);
        EXPECT_EQ(clickAndAnswer(w->cmdMap),
                  "Please enter the records to store as first-last, for example 2-120.")
            << range;
    }
    EXPECT_EQ(number("SELECT COUNT(*) FROM Address"), 0);

    w->txtRecordSet->setText(" 2 - 5 ");
    EXPECT_EQ(clickAndAnswer(w->cmdMap), "Stored 2 of 4 records: 2 new companies, 2 contacts.\n"
                                         "Record 3 (line 3): the contact could not be stored\n"
                                         "Record 5 (line 5): a quoted field is not closed");
    EXPECT_EQ(column("SELECT Name FROM Company ORDER BY CompanyKey"), (QStringList{"Acme", "Gamma"}));
    EXPECT_EQ(number("SELECT COUNT(*) FROM Address"), 4);
    EXPECT_TRUE(rec.shown.isEmpty()); // logged, not shown box by box
    // One record again: its company is stored by now.
    w->txtRecordSet->setText("2-2");
    EXPECT_EQ(clickAndAnswer(w->cmdMap), "Stored 1 of 1 record: 0 new companies, 1 contact.");
    // The malformed record is shown with what was read.
    w->HScroll1->setValue(5);
    EXPECT_EQ(entries(w->lstImport), QStringList{"1  -Delta,Di,Kim\n"});
}

// Exports of mail programs on Russian, Greek and Polish Windows, in their code pages, under an English
// locale: every name, company and city is stored with its own letters.
TEST_F(ImportTest, AddressBooksInLegacyCodePagesAreStoredWithTheirOwnLetters) {
    const legacy::LocaleScope locale("en_US.UTF-8");
    for (const legacy::AddressBook& book : {legacy::russian(10), legacy::greek30(), legacy::polish30()}) {
        const int before = number("SELECT COUNT(*) FROM Contact");
        ASSERT_EQ(load(writeFile("export.csv", legacy::csv(book))), "Data Loaded.") << book.what;
        if (before == 0) { // the mapping stays for the files after
            map("Contact.FirstName", 1);
            map("Contact.LastName", 2);
            map("Company.Name", 3);
            map("Address.City", 4);
        }
        w->txtRecordSet->setText(QStringLiteral("2-%1").arg(book.rows.size() + 1));
        EXPECT_TRUE(clickAndAnswer(w->cmdMap).startsWith(
            QStringLiteral("Stored %1 of %1 records").arg(book.rows.size())))
            << book.what;
        QStringList written;
        for (const legacy::Row& r : book.rows)
            written << QStringList{r.first, r.last, r.company, r.city}.join('|');
        EXPECT_EQ(
            column("SELECT c.FirstName || '|' || c.LastName || '|' || k.Name || '|' || a.City "
                   "FROM Contact c JOIN Company k ON k.CompanyKey = c.CompanyKey "
                   "JOIN Address a ON a.AddressKey = c.AddressKey ORDER BY c.ContactKey LIMIT -1 OFFSET ?",
                   {before}),
            written)
            << book.what;
    }
}
