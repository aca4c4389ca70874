// The contacts of the PIM folder through the import window: the staging lists, their import, and the
// direct import.
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "import/StagingList.h"
#include "pipeline/frmeDocument.h"
#include "platform/OfficeProbe.h"
#include "platform/Registry.h"
#include "records/frmeCompany.h"
#include "shell/TabStrip.h"
#include "shell/Twips.h"
#include "shell/frmData.h"
#include "shell/frmMsg.h"
#include "tests/import/ImportFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/LegacyAddressBooks.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QueuedInput.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// What goes into one test card. An empty org, work or home leaves its line out of the card. The
// text in extra is copied in as it stands, so it must bring its own "\r\n".
struct Card {
    Card(QString first, QString last, QString org, QString work = {}, QString home = {}, QString extra = {})
        : first(std::move(first)), last(std::move(last)), org(std::move(org)), work(std::move(work)),
          home(std::move(home)), extra(std::move(extra)) {}
    QString first, last, org, work, home; // streets: lines separated by "\n"
    QString extra;                        // further lines of the card
};

// One vCard 3.0 card.
QByteArray vcard(const Card& c) {
    QString s = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n");
    // N holds the family name before the given name, hence last before first: Ann Lee gives
    // "N:Lee;Ann;;;". Trimming keeps FN free of a trailing space when there is no last name, as
    // with "Fay".
    s += QStringLiteral("N:%1;%2;;;\r\nFN:%3\r\n").arg(c.last, c.first, (c.first + ' ' + c.last).trimmed());
    if (!c.org.isEmpty()) s += QStringLiteral("ORG:%1\r\n").arg(c.org);
    const auto adr = [&s](const char* type, const QString& street) {
        if (street.isEmpty()) return;
        const QStringList lines = street.split('\n');
        // ADR has its street in the third part and the extended address in the second. The first
        // line of the street goes to the third, the others to the second, joined by a written
        // "\n", which is the vCard escape for a line break. "1 Main St\nSuite 4" becomes ";Suite
        // 4;1 Main St;Salem;OR;97301;". The country after the last semicolon stays empty, which
        // the tests on "USA" rely on.
        s += QStringLiteral("ADR;TYPE=%1:;%2;%3;Salem;OR;97301;\r\n")
                 .arg(QLatin1String(type), lines.mid(1).join(QStringLiteral("\\n")), lines.first());
    };
    adr("WORK", c.work);
    adr("HOME", c.home);
    s += c.extra;
    s += QStringLiteral("END:VCARD\r\n");
    return s.toUtf8();
}

// Answers the next messages in turn (0 a notice, 6 Yes, 7 No); their texts go to *texts.
void answerMessages(QStringList* texts, QList<int> answers) {
    // Ends the chain: with no answers left, nothing is armed for a further box.
    if (answers.isEmpty()) return;
    ModalAnswerer::whenShown(QStringLiteral("frmMsg"), [texts, answers](QWidget* shown) mutable {
        auto* box = static_cast<frmMsg*>(shown);
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
        texts->append(box->msg->text());
        // The lambda is mutable because it takes the answer from its own copy of the list; what
        // remains is handed to the next round.
        const int answer = answers.takeFirst();
        QTest::mouseClick(answer == 6 ? box->respYes : answer == 7 ? box->respNo : box->msg, Qt::LeftButton);
        // Arms the answer to the next box from inside this one. Boxes are thus answered strictly
        // in turn, and the list must match their number and order.
        answerMessages(texts, answers);
    });
}

QStringList rowTexts(const StagingList* list) {
    QStringList out;
    for (int i = 0; i < list->rowCount(); ++i)
        out << list->rowAt(i)->text(0);
    return out;
}

// The mark of a row is the name of its small icon: "select" when marked, "unsel" when not.
QStringList marks(const StagingList* list) {
    QStringList out;
    for (int i = 0; i < list->rowCount(); ++i)
        out << StagingList::smallIcon(list->rowAt(i));
    return out;
}

