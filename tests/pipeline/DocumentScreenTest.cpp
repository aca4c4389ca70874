// The document screen driven as a user drives it: loading files, adding and removing documents with the
// contacts' key lists following, showing a document, and the field savers.
#include "data/DateText.h"
#include "data/Dox.h"
#include "data/SettingNames.h"
#include "data/globalZQ.h"
#include "pipeline/DocumentStore.h"
#include "records/frmeContact.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/TabStrip.h"
#include "tests/data/DatabaseContent.h"
#include "tests/pipeline/DocumentScreenFixture.h"
#include "tests/shell/MainWindowFixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Tests find contacts by first name, so they need not know the keys the sample data was given.
int contactKey(dataZQ& db, const QString& first) {
    return firstValue(db, "SELECT ContactKey FROM Contact WHERE FirstName=?", {first}).toInt();
}

// The database without the settings (the file dialog remembers its folder there) and the key sequences.
QMap<QString, QStringList> records(DocumentScreen& s) {
    QMap<QString, QStringList> content = s.snapshot();
    content.remove("Status");
    content.remove("sqlite_sequence");
    return content;
}

// A key found here holds only until the next add or remove, which may renumber the documents; look
// it up again afterwards.
int documentKey(dataZQ& db, const QString& name) {
    return firstValue(db, "SELECT ResumeKey FROM Document WHERE Document=?", {name}).toInt();
}

// The entries of documentList as "key|name", in order.
QStringList entries() {
    // Gives the same "key|name" form as storedEntries(), so the list in memory can be compared
    // directly with the table.
    QStringList out;
    for (const auto& e : std::as_const(globalZQ::documentList))
        out << QString::number(e->docKey) + "|" + e->docName;
    return out;
}

// The Document rows as "key|name", by key.
QStringList storedEntries(dataZQ& db) {
    return columnValues(db, "SELECT ResumeKey || '|' || Document FROM Document ORDER BY ResumeKey");
}

// Adds three files to the three sample documents, then removes one from the middle. The tree, the
// list in memory, the table and the key lists of the contacts must agree after the renumbering.
TEST(DocumentScreen, AddingAndRemovingRenumberDocumentsAndContactsFollow) {
    DocumentScreen s;
    const int ann = contactKey(s.db, "Ann");
    for (const char* name : {"a.odt", "b.pdf", "c.txt"}) {
        s.load(s.makeFile(name));
        // An empty result means that the add showed no message.
        EXPECT_EQ(s.press(s.d->cmdAddDoc1), "");
    }
    // Added while no type was chosen: stored as "resume", with its picture.
    EXPECT_EQ(firstValue(s.db, "SELECT Type FROM Document WHERE Document='a.odt'"), "resume");
    // Position 0 is the root and 1 to 3 are the sample documents, so the first added file is at 4.
    EXPECT_EQ(KeyedTree::imageKey(s.d->tvwDocs->nodesInIndexOrder().at(4)), "resume");
    EXPECT_EQ(s.d->txtFileName->text(), "c.txt");
    // The document added last stays the shown one: three samples and three files make it number 6.
    EXPECT_EQ(s.d->currentDocIndex(), 6);
    EXPECT_EQ(entries(), storedEntries(s.db));

    const int b = documentKey(s.db, "b.pdf");
    const int cover = documentKey(s.db, "Cover - Brightwater.odt");
    // The contact gets b.pdf before the cover letter, against the order of the table. The check
    // after the removal thus covers the order of the list as well as its keys.
    ASSERT_TRUE(s.db.execQuery("UPDATE Contact SET DocumentList=? WHERE ContactKey=?",
                               {QString("%1,%2").arg(b).arg(cover), ann}));
    s.clickNode("a.odt");
    EXPECT_EQ(s.press(s.d->cmdRemoveDoc1), "");

    EXPECT_EQ(s.treeTexts(), (QStringList{"Document", "Resume - Engineering.odt", "Cover - Brightwater.odt",
                                          "Networking letter.odt", "b.pdf", "c.txt"}));
    EXPECT_EQ(entries(), storedEntries(s.db));
    // The key must really have changed; otherwise the next check would pass even if the contact's
    // list had not been touched.
    EXPECT_NE(documentKey(s.db, "b.pdf"), b);
    EXPECT_EQ(
        s.documentList(ann),
        QString("%1,%2").arg(documentKey(s.db, "b.pdf")).arg(documentKey(s.db, "Cover - Brightwater.odt")));
    // After a removal no document is shown: the index is 0, the name box is empty and the status
    // panel is hidden.
    EXPECT_EQ(s.d->currentDocIndex(), 0);
    EXPECT_EQ(s.d->txtFileName->text(), "");
    EXPECT_TRUE(s.window.statusPanel(2)->isHidden());
    EXPECT_EQ(s.shownErrors(), "");
}

