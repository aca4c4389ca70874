// The contact screen's commands on a whole contact and the jumps of the main window to a contact, driven
// as a user drives them: flags and level stored as they are left, the history window, a contact opened
// by its key, the target marker, and the field rules of check boxes, sliders and combo boxes.
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/frmHistory.h"
#include "records/FieldEditor.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "shell/ImageButton.h"
#include "shell/TabStrip.h"
#include "shell/frmData.h"
#include "tests/data/DatabaseContent.h"
#include "tests/records/ContactFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TextBoxKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using Screens = ContactFixture;

// Moves a slider to a value with the keyboard, as a user does.
void slide(QSlider* slider, int value) {
    slider->setFocus(Qt::TabFocusReason);
    QTest::keyClick(slider, Qt::Key_Home);
    for (int i = 0; i < value; ++i)
        QTest::keyClick(slider, Qt::Key_Right);
}
} // namespace

TEST(ContactCommands, FlagsAndLevelAreStoredWhenLeftForTheShownContactOnly) {
    Screens s;
    frmeContact* c = s.c;
    s.db.execQuery("UPDATE Contact SET HiringMgr='000000000', BestMedium='00000000' WHERE ContactKey=1");
    const struct {
        QList<int> boxes; // chk numbers ticked one after the other
        const char* column;
        const char* stored;
    } ticks[] = {
        {{3, 9}, "HiringMgr", "001000001"},
        {{17}, "BestMedium", "00000001"},
    };
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.column);
        s.open("Brightwater Systems", "Ann Lee");
        for (int n : t.boxes)
            QTest::mouseClick(c->chk.at(n - 1), Qt::LeftButton);
        s.leave();
        EXPECT_EQ(s.column(t.column, 1), t.stored);
        EXPECT_EQ(s.window.statusPanel(2)->text(), "Update Contact");
        EXPECT_FALSE(s.panelShown());
    }
    const struct { int quality, influence, level; } levels[] = {{3, 7, 37}, {0, 4, 4}};
    for (const auto& l : levels) {
        SCOPED_TRACE(l.level);
        slide(c->sldrQuality, l.quality);
        s.leave();
        slide(c->sldrInfluence, l.influence);
        EXPECT_EQ(c->lblQuality->text(), "Quality: " + QString::number(l.quality));
        EXPECT_EQ(c->lblInfluence->text(), "Influence: " + QString::number(l.influence));
        s.leave();
        EXPECT_EQ(s.column("ContactLevel", 1), QString::number(l.level));
    }

    // A first name edited and not yet stored does not lead the flags away from the shown contact.
    c->txtFirst->setText("Annette");
    QTest::mouseClick(c->chk.at(0), Qt::LeftButton);
    s.leave();
    EXPECT_EQ(s.column("HiringMgr", 1), "101000001");

    // Filling a contact sets its flags, which marks the screen.
    s.window.statusPanel(2)->setText(QString());
    pickEntry(c->cmbContacts, "Raj Patel");
    EXPECT_EQ(s.window.statusPanel(2)->text(), "Update Contact");

    // "<New>": the boxes and sliders hold their values for the save and write nothing.
    pickEntry(c->cmbContacts, "<New>");
    const auto before = DatabaseContent::snapshot(s.db);
    QTest::mouseClick(c->chk.at(2), Qt::LeftButton);
    s.leave();
    slide(c->sldrQuality, 5);
    s.leave();
    EXPECT_EQ(DatabaseContent::snapshot(s.db), before);
    EXPECT_TRUE(s.panelShown());
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(ContactCommands, HistoryIsRefusedWithoutAStoredContactAndReloadsTheContactAfterwards) {
    Screens s;
    s.open("Brightwater Systems", "<New>");
    QString shown;
    answerNextMessage(&shown);
    QTest::mouseClick(s.c->cmdHistory1, Qt::LeftButton);
    EXPECT_EQ(shown, "Please select a contact before viewing History.");
    EXPECT_EQ(s.window.simpleText(), "No Contact Selected.");
    EXPECT_TRUE(s.window.findChildren<frmHistory*>().isEmpty());

    pickEntry(s.c->cmbContacts, "Ann Lee");
    bool opened = false;
    ModalAnswerer::whenShown("frmHistory", [&](QWidget* w) {
        opened = true;
        auto* history = static_cast<frmHistory*>(w);
        EXPECT_TRUE(history->isModal());
        EXPECT_EQ(history->parentWidget(), &s.window);
        EXPECT_EQ(history->lblContactName->text(), "Ann Lee");
        EXPECT_EQ(history->lblContactCompany->text(), "Brightwater Systems");
        // What the history writes is shown once the window has closed.
        s.db.execQuery("UPDATE Contact SET LastContact='6/1/2005' WHERE ContactKey=1");
        history->close();
    });
    QTest::mouseClick(s.c->cmdHistory1, Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(s.c->txtDTPicker1->text(), "6/1/2005");
    EXPECT_TRUE(s.errors.shown.isEmpty());
}

TEST(ContactCommands, OpeningByKeyShowsThatRowAndSwitchesToItsCompany) {
    Screens s;
    s.open("Brightwater Systems", "Raj Patel");
    frmeContact* c = s.c;

    // A key that names no contact: the gateway says so and the screens stay as they were.
    EXPECT_FALSE(s.window.openContactByKey(9999));
    EXPECT_EQ(s.errors.shown.size(), 1);
    EXPECT_EQ(globalZQ::currentCompany, "Brightwater Systems");
    EXPECT_EQ(globalZQ::currentContactKey, 2);
    EXPECT_EQ(c->txtFirst->text(), "Raj");

    // The namesake at Northfield, not the Ann Lee of the current company.
    s.window.gotoTab("Company");
    ASSERT_TRUE(s.window.openContactByKey(s.namesake));
    EXPECT_EQ(globalZQ::currentCompany, "Northfield Analytics");
    EXPECT_EQ(s.window.cmbSelection->currentText(), "Northfield Analytics");
    EXPECT_EQ(globalZQ::currentScreen, "Contact");
    EXPECT_EQ(s.window.TabStrip1->selectedKey(), "Contact");
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(s.window.companyScreen()->isVisible());
    EXPECT_EQ(globalZQ::currentContactKey, s.namesake);
    EXPECT_EQ(globalZQ::currentContactName, "Ann Lee");
    EXPECT_EQ(c->cmbContacts->currentText(), "Ann Lee");
    EXPECT_EQ(c->txtContactTitle->text(), "Analyst");
    EXPECT_EQ(c->sldrInfluence->value(), 2);
    EXPECT_GE(c->cmbContacts->findText("Maria Gomez"), 0);

    // Another company's contact chosen next in the company selector leaves the contact screen empty.
    pickEntry(s.window.cmbSelection, "Brightwater Systems");
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->txtFirst->text(), "");
    EXPECT_EQ(s.errors.shown.size(), 1);
}

