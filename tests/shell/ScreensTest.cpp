/*
 * Runs the main window over a database and checks what its tabs, selectors, trees and status panel
 * show. Most tests build a Started, which opens and may fill the database, starts the window and
 * shows it; they then choose a company and click tabs, and read the widgets and the globalZQ state
 * that result. The company chosen first decides what a tab loads or whether it refuses. Refusals
 * are modal messages, so their answer is arranged before the click.
 */
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmeDocument.h"
#include "pipeline/frmePipeline.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "shell/KeyedTree.h"
#include "shell/TabStrip.h"
#include "shell/TreeKeys.h"
#include "shell/frmData.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A started main window over a database; the sample data when filled is set.
struct Started {
    // The database is opened and filled before the window starts, since the window loads from it.
    // gtest's ASSERT macros cannot be used in a constructor, so the outcome is kept in started for
    // the test to assert.
    explicit Started(bool filled) {
        dataZQ& db = env.openDatabase();
        if (filled) fillSampleDatabase(db);
        started = startMainWindow(window);
        window.show();
    }
    ~Started() { window.close(); }
    // Clicks the middle of the tab found by its key, so the change goes through the strip's own
    // mouse handling.
    void clickTab(const QString& key) {
        const int i = window.TabStrip1->tabIndex(key);
        QTest::mouseClick(window.TabStrip1, Qt::LeftButton, {}, window.TabStrip1->tabRect(i).center());
    }
    // Setting the index in code does not count as a choice by the user, so the click handler is
    // called by hand. A name that is not listed gives index -1, which leaves nothing chosen.
    void chooseCompany(const QString& name) {
        window.cmbSelection->setCurrentIndex(window.cmbSelection->findText(name));
        window.cmbSelection_Click();
    }
    // isHidden reports a screen's own state, while isVisible would also be false for a screen
    // whose parent is not shown.
    bool allScreensHidden() const {
        for (QWidget* s : std::initializer_list<QWidget*>{window.companyScreen(), window.positionScreen(),
                                                          window.contactScreen(), window.documentScreen(),
                                                          window.pipelineScreen()})
            if (!s->isHidden()) return false;
        return true;
    }
    // Members are destroyed in reverse order, so window, declared after env and fake, goes before
    // the things it works with.
    TestEnvironment env;
    FakePlatform fake;
    frmData window;
    bool started = false;
};

// Texts of the direct children only, in tree order; deeper levels are left out.
QStringList childTexts(QTreeWidgetItem* node) {
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}
} // namespace

TEST(Screens, PipelineTabOnAnEmptyDatabaseRefuses) {
    Started s(false);
    ASSERT_TRUE(s.started);
    QString shown;
    // The message blocks the click until it is answered, so the answer must be waiting before the
    // tab is clicked.
    answerNextMessage(&shown);
    s.clickTab(QStringLiteral("Pipeline"));
    EXPECT_EQ(shown, "No companies exist in your database.  Pipeline cannot be accessed.");
    EXPECT_TRUE(s.allScreensHidden());
    // The strip stays on the refused tab although no screen is shown, so the selected tab does not
    // prove that a screen is loaded.
    EXPECT_EQ(s.window.TabStrip1->selectedKey(), "Pipeline");
    EXPECT_FALSE(globalZQ::modalBusy);
}

TEST(Screens, PositionTabRefusesNewCompaniesAndCategories) {
    Started s(true);
    ASSERT_TRUE(s.started);
    for (const QString& company : {QStringLiteral("<New>"), QStringLiteral("~ Networking ~")}) {
        s.chooseCompany(company);
        // Any value but 0 would do: it shows that the refusal itself resets the key, which might
        // otherwise already have been 0.
        globalZQ::currentPositionKey = 7;
        QString shown;
        answerNextMessage(&shown);
        s.clickTab(QStringLiteral("Position"));
        EXPECT_EQ(shown, "Please select a company before viewing positions.") << company.toStdString();
        // The company screen takes the place of the refused one, which is why the "new" button
        // offers a company again.
        EXPECT_FALSE(s.window.companyScreen()->isHidden());
        EXPECT_TRUE(s.window.positionScreen()->isHidden());
        // The panel keeps the refusal's text; the company loader that follows hides it again.
        EXPECT_EQ(s.window.statusPanel(2)->text(), "<Unassigned> Selected.");
        EXPECT_EQ(globalZQ::currentPositionKey, 0);
        EXPECT_EQ(s.window.toolButton(QStringLiteral("new"))->toolTip(), "New Company");
    }
    // The contact tab accepts a category.
    s.clickTab(QStringLiteral("Contact"));
    // The loop ended with "~ Networking ~" chosen, so this click is made with a category and not
    // with a real company.
    EXPECT_FALSE(s.window.contactScreen()->isHidden());
    EXPECT_EQ(globalZQ::currentScreen, "Contact");
}

