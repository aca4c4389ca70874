// The window itself: layout, what each showing loads, the source choice, the file dialog and the
// Import command's messages.
#include "data/globalZQ.h"
#include "shell/Twips.h"
#include "tests/import/ImportFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace {
// Returns the texts of the source box from top to bottom, so a check against a whole list also
// fails on an extra, doubled or misplaced entry.
QStringList sources(const frmImport& w) {
    QStringList out;
    for (int i = 0; i < w.cmbInputSource->count(); ++i)
        out << w.cmbInputSource->itemText(i);
    return out;
}
} // namespace

TEST_F(ImportTest, LaysOutItsControlsAndFillsTheFieldListFromTheDatabase) {
    EXPECT_EQ(w->windowTitle(), "Import");
    EXPECT_EQ(w->size(), QSize(Twips::px(5985), Twips::px(6075)));
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(183, 187, 198));
    EXPECT_EQ(w->cmbInputSource->geometry(), Twips::rect(840, 120, 1935, 315));
    EXPECT_EQ(w->cmbInputSource->toolTip(), "Select Import Type");
    EXPECT_TRUE(w->cmbInputSource->isEditable());
    EXPECT_EQ(w->cmdLoadImport->text(), "Import");
    EXPECT_EQ(w->cmdDialog->toolTip(), "Browse/Select Import file");
    EXPECT_EQ(w->frmeMSOutlook->title(), "MSOutlook");
    EXPECT_EQ(w->frmeParse->title(), "CSV/MSExcel Mapping");
    EXPECT_EQ(w->lstFld->geometry(), Twips::rect(240, 1920, 2055, 2205));
    EXPECT_TRUE(w->txtTable->isReadOnly());
    EXPECT_TRUE(w->txtField->isReadOnly());
    // The two frames are checked as visible just below, so the window is on screen and a false
    // isVisible() here is not simply that of a closed window. The object name in the output tells
    // which control failed.
    for (QWidget* hidden : std::initializer_list<QWidget*>{w->Label5, w->optRow, w->optCol, w->Label6,
                                                           w->txtTotalNum, w->pbImport})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_TRUE(w->frmeMSOutlook->isVisible());
    EXPECT_TRUE(w->frmeParse->isVisible());
    // The mapping frame is in front until a source is chosen.
    EXPECT_TRUE(w->frmeParse->isAncestorOf(w->childAt(w->frmeParse->geometry().center())));

    // Without a PIM folder only the file sources.
    EXPECT_EQ(sources(*w), (QStringList{"Text-CSV", "ZQN-XML"}));
    // The fields come table by table, Address, Contact, Company, with EntryDate closing each
    // table. A missing name cannot slip through the sums below: indexOf gives -1 for it, so the
    // left side becomes 0, which is the place of Address.AddressKey.
    const QStringList fields = entries(w->lstFld);
    EXPECT_EQ(fields.first(), "Address.AddressKey");
    EXPECT_EQ(fields.indexOf("Address.EntryDate") + 1, fields.indexOf("Contact.ContactKey"));
    EXPECT_EQ(fields.indexOf("Contact.EntryDate") + 1, fields.indexOf("Company.CompanyKey"));
    EXPECT_EQ(fields.last(), "Company.EntryDate");
    // The total of 42 catches a field added or dropped between the names checked above.
    EXPECT_EQ(fields.size(), 16 + 19 + 7);
}

TEST_F(ImportTest, TheSourceChoiceShowsItsFrame) {
    // Qt sends no show event to a window that is already visible, and the sources are filled at a
    // showing. So the window is closed first and the flag set before it is shown again.
    w->close();
    globalZQ::outlookPresent = true;
    w->show();
    ASSERT_EQ(sources(*w), (QStringList{"MS Outlook", "MS Excel", "Text-CSV", "ZQN-XML"}));

    // The Outlook frame is brought up first so that the XML choice has something to leave
    // unchanged.
    chooseSource("MS Outlook");
    EXPECT_TRUE(w->frmeMSOutlook->isVisible());
    EXPECT_FALSE(w->frmeParse->isVisible());
    chooseSource("ZQN-XML"); // changes nothing
    EXPECT_TRUE(w->frmeMSOutlook->isVisible());
    EXPECT_FALSE(w->frmeParse->isVisible());
    chooseSource("MS Excel");
    // The row and column choices and the total start hidden; choosing Excel is what brings them
    // out, together with the mapping frame.
    for (QWidget* shown :
         std::initializer_list<QWidget*>{w->optRow, w->optCol, w->txtTotalNum, w->Label6, w->frmeParse})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    EXPECT_FALSE(w->frmeMSOutlook->isVisible());
    // After Excel the mapping frame is already visible, so a CSV choice made from there would
    // prove nothing. Going back to Outlook hides it first.
    chooseSource("MS Outlook");
    chooseSource("Text-CSV");
    EXPECT_TRUE(w->frmeParse->isVisible());
    EXPECT_FALSE(w->frmeMSOutlook->isVisible());

    // Without a contacts folder the direct PIM import says so and claims no success.
    chooseSource("MS Outlook");
    // Only the start is compared; what follows the colon is left open.
    EXPECT_TRUE(pressImport().startsWith("Contacts folder not found: "));
    EXPECT_FALSE(w->Label5->isVisible());
}

