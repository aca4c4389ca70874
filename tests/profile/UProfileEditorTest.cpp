// The self-profile editor over a real database file: its tree, opening entries, field-by-field editing,
// save, clear and removal.
#include "data/SettingNames.h"
#include "data/globalZQ.h"
#include "profile/UserProfile.h"
#include "profile/frmUProfile.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "tests/profile/UProfileFixture.h"
#include "tests/shell/MainWindowFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Goes by selection, not by the current item: a list can keep a current item with nothing
// selected. Gives an empty string when no category is chosen.
QString selectedCategory(const frmUProfile* w) {
    const QList<QListWidgetItem*> s = w->lvwProfileData->selectedItems();
    return s.isEmpty() ? QString() : s.constFirst()->text();
}

// The subcategory list is a tree widget, and its choice is read from the current item. An empty
// list gives an empty string.
QString selectedSubcategory(const frmUProfile* w) {
    return w->lvwSubCat->currentItem() ? w->lvwSubCat->currentItem()->text(0) : QString();
}

// Reads the top level only, in the order shown.
QStringList subcategories(const frmUProfile* w) {
    QStringList out;
    for (int i = 0; i < w->lvwSubCat->topLevelItemCount(); ++i)
        out << w->lvwSubCat->topLevelItem(i)->text(0);
    return out;
}

// The eleven boxes of an entry, as the window shows them.
QStringList fields(const frmUProfile* w) {
    // The order is fixed, because expected lists are compared by position: title, subtitle, the
    // three text boxes, location, notes, start and end month, then start and end year.
    return {w->txtTitle->text(),         w->txtSubtitle->text(),      w->txtP->toPlainText(),
            w->txtA->toPlainText(),      w->txtR->toPlainText(),      w->txtLocation->text(),
            w->txtNotes->toPlainText(),  w->cmbMonSt->currentText(),  w->cmbMonEnd->currentText(),
            w->cmbYearSt->currentText(), w->cmbYearEnd->currentText()};
}
} // namespace

