// Editing the open entry field by field, the category and subcategory choices, and clear, save and
// remove.
#include "profile/frmUProfile.h"

#include "data/globalZQ.h"
#include "platform/Environment.h"
#include "profile/ProfileCategories.h"
#include "profile/UProfileStore.h"
#include "records/FieldEditor.h"
#include "shell/KeyedTree.h"
#include "shell/msgE.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {
// The msgE result that lets saveProfilePrompt() and removeProfile() go ahead; with a different
// result they change nothing.
constexpr int kYes = 6;
} // namespace

// Two kinds of rule are set up. Plain boxes store their column through the field editor, while
// title and subtitle bring a save function of their own that also rebuilds the tree. Both look up
// m_currentUProfileKey when they save, so one set of rules serves whichever entry is open.
void frmUProfile::watchFields() {
    m_fields = new FieldEditor(
        m_host, QStringLiteral("Profile"), QStringLiteral("UProfile"), QStringLiteral("UProfileKey"),
        [this]() -> std::optional<int> {
            // No key means no row to write: text typed while no entry is open stays in the boxes
            // until insertProfile() collects it.
            if (m_currentUProfileKey == 0) return std::nullopt;
            return m_currentUProfileKey;
        },
        this);
    // Every leave stores the box's column of this window's open entry, changed or not; these rules have
    // no steps on the main window's status bar.
    const auto store = [this](QWidget* box, const QString& column) {
        FieldEditor::Rule rule;
        rule.lostFocus = {FieldEditor::Step::Save};
        rule.column = column;
        m_fields->watch(box, rule);
    };
    // The title and the subtitle name the entry's node: the tree is built again after they are stored.
    const auto storeAndRebuild = [this](QWidget* box, const QString& column) {
        FieldEditor::Rule rule;
        rule.lostFocus = {FieldEditor::Step::Save};
        rule.column = column;
        rule.save = [this, box, column] {
            if (m_currentUProfileKey == 0) return false;
            const bool written = UProfileStore(globalZQ::data())
                                     .setColumn(m_currentUProfileKey, column, FieldEditor::boxText(box));
            // Runs even if the write failed; the value returned is still the result of the write.
            rebuildTree();
            return written;
        };
        m_fields->watch(box, rule);
    };
    storeAndRebuild(txtTitle, QStringLiteral("Title"));
    storeAndRebuild(txtSubtitle, QStringLiteral("Subtitle"));
    store(txtP, QStringLiteral("Function1"));
    store(txtA, QStringLiteral("Function2"));
    store(txtR, QStringLiteral("Function3"));
    store(txtLocation, QStringLiteral("Location"));
    store(txtNotes, QStringLiteral("Notes"));
    store(cmbMonSt, QStringLiteral("TimeStart"));
    store(cmbMonEnd, QStringLiteral("TimeEnd"));
    store(cmbYearSt, QStringLiteral("TimeStartYear"));
    store(cmbYearEnd, QStringLiteral("TimeEndYear"));
}

void frmUProfile::lvwProfileData_ItemClick(QListWidgetItem* item) {
    if (!item) return;
    showCategory(item->text());
    if (m_currentUProfileKey == 0) return; // only chosen, for a later save
    const ProfileCategories::Category* category = ProfileCategories::find(item->text());
    // A new category replaces the subcategory as well, so the row does not keep one that belonged
    // to the old category. A name that find() does not know gives an empty subcategory.
    UProfileStore(globalZQ::data())
        .setCategory(m_currentUProfileKey, item->text(), category ? category->defaultSubcategory : QString());
    rebuildTree();
}

void frmUProfile::lvwSubCat_ItemClick(QTreeWidgetItem* item) {
    // With no entry open, the click just makes the item current, and selectedSubcategory() picks
    // it up when the entry is saved.
    if (!item || m_currentUProfileKey == 0) return;
    UProfileStore(globalZQ::data())
        .setColumn(m_currentUProfileKey, QStringLiteral("Subcategory"), item->text(0));
    rebuildTree();
}