TEST(DocumentScreen, DuplicatesAndAMissingFileAreRefused) {
    DocumentScreen s;
    const QStringList before = s.rows();
    // Any node's text counts, the root's included; case counts.
    s.load(s.makeFile("Document"));
    EXPECT_EQ(s.press(s.d->cmdAddDoc1), "Document already in list.");
    // This file lies in another folder than any stored one, yet it is refused: the name counts,
    // not the path.
    s.load(s.makeFile("sub/Networking letter.odt"));
    EXPECT_EQ(s.press(s.d->cmdAddDoc1), "Document already in list.");
    EXPECT_EQ(s.rows(), before);

    // Without a file the user is asked for one; a cancelled dialog adds nothing.
    s.clickNode("Document");
    // Clicking the root empties the name box, which is what makes the add button open the file
    // dialog itself.
    ASSERT_EQ(s.d->txtFileName->text(), "");
    // Here the add button opens the dialog, so the cancel is set up before that press and not
    // through load().
    s.answerFileDialog(QString());
    EXPECT_EQ(s.press(s.d->cmdAddDoc1), "Please select a file to add to the global document list.");
    EXPECT_EQ(s.rows(), before);

    // The name differs from the stored letter only in case, so it is a new document and one row is
    // added.
    s.load(s.makeFile("sub/networking LETTER.odt"));
    EXPECT_EQ(s.press(s.d->cmdAddDoc1), "");
    EXPECT_EQ(s.rows().size(), before.size() + 1);
}

// Three sample documents and 57 more make 60 rows; one added file makes 61, and the tree has 62
// nodes with its root. Adding writes the existing rows anew, so this shows that none are lost and
// that their dates survive.
TEST(DocumentScreen, ARepositoryOfAnySizeKeepsEveryDocumentAndItsTime) {
    DocumentScreen s([](dataZQ& db) {
        for (int i = 1; i <= 57; ++i)
            db.execQuery("INSERT INTO Document (Document, CreationDate, Type) VALUES (?,?,?)",
                         {QString("doc%1.odt").arg(i), i == 7 ? "3/5/2024 9:41:07 AM" : "3/5/2024", "Cover"});
    });
    ASSERT_EQ(s.rows().size(), 60);
    s.load(s.makeFile("extra.odt"));
    EXPECT_EQ(s.press(s.d->cmdAddDoc1), "");
    EXPECT_EQ(s.rows().size(), 61);
    EXPECT_EQ(s.treeTexts().size(), 62);
    // Row 7 was given a time and must keep it to the second, while row 8 has a bare date and must
    // not gain a time.
    EXPECT_EQ(firstValue(s.db, "SELECT CreationDate FROM Document WHERE Document='doc7.odt'"),
              "3/5/2024 9:41:07 AM");
    EXPECT_EQ(firstValue(s.db, "SELECT CreationDate FROM Document WHERE Document='doc8.odt'"), "3/5/2024");
}