void clickRow(StagingList* list, int row) {
    // Unlike the overload for QListWidget this does not scroll, so the row must already be in
    // view.
    const QRect r = list->visualItemRect(list->rowAt(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// Runs the import window against a folder of .vcf files written by the test. The tests write
// cards, load them into the two staging lists, mark rows and import them, or press the direct
// import, which skips the lists. They then read the result back from the database.
class PimImportTest : public ImportTest {
protected:
    PimImportTest() {
        QDir().mkpath(pimFolder() + QStringLiteral("/contacts"));
        namespace reg = platform::reg;
        // The import finds its folder through this registry value, so the value is pointed at the
        // temporary folder before anything is loaded.
        reg::setText(reg::HKEY_CURRENT_USER, platform::pimFolderKeyPath(), platform::pimFolderValueName(),
                     pimFolder());
        // The base constructor has already shown the window. It is closed and shown again so that
        // it opens with outlookPresent set, and the source is chosen after that.
        w->close();
        globalZQ::outlookPresent = true;
        w->show();
        chooseSource(QStringLiteral("MS Outlook"));
    }

    QString pimFolder() const { return env.root() + QStringLiteral("/pim"); }
    // Writes the cards in the order given, then the raw bytes of more. Messages of the import name
    // a card by the line of its BEGIN, so the order and the optional lines of earlier cards decide
    // the numbers the tests expect.
    void writeCards(const QString& file, const QList<Card>& cards, const QByteArray& more = {}) {
        QByteArray bytes;
        for (const Card& c : cards)
            bytes += vcard(c);
        QFile f(pimFolder() + QStringLiteral("/contacts/") + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes + more);
    }
    // Presses Load; answers and returns the messages it shows (expected: how many).
    QStringList load(int expected = 0) {
        // This load hides the load(path) of ImportTest inside the class. With expected at 0 the
        // list of answers is empty and no answerer is armed.
        QStringList texts;
        answerMessages(&texts, QList<int>(expected, 0));
        QTest::mouseClick(w->cmdLoadOut, Qt::LeftButton);
        // Catches a load that shows fewer boxes than expected; the joined texts tell which ones
        // did come.
        EXPECT_EQ(texts.size(), expected) << texts.join("\n").toStdString();
        return texts;
    }
    QString importMarked() {
        QStringList texts;
        answerMessages(&texts, {0});
        QTest::mouseClick(w->cmdImportList, Qt::LeftButton);
        EXPECT_EQ(texts.size(), 1);
        // value(0) gives an empty string when no box came up, where first() would need an entry.
        return texts.value(0);
    }
    int addRow(const QString& table, const QVariantMap& values) {
        QStringList columns, marks;
        QVariantList params;
        // Columns, placeholders and parameters are filled in the same pass, so they stay matched
        // whatever order the map has. Table and column names cannot be bound in SQL and go into
        // the text itself.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << it.key();
            marks << QStringLiteral("?");
            params << it.value();
        }
        EXPECT_TRUE(db.execQuery(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(','), marks.join(',')),
            params));
        // Must follow the INSERT directly, on the same connection, as another insert would change
        // the answer. The tests use the number as the key of the new row.
        return number(QStringLiteral("SELECT last_insert_rowid()"));
    }
    // Gives the key of the company's address row, not of the company, or -1 when no company has
    // the name.
    int companyAddress(const QString& name) {
        return number(QStringLiteral("SELECT AddressKey FROM Company WHERE Name=?"), {name});
    }
    int contactAddress(const QString& last) {
        return number(QStringLiteral("SELECT AddressKey FROM Contact WHERE LastName=?"), {last});
    }
};

} // namespace

