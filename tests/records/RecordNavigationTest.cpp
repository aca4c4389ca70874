// Moving the main window between linked records as a user does: double clicks on the record screens'
// trees and lists, the pipeline's contact button and the External Contacts picker.
#include "data/globalZQ.h"
#include "pipeline/frmeDocument.h"
#include "pipeline/frmePipeline.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "tests/records/ContactFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The contact screen shows the contact of that key, named so in the selector, in its company.
void expectContact(ContactFixture& s, int key, const QString& name, const QString& company) {
    // Checks the shared state in globalZQ as well as the widgets, since either could be updated
    // without the other.
    EXPECT_TRUE(s.c->isVisible());
    EXPECT_EQ(globalZQ::currentScreen, "Contact");
    EXPECT_EQ(globalZQ::currentContactKey, key);
    EXPECT_EQ(globalZQ::currentContactName, name);
    EXPECT_EQ(s.c->cmbContacts->currentText(), name);
    EXPECT_EQ(s.c->txtFirst->text() + " " + s.c->txtLast->text(), name);
    EXPECT_EQ(globalZQ::currentCompany, company);
    EXPECT_EQ(s.window.cmbSelection->currentText(), company);
}

// Clicks the node with that text under the node parentText.
void clickChild(QTreeWidget* tree, const QString& parentText, const QString& text) {
    // Several nodes may carry the parent's text at different depths; the first one that has a
    // matching child is used.
    for (QTreeWidgetItem* parent : tree->findItems(parentText, Qt::MatchExactly | Qt::MatchRecursive)) {
        // A child of a collapsed node has no visible rectangle, so the click would miss it.
        parent->setExpanded(true);
        for (int i = 0; i < parent->childCount(); ++i) {
            if (parent->child(i)->text(0) != text) continue;
            // Scrolling comes before the rectangle is read, because that is in viewport
            // coordinates and changes with the scroll position.
            tree->scrollToItem(parent->child(i));
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              tree->visualItemRect(parent->child(i)).center());
            return;
        }
    }
    // Reached only if no child matched. It records a failure but lets the test run on.
    ADD_FAILURE() << text.toStdString();
}
} // namespace