// Lets the rewrite of the table fail at a document that is already stored, once while adding and
// once while removing. Both times the old rows, the contact's list and the tree must remain as
// they were.
TEST(DocumentScreen, AFailedRewriteLeavesTheTableAndTheListsAndShowsWhatIsStored) {
    // Declared before the screen because the setup function fills it while the screen is being
    // built.
    int ann = 0;
    DocumentScreen s([&ann](dataZQ& db) {
        ann = contactKey(db, "Ann");
        db.execQuery("UPDATE Contact SET DocumentList='1,3' WHERE ContactKey=?", {ann});
        // The trigger is made after the sample rows are in, so it leaves them alone and refuses
        // only a later insert of that name. Adding new.odt runs into it because the stored
        // documents are inserted again too.
        db.execQuery(
            "CREATE TRIGGER refuse BEFORE INSERT ON Document WHEN NEW.Document = 'Networking letter.odt' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    });
    const QMap<QString, QStringList> before = records(s);
    const QStringList tree = s.treeTexts();
    s.load(s.makeFile("new.odt"));
    // The failure goes to the recorded errors and not to a message of the button, so press()
    // returns an empty text.
    EXPECT_EQ(s.press(s.d->cmdAddDoc1), "");
    EXPECT_NE(s.shownErrors().find("refused"), std::string::npos) << s.shownErrors();
    // One failed rewrite is reported once, not once for each row.
    EXPECT_EQ(s.errors.shown.size(), 1);
    // difference() gives an empty text when both snapshots agree, and otherwise a text that shows
    // up in the test's output.
    EXPECT_EQ(DatabaseContent::difference(before, records(s)), "");
    EXPECT_EQ(s.treeTexts(), tree);
    EXPECT_EQ(entries(), storedEntries(s.db));
    EXPECT_EQ(s.d->currentDocIndex(), 0);

    s.clickNode("Resume - Engineering.odt");
    // Removing the first document would drop key 1 from Ann's list "1,3" and renumber the other.
    // Since the rewrite is refused again, the list must not have been changed ahead of it.
    EXPECT_EQ(s.press(s.d->cmdRemoveDoc1), "");
    EXPECT_EQ(DatabaseContent::difference(before, records(s)), "");
    EXPECT_EQ(s.treeTexts(), tree);
    EXPECT_EQ(s.documentList(ann), "1,3");
}

TEST(DocumentScreen, TheFileDialogFillsTheBoxesAndRemembersTheFolder) {
    DocumentScreen s;
    const QMap<QString, QStringList> before = records(s);
    // The first dialog starts in the program's folder.
    const QString cv = s.makeFile("cv/cv");
    QString start;
    s.answerFileDialog(cv, &start);
    // The button is clicked directly because load() does not pass on the folder in which the
    // dialog started.
    QTest::mouseClick(s.d->cmdLoadDocument, Qt::LeftButton);
    EXPECT_EQ(start, QFileInfo(s.env.programFolder()).absoluteFilePath());
    // The name box takes only the last part of the path; the path box keeps the whole.
    EXPECT_EQ(s.d->txtFileName->text(), "cv");
    EXPECT_EQ(s.d->txtPath->text(), cv);
    // The date comes from the file's last change, not from the fixed clock of the fixture.
    EXPECT_EQ(s.d->dtpEntry->date(), QFileInfo(cv).lastModified().date());
    const QString folder = QFileInfo(cv).absolutePath();
    EXPECT_EQ(s.db.getStatusValue(SettingNames::DocumentDirectory, true), folder);
    for (QCheckBox* box : s.d->chkStyle)
        EXPECT_FALSE(box->isChecked());
    // A loaded file is not yet a document of the list, so the index stays 0 until it is added.
    EXPECT_EQ(s.d->currentDocIndex(), 0);

    // A cancelled dialog starts where the last one ended, keeps that folder and empties the names.
    const QDate shown = s.d->dtpEntry->date();
    // The same variable is overwritten, so the check below sees the folder of this second dialog.
    s.answerFileDialog(QString(), &start);
    QTest::mouseClick(s.d->cmdLoadDocument, Qt::LeftButton);
    EXPECT_EQ(start, folder);
    EXPECT_EQ(s.d->txtFileName->text(), "");
    EXPECT_EQ(s.d->txtPath->text(), "");
    // A cancel empties the name and the path but leaves the date as the first file set it.
    EXPECT_EQ(s.d->dtpEntry->date(), shown);
    EXPECT_EQ(s.db.getStatusValue(SettingNames::DocumentDirectory, true), folder);

    // Loading wrote nothing but the folder.
    EXPECT_EQ(DatabaseContent::difference(before, records(s)), "");
    EXPECT_FALSE(globalZQ::modalBusy);
}

TEST(DocumentScreen, ShowingADocumentListsTheContactsItWentTo) {
    DocumentScreen s([](dataZQ& db) {
        // Ann and Maria get document 2. Raj's list "12,,1" is the trap: it contains the digit 2
        // but not the key 2, and it has an empty entry in the middle, so the keys must be compared
        // whole.
        db.execQuery("UPDATE Contact SET DocumentList='2' WHERE FirstName IN ('Ann','Maria')");
        db.execQuery("UPDATE Contact SET DocumentList='12,,1' WHERE FirstName='Raj'");
        // The stored style has 16 flags and the screen has 12 boxes, so only the first twelve
        // count: "0101111111111110" shows as "010111111111".
        db.execQuery("UPDATE Document SET Style='0101111111111110' WHERE ResumeKey=2");
    });
    s.clickNode("Cover - Brightwater.odt");
    EXPECT_EQ(s.d->txtFileName->text(), "Cover - Brightwater.odt");
    EXPECT_TRUE(s.d->opt[1]->isChecked());
    EXPECT_EQ(globalZQ::currentDocType, "Cover");
    EXPECT_EQ(s.d->styleFlags(), "010111111111");
    QStringList sent;
    for (int i = 0; i < s.d->lstContactsSent->count(); ++i)
        sent << s.d->lstContactsSent->item(i)->text();
    // Sorted because the order of the contacts in the list is not what is being checked.
    sent.sort();
    EXPECT_EQ(sent, (QStringList{QString("Ann Lee #%1").arg(contactKey(s.db, "Ann")),
                                 QString("Maria Gomez #%1").arg(contactKey(s.db, "Maria"))}));

    // The root shows nothing.
    s.clickNode("Document");
    EXPECT_EQ(s.d->currentDocIndex(), 0);
    for (QLineEdit* box : {s.d->txtFileName, s.d->txtPath, s.d->txtTarget, s.d->txtVersion})
        EXPECT_EQ(box->text(), "");
    // Clicking the root takes back the choice of type as well, so that no button is left checked
    // from the document shown before.
    for (QRadioButton* o : s.d->opt)
        EXPECT_FALSE(o->isChecked());
}

TEST(DocumentScreen, SaversWriteTheShownDocumentByKey) {
    DocumentScreen s;
    // The key is taken before the name box is edited, and the checks below go by it.
    const int cover = documentKey(s.db, "Cover - Brightwater.odt");
    s.clickNode("Cover - Brightwater.odt");
    // type() ends by leaving the box, and by then the notes must be in the row.
    s.type(s.d->txtDocNotes, "Sent in March");
    EXPECT_EQ(firstValue(s.db, "SELECT Notes FROM Document WHERE ResumeKey=?", {cover}), "Sent in March");
    // An edited name box does not lose the document.
    s.type(s.d->txtFileName, "renamed.odt");
    s.type(s.d->txtTarget, "Brightwater");
    s.type(s.d->txtVersion, "4");
    EXPECT_EQ(firstValue(s.db,
                         "SELECT Target || '|' || Version || '|' || Document FROM Document WHERE ResumeKey=?",
                         {cover}),
              "Brightwater|4|Cover - Brightwater.odt");
    // The entry in memory follows the table. The list counts from 0, so the second document is at
    // 1.
    EXPECT_EQ(globalZQ::documentList.at(1)->Target, "Brightwater");

    // Broadcast leaves only Approach and Informational enabled; a ticked box stays ticked and counts.
    EXPECT_EQ(s.d->styleFlags(), "000011000000");
    QTest::mouseClick(s.d->opt[2], Qt::LeftButton);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(s.d->chkStyle[i]->isEnabled(), i == 8 || i == 9) << i;
    // Choosing the type alone writes nothing yet, so the row still says Cover. The tick that
    // follows stores type and style together.
    EXPECT_EQ(firstValue(s.db, "SELECT Type FROM Document WHERE ResumeKey=?", {cover}), "Cover");
    QTest::mouseClick(s.d->chkStyle[8], Qt::LeftButton);
    // Boxes 4 and 5 were ticked before and still count although they are now disabled; with box 8
    // the flags "000011000000" become "000011001000".
    EXPECT_EQ(firstValue(s.db, "SELECT Type || '|' || Style FROM Document WHERE ResumeKey=?", {cover}),
              "Broadcast|000011001000");

    // A change of the date by the user stores it.
    const QDate before = s.d->dtpEntry->date();
    s.d->dtpEntry->setFocus();
    // With the day section chosen, the Up key moves the date by one day, and as a key stroke it
    // counts as a change by the user.
    s.d->dtpEntry->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(s.d->dtpEntry, Qt::Key_Up);
    EXPECT_EQ(s.d->dtpEntry->date(), before.addDays(1));
    EXPECT_EQ(firstValue(s.db, "SELECT CreationDate FROM Document WHERE ResumeKey=?", {cover}),
              DateText::shortDate(before.addDays(1)));

    // Nothing is written for the root.
    s.clickNode("Document");
    // Taken after the root is clicked, so that only the steps below could make a difference. This
    // is the full snapshot, with the settings and key sequences that records() leaves out.
    const QMap<QString, QStringList> stored = s.snapshot();
    s.type(s.d->txtDocNotes, "stray notes");
    QTest::mouseClick(s.d->opt[0], Qt::LeftButton);
    QTest::mouseClick(s.d->chkStyle[0], Qt::LeftButton);
    // Moves the focus on once more, so that a saver waiting for its control to be left would also
    // have run before the comparison.
    QTest::mouseClick(s.d->txtTarget, Qt::LeftButton);
    EXPECT_EQ(DatabaseContent::difference(stored, s.snapshot()), "");
}

TEST(DocumentScreen, TheContactScreensDocumentTreeLeadsToTheDocument) {
    DocumentScreen s(
        [](dataZQ& db) { db.execQuery("UPDATE Contact SET DocumentList='2' WHERE FirstName='Ann'"); });
    // The way to the contact leads through its company: the company is picked first, then Ann on
    // the contact screen.
    s.clickTab("Company");
    pickEntry(s.window.cmbSelection, "Brightwater Systems");
    s.clickTab("Contact");
    frmeContact* c = s.window.contactScreen();
    pickEntry(c->cmbContacts, "Ann Lee");
    // The single node is used without a check below, so the test has to stop here if it is not
    // there.
    ASSERT_EQ(c->tvwDocument->topLevelItemCount(), 1);
    QTreeWidgetItem* node = c->tvwDocument->topLevelItem(0);
    const QPoint at = c->tvwDocument->visualItemRect(node).center();

    QString asked;
    // The question is answered while the double click is still being handled, so the answer has to
    // be set up first. With 7 the user stays on the contact tab; with 6, further down, the
    // document opens.
    answerNextMessage(&asked, 7);
    // The single click makes the node the pressed item. Qt's item views treat a double click on an
    // item not pressed before as a plain press, and the question would not come.
    QTest::mouseClick(c->tvwDocument->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(c->tvwDocument->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(asked, "Review Document Information?");
    EXPECT_EQ(s.window.TabStrip1->selectedKey(), "Contact");

    answerNextMessage(&asked, 6);
    QTest::mouseClick(c->tvwDocument->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(c->tvwDocument->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(s.window.TabStrip1->selectedKey(), "Document");
    EXPECT_FALSE(s.d->isHidden());
    // The jump must also select the node and fill the boxes, as a click in the document tree
    // would, and not merely change the tab.
    EXPECT_EQ(s.d->tvwDocs->currentItem()->text(0), "Cover - Brightwater.odt");
    EXPECT_EQ(s.d->txtFileName->text(), "Cover - Brightwater.odt");
    // Only Ann was given this document, so she is the one contact listed.
    EXPECT_EQ(s.d->lstContactsSent->count(), 1);
}

} // namespace
