#pragma once

#include <QList>
#include <QString>
#include <QTreeWidget>

// A tree view whose nodes carry a key and an image key, as the program's trees are addressed. Keys
// need not be unique: a lookup by key finds the first node added with it. Images come from the
// program's pictures, looked up by image key.
class KeyedTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit KeyedTree(QWidget* parent = nullptr);

    // Removes every node.
    void clearNodes();
    // Adds a node under the node with parentKey (a root node when parentKey is empty); null when the
    // parent does not exist.
    QTreeWidgetItem* addNode(const QString& parentKey, const QString& key, const QString& text,
                             const QString& imageKey = QString());
    // Adds a node under the given parent node (a root node for null).
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                             const QString& imageKey = QString());
    // A node as addNode makes it, not yet in any tree: many nodes are made apart and handed to their
    // parent at once (addChildren), which is far quicker than adding them one by one to a shown tree.
    static QTreeWidgetItem* newNode(const QString& key, const QString& text,
                                    const QString& imageKey = QString());
    QTreeWidgetItem* node(const QString& key) const;
    // All nodes, parents before their children, in the order they were added to each parent.
    QList<QTreeWidgetItem*> nodesInIndexOrder() const;
    int nodeCount() const;

    static QString key(const QTreeWidgetItem* item);
    static QString imageKey(const QTreeWidgetItem* item);
    // The key of the database row a node stands for (a document's or a contact's), 0 when the node
    // carries none. Saves read the rows back from it, so two rows with the same name stay apart.
    static int recordKey(const QTreeWidgetItem* item);
    static void setRecordKey(QTreeWidgetItem* item, int key);

    static constexpr int KeyRole = Qt::UserRole + 1;
    static constexpr int ImageKeyRole = Qt::UserRole + 2;
    static constexpr int RecordKeyRole = Qt::UserRole + 3;
};