TEST(RecordNavigation, DoubleClicksOpenTheLinkedContactOrPosition) {
    ContactFixture s;
    s.db.execQuery("UPDATE Position SET ContactList='2' WHERE PositionKey=1");
    // Raj Patel is linked to the namesake Ann Lee of Northfield, not to Brightwater's.
    s.db.execQuery("UPDATE Contact SET ContactList=? WHERE ContactKey=2", {QString::number(s.namesake)});

    // The position screen's contacts.
    s.open("Brightwater Systems", QString(), "Position");
    frmePosition* position = s.window.positionScreen();
    // The contacts tree belongs to the chosen position, so the position is picked before a node is
    // looked for.
    pickEntry(position->cmbPosSelection, "Senior Software Engineer");
    doubleClickNode(position->tvwContacts, "Raj Patel");
    expectContact(s, 2, "Raj Patel", "Brightwater Systems");
    EXPECT_FALSE(position->isVisible());

    // The linked contact of another company: the company switches with it.
    doubleClickNode(s.c->tvwOtherContact, "Ann Lee");
    expectContact(s, s.namesake, "Ann Lee", "Northfield Analytics");
    // Both Ann Lees have the same name, so the title confirms that the namesake's record was
    // loaded.
    EXPECT_EQ(s.c->txtContactTitle->text(), "Analyst");
    // Maria Gomez works at Northfield, so finding her shows that the selector was refilled for the
    // new company.
    EXPECT_GE(s.c->cmbContacts->findText("Maria Gomez"), 0);

    // The company screen's tree: the root opens nothing, a contact opens in the current company.
    s.open("Brightwater Systems", QString(), "Company");
    frmeCompany* company = s.window.companyScreen();
    doubleClickNode(company->tvwPosContact, "Contacts");
    EXPECT_TRUE(company->isVisible());
    EXPECT_EQ(globalZQ::currentScreen, "Company");
    doubleClickNode(company->tvwPosContact, "Ann Lee");
    // Key 1 is Brightwater's own Ann Lee. The namesake visited just before must not be opened
    // instead.
    expectContact(s, 1, "Ann Lee", "Brightwater Systems");

    // ... and in the positions view a position.
    s.clickTab("Company");
    // Switches the same tree from contacts to positions; its root must then be as inert as the
    // contacts root was.
    QTest::mouseClick(company->imgPosition, Qt::LeftButton);
    doubleClickNode(company->tvwPosContact, "Positions");
    EXPECT_TRUE(company->isVisible());
    doubleClickNode(company->tvwPosContact, "Team Lead, Billing");
    EXPECT_TRUE(position->isVisible());
    EXPECT_FALSE(company->isVisible());
    EXPECT_EQ(globalZQ::currentPositionKey, 2);
    EXPECT_EQ(globalZQ::currentPositionTitle, "Team Lead, Billing");
    EXPECT_EQ(position->cmbPosSelection->currentText(), "Team Lead, Billing");
    EXPECT_EQ(position->txtPosTitle->text(), "Team Lead, Billing");

    // The document screen's sent-to list: the key after the first "#".
    s.db.execQuery("UPDATE Contact SET DocumentList='2' WHERE ContactKey=3");
    s.clickTab("Document");
    frmeDocument* documents = s.window.documentScreen();
    // Choosing the document fills the sent-to list. Only contact 3 was given document 2 above, so
    // one entry is expected.
    clickChild(documents->tvwDocs, "Document", "Cover - Brightwater.odt");
    ASSERT_EQ(documents->lstContactsSent->count(), 1);
    documents->lstContactsSent->addItem("Without a key");
    // The entry without a key has to come first, while the document screen is still open: the
    // second, "Maria Gomez #3", leaves it for contact 3.
    for (const QString& text : {QString("Without a key"), QString("Maria Gomez #3")}) {
        QListWidgetItem* item = documents->lstContactsSent->findItems(text, Qt::MatchExactly).value(0);
        ASSERT_TRUE(item) << text.toStdString();
        const QPoint at = documents->lstContactsSent->visualItemRect(item).center();
        QTest::mouseClick(documents->lstContactsSent->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(documents->lstContactsSent->viewport(), Qt::LeftButton, {}, at);
        // Only the keyless entry must stay on this screen; where the other one leads is checked
        // after the loop.
        if (text.startsWith("Without")) {
            EXPECT_TRUE(documents->isVisible());
        }
    }
    expectContact(s, 3, "Maria Gomez", "Northfield Analytics");
    // Covers the whole walk: none of the moves above may have shown an error.
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(RecordNavigation, AClickHighlightsTheChosenAssignedContact) {
    ContactFixture s;
    // Two contacts are needed, one to click and one to show the look of a row that is not chosen.
    s.db.execQuery("UPDATE Position SET ContactList='1,2' WHERE PositionKey=1");
    s.open("Brightwater Systems", QString(), "Position");
    frmePosition* position = s.window.positionScreen();
    pickEntry(position->cmbPosSelection, "Senior Software Engineer");
    KeyedTree* tree = position->tvwContacts;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* raj = tree->findItems("Raj Patel", Qt::MatchExactly).value(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(raj).center());
    // Expected colours come from the tree's own palette, so the test holds under different desktop
    // themes.
    const QPalette& palette = tree->palette();
    EXPECT_EQ(raj->background(0).color(), palette.color(QPalette::Highlight));
    EXPECT_EQ(raj->foreground(0).color(), palette.color(QPalette::HighlightedText));
    QTreeWidgetItem* ann = tree->findItems("Ann Lee", Qt::MatchExactly).value(0);
    // An item without a brush of its own reports black as its background, so where Base is another
    // colour this shows that the unchosen row was painted too.
    EXPECT_EQ(ann->background(0).color(), palette.color(QPalette::Base));
    EXPECT_EQ(ann->foreground(0).color(), QColor(Qt::black));
}

TEST(RecordNavigation, ThePipelineOpensThePositionsFirstContact) {
    ContactFixture s;
    // The leading comma makes an empty first entry. It must be skipped, so the first contact is 3,
    // and not 2, which follows it.
    s.db.execQuery("UPDATE Position SET ContactList=',3,2' WHERE PositionKey=3");
    s.clickTab("Pipeline");
    frmePipeline* pipeline = s.window.pipelineScreen();
    clickChild(pipeline->tvwHire, "Northfield Analytics", "Data Architect");
    EXPECT_EQ(pipeline->txtPosition->text(), "Data Architect");
    // press returns the text of the message shown. This position has no contacts, so the button
    // only reports that and the pipeline stays open.
    EXPECT_EQ(s.press(pipeline->imgOpenContact1), "No contacts found for this position");
    EXPECT_TRUE(pipeline->isVisible());

    // Brightwater has a position with this title too, so the node is looked up under its company.
    clickChild(pipeline->tvwHire, "Northfield Analytics", "Senior Software Engineer");
    EXPECT_EQ(s.press(pipeline->imgOpenContact1), "");
    expectContact(s, 3, "Maria Gomez", "Northfield Analytics");
    EXPECT_EQ(pipeline->imgOpenContact1->toolTip(), "Open Contact correlating with selected Position");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(RecordNavigation, ExternalContactsLinkThePickedRowOfAnyCompany) {
    ContactFixture s;
    s.open("Brightwater Systems", "Raj Patel");
    // The dialog lists both Ann Lees; the one of Northfield is picked.
    ModalAnswerer::whenShown("frmCPCSelect", [&s](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Select All Contacts");
        auto* list = w->findChild<QListWidget*>("lvwSelection");
        // The list may be filled after the dialog appears, so this keeps events running until it
        // has entries. A failed assertion leaves only this lambda, not the test.
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->count() > 0; }));
        // The name matches both Ann Lees, so the right entry is found by the contact key it holds
        // under UserRole + 2.
        QListWidgetItem* picked = nullptr;
        for (QListWidgetItem* item : list->findItems("Ann Lee", Qt::MatchExactly))
            if (item->data(Qt::UserRole + 2).toInt() == s.namesake) picked = item;
        if (!picked) {
            ADD_FAILURE() << "no entry of the namesake's row";
            // Without this the modal dialog would stay open and the click that opened it would not
            // return.
            w->close();
            return;
        }
        const QPoint at = list->visualItemRect(picked).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    });
    // The click returns only once the modal dialog has closed, so the answerer had to be set up
    // before it. It lands near the left edge of the label, at half height.
    QTest::mouseClick(s.c->lblOtherContacts, Qt::LeftButton, {},
                      QPoint(6, s.c->lblOtherContacts->height() / 2));
    EXPECT_EQ(s.c->cmbOtherContact->currentText(), "Ann Lee");
    EXPECT_EQ(s.press(s.c->cmdAddOther1), "");
    // The selector shows just a name, so the key in the tree is what proves that the namesake was
    // linked.
    EXPECT_EQ(KeyedTree::recordKey(s.c->tvwOtherContact->topLevelItem(0)), s.namesake);
    // Adding put the contact in the tree; the update then saves the list, which the next line
    // reads back from the database.
    EXPECT_EQ(s.press(s.c->cmdUpdateContact1), "Update of Raj Patel is complete.");
    // Reads by the current key instead of a fixed 2, so the check follows the screen if the save
    // gives the contact a new key.
    EXPECT_EQ(s.column("ContactList", globalZQ::currentContactKey), QString::number(s.namesake));
    EXPECT_TRUE(s.errors.shown.isEmpty());
}