TEST(Screens, ContactTabWithoutACompanyRefuses) {
    Started s(true);
    ASSERT_TRUE(s.started);
    s.chooseCompany(QStringLiteral("<New>"));
    QString shown;
    answerNextMessage(&shown);
    s.clickTab(QStringLiteral("Contact"));
    EXPECT_EQ(shown, "Please select a company before viewing contacts.");
    // Unlike the position tab, the contact tab opens its screen even after refusing; the message
    // and the panel are the only signs that no company is chosen.
    EXPECT_FALSE(s.window.contactScreen()->isHidden());
    EXPECT_EQ(s.window.statusPanel(2)->text(), "No company selected.");
}

// "<New>" stands first in the company and position selectors, also before a name that sorts ahead of it.
TEST(Screens, NewStandsFirstInTheCompanyAndPositionSelectors) {
    Started s(true);
    ASSERT_TRUE(s.started);
    dataZQ& db = globalZQ::data();
    // "1" has character code 49 and "<" has 60, so in a plain character sort this name would come
    // before "<New>". The names are inserted after the window has started and appear once the tab
    // clicks load the lists again.
    ASSERT_TRUE(db.execQuery(QStringLiteral("INSERT INTO Company (Name) VALUES ('1st Choice Staffing')")));
    ASSERT_TRUE(
        db.execQuery(QStringLiteral("INSERT INTO Position (Title, CompanyKey) VALUES ('1st Shift Lead', "
                                    "(SELECT CompanyKey FROM Company WHERE Name='Brightwater Systems'))")));
    s.clickTab(QStringLiteral("Company"));
    EXPECT_EQ(s.window.cmbSelection->itemText(0), "<New>");
    EXPECT_EQ(s.window.cmbSelection->itemText(1), "1st Choice Staffing");

    s.chooseCompany(QStringLiteral("Brightwater Systems"));
    s.clickTab(QStringLiteral("Position"));
    const QComboBox* positions = s.window.positionScreen()->cmbPosSelection;
    EXPECT_EQ(positions->itemText(0), "<New>");
    EXPECT_EQ(positions->itemText(1), "1st Shift Lead");
}

TEST(Screens, LoadersFillTheSelectorsAndTrees) {
    Started s(true);
    ASSERT_TRUE(s.started);
    EXPECT_EQ(s.window.cmbSelection->itemText(0), "<New>");
    // Three companies and one category, with "<New>" in front, make five entries.
    EXPECT_EQ(s.window.cmbSelection->count(), 5);

    s.chooseCompany(QStringLiteral("Brightwater Systems"));
    s.clickTab(QStringLiteral("Company"));
    frmeCompany* company = s.window.companyScreen();
    EXPECT_EQ(company->txtTitle->text(), "Brightwater Systems");
    EXPECT_EQ(company->txtCity->text(), "Boston");
    // Asserted and not merely expected, because the next line reads the first top-level item.
    ASSERT_EQ(company->tvwPosContact->topLevelItemCount(), 1);
    EXPECT_EQ(childTexts(company->tvwPosContact->topLevelItem(0)), QStringList({"Ann Lee", "Raj Patel"}));
    EXPECT_EQ(company->rect1Top(), 840);

    s.clickTab(QStringLiteral("Position"));
    frmePosition* position = s.window.positionScreen();
    EXPECT_EQ(position->cmbPosSelection->itemText(0), "<New>");
    // "<New>" and the two positions of the chosen company; the positions of other companies are
    // left out.
    EXPECT_EQ(position->cmbPosSelection->count(), 3);
    EXPECT_EQ(position->cmbAssignContact->count(), 2);
    EXPECT_EQ(s.window.toolButton(QStringLiteral("new"))->toolTip(), "New Position");

    s.clickTab(QStringLiteral("Contact"));
    frmeContact* contact = s.window.contactScreen();
    EXPECT_EQ(contact->cmbContacts->count(), 3);
    EXPECT_EQ(contact->cmbDocsAvailable->count(), 3);
    EXPECT_EQ(contact->lblQuality->text(), "Quality:");

    s.clickTab(QStringLiteral("Document"));
    KeyedTree* docs = s.window.documentScreen()->tvwDocs;
    ASSERT_EQ(docs->topLevelItemCount(), 1);
    EXPECT_EQ(docs->topLevelItem(0)->text(0), "Document");
    EXPECT_EQ(childTexts(docs->topLevelItem(0)).size(), 3);
    // The global list holds as many documents as the tree has nodes below its root.
    EXPECT_EQ(globalZQ::documentList.size(), 3);
    // The "new" button keeps the last record screen's look.
    EXPECT_EQ(s.window.toolButton(QStringLiteral("new"))->toolTip(), "New Contact");
}

