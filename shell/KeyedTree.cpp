/*
 * Builds tree nodes that hold their keys in item data of column 0, and finds them again by walking
 * the tree. Both addNode overloads end in newNode, which fills the item before it is attached;
 * lookup and counting go through nodesInIndexOrder. No index is kept, so a lookup by key first
 * lists the whole tree.
 */
#include "shell/KeyedTree.h"

#include "shell/Pictures.h"

#include <functional>

KeyedTree::KeyedTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
}

void KeyedTree::clearNodes() {
    clear();
}

QTreeWidgetItem* KeyedTree::addNode(const QString& parentKey, const QString& key, const QString& text,
                                    const QString& imageKey) {
    // The cast picks the pointer overload, where null means a root node.
    if (parentKey.isEmpty()) return addNode(static_cast<QTreeWidgetItem*>(nullptr), key, text, imageKey);
    QTreeWidgetItem* parent = node(parentKey);
    return parent ? addNode(parent, key, text, imageKey) : nullptr;
}

QTreeWidgetItem* KeyedTree::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                                    const QString& imageKey) {
    QTreeWidgetItem* item = newNode(key, text, imageKey);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

QTreeWidgetItem* KeyedTree::newNode(const QString& key, const QString& text, const QString& imageKey) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, KeyRole, key);
    item->setData(0, ImageKeyRole, imageKey);
    if (!imageKey.isEmpty()) item->setIcon(0, Pictures::icon(imageKey));
    return item;
}

// The first match in depth-first order wins: with roots A and B both holding a child keyed x, A's
// child is returned, even if B's was added earlier.
QTreeWidgetItem* KeyedTree::node(const QString& key) const {
    for (QTreeWidgetItem* item : nodesInIndexOrder())
        if (KeyedTree::key(item) == key) return item;
    return nullptr;
}

QList<QTreeWidgetItem*> KeyedTree::nodesInIndexOrder() const {
    QList<QTreeWidgetItem*> out;
    // Depth-first, so each parent is followed by its children in the order they were added.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        out << item;
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i));
    return out;
}

int KeyedTree::nodeCount() const {
    return int(nodesInIndexOrder().size());
}

QString KeyedTree::key(const QTreeWidgetItem* item) {
    return item ? item->data(0, KeyRole).toString() : QString();
}

QString KeyedTree::imageKey(const QTreeWidgetItem* item) {
    return item ? item->data(0, ImageKeyRole).toString() : QString();
}

// A node without this role yields an invalid variant, which toInt turns into 0.
int KeyedTree::recordKey(const QTreeWidgetItem* item) {
    return item ? item->data(0, RecordKeyRole).toInt() : 0;
}

// Needs a real item, unlike the getters, which take null.
void KeyedTree::setRecordKey(QTreeWidgetItem* item, int key) {
    item->setData(0, RecordKeyRole, key);
}