TEST(ContactCommands, TheTargetMarkerOpensOneTargetsWindow) {
    Screens s;
    s.db.execQuery("INSERT INTO Target (TargetKey, Name) VALUES (1, 'Northfield Analytics')");
    pickEntry(s.window.cmbSelection, "Northfield Analytics");
    ImageButton* marker = s.window.companyScreen()->imgTgt;
    ASSERT_TRUE(marker->isVisible());
    QTest::mouseClick(marker, Qt::LeftButton);
    QWidget* targets = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmTargets" && w->isVisible()) {
            EXPECT_EQ(targets, nullptr);
            targets = w;
        }
    ASSERT_TRUE(targets);
    EXPECT_FALSE(targets->isModal());
    EXPECT_EQ(targets->parentWidget(), &s.window);
    targets->close();
}

// A check box, a slider and an editable combo box under the field rules: entering, a key and leaving run
// the rule's steps, and Save stores the value each holds.
TEST(ContactCommands, FieldRulesWatchCheckBoxesSlidersAndComboBoxes) {
    Screens s;
    using S = FieldEditor::Step;
    // The boxes sit on the contact screen of the main window, as a record screen's boxes do.
    s.open("Brightwater Systems");
    auto* check = new QCheckBox("Flag", s.c);
    auto* slider = new QSlider(Qt::Horizontal, s.c);
    slider->setRange(0, 9);
    auto* combo = new QComboBox(s.c);
    combo->setEditable(true);
    combo->addItems({"Phone", "Meeting"});
    for (QWidget* w : std::initializer_list<QWidget*>{check, slider, combo})
        w->show();
    QLineEdit* other = s.c->txtDTPicker1;
    FieldEditor editor(
        s.window, "Contact", "Contact", "ContactKey", [] { return std::optional<int>(2); }, s.c);
    const struct {
        QWidget* box;
        const char* column;
        const char* stored;
    } boxes[] = {
        {check, "Department", "1"}, {slider, "ContactLevel", "4"}, {combo, "ContactTime", "Evenings"}};
    for (const auto& b : boxes) {
        FieldEditor::Rule rule;
        rule.gotFocus = {S::Show};
        rule.keyUp = S::Mark;
        rule.lostFocus = {S::Save, S::Hide};
        rule.column = b.column;
        editor.watch(b.box, rule);
    }
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.column);
        s.window.savedSbar();
        s.window.statusPanel(2)->setText(QString());
        b.box->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), b.box);
        EXPECT_TRUE(s.panelShown());
        if (b.box == check) QTest::keyClick(check, Qt::Key_Space);
        if (b.box == slider) {
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(slider, Qt::Key_Right);
        }
        if (b.box == combo) {
            selectWholeText(combo);
            QTest::keyClicks(combo, "Evenings");
        }
        EXPECT_EQ(s.window.statusPanel(2)->text(), "Update Contact");
        EXPECT_EQ(FieldEditor::boxText(b.box), b.stored);
        other->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(s.column(b.column, 2), b.stored);
        EXPECT_FALSE(s.panelShown());
    }
    EXPECT_TRUE(s.errors.shown.isEmpty());
}