// The company list is filled again at every activation: a list that changed, even to the same number of
// names, is rebuilt; an unchanged one stays; either way no entry is chosen and the box shows the company on
// the screen (here one renamed meanwhile, so no longer listed).
TEST(Screens, RefillingTheCompanySelectorShowsTheNamesOfNowAndChoosesNone) {
    Started s(true);
    ASSERT_TRUE(s.started);
    QComboBox* box = s.window.cmbSelection;
    const auto items = [box] {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };
    EXPECT_EQ(items(), QStringList({"<New>", "Brightwater Systems", "Northfield Analytics",
                                    "Quarry Lane Partners", "~ Networking ~"}));
    s.chooseCompany(QStringLiteral("Brightwater Systems"));
    // Changed directly in the table, so the window is not told. The list still has five names
    // afterwards, and a check on the count alone would not notice the change.
    ASSERT_TRUE(globalZQ::data().execQuery(
        QStringLiteral("UPDATE Company SET Name='Zenith Labs' WHERE Name='Brightwater Systems'")));
    s.window.loadCompanyNames();
    // The new name moves the company from second to fourth place, and the category still comes
    // last.
    const QStringList renamed{"<New>", "Northfield Analytics", "Quarry Lane Partners", "Zenith Labs",
                              "~ Networking ~"};
    EXPECT_EQ(items(), renamed);
    // Both rounds reload a list that has not changed. The second one also starts from the state
    // that such a reload leaves behind.
    for (int round = 0; round < 2; ++round) {
        // Puts "Northfield Analytics" in the box, so the reload has something to undo: the index
        // must return to -1 and the text to the company on the screen. Text without a chosen entry
        // is possible only in an editable combo box.
        box->setCurrentIndex(1);
        s.window.loadCompanyNames();
        EXPECT_EQ(items(), renamed);
        EXPECT_EQ(box->currentIndex(), -1);
        EXPECT_EQ(box->currentText(), QStringLiteral("Brightwater Systems"));
    }
}

TEST(Screens, PipelineBuildsTheHireTreeOnceWithDistinctKeys) {
    Started s(true);
    ASSERT_TRUE(s.started);
    s.clickTab(QStringLiteral("Pipeline"));
    frmePipeline* pipeline = s.window.pipelineScreen();
    EXPECT_FALSE(pipeline->isHidden());
    EXPECT_TRUE(s.window.pbarLoad->isHidden());
    KeyedTree* tree = pipeline->tvwHire;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(childTexts(root), QStringList({"Brightwater Systems", "Northfield Analytics",
                                             "Quarry Lane Partners", "~ Networking ~"}));
    EXPECT_EQ(childTexts(root->child(1)), QStringList({"Data Architect", "Senior Software Engineer"}));
    // Two companies with a position of the same title: distinct node keys.
    QSet<QString> keys;
    for (QTreeWidgetItem* node : tree->nodesInIndexOrder())
        keys.insert(KeyedTree::key(node));
    // A set drops repeated keys, so its size equals the number of nodes only when no two nodes
    // share a key.
    EXPECT_EQ(keys.size(), tree->nodeCount());
    EXPECT_EQ(pipeline->frmeVisualStat->title(), "Visual - 0 - 10");
    EXPECT_EQ(pipeline->shpLbl[0]->text(), "Data Architect");

    // The tree is a cache: a second visit keeps its nodes.
    QTreeWidgetItem* first = root->child(1);
    s.clickTab(QStringLiteral("Company"));
    s.clickTab(QStringLiteral("Pipeline"));
    // Compares the pointers, not the texts: a tree that had been rebuilt would show the same names
    // on new nodes.
    EXPECT_EQ(tree->topLevelItem(0)->child(1), first);

    // Clicking a position loads its steps.
    QTreeWidgetItem* senior = tree->node(TreeKeys::hirePosition(
        QStringLiteral("Senior Software Engineer"),
        globalZQ::data().getCompanyKey(QStringLiteral("Northfield Analytics"), true), 2));
    // The node is looked up by a key made from the title and the company's key, because the title
    // alone can occur under more than one company. Without a node the steps below would have
    // nothing to load.
    ASSERT_TRUE(senior);
    // Makes the node current without a mouse click, so the handler is called on the next line to
    // load its steps.
    tree->setCurrentItem(senior);
    s.window.pipelineScreen()->tvwHire_Click();
    EXPECT_EQ(pipeline->txtCCompany->text(), "Northfield Analytics");
    EXPECT_EQ(pipeline->txtPosition->text(), "Senior Software Engineer");
    EXPECT_TRUE(pipeline->chkP[8]->isChecked());
    EXPECT_FALSE(pipeline->chkP[9]->isChecked());
    EXPECT_EQ(pipeline->txtNext->text(), "Send Thank You and Follow-up again");
    EXPECT_TRUE(pipeline->optProg1->isChecked());
}