TEST_F(PimImportTest, LoadListsOnlyTheNewContactsAndCompanies) {
    EXPECT_EQ(w->lvwContacts->geometry(), Twips::rect(120, 240, 5535, 4095));
    EXPECT_EQ(w->lvwCompanies->geometry(), Twips::rect(4800, 240, 855, 4095));
    EXPECT_EQ(w->cmdLoadOut->toolTip(), "Load Outlook contacts");
    EXPECT_EQ(w->cmdSelectAll->text(), "Toggle All");
    EXPECT_EQ(w->cmdImportList->toolTip(), "Import only selected Outlook Contacts");
    EXPECT_EQ(w->lvwContacts->headerItem()->text(1), "Exists");
    EXPECT_FALSE(w->Label7->isVisible());

    // Kim Stored and Known Co are in the database before the load; the cards are compared with
    // them.
    const int known = addRow("Company", {{"Name", "Known Co"}});
    addRow("Contact", {{"FirstName", "Kim"}, {"LastName", "Stored"}, {"CompanyKey", known}});
    // Ann Lee comes twice and gets one row. Kim Stored is known, yet his second company is new and
    // is listed. Bo Park has no company and is listed under his own name. The last card brings
    // nothing new, so five cards make two contacts and three companies.
    writeCards("a.vcf", {{"Ann", "Lee", "New Co", "1 Main St"},
                         {"Kim", "Stored", "Other Co"}, // stored contact, new company
                         {"Ann", "Lee", "New Co", "2 Side St"},
                         {"Bo", "Park", ""},
                         {"Kim", "Stored", "Known Co"}});
    writeCards("b.vcf", {}, "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Friends\r\nEND:VCARD\r\n");
    const QStringList shown = load(1);
    EXPECT_EQ(shown.value(0), "1 entry was not staged:\nb.vcf, line 1: Friends is a group of contacts");
    EXPECT_FALSE(w->Label7->isVisible());

    EXPECT_EQ(rowTexts(w->lvwContacts), (QStringList{"Ann Lee  <<>>  New Co", "Bo Park  <<>>  Bo Park"}));
    // The order is that of the last names (Lee, Park, Stored), not of the cards, where Other Co
    // comes second.
    EXPECT_EQ(rowTexts(w->lvwCompanies), (QStringList{"New Co", "Bo Park", "Other Co"}));
    // The row key is "A" followed by the first and last name; the keys of its columns put "AE" and
    // "KA" before the same name. A company's row key is "A" and the company name.
    const QTreeWidgetItem* ann = w->lvwContacts->row("AAnnLee");
    ASSERT_TRUE(ann);
    EXPECT_EQ(StagingList::smallIcon(ann), "unsel");
    EXPECT_EQ(StagingList::subItemKey(ann, 1), "AEAnnLee");
    EXPECT_EQ(StagingList::subItemIcon(ann, 1), "chk");
    EXPECT_EQ(ann->text(2), "0");
    EXPECT_EQ(StagingList::subItemKey(ann, 3), "KAAnnLee");
    // Column 3 holds, as text, the index of the contact in outContacts; that is the link from a
    // row back to its card.
    EXPECT_EQ(w->outContacts.at(StagingList::subItemText(ann, 3).toInt()).oLName(), "Lee");
    EXPECT_EQ(StagingList::subItemText(w->lvwCompanies->row("AOther Co"), 2), "0");

    // A click toggles its row; Toggle All twice restores every mark.
    clickRow(w->lvwContacts, 1);
    EXPECT_EQ(marks(w->lvwContacts), (QStringList{"unsel", "select"}));
    QTest::mouseClick(w->cmdSelectAll, Qt::LeftButton);
    // The button turns each mark round instead of setting it, so the row clicked before is now
    // unmarked. It acts on both lists at once. Fresh rows start as "unsel", which is why the tests
    // below mark everything with a single press.
    EXPECT_EQ(marks(w->lvwContacts), (QStringList{"select", "unsel"}));
    EXPECT_EQ(marks(w->lvwCompanies), (QStringList{"select", "select", "select"}));
    QTest::mouseClick(w->cmdSelectAll, Qt::LeftButton);
    EXPECT_EQ(marks(w->lvwContacts), (QStringList{"unsel", "select"}));
    EXPECT_EQ(marks(w->lvwCompanies), (QStringList{"unsel", "unsel", "unsel"}));
}

