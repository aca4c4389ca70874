// The profile tree: its build from the UProfile rows, and opening an entry from it.
#include "profile/frmUProfile.h"

#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "profile/ProfileCategories.h"
#include "shell/KeyedTree.h"
#include "shell/Pictures.h"
#include "shell/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {
// The child of parent with that node key; null when it has none.
QTreeWidgetItem* childWithKey(QTreeWidgetItem* parent, const QString& key) {
    // Only direct children are searched, so the same name under another parent is not found.
    // parent must not be null.
    for (int i = 0; i < parent->childCount(); ++i)
        if (KeyedTree::key(parent->child(i)) == key) return parent->child(i);
    return nullptr;
}

// Title "Smith" with subtitle "Lead" gives "Smith-Lead". tvwUProfileOpenNode looks entries up by
// this text, so callers must build it the same way.
QString entryNodeKey(const QString& title, const QString& subtitle) {
    return title + QLatin1Char('-') + subtitle;
}

// Entry nodes, and only they, carry their row's key.
bool isEntryNode(const QTreeWidgetItem* node) {
    // addProfileNode sets a record key on the entry level alone, so a key of 0 marks the root, a
    // category, a subcategory or a title.
    return KeyedTree::recordKey(node) != 0;
}

// Shows a box's text: a year or month of the list is selected in it, other text stands as typed.
void showBoxText(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    // A text that is not in the list gives index -1, which clears the box. The typed text must
    // therefore be set after this line, or it would be wiped again.
    box->setCurrentIndex(index);
    if (index < 0) box->setEditText(text);
}
} // namespace

// The root has to be added before any row is loaded, because addProfileNode takes top-level item 0
// as the parent of every category.
void frmUProfile::rebuildTree() {
    tvwUProfile->clearNodes();
    tvwUProfile->addNode(static_cast<QTreeWidgetItem*>(nullptr), QStringLiteral("Zarqen"),
                         QStringLiteral("Zarqen"), QStringLiteral("Zarqen"));
    loadProfileTree();
}

// curProfile serves as the reading buffer here, so after a load with rows it holds the last row
// read and not the entry the user has open.
void frmUProfile::loadProfileTree() {
    dataZQ& db = globalZQ::data();
    const int count = db.getUProfileCount(true);
    const QList<int> keys = count > 0 ? db.getUProfileKeyAll().value_or(QList<int>()) : QList<int>();
    // The count and the keys come from two separate reads, so the loop stops at the shorter one: a
    // count of 5 with 4 keys loads 4 entries.
    for (int i = 0; i < count && i < keys.size(); ++i) {
        // Clearing first matters for the key test below: without it, a failed read could leave the
        // previous row's key and add that row twice.
        curProfile.clear();
        curProfile.loadUProfileFromDatabase(keys.at(i));
        if (curProfile.UProfileKey() == 0) continue; // a row that vanished or could not be read
        addProfileNode(curProfile.uCategory(), curProfile.uSubCategory(), curProfile.uTitle(),
                       curProfile.uSubTitle(), curProfile.UProfileKey());
    }
    if (QTreeWidgetItem* root = tvwUProfile->topLevelItem(0)) root->setExpanded(true);
}

// Finds or creates the category, subcategory and title nodes, then adds a new entry node under
// them. Two rows that differ only in subtitle share the upper three nodes and get one entry each.
// The root must exist already.
QTreeWidgetItem* frmUProfile::addProfileNode(const QString& category, const QString& subcategory,
                                             const QString& title, const QString& subtitle, int uprofileKey) {
    QTreeWidgetItem* root = tvwUProfile->topLevelItem(0);
    QTreeWidgetItem* categoryNode = childWithKey(root, category);
    if (!categoryNode) {
        // An unlisted category still gets its node, only with an empty picture name.
        const ProfileCategories::Category* known = ProfileCategories::find(category);
        categoryNode = tvwUProfile->addNode(root, category, category, known ? known->pictureName : QString());
        categoryNode->setExpanded(false);
    }
    // The search stays within this category, so a subcategory name used by two categories gets a
    // node under each.
    QTreeWidgetItem* subcategoryNode = childWithKey(categoryNode, subcategory);
    if (!subcategoryNode) {
        subcategoryNode = tvwUProfile->addNode(categoryNode, subcategory, subcategory);
        // Subcategories and titles start open and categories closed, so expanding one category
        // shows its entries at once.
        subcategoryNode->setExpanded(true);
    }
    QTreeWidgetItem* titleNode = childWithKey(subcategoryNode, title);
    if (!titleNode) titleNode = tvwUProfile->addNode(subcategoryNode, title, title);
    QTreeWidgetItem* entry = tvwUProfile->addNode(titleNode, entryNodeKey(title, subtitle), subtitle);
    // From here on isEntryNode accepts the node, and a click on it can load its row.
    KeyedTree::setRecordKey(entry, uprofileKey);
    titleNode->setExpanded(true);
    return entry;
}