TEST(UProfileEditor, EmptyTableShowsOnlyTheExpandedRootAndNoMessage) {
    UProfileEditor t;
    // Takes the window's own message boxes, while t.errors records what is reported through the
    // message recorder. Both have to stay empty.
    MessageAnswers shown;
    // Must be on before the window opens, since the log line is written while it opens.
    globalZQ::opLogging = true;
    frmUProfile* w = t.open();
    EXPECT_TRUE(t.env.readFile("OpLog.txt").contains("Open PAR Profiler : "));
    EXPECT_EQ(w->windowTitle(), "Zarqen - User Profile");
    // shape() gives one line per node, indented two spaces for each level, with "#" and the row
    // key after an entry.
    EXPECT_EQ(UProfileEditor::shape(w), QStringList{"Zarqen"});
    EXPECT_TRUE(w->tvwUProfile->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(shown.texts.isEmpty());
    // Reports the text of each unexpected message, which a plain check for emptiness would not
    // show.
    for (const MessageRecorder::Shown& m : t.errors.shown)
        ADD_FAILURE() << "shown: " << m.text.toStdString();
    // Zero means that no entry is open.
    EXPECT_EQ(w->currentUProfileKey(), 0);
    EXPECT_EQ(w->lblFCT1->text(), "Problem");
    // Sixty-one items from 1950 on reach 2010 at one year per item.
    EXPECT_EQ(w->cmbYearSt->count(), 61);
    EXPECT_EQ(w->cmbYearSt->itemText(0), "1950");
    // December at index 11 means that the list starts with January and has no blank item before
    // it.
    EXPECT_EQ(w->cmbMonEnd->itemText(11), "December");
    EXPECT_EQ(w->lvwProfileData->count(), 4);
}

// Builds the tree from rows alone and compares it whole, so a merged, missing or misplaced node
// shows at any level.
TEST(UProfileEditor, TreeShapes) {
    struct Row {
        const char *category, *subcategory, *title, *subtitle;
    };
    struct Case {
        const char* name;
        QList<Row> rows;
        QStringList shape; // the keys are numbered from 1 in row order
    };
    const QList<Case> cases = {
        {"three entries under one title, in load order",
         {{"Experience", "Full-Time", "Acme", "Analyst"},
          {"Experience", "Full-Time", "Acme", "Lead"},
          {"Experience", "Full-Time", "Acme", "Manager"}},
         {"Zarqen", "  Experience", "    Full-Time", "      Acme", "        Analyst#1", "        Lead#2",
          "        Manager#3"}},
        {"a title equal to its subcategory gets its own title node",
         {{"Education", "Training", "Safety", "Forklift"},
          {"Education", "Training", "Training", "First Aid"}},
         {"Zarqen", "  Education", "    Training", "      Safety", "        Forklift#1", "      Training",
          "        First Aid#2"}},
        {"one title under two subcategories gives two title nodes",
         {{"Experience", "Full-Time", "Acme", "Analyst"}, {"Experience", "Volunteer", "Acme", "Mentor"}},
         {"Zarqen", "  Experience", "    Full-Time", "      Acme", "        Analyst#1", "    Volunteer",
          "      Acme", "        Mentor#2"}},
        {"the same title and subtitle twice stay two entries; an unknown category still has its node",
         {{"Skills", "Technical", "C++", "Templates"},
          {"Skills", "Technical", "C++", "Templates"},
          {"Hobbies", "Outdoor", "Hiking", "Alps"}},
         {"Zarqen", "  Skills", "    Technical", "      C++", "        Templates#1", "        Templates#2",
          "  Hobbies", "    Outdoor", "      Hiking", "        Alps#3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case starts with an empty table, which the keys #1, #2 and #3 in
        // the expected shapes depend on.
        UProfileEditor t;
        for (const Row& r : c.rows)
            t.addRow(r.category, r.subcategory, r.title, r.subtitle);
        frmUProfile* w = t.open();
        EXPECT_EQ(UProfileEditor::shape(w), c.shape);
        // The category is the first child of the single root node.
        const QTreeWidgetItem* category = w->tvwUProfile->topLevelItem(0)->child(0);
        EXPECT_FALSE(category->isExpanded());
        // The category starts collapsed but the levels under it are open, so expanding it shows
        // more than one level at once.
        EXPECT_TRUE(category->child(0)->isExpanded());
    }
}

// Both rows agree in all four tree texts, so only the row key can tell which one a node stands
// for.
TEST(UProfileEditor, TwoEntriesOfOneTitleAndSubtitleEachOpenTheirOwnRow) {
    UProfileEditor t;
    const int first = t.addRow("Skills", "Technical", "C++", "Templates", "first text");
    const int second = t.addRow("Skills", "Technical", "C++", "Templates", "second text");
    frmUProfile* w = t.open();
    // The second entry is opened first; a lookup by title and subtitle would find the first row
    // and show the wrong text.
    UProfileEditor::click(w, UProfileEditor::entryNode(w, second));
    EXPECT_EQ(w->txtP->toPlainText(), "second text");
    EXPECT_EQ(w->currentUProfileKey(), second);
    UProfileEditor::click(w, UProfileEditor::entryNode(w, first));
    EXPECT_EQ(w->txtP->toPlainText(), "first text");
    EXPECT_EQ(w->currentUProfileKey(), first);
    // The program-wide key follows the entry that was opened last.
    EXPECT_EQ(globalZQ::currentUProfileKey, first);
}

TEST(UProfileEditor, ClickingAnEntryShowsItAndInnerNodesChangeNothing) {
    UProfileEditor t;
    t.addRow("Experience", "Full-Time", "Acme", "Analyst");
    // Inserted directly so that each column has its own value and a box filled from the wrong
    // column shows. Notes is a real Null, and "Spring 2000" is not a plain year, so the year box
    // has to show text that its list does not offer.
    const int key = t.db.insertRow("UProfile", {{"Category", "Education"},
                                                {"Subcategory", "Graduate"},
                                                {"Title", "State University"},
                                                {"Subtitle", "MBA"},
                                                {"Function1", "p"},
                                                {"Function2", "a"},
                                                {"Function3", "r"},
                                                {"Location", "Boston"},
                                                {"Notes", QVariant()},
                                                {"TimeStart", "September"},
                                                {"TimeEnd", "June"},
                                                {"TimeStartYear", "1998"},
                                                {"TimeEndYear", "Spring 2000"}});
    frmUProfile* w = t.open();
    UProfileEditor::click(w, UProfileEditor::entryNode(w, key));
    // A Null column (Notes) reads as empty text and the entry opens without a message.
    EXPECT_TRUE(t.errors.shown.isEmpty());
    // In the order of fields(); the empty string after Boston is the Null in Notes.
    const QStringList shown{"State University", "MBA",  "p",    "a",          "r", "Boston", "",
                            "September",        "June", "1998", "Spring 2000"};
    EXPECT_EQ(fields(w), shown);
    EXPECT_EQ(selectedCategory(w), "Education");
    EXPECT_EQ(selectedSubcategory(w), "Graduate");
    // Opening the entry also fills the subcategory list with those of its category, eight for
    // Education.
    EXPECT_EQ(subcategories(w).size(), 8);
    // The three captions depend on the category; before an entry was opened the first one read
    // "Problem".
    EXPECT_EQ(w->lblFCT1->text(), "Preparation/Training");
    EXPECT_EQ(w->lblFCT2->text(), "Awareness/Focus");
    EXPECT_EQ(w->lblFCT3->text(), "Relevance/Application");
    // Showing the entry wrote nothing.
    EXPECT_EQ(t.column(key, "TimeEndYear"), "Spring 2000");
    // column() gives a Null as empty text, so this shows that no text was stored in Notes.
    EXPECT_EQ(t.column(key, "Notes"), "");

    // One node from each level above the entries. All but the root belong to the other row, so a
    // click that loaded anything would change the fields or the category.
    for (const char* inner : {"Zarqen", "Experience", "Full-Time", "Acme"}) {
        SCOPED_TRACE(inner);
        UProfileEditor::click(w, UProfileEditor::nodeWithText(w, inner));
        EXPECT_EQ(fields(w), shown);
        EXPECT_EQ(w->currentUProfileKey(), key);
        EXPECT_EQ(selectedCategory(w), "Education");
    }
}

// Runs the same check for the eleven boxes. A box wired to the wrong column, or an update that
// touches more than the open row, fails under the name of its column.
TEST(UProfileEditor, EachBoxStoresItsColumnOfTheOpenRowOnly) {
    struct Box {
        // A function instead of a widget pointer, because each case opens a new window and the
        // widget does not exist until then.
        std::function<QWidget*(const frmUProfile*)> box;
        const char* column;
    };
    const QList<Box> boxes = {
        {[](const frmUProfile* w) -> QWidget* { return w->txtTitle; }, "Title"},
        {[](const frmUProfile* w) -> QWidget* { return w->txtSubtitle; }, "Subtitle"},
        {[](const frmUProfile* w) -> QWidget* { return w->txtP; }, "Function1"},
        {[](const frmUProfile* w) -> QWidget* { return w->txtA; }, "Function2"},
        {[](const frmUProfile* w) -> QWidget* { return w->txtR; }, "Function3"},
        {[](const frmUProfile* w) -> QWidget* { return w->txtLocation; }, "Location"},
        {[](const frmUProfile* w) -> QWidget* { return w->txtNotes; }, "Notes"},
        {[](const frmUProfile* w) -> QWidget* { return w->cmbMonSt; }, "TimeStart"},
        {[](const frmUProfile* w) -> QWidget* { return w->cmbMonEnd; }, "TimeEnd"},
        {[](const frmUProfile* w) -> QWidget* { return w->cmbYearSt; }, "TimeStartYear"},
        {[](const frmUProfile* w) -> QWidget* { return w->cmbYearEnd; }, "TimeEndYear"},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.column);
        UProfileEditor t;
        // The second row shares category, subcategory and title with the open one, so an update
        // that selects rows by those would change both.
        const int other = t.addRow("Skills", "Technical", "C++", "Templates", "keep");
        const int open = t.addRow("Skills", "Technical", "C++", "Lambdas", "keep");
        frmUProfile* w = t.open();
        // No entry open: leaving writes nothing.
        UProfileEditor::type(w, b.box(w), "O'Neil");
        // Neither row may take the text while no entry is open.
        for (int key : {other, open})
            EXPECT_NE(t.column(key, b.column), "O'Neil");
        UProfileEditor::click(w, UProfileEditor::entryNode(w, open));
        // The apostrophe would end a quoted SQL string, so it only reaches the column if the value
        // is bound or escaped.
        UProfileEditor::type(w, b.box(w), "O'Neil's");
        EXPECT_EQ(t.column(open, b.column), "O'Neil's");
        EXPECT_NE(t.column(other, b.column), "O'Neil's");
        // Changing the title or subtitle rebuilds the tree, and the entry has to stay open through
        // that.
        EXPECT_EQ(w->currentUProfileKey(), open);
    }
}

// The tree texts come from the row, so a stored subtitle has to appear in the tree without the
// window being opened again.
TEST(UProfileEditor, TitleAndSubtitleRebuildTheTree) {
    UProfileEditor t;
    const int key = t.addRow("Skills", "Technical", "C++", "Templates");
    frmUProfile* w = t.open();
    UProfileEditor::click(w, UProfileEditor::entryNode(w, key));
    UProfileEditor::type(w, w->txtSubtitle, "Ranges");
    // The text changed but the key did not: the row was updated, not replaced by a new one.
    EXPECT_EQ(UProfileEditor::shape(w), (QStringList{"Zarqen", "  Skills", "    Technical", "      C++",
                                                     QStringLiteral("        Ranges#%1").arg(key)}));
}

// globalZQ::currentUProfileKey is shared by the windows and follows the latest click, so each
// window has to keep the key of its own entry.
TEST(UProfileEditor, TwoWindowsEachStoreIntoTheirOwnEntry) {
    UProfileEditor t;
    const int a = t.addRow("Skills", "Technical", "C++", "Templates");
    const int b = t.addRow("Interests", "Family", "Cooking", "Bread");
    frmUProfile* first = t.open();
    UProfileEditor::click(first, UProfileEditor::entryNode(first, a));
    frmUProfile* second = t.open();
    // From here on the shared key names the second entry while the first window still shows its
    // own.
    UProfileEditor::click(second, UProfileEditor::entryNode(second, b));
    // The first window's edit after the second opened its entry still reaches the first window's row.
    UProfileEditor::type(first, first->txtA, "first window");
    first->close();
    UProfileEditor::type(second, second->txtA, "second window");
    second->close();
    // Read after both windows are closed, so a write on closing would be caught as well.
    EXPECT_EQ(t.column(a, "Function2"), "first window");
    EXPECT_EQ(t.column(b, "Function2"), "second window");
    // A window opened later starts with no entry: its leaves write nothing.
    frmUProfile* third = t.open();
    UProfileEditor::type(third, third->txtR, "third window");
    // Counts over the whole table, because the stray text could have landed in either row. The
    // value is compared as text.
    EXPECT_EQ(firstValue(t.db, "Select count(*) from UProfile where Function3='third window'"), "0");
}

TEST(UProfileEditor, CategoryClickStoresTheCategoryWithItsDefaultSubcategory) {
    UProfileEditor t;
    const int key = t.addRow("Skills", "People", "Coaching", "Juniors");
    frmUProfile* w = t.open();
    // With no entry open a click only chooses.
    UProfileEditor::clickCategory(w, "Interests");
    EXPECT_EQ(subcategories(w), (QStringList{"Avocation", "Career", "Family", "Social", "Community"}));
    // With no entry open the first subcategory of the list is chosen. With an entry open the same
    // click stores "Career", the second one, as checked further down.
    EXPECT_EQ(selectedSubcategory(w), "Avocation");
    EXPECT_EQ(w->lblFCT1->text(), "Pursuit/Activity");
    EXPECT_EQ(t.column(key, "Category"), "Skills");

    UProfileEditor::click(w, UProfileEditor::entryNode(w, key));
    // The row had the subcategory "People", which Interests does not offer, so category and
    // subcategory have to change together.
    UProfileEditor::clickCategory(w, "Interests");
    EXPECT_EQ(t.column(key, "Category"), "Interests");
    EXPECT_EQ(t.column(key, "Subcategory"), "Career");
    // The whole branch moves: the old Skills nodes are gone because this was their only entry.
    EXPECT_EQ(UProfileEditor::shape(w), (QStringList{"Zarqen", "  Interests", "    Career", "      Coaching",
                                                     QStringLiteral("        Juniors#%1").arg(key)}));
    UProfileEditor::clickSubcategory(w, "Social");
    EXPECT_EQ(t.column(key, "Subcategory"), "Social");
    EXPECT_EQ(UProfileEditor::shape(w).at(2), "    Social");
}

// Fills the entire form and saves it as a new row, then tries the same save twice more, once as a
// duplicate and once answered with No.
TEST(UProfileEditor, SaveInsertsTheWholeRowAndItsNode) {
    UProfileEditor t;
    const int existing = t.addRow("Experience", "Full-Time", "Acme", "Analyst");
    frmUProfile* w = t.open();
    UProfileEditor::clickCategory(w, "Experience");
    UProfileEditor::clickSubcategory(w, "Volunteer");
    // No entry is open while the boxes are filled, so nothing is stored until Save inserts the
    // row.
    w->txtTitle->setText("O'Brien's Shelter");
    w->txtSubtitle->setText("Driver");
    w->txtP->setPlainText("p text");
    w->txtA->setPlainText("a text");
    w->txtR->setPlainText("r text");
    w->txtLocation->setText("Dublin");
    w->txtNotes->setPlainText("O'Brien's notes");
    w->cmbMonSt->setCurrentText("March");
    w->cmbMonEnd->setCurrentText("May");
    w->cmbYearSt->setCurrentText("2001");
    w->cmbYearEnd->setCurrentText("2002");
    // Puts the focus in a known box, so the check after the click can tell whether the button took
    // it.
    w->txtR->setFocus(Qt::MouseFocusReason);
    // press() clicks the button and returns the texts of the messages shown; the numbers answer
    // them in turn, 6 for Yes and 7 for No.
    EXPECT_EQ(UProfileEditor::press(w->cmdSave1, {6}), QStringList{"Update this Profile?"});
    EXPECT_EQ(w->focusWidget(), w->txtR); // the button takes no focus
    const int key = firstValue(t.db, "Select UProfileKey from UProfile where Subtitle='Driver'").toInt();
    // A row that was not found converts to 0, so this also stops the test when nothing was
    // inserted.
    ASSERT_GT(key, existing);
    // Joining with || gives Null as soon as one operand is Null, so a single column left unset
    // would spoil the whole string. Index is quoted because it is an SQL keyword.
    const QStringList stored = columnValues(
        t.db,
        "Select Title || '|' || TimeStart || '|' || TimeEnd || '|' || Category || '|' || Function1 || '|' || "
        "Function2 || '|' || Function3 || '|' || \"Index\" || '|' || ExperienceTime || '|' || Location || "
        "'|' || "
        "Notes || '|' || Subcategory || '|' || Subtitle || '|' || TimeStartYear || '|' || TimeEndYear || '|' "
        "|| "
        "EntryDate from UProfile where UProfileKey=?",
        {key});
    // The form has no box for Index, ExperienceTime and EntryDate; the save itself supplies them.
    EXPECT_EQ(stored,
              QStringList{"O'Brien's Shelter|March|May|Experience|p text|a text|r text|Index|0|Dublin|"
                          "O'Brien's notes|Volunteer|Driver|2001|2002|3/5/2024"});
    EXPECT_EQ(UProfileEditor::entryNode(w, key)->text(0), "Driver");
    // The new title has no node yet, so the save has to create one for it and hang the entry
    // below.
    EXPECT_EQ(UProfileEditor::entryNode(w, key)->parent()->text(0), "O'Brien's Shelter");
    EXPECT_EQ(w->currentUProfileKey(), 0); // the new entry is not open
    UProfileEditor::click(w, UProfileEditor::entryNode(w, key));
    EXPECT_EQ(w->txtNotes->toPlainText(), "O'Brien's notes");

    // The same title and subtitle again: refused, no row and no node.
    const QStringList before = UProfileEditor::shape(w);
    // The refusal comes after the question, so two answers are needed: 6 for the question and 0
    // for the notice.
    EXPECT_EQ(UProfileEditor::press(w->cmdSave1, {6, 0}),
              (QStringList{"Update this Profile?",
                           "This profile already has an entry with this TITLE and SUBTITLE."}));
    EXPECT_EQ(t.rowCount(), 2);
    EXPECT_EQ(UProfileEditor::shape(w), before);
    // No: nothing.
    EXPECT_EQ(UProfileEditor::press(w->cmdSave1, {7}), QStringList{"Update this Profile?"});
    // Still two rows, the existing one and the one saved first.
    EXPECT_EQ(t.rowCount(), 2);
}

// Goes through the conditions of a save in the order they are checked: title and subtitle first,
// then the category, and last the insert itself.
TEST(UProfileEditor, SaveRefusesMissingFieldsAndAFailedInsertAddsNoNode) {
    UProfileEditor t;
    frmUProfile* w = t.open();
    // The subtitle is still empty, and one missing text is enough for the refusal.
    w->txtTitle->setText("Acme");
    EXPECT_EQ(
        UProfileEditor::press(w->cmdSave1, {6, 0}),
        (QStringList{"Update this Profile?", "You must specify a TITLE and SUBTITLE for your profile."}));
    w->txtSubtitle->setText("Analyst");
    EXPECT_EQ(UProfileEditor::press(w->cmdSave1, {6, 0}),
              (QStringList{"Update this Profile?", "You must select a CATEGORY for your profile."}));
    EXPECT_EQ(t.rowCount(), 0);

    // The trigger aborts each insert into the table, so the save passes its own checks and fails
    // in the database.
    ASSERT_TRUE(t.db.execQuery(
        "CREATE TRIGGER refuse BEFORE INSERT ON UProfile BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    UProfileEditor::clickCategory(w, "Skills");
    UProfileEditor::press(w->cmdSave1, {6});
    EXPECT_EQ(t.rowCount(), 0);
    // The node may only be added once the insert has succeeded; otherwise the tree would show an
    // entry that has no row.
    EXPECT_EQ(UProfileEditor::shape(w), QStringList{"Zarqen"});
    ASSERT_FALSE(t.errors.shown.isEmpty()); // the gateway reported the failed insert
}

TEST(UProfileEditor, ClearEmptiesTheEntryAreaAndClosesTheEntry) {
    UProfileEditor t;
    const int key = t.addRow("Skills", "Technical", "C++", "Templates", "p");
    frmUProfile* w = t.open();
    UProfileEditor::click(w, UProfileEditor::entryNode(w, key));
    // This box is not part of fields(), so it is filled and checked on its own.
    w->txtExample->setPlainText("report");
    UProfileEditor::press(w->cmdClear1);
    EXPECT_EQ(fields(w), QStringList(11, QString()));
    EXPECT_TRUE(w->txtExample->toPlainText().isEmpty());
    // The subcategory list is emptied although the category stays selected.
    EXPECT_EQ(w->lvwSubCat->topLevelItemCount(), 0);
    EXPECT_EQ(selectedCategory(w), "Skills");
    EXPECT_EQ(w->currentUProfileKey(), 0);
    // If Clear emptied the boxes but kept the entry open, leaving this box would overwrite the
    // stored text.
    UProfileEditor::type(w, w->txtP, "after clear");
    EXPECT_EQ(t.column(key, "Function1"), "p");
}

// Removes one of two entries under a shared title, then tries again with the title node selected.
// The nodes above have to stay while another entry needs them.
TEST(UProfileEditor, RemovalPrunesTheNodesItLeavesEmpty) {
    struct Case {
        const char* name;
        bool selectTitle; // the title node selected instead of the entry
        QStringList shapeAfter;
        int rowsAfter;
    };
    const QList<Case> cases = {
        {"one of two entries under one title",
         false,
         {"Zarqen", "  Skills", "    Technical", "      C++", "        Templates#1", "  Interests",
          "    Family", "      Cooking", "        Bread#3"},
         2},
        {"the title node selected",
         true,
         {"Zarqen", "  Skills", "    Technical", "      C++", "        Templates#1", "        Lambdas#2",
          "  Interests", "    Family", "      Cooking", "        Bread#3"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UProfileEditor t;
        t.addRow("Skills", "Technical", "C++", "Templates");
        const int key = t.addRow("Skills", "Technical", "C++", "Lambdas");
        t.addRow("Interests", "Family", "Cooking", "Bread");
        frmUProfile* w = t.open();
        UProfileEditor::click(w, UProfileEditor::entryNode(w, key));
        if (c.selectTitle) {
            // Clicking an inner node leaves the entry open, so Lambdas is still in the boxes.
            // Remove goes by the selected node and refuses, instead of deleting the open entry.
            UProfileEditor::click(w, UProfileEditor::nodeWithText(w, "C++"));
            EXPECT_EQ(UProfileEditor::press(w->cmdRemoveProfile1),
                      QStringList{"Select the entry to remove in the profile tree."});
        } else {
            // Used directly instead of press(), because the title of the message box is checked
            // too.
            MessageAnswers shown({6});
            QTest::mouseClick(w->cmdRemoveProfile1, Qt::LeftButton);
            EXPECT_EQ(shown.texts,
                      QStringList{"Are you sure you want to remove this profile from your database."});
            EXPECT_EQ(shown.titles, QStringList{"Remove Profile"});
            EXPECT_EQ(w->txtSubtitle->text(), "Lambdas"); // the fields keep their text
        }
        // Templates still hangs under C++, so the removal takes away only the Lambdas node and not
        // its title, subcategory or category.
        EXPECT_EQ(UProfileEditor::shape(w), c.shapeAfter);
        EXPECT_EQ(t.rowCount(), c.rowsAfter);
    }
}

TEST(UProfileEditor, RemovingTheOnlyEntryOfACategoryTakesTheCategoryAway) {
    UProfileEditor t;
    t.addRow("Skills", "Technical", "C++", "Templates");
    // The only row in Interests, so its removal empties the title, the subcategory and the
    // category in turn.
    const int key = t.addRow("Interests", "Family", "Cooking", "Bread");
    frmUProfile* w = t.open();
    // No entry open: nothing is asked.
    EXPECT_EQ(UProfileEditor::press(w->cmdRemoveProfile1),
              QStringList{"Select the entry to remove in the profile tree."});
    UProfileEditor::click(w, UProfileEditor::entryNode(w, key));
    EXPECT_EQ(UProfileEditor::press(w->cmdRemoveProfile1, {7}).size(), 1); // No keeps it
    EXPECT_EQ(t.rowCount(), 2);
    UProfileEditor::press(w->cmdRemoveProfile1, {6});
    // The four nodes from Bread up to Interests are gone, and the Skills branch is unchanged.
    EXPECT_EQ(UProfileEditor::shape(w),
              (QStringList{"Zarqen", "  Skills", "    Technical", "      C++", "        Templates#1"}));
    EXPECT_EQ(t.rowCount(), 1);
}

TEST(UProfileEditor, OpeningByNodeKeyOrRowKey) {
    UProfileEditor t;
    t.addRow("Skills", "Technical", "C++", "Templates", "first");
    // Same title and subtitle as the first row, so both entries answer to the same node key and
    // only the row key tells them apart.
    const int second = t.addRow("Skills", "Technical", "C++", "Templates", "second");
    frmUProfile* w = t.open();
    // The node key is the title and subtitle joined by a hyphen. With two matches the entry loaded
    // first is opened.
    w->tvwUProfileOpenNode("C++-Templates");
    EXPECT_EQ(w->txtP->toPlainText(), "first");
    w->openEntry(second);
    EXPECT_EQ(w->txtP->toPlainText(), "second");
    EXPECT_EQ(w->tvwUProfile->currentItem(), UProfileEditor::entryNode(w, second));
    // Three steps up from the entry lead over the title and the subcategory to the category.
    // Categories start collapsed, so it had to be expanded for the entry to be visible.
    EXPECT_TRUE(w->tvwUProfile->currentItem()->parent()->parent()->parent()->isExpanded());
    w->tvwUProfileOpenNode("C++"); // a title node's key opens nothing
    // There is no row 999; the request leaves the second entry open.
    w->openEntry(999);
    EXPECT_EQ(w->currentUProfileKey(), second);
}

TEST(UProfileEditor, YearListOpensAt2003AndScreenGraphicsShowsTheDecoration) {
    UProfileEditor t;
    frmUProfile* w = t.open();
    // A year other than 2003, so the change made by opening the list can be seen.
    w->cmbYearSt->setCurrentText("1960");
    w->cmbYearSt->showPopup();
    EXPECT_EQ(w->cmbYearSt->currentText(), "2003");
    w->cmbYearSt->hidePopup();
    // Written before the window is opened; each setting is checked on a newly opened window.
    t.db.writeStatus(SettingNames::ScreenGraphics, "0", true);
    frmUProfile* off = t.open();
    // isHidden() tells whether the widget itself was hidden, apart from whether its window is on
    // screen.
    EXPECT_TRUE(off->Image3->isHidden());
    EXPECT_EQ(off->Label4->palette().color(QPalette::WindowText), off->palette().color(QPalette::ButtonText));
    t.db.writeStatus(SettingNames::ScreenGraphics, "1", true);
    frmUProfile* on = t.open();
    EXPECT_FALSE(on->Image3->isHidden());
    EXPECT_EQ(on->Label4->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The two labels take different colours with the decoration on, white for Label4 and black for
    // Label2.
    EXPECT_EQ(on->Label2->palette().color(QPalette::WindowText), QColor(Qt::black));
}

// Uses the record class without a window. A failed load must not leave it half filled or emptied.
TEST(UProfileEditor, RecordOfAMissingKeyStaysAsItWasAndReportsAfterTheGateway) {
    UProfileEditor t;
    const int key = t.addRow("Skills", "Technical", "C++", "Templates");
    UserProfile p;
    p.loadUProfileFromDatabase(key);
    EXPECT_EQ(p.uTitle(), "C++");
    EXPECT_EQ(p.UProfileKey(), key);
    EXPECT_EQ(p.getCount("Title"), 0);
    // Drops earlier messages, so the count below covers the failed load only.
    t.errors.shown.clear();
    // The table holds a single row, so the next key does not exist.
    p.loadUProfileFromDatabase(key + 1);
    EXPECT_EQ(p.uSubTitle(), "Templates");
    // Two messages, in this order: the gateway reports the missing row first, then the record adds
    // its own. The size is asserted because both are read by index.
    ASSERT_EQ(t.errors.shown.size(), 2);
    EXPECT_TRUE(t.errors.shown[0].text.contains("DataZQ-GetUProfileByKey - UProfile not found."));
    EXPECT_TRUE(t.errors.shown[1].text.contains("User Profile - LoadUProfileFromDatabaseError\r\n"));
    // Only an explicit clear empties the record and sets its key back to 0.
    p.clear();
    EXPECT_EQ(p.uTitle(), "");
    EXPECT_EQ(p.UProfileKey(), 0);
}