TEST_F(PimImportTest, MarkedContactsAreStoredEachWithAnAddressOfItsOwn) {
    // Fixes the day for the two EntryDate checks below: the address row writes it as 3/7/26, the
    // company row as 3/7/2026.
    fake.clock.set(QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
    // 9 Elm St belongs to a company and 7 Pine Rd to a contact. The cards of Ed and Di repeat
    // these streets, to show which of the two may be shared.
    const int farAddress = addRow("Address", {{"Address1", "9 Elm St"}});
    const int far = addRow("Company", {{"Name", "Far Co"}, {"AddressKey", farAddress}});
    const int zedAddress = addRow("Address", {{"Address1", "7 Pine Rd"}});
    addRow("Contact",
           {{"FirstName", "Zed"}, {"LastName", "Used"}, {"CompanyKey", far}, {"AddressKey", zedAddress}});
    writeCards("a.vcf", {{"Ann", "Lee", "New Co", "1 Main St\nSuite 4", "", "TEL;TYPE=CELL:555-0101\r\n"},
                         {"Bob", "Ray", "New Co", "1 Main St"},
                         {"Cy", "Dunn", "Bare Co"},
                         {"Di", "Fox", "Pine Co", "7 Pine Rd"},
                         {"Ed", "Gray", "Twin Co", "9 Elm St"},
                         {"Fay", "", "Solo Co", "3 Solo Way"},
                         {"Mary Ann", "van Dyke", "Far Co", "", "4 Home Ln"}});
    EXPECT_EQ(load(1).value(0), "1 entry was not staged:\na.vcf, line 36: Fay: no first and last name");
    ASSERT_EQ(w->lvwContacts->rowCount(), 6);
    QTest::mouseClick(w->cmdSelectAll, Qt::LeftButton);
    EXPECT_EQ(importMarked(), "Selected contacts have been imported.");
    // The window hides itself after an import, so the test has to show it again before the next
    // load.
    EXPECT_FALSE(w->isVisible());

    // One company for two contacts, its address as the card gives it, each contact with its own row.
    EXPECT_EQ(number("SELECT COUNT(*) FROM Company WHERE Name='New Co'"), 1);
    // This is the address key of New Co; the contacts' address keys are compared with it below.
    const int newCo = companyAddress("New Co");
    EXPECT_EQ(column("SELECT Address1 || '|' || Address2 || '|' || Country || '|' || EntryDate FROM Address "
                     "WHERE AddressKey=?",
                     {newCo}),
              QStringList{"1 Main St|Suite 4|USA|3/7/26"});
    EXPECT_EQ(column("SELECT EntryDate FROM Company WHERE Name='New Co'"), QStringList{"3/7/2026"});
    const int ann = contactAddress("Lee"), bob = contactAddress("Ray");
    EXPECT_NE(ann, newCo);
    EXPECT_NE(bob, newCo);
    EXPECT_NE(ann, bob);
    EXPECT_EQ(
        column("SELECT Address1 || '|' || Address2 || '|' || Phone3 FROM Address WHERE AddressKey=?", {ann}),
        QStringList{"1 Main St|Suite 4|555-0101"});
    // The names as the contact screen stores them; the words left out kept in Middle.
    EXPECT_EQ(
        column("SELECT FirstName || '|' || Middle || '|' || LastName FROM Contact WHERE LastName='Dyke'"),
        QStringList{"Mary|Ann van|Dyke"});
    // The card has a home address only, so that one becomes the contact's street.
    EXPECT_EQ(column("SELECT a.Address1 FROM Contact c JOIN Address a ON a.AddressKey=c.AddressKey "
                     "WHERE c.LastName='Dyke'"),
              QStringList{"4 Home Ln"});
    // A contact without a street under a new company: a row of its own all the same.
    EXPECT_NE(contactAddress("Dunn"), 0);
    // Both keys come from Cy's card, which gives no street: company and contact still do not share
    // a row.
    EXPECT_NE(contactAddress("Dunn"), companyAddress("Bare Co"));
    // A street that is a contact's makes a new row; one that is another company's is shared.
    EXPECT_NE(companyAddress("Pine Co"), zedAddress);
    EXPECT_EQ(column("SELECT Address1 FROM Address WHERE AddressKey=?", {companyAddress("Pine Co")}),
              QStringList{"7 Pine Rd"});
    EXPECT_EQ(companyAddress("Twin Co"), farAddress);
    // Without a last name no contact: only its company is listed, and marks of companies store nothing.
    EXPECT_EQ(number("SELECT COUNT(*) FROM Company WHERE Name='Solo Co'"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Contact WHERE FirstName='Fay'"), 0);
    // Zed from the setup and the six contacts listed; Fay is not among them.
    EXPECT_EQ(number("SELECT COUNT(*) FROM Contact"), 7);
    // Far Co from the setup, then New Co, Bare Co, Pine Co and Twin Co.
    EXPECT_EQ(number("SELECT COUNT(*) FROM Company"), 5);
    // Two rows from the setup, three for New Co, Bare Co and Pine Co, and six for the contacts.
    // Twin Co adds none because it shares the row of Far Co, and Far Co was there already.
    EXPECT_EQ(number("SELECT COUNT(*) FROM Address"), 2 + 3 + 6);

    // Reopened, the lists are empty; a new load lists only what is still new, and storing it adds nothing.
    w->show();
    EXPECT_EQ(w->lvwContacts->rowCount(), 0);
    chooseSource(QStringLiteral("MS Outlook"));
    // Fay's card is still in the folder and is refused again, hence one message.
    load(1);
    // Mary Ann van Dyke is recognised too, although she is stored as Mary, Ann van, Dyke.
    // Comparing the card's names with the bare columns would list her again.
    EXPECT_EQ(w->lvwContacts->rowCount(), 0);
    EXPECT_EQ(rowTexts(w->lvwCompanies), QStringList{"Solo Co"});
    // The one row left to mark is a company, and the counts below stay at 11 and 5.
    QTest::mouseClick(w->cmdSelectAll, Qt::LeftButton);
    EXPECT_EQ(importMarked(), "Selected contacts have been imported.");
    EXPECT_EQ(number("SELECT COUNT(*) FROM Address"), 11);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Company"), 5);
}

// Cards that are not a person's whole name: a family name alone, an e-mail address alone, a company's
// card, a given name with a company. No contact and no company of their remains; a company's own card
// lists its company.
TEST_F(PimImportTest, CardsWithoutAWholeNameStageNoContact) {
    writeCards("a.vcf", {{"Ann", "Lee", "New Co", "1 Main St"}},
               "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Madonna;;;;\r\nFN:Madonna\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:only.mail@example.org\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Acme Widgets\r\nORG:Acme Widgets;\r\n"
               "ADR;TYPE=WORK:;;5 Mill Rd;Salem;OR;97301;\r\nX-ABShowAs:COMPANY\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;Fay;;;\r\nFN:Fay\r\nORG:Solo Co\r\nEND:VCARD\r\n");
    // The refusals follow the last name, not the line: the mail address and Fay have none and come
    // before Madonna.
    EXPECT_EQ(load(1).value(0), "3 entries were not staged:\n"
                                "a.vcf, line 13: only.mail@example.org: no first and last name\n"
                                "a.vcf, line 25: Fay: no first and last name\n"
                                "a.vcf, line 8: Madonna: no first and last name");
    EXPECT_EQ(rowTexts(w->lvwContacts), QStringList{"Ann Lee  <<>>  New Co"});
    // Solo Co is listed although Fay is refused as a contact. Madonna and the mail address give no
    // company, so neither has a row here.
    EXPECT_EQ(rowTexts(w->lvwCompanies), (QStringList{"Acme Widgets", "Solo Co", "New Co"}));
    QTest::mouseClick(w->cmdSelectAll, Qt::LeftButton);
    EXPECT_EQ(importMarked(), "Selected contacts have been imported.");
    // Marking Acme Widgets and Solo Co stored nothing: a company is written along with a marked
    // contact, and Ann is the only one.
    EXPECT_EQ(column("SELECT Name FROM Company"), QStringList{"New Co"});
    EXPECT_EQ(column("SELECT FirstName || ' ' || LastName FROM Contact"), QStringList{"Ann Lee"});

    // The direct import: a company's card stores its company alone, and says which; the others nothing.
    w->show();
    chooseSource(QStringLiteral("MS Outlook"));
    QStringList texts;
    // Three cards bring a question and a "Stored" notice each, so 6, 0 three times; the last two
    // zeros close the list of refused cards and the final message.
    answerMessages(&texts, {6, 0, 6, 0, 6, 0, 0, 0});
    QTest::mouseClick(w->cmdLoadImport, Qt::LeftButton);
    EXPECT_EQ(texts, (QStringList{"Add Acme Widgets from Acme Widgets ?", "Stored: Acme Widgets",
                                  "Add Fay from Solo Co ?", "Stored: Solo Co", "Add Ann Lee from New Co ?",
                                  "Stored: New Co",
                                  "3 entries were not imported:\n"
                                  "a.vcf, line 13: only.mail@example.org: no first and last name\n"
                                  "a.vcf, line 25: Fay: no first and last name\n"
                                  "a.vcf, line 8: Madonna: no first and last name",
                                  "Your Outlook contact data has been loaded into Zarqen"}));
    // New Co is there twice, once from the marked import and once from the direct one, which does
    // not look for an existing company.
    EXPECT_EQ(column("SELECT Name FROM Company ORDER BY CompanyKey"),
              (QStringList{"New Co", "Acme Widgets", "Solo Co", "New Co"}));
    // The direct import puts the whole address into Address1, street and city parted by a line
    // break, where the import of marked contacts stores the street lines in Address1 and Address2.
    EXPECT_EQ(column("SELECT a.Address1 FROM Company c JOIN Address a ON a.AddressKey=c.AddressKey WHERE "
                     "c.Name='Acme Widgets'"),
              QStringList{"5 Mill Rd\r\nSalem, OR 97301"});
    // Ann Lee from both imports. Fay was confirmed with Yes, yet only her company was stored.
    EXPECT_EQ(number("SELECT COUNT(*) FROM Contact"), 2);
}

TEST_F(PimImportTest, AnEntryThatFailsLeavesNoneOfItsRows) {
    // The trigger makes the database refuse the contact row of Bob Fail, so a company or address
    // row written for him has to be undone with it.
    ASSERT_TRUE(
        db.execQuery(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Contact WHEN "
                                    "NEW.LastName = 'Fail' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // The failing card comes first, which shows that the import goes on to Ann after it.
    writeCards("a.vcf", {{"Bob", "Fail", "Doom Co", "1 Doom Rd"}, {"Ann", "Lee", "New Co", "1 Main St"}});
    load();
    QTest::mouseClick(w->cmdSelectAll, Qt::LeftButton);
    EXPECT_EQ(importMarked(), "1 of the selected contacts could not be imported:\n"
                              "Bob Fail: the contact could not be stored");
    EXPECT_EQ(column("SELECT Name FROM Company"), QStringList{"New Co"});
    // One row for New Co and one for Ann; nothing of 1 Doom Rd is left.
    EXPECT_EQ(number("SELECT COUNT(*) FROM Address"), 2);
    EXPECT_EQ(column("SELECT LastName FROM Contact"), QStringList{"Lee"});
}

TEST_F(PimImportTest, NothingMarkedStoresNothingAndAMissingFolderSaysSo) {
    writeCards("a.vcf", {{"Ann", "Lee", "New Co", "1 Main St"}});
    load();
    // The closing message is the same when no row was marked, so the count of companies is what
    // proves that nothing was stored.
    EXPECT_EQ(importMarked(), "Selected contacts have been imported.");
    EXPECT_EQ(number("SELECT COUNT(*) FROM Company"), 0);

    w->show();
    chooseSource(QStringLiteral("MS Outlook"));
    // The registry value still names the pim folder; just the contacts folder below it is gone.
    QDir(pimFolder() + QStringLiteral("/contacts")).removeRecursively();
    EXPECT_EQ(load(1).value(0), "Contacts folder not found: " + pimFolder() + "/contacts");
    EXPECT_EQ(w->lvwContacts->rowCount(), 0);
    EXPECT_FALSE(w->Label7->isVisible());
}

TEST_F(PimImportTest, DirectImportAsksForEachContactAndComparesNothing) {
    writeCards("a.vcf", {{"Ann", "Lee", "", "1 Main St"}, {"Bob", "Ray", "New Co", "2 Side St"}},
               "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Friends\r\nEND:VCARD\r\n");
    QStringList texts;
    // No to both questions, then a click each for the entry not imported and the closing message.
    // A contact that is declined brings no "Stored" notice.
    answerMessages(&texts, {7, 7, 0, 0});
    QTest::mouseClick(w->cmdLoadImport, Qt::LeftButton);
    EXPECT_EQ(texts, (QStringList{"Add Ann Lee from  ?", "Add Bob Ray from New Co ?",
                                  "1 entry was not imported:\na.vcf, line 14: Friends is a group of contacts",
                                  "Your Outlook contact data has been loaded into Zarqen"}));
    // Declined contacts leave no address row behind.
    EXPECT_EQ(number("SELECT COUNT(*) FROM Address"), 0);

    // The same folder is imported twice, and the second run asks and stores as if the first had
    // not been.
    for (int run = 0; run < 2; ++run) {
        texts.clear();
        answerMessages(&texts, {6, 0, 6, 0, 0, 0});
        QTest::mouseClick(w->cmdLoadImport, Qt::LeftButton);
        // Box 0 is the question on Ann and box 1 its notice. She has no company, so one is stored
        // under her own name.
        EXPECT_EQ(texts.value(1), "Stored: Ann Lee");
        EXPECT_EQ(texts.value(3), "Stored: New Co");
        EXPECT_EQ(texts.value(5), "Your Outlook contact data has been loaded into Zarqen");
    }
    EXPECT_EQ(column("SELECT Name FROM Company ORDER BY CompanyKey"),
              (QStringList{"Ann Lee", "New Co", "Ann Lee", "New Co"}));
    // Two runs of two cards, each card with one address row for its company and one for its
    // contact: 2 x 2 x 2.
    EXPECT_EQ(number("SELECT COUNT(*) FROM Address"), 8);
    EXPECT_EQ(number("SELECT COUNT(*) FROM Contact"), 4);
    EXPECT_EQ(column("SELECT DISTINCT Country FROM Address"), QStringList{"USA"});
    // Key 2 is the New Co of the first run, as the order of the names above shows.
    EXPECT_EQ(column("SELECT a.Address1 FROM Company c JOIN Address a ON a.AddressKey=c.AddressKey WHERE "
                     "c.CompanyKey=2"),
              QStringList{"2 Side St\r\nSalem, OR 97301"});
}

TEST_F(PimImportTest, AfterTheImportTheMainWindowShowsItsCompanyScreenWithTheNewCompanies) {
    frmData main;
    ASSERT_TRUE(startMainWindow(main));
    main.show();
    // Moves the main window away from the company screen first; otherwise the checks after the
    // import would hold without it doing anything.
    main.TabStrip1->selectKey(QStringLiteral("Document"));
    main.TabStrip1_Click();
    ASSERT_FALSE(main.companyScreen()->isVisible());
    // The fixture's own window goes before the new one is built, so two import windows never exist
    // side by side.
    w.reset();
    w = std::make_unique<frmImport>(&main, &main);
    globalZQ::outlookPresent = true;
    w->show();
    chooseSource(QStringLiteral("MS Outlook"));
    writeCards("a.vcf", {{"Ann", "Lee", "New Co", "1 Main St"}});
    load();
    clickRow(w->lvwContacts, 0);
    EXPECT_EQ(importMarked(), "Selected contacts have been imported.");
    EXPECT_EQ(main.TabStrip1->selectedKey(), "Company");
    EXPECT_TRUE(main.companyScreen()->isVisible());
    EXPECT_FALSE(main.documentScreen()->isVisible());
    EXPECT_GE(main.cmbSelection->findText(QStringLiteral("New Co")), 0);
    // The local main is destroyed when the test body ends, before the fixture's w. Deleting the
    // window here takes it off its owner's list; if main deleted it, w would delete it a second
    // time.
    w.reset(); // the main window owns it
}

// Both imports write the card's country into the address rows; "USA" stands only for a card that gives
// none.
TEST_F(PimImportTest, BothImportsKeepTheCardsCountry) {
    // Ann's work address is written by hand in extra because the helper leaves the country empty.
    // Bob's card uses the helper and so gives no country.
    writeCards("a.vcf",
               {{"Ann", "Lee", "Maple Co", "", "", "ADR;TYPE=WORK:;;5 Bay St;Toronto;ON;M5J 2N8;Canada\r\n"},
                {"Bob", "Ray", "Pine Co", "1 Main St"}});
    // The two queries read the country through the company's address key and through the
    // contact's, since these are separate rows. They are kept to be run again after the second
    // import.
    const QString companies =
        QStringLiteral("SELECT c.Name || '|' || a.Country FROM Company c JOIN Address a ON "
                       "a.AddressKey=c.AddressKey ORDER BY c.CompanyKey");
    const QString contacts =
        QStringLiteral("SELECT c.LastName || '|' || a.Country FROM Contact c JOIN Address a "
                       "ON a.AddressKey=c.AddressKey ORDER BY c.ContactKey");
    load();
    QTest::mouseClick(w->cmdSelectAll, Qt::LeftButton);
    EXPECT_EQ(importMarked(), "Selected contacts have been imported.");
    EXPECT_EQ(column(companies), (QStringList{"Maple Co|Canada", "Pine Co|USA"}));
    EXPECT_EQ(column(contacts), (QStringList{"Lee|Canada", "Ray|USA"}));

    // The direct import stores both cards again, as it compares nothing.
    w->show();
    chooseSource(QStringLiteral("MS Outlook"));
    QStringList texts;
    // No card is refused here, so no list of refusals comes before the closing message, which is
    // box 4.
    answerMessages(&texts, {6, 0, 6, 0, 0});
    QTest::mouseClick(w->cmdLoadImport, Qt::LeftButton);
    EXPECT_EQ(texts.value(4), "Your Outlook contact data has been loaded into Zarqen");
    EXPECT_EQ(column(companies),
              (QStringList{"Maple Co|Canada", "Pine Co|USA", "Maple Co|Canada", "Pine Co|USA"}));
}

// Cards that mail programs on Russian and Greek Windows wrote in their code pages, without CHARSET, under
// an English locale: stored with their own letters.
TEST_F(PimImportTest, CardsInLegacyCodePagesAreStoredWithTheirOwnLetters) {
    // A named object, so that it lives to the end of the test; an unnamed temporary would be gone
    // after this line.
    const legacy::LocaleScope locale("en_US.UTF-8");
    legacy::AddressBook greek = legacy::greek30();
    greek.rows.resize(10); // the names come round again after ten rows; the staging lists new ones only
    QStringList written;
    for (const legacy::AddressBook& book : {legacy::russian(10), greek}) {
        // One file per book, named after its code page, so each file holds a single encoding.
        QFile f(pimFolder() + QStringLiteral("/contacts/") + QString::fromLatin1(book.codePage) + ".vcf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(legacy::vcards(book));
        for (const legacy::Row& r : book.rows)
            written << QStringList{r.first, r.last, r.company, r.city}.join('|');
    }
    load();
    // Ten Russian and ten Greek rows. The number is checked before the import, so a name lost or
    // merged in staging shows here.
    ASSERT_EQ(w->lvwContacts->rowCount(), 20);
    QTest::mouseClick(w->cmdSelectAll, Qt::LeftButton);
    EXPECT_EQ(importMarked(), "Selected contacts have been imported.");
    // The city is read through the contact's address, so names, company and city of a row all come
    // from one card.
    QStringList stored = column("SELECT c.FirstName || '|' || c.LastName || '|' || k.Name || '|' || a.City "
                                "FROM Contact c JOIN Company k ON k.CompanyKey = c.CompanyKey "
                                "JOIN Address a ON a.AddressKey = c.AddressKey");
    // Contacts are stored in another order than the books were written, so both sides are sorted.
    // A missing or doubled contact still shows as a difference.
    stored.sort();
    written.sort();
    EXPECT_EQ(stored, written);
}

// The store of the marked contacts runs without yielding: a click on Import made meanwhile waits in the
// window system's queue (queued here before the click that starts the store, served only once the event
// loop runs again). It stores the contacts no second time.
TEST_F(PimImportTest, AClickWhileTheMarkedContactsAreStoredStoresNothingMore) {
    writeCards("a.vcf", {{"Ann", "Lee", "New Co", "1 Main St"}, {"Bob", "Ray", "Old Co"}});
    load();
    ASSERT_EQ(w->lvwContacts->rowCount(), 2);
    QTest::mouseClick(w->cmdSelectAll, Qt::LeftButton);
    QueuedInput::click(w->cmdImportList);
    // Collects the text of each box until the click is done, so a second store would show as a
    // second message.
    EXPECT_EQ(clickAndAnswerAll(w->cmdImportList), QStringList{"Selected contacts have been imported."});
    // Lets the event loop run, so that a click still waiting would be delivered before the rows
    // are counted.
    QTest::qWait(50);
    // A second store would add its rows here; the list of names shows that each contact is there
    // once.
    EXPECT_EQ(column("SELECT FirstName FROM Contact ORDER BY ContactKey"), (QStringList{"Ann", "Bob"}));
    EXPECT_EQ(number("SELECT COUNT(*) FROM Company"), 2);
    EXPECT_TRUE(rec.shown.isEmpty());
}