TEST(Screens, ActivationAppliesScreenGraphicsAndEnablesTheCommands) {
    // Started is not used here, because the setting has to be written between opening the database
    // and starting the window, and the menu is read before the window is shown.
    for (const bool graphics : {true, false}) {
        TestEnvironment env;
        FakePlatform fake;
        dataZQ& db = env.openDatabase();
        db.writeStatus(QStringLiteral("ScreenGraphics"), graphics ? QStringLiteral("1") : QStringLiteral("0"),
                       true);
        frmData window;
        ASSERT_TRUE(startMainWindow(window));
        // Starting the window is not enough to enable the command. The same entry is checked again
        // after activation, which shows that activation is what enables it.
        EXPECT_FALSE(window.menuEntry(QStringLiteral("Goals"))->isEnabled());
        window.show();
        window.activateWindow();
        // Activation is granted by the window system and arrives later as an event. Reading the
        // widgets before it came would show the state from before the setting was applied.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        frmeCompany* company = window.companyScreen();
        EXPECT_EQ(company->Image7->isVisible(), graphics);
        EXPECT_EQ(company->Label9->styleSheet().contains(QStringLiteral("white")), graphics);
        EXPECT_TRUE(window.menuEntry(QStringLiteral("Goals"))->isEnabled());
        EXPECT_TRUE(window.toolButton(QStringLiteral("plan"))->isVisible());
        EXPECT_FALSE(window.toolButton(QStringLiteral("editor"))->isEnabled());
        window.close();
    }
}

TEST(Screens, UnsavedChangePanelAndTheSaveNotice) {
    Started s(true);
    ASSERT_TRUE(s.started);
    QLabel* proc = s.window.statusPanel(2);
    // Begins from the saved state, so the panel's text can be set while the panel itself stays
    // hidden.
    s.window.savedSbar();
    s.window.setSbar(QStringLiteral("Position"));
    EXPECT_EQ(proc->text(), "Update Position");
    EXPECT_TRUE(proc->isHidden());
    // setText keeps the outer blanks as given. After sbarVis the panel is shown and the title
    // reads "Data Architect" without them.
    s.window.positionScreen()->txtPosTitle->setText(QStringLiteral("  Data Architect "));
    s.window.sbarVis();
    EXPECT_FALSE(proc->isHidden());
    EXPECT_EQ(s.window.positionScreen()->txtPosTitle->text(), "Data Architect");

    // The notice takes its name from these two fields, joined with a blank into "Ann Lee",
    // although the panel was last set for a position. Once it is answered, the panel is hidden
    // again.
    s.window.contactScreen()->txtFirst->setText(QStringLiteral("Ann"));
    s.window.contactScreen()->txtLast->setText(QStringLiteral("Lee"));
    QString shown;
    answerNextMessage(&shown);
    s.window.svmsg();
    EXPECT_EQ(shown, "Update of Ann Lee is complete.");
    EXPECT_TRUE(proc->isHidden());
}