// The command checks the source first, then the path, then whether the file can be read, then
// whether it holds records. Each step supplies what the last message asked for and so reaches the
// next check; the steps cannot be reordered.
TEST_F(ImportTest, TheImportCommandSaysWhatIsMissing) {
    EXPECT_EQ(pressImport(), "Please select import type in dropdown box.");
    chooseSource("Text-CSV");
    EXPECT_EQ(pressImport(), "Please select a file to import.");
    const QString missing = env.file("missing.csv");
    w->txtFile->setText(missing);
    EXPECT_EQ(pressImport(), QStringLiteral("The file %1 could not be read.").arg(missing));
    const QString empty = writeFile("empty.csv", "");
    w->txtFile->setText(empty);
    EXPECT_EQ(pressImport(), QStringLiteral("The file %1 holds no records.").arg(empty));
    // A load that fails leaves no records behind and puts the waiting label away again.
    EXPECT_TRUE(w->textRecords.empty());
    EXPECT_FALSE(w->Label5->isVisible());
    EXPECT_EQ(w->Label5->text(), "Loading, Please Wait");

    // Scrolling before anything is loaded shows and changes nothing.
    w->HScroll1_Change();
    EXPECT_EQ(w->currentRecordIndex, 0);
    EXPECT_EQ(w->lstImport->count(), 0);
    EXPECT_TRUE(w->txtRec->text().isEmpty());

    // A typed source that is none of the entries loads a text file.
    w->cmbInputSource->setEditText("Spreadsheet");
    w->txtFile->setText(writeFile("one.csv", "a,b\n"));
    // One line with two columns gives two list entries, each made of the column number from 1, two
    // spaces, a dash and the value: "a,b" becomes "1  -a" and "2  -b".
    EXPECT_EQ(pressImport(), "Data Loaded.");
    EXPECT_EQ(entries(w->lstImport), (QStringList{"1  -a", "2  -b"}));
}

TEST_F(ImportTest, TheFileDialogPutsThePickedFileIntoThePathAndACancelLeavesIt) {
    const QString path = writeFile("contacts.csv", "a\n");
    w->txtFile->setText("earlier.csv");
    QString title, folder;
    // The answer is set up before the click, because the click does not return until the dialog
    // has closed. That is also why the handler may write to the local variables by reference.
    ModalAnswerer::whenShown(QStringLiteral("cdlg"), [&](QWidget* shown) {
        auto* dialog = qobject_cast<QFileDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        // The flag is up while the dialog is open and must be down again after a cancel, as
        // checked after the click.
        EXPECT_TRUE(globalZQ::modalBusy);
        dialog->reject();
    });
    QTest::mouseClick(w->cmdDialog, Qt::LeftButton);
    EXPECT_EQ(title, "Zarqen - IMPORT");
    EXPECT_EQ(folder, env.programFolder());
    EXPECT_EQ(w->txtFile->text(), "earlier.csv");
    EXPECT_FALSE(globalZQ::modalBusy);

    ModalAnswerer::whenShown(QStringLiteral("cdlg"), [&](QWidget* shown) {
        auto* dialog = qobject_cast<QFileDialog*>(shown);
        dialog->selectFile(path);
        // QFileDialog declares accept() protected, but it is public in QDialog. The call through
        // the base is virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept(); // as the Open button does
    });
    QTest::mouseClick(w->cmdDialog, Qt::LeftButton);
    EXPECT_EQ(w->txtFile->text(), path);
}

TEST_F(ImportTest, ReopeningKeepsTheRecordsAndTheMapsAndEmptiesTheRecordBoxes) {
    ASSERT_EQ(load(writeFile("people.csv", "Acme,Ann\nBeta,Bob\n")), "Data Loaded.");
    map("Company.Name", 1);
    // Moving the bar shows the second record, so the boxes hold something that the reopening can
    // empty.
    w->HScroll1->setValue(2);
    EXPECT_EQ(w->txtRec->text(), "2");
    w->close();
    EXPECT_FALSE(w->isVisible());
    // Logging is switched on between the closing and the second showing, so that this showing
    // writes the line looked for below.
    globalZQ::opLogging = true;
    w->show();
    EXPECT_TRUE(env.readFile("OpLog.txt").contains("\r\nOpen Import Screen : "));
    EXPECT_EQ(w->textRecords.size(), 2u);
    // Mapping Company.Name to column 1 is kept in the company's own map as "Name:1", without the
    // table's name.
    EXPECT_EQ(w->companyMap, QStringList{"Name:1"});
    EXPECT_EQ(w->lstImport->count(), 0);
    EXPECT_TRUE(w->txtRec->text().isEmpty());
    // The sources and fields are filled afresh at each showing, not appended: two sources and 42
    // fields, as at the first.
    EXPECT_EQ(sources(*w), (QStringList{"Text-CSV", "ZQN-XML"}));
    EXPECT_EQ(w->lstFld->count(), 16 + 19 + 7);
}