void frmUProfile::clearProfileForm() {
    lvwSubCat->clear();
    for (QLineEdit* box : {txtTitle, txtSubtitle, txtLocation})
        box->clear();
    for (QPlainTextEdit* box : {txtP, txtA, txtR, txtNotes, txtExample})
        box->clear();
    for (QComboBox* box : {cmbMonSt, cmbMonEnd, cmbYearSt, cmbYearEnd}) {
        // The index drops a choice from the list, and the edit text drops what was typed into an
        // editable box.
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    // Zeroing the key detaches the form from its row: when the emptied boxes are left later, the
    // rules find no key and do not blank the old entry.
    m_currentUProfileKey = 0;
    globalZQ::currentUProfileKey = 0;
}

QString frmUProfile::selectedCategory() const {
    const QList<QListWidgetItem*> selected = lvwProfileData->selectedItems();
    return selected.isEmpty() ? QString() : selected.constFirst()->text();
}

QString frmUProfile::selectedSubcategory() const {
    const QTreeWidgetItem* item = lvwSubCat->currentItem();
    return item ? item->text(0) : QString();
}

// Confirms first, then checks the input, and leaves the storing to insertProfile(). That adds a
// new row; changes to the open entry are stored by the rules in watchFields() instead.
void frmUProfile::saveProfilePrompt() {
    if (msgE(this, QStringLiteral("Update this Profile?"), 4) != kYes) return;
    if (txtTitle->text().isEmpty() || txtSubtitle->text().isEmpty()) {
        msgE(this, QStringLiteral("You must specify a TITLE and SUBTITLE for your profile."));
        return;
    }
    // An empty subcategory list stands for no category chosen, the state clearProfileForm() leaves
    // behind.
    if (lvwSubCat->topLevelItemCount() == 0) {
        msgE(this, QStringLiteral("You must select a CATEGORY for your profile."));
        return;
    }
    insertProfile();
}

void frmUProfile::insertProfile() {
    UProfileStore::Entry entry;
    entry.category = selectedCategory();
    entry.subcategory = selectedSubcategory();
    entry.title = txtTitle->text();
    entry.subtitle = txtSubtitle->text();
    entry.startMonth = cmbMonSt->currentText();
    entry.endMonth = cmbMonEnd->currentText();
    entry.startYear = cmbYearSt->currentText();
    entry.endYear = cmbYearEnd->currentText();
    entry.p = txtP->toPlainText();
    entry.a = txtA->toPlainText();
    entry.r = txtR->toPlainText();
    entry.location = txtLocation->text();
    entry.notes = txtNotes->toPlainText();
    UProfileStore store(globalZQ::data());
    // Two entries of one title and subtitle could not be told apart by name.
    if (store.entryExists(entry.title, entry.subtitle)) {
        msgE(this, QStringLiteral("This profile already has an entry with this TITLE and SUBTITLE."));
        return;
    }
    const int key = store.insertEntry(entry, platform::today());
    if (key == 0) return; // reported by the gateway; the tree shows no entry that was not stored
    addProfileNode(entry.category, entry.subcategory, entry.title, entry.subtitle, key);
    tvwUProfile->topLevelItem(0)->setExpanded(true);
}

void frmUProfile::removeProfile() {
    QTreeWidgetItem* node = tvwUProfile->currentItem();
    // The open entry and the highlighted node must be the same row. Qt can have a current item
    // that is not selected, so both are tested, and a node carrying another key is refused.
    if (m_currentUProfileKey == 0 || !node || !node->isSelected() ||
        KeyedTree::recordKey(node) != m_currentUProfileKey) {
        msgE(this, QStringLiteral("Select the entry to remove in the profile tree."));
        return;
    }
    if (msgE(this, QStringLiteral("Are you sure you want to remove this profile from your database."), 4,
             QStringLiteral("Remove Profile")) != kYes)
        return;
    // The row goes first: if its removal fails, the tree still shows the entry.
    if (!UProfileStore(globalZQ::data()).removeEntry(m_currentUProfileKey)) return;
    // Take out the entry and every node it leaves empty; the root stays.
    QTreeWidgetItem* gone = node;
    // Climbs while the parent has no other child and is not the root. If the entry is alone under
    // its title but the subcategory holds two titles, the climb stops at the title node, and
    // deleting that takes the entry with it.
    while (gone->parent() && gone->parent()->parent() && gone->parent()->childCount() == 1)
        gone = gone->parent();
    delete gone;
}