// Looks at the visible text of nodes at every level, so a category or the root counts as a match
// just as an entry does. The comparison is case-sensitive.
bool frmUProfile::nodeTextExists(const QString& text) const {
    for (const QTreeWidgetItem* node : tvwUProfile->nodesInIndexOrder())
        if (node->text(0) == text) return true;
    return false;
}

void frmUProfile::showCategory(const QString& category) {
    lvwSubCat->clear();
    lvwSubCat->setVisible(true);
    lvwSubCat->setColumnWidth(0, Twips::px(kSubcategoryColumnTwips));
    const ProfileCategories::Category* known = ProfileCategories::find(category);
    // For an unlisted category the list stays empty, while the header picture and the three labels
    // keep their former values.
    if (!known) return;
    lvwSubCat->headerItem()->setIcon(0, Pictures::icon(known->pictureName));
    lblFCT1->setText(known->parLabels[0]);
    lblFCT2->setText(known->parLabels[1]);
    lblFCT3->setText(known->parLabels[2]);
    for (const QString& name : known->subcategories) {
        auto* item = new QTreeWidgetItem(lvwSubCat, {name});
        // showEntry finds the subcategory by this stored name, not by the displayed text.
        item->setData(0, Qt::UserRole, name);
    }
    // A freshly filled list has its first item selected.
    lvwSubCat->setCurrentItem(lvwSubCat->topLevelItem(0));
}

void frmUProfile::tvwUProfile_NodeClick(QTreeWidgetItem* node) {
    // The record is emptied even when the click opens nothing, whereas m_currentUProfileKey
    // changes only further down, for an entry node.
    curProfile.clear();
    // The root, a category, a subcategory or a title opens nothing: the fields and the open entry stay.
    if (!node || !isEntryNode(node)) return;
    curProfile.loadUProfileFromDatabase(KeyedTree::recordKey(node));
    // A row removed meanwhile (by another window) leaves the record empty: no entry is open then.
    m_currentUProfileKey = curProfile.UProfileKey();
    globalZQ::currentUProfileKey = m_currentUProfileKey;
    if (!curProfile.uTitle().isEmpty()) showEntry();
}

// Fills the screen from curProfile, which must be loaded beforehand.
void frmUProfile::showEntry() {
    lvwProfileData->clearSelection();
    QListWidgetItem* categoryItem = nullptr;
    for (int i = 0; i < lvwProfileData->count(); ++i)
        if (lvwProfileData->item(i)->data(Qt::UserRole).toString() == curProfile.uCategory())
            categoryItem = lvwProfileData->item(i);
    if (categoryItem) lvwProfileData->setCurrentItem(categoryItem);
    // This must run before the subcategory is chosen, because it refills lvwSubCat and selects its
    // first item. That selection stays when the loop below finds no match.
    showCategory(categoryItem ? categoryItem->text() : curProfile.uCategory());
    for (int i = 0; i < lvwSubCat->topLevelItemCount(); ++i)
        if (lvwSubCat->topLevelItem(i)->data(0, Qt::UserRole).toString() == curProfile.uSubCategory())
            lvwSubCat->setCurrentItem(lvwSubCat->topLevelItem(i));
    txtTitle->setText(curProfile.uTitle());
    txtSubtitle->setText(curProfile.uSubTitle());
    txtP->setPlainText(curProfile.Function1());
    txtA->setPlainText(curProfile.Function2());
    txtR->setPlainText(curProfile.Function3());
    txtLocation->setText(curProfile.Location());
    txtNotes->setPlainText(curProfile.Notes());
    showBoxText(cmbMonSt, curProfile.StimeMonth());
    showBoxText(cmbMonEnd, curProfile.EtimeMonth());
    showBoxText(cmbYearSt, curProfile.StimeYear());
    showBoxText(cmbYearEnd, curProfile.EtimeYear());
}

void frmUProfile::openNode(QTreeWidgetItem* node) {
    if (!node) return;
    for (QTreeWidgetItem* up = node->parent(); up; up = up->parent())
        up->setExpanded(true);
    node->setExpanded(true);
    tvwUProfile->setCurrentItem(node);
    tvwUProfile->scrollToItem(node);
    // Making a node current is not a click in Qt, so the handler is called directly to load the
    // entry.
    tvwUProfile_NodeClick(node);
}

void frmUProfile::tvwUProfileOpenNode(const QString& nodeKey) {
    // The entry test is needed because a title node may bear the same key: a title "A-B" and an
    // entry "B" under title "A" both have "A-B". The first matching entry opens; without one
    // nothing changes.
    for (QTreeWidgetItem* node : tvwUProfile->nodesInIndexOrder())
        if (isEntryNode(node) && KeyedTree::key(node) == nodeKey) return openNode(node);
}

void frmUProfile::openEntry(int uprofileKey) {
    // Nodes that are no entries have record key 0, so without this test a key of 0 would match the
    // root.
    if (uprofileKey == 0) return;
    for (QTreeWidgetItem* node : tvwUProfile->nodesInIndexOrder())
        if (KeyedTree::recordKey(node) == uprofileKey) return openNode(node);
}
