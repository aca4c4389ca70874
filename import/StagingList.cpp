/*
 * Keeps what belongs to a row in data roles of its column 0 and shows as much of it as the columns
 * can hold. A hash finds the rows by key, so adding and clearing must keep it in step with the
 * tree's items.
 */
#include "import/StagingList.h"

#include <QHeaderView>

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kIconRole = Qt::UserRole + 2;
// Sub-item i keeps its key, text and icon key in these roles of column 0, i from 1.
constexpr int kSubKeyRole = Qt::UserRole + 10;
// The bases lie 30 apart, which is room for sub-items 1 to 30. The key of sub-item 31 would land
// on Qt::UserRole + 41, the text of sub-item 1.
constexpr int kSubTextRole = Qt::UserRole + 40;
constexpr int kSubIconRole = Qt::UserRole + 70;
} // namespace

// The image map is held by reference, so it must stay alive while icons are being set.
StagingList::StagingList(QWidget* parent, const QHash<QString, QIcon>& images)
    : QTreeWidget(parent), m_images(images) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

void StagingList::clearRows() {
    // clear() deletes the items, so a pointer left in the hash would dangle.
    m_rows.clear();
    clear();
}

QTreeWidgetItem* StagingList::addRow(const QString& key, const QString& text, const QString& smallIcon) {
    // Tested before the item is made, because constructing it with this as parent already appends
    // it.
    if (m_rows.contains(key)) return nullptr;
    auto* item = new QTreeWidgetItem(this);
    item->setData(0, kKeyRole, key);
    item->setText(0, text);
    setSmallIcon(item, smallIcon);
    m_rows.insert(key, item);
    return item;
}

void StagingList::setSubItem(QTreeWidgetItem* row, int index, const QString& key, const QString& text,
                             const QString& reportIcon) {
    row->setData(0, kSubKeyRole + index, key);
    row->setData(0, kSubTextRole + index, text);
    row->setData(0, kSubIconRole + index, reportIcon);
    // With three columns, sub-item 3 stops here: subItemText still returns it, but no cell shows
    // it.
    if (index >= columnCount()) return;
    row->setText(index, text);
    row->setIcon(index, m_images.value(reportIcon));
    row->setTextAlignment(index, Qt::Alignment(headerItem()->textAlignment(index)));
}

QString StagingList::key(const QTreeWidgetItem* row) {
    return row->data(0, kKeyRole).toString();
}

QString StagingList::smallIcon(const QTreeWidgetItem* row) {
    return row->data(0, kIconRole).toString();
}

void StagingList::setSmallIcon(QTreeWidgetItem* row, const QString& icon) {
    row->setData(0, kIconRole, icon);
    row->setIcon(0, m_images.value(icon));
}

QString StagingList::subItemKey(const QTreeWidgetItem* row, int index) {
    return row->data(0, kSubKeyRole + index).toString();
}

QString StagingList::subItemText(const QTreeWidgetItem* row, int index) {
    return row->data(0, kSubTextRole + index).toString();
}

QString StagingList::subItemIcon(const QTreeWidgetItem* row, int index) {
    return row->data(0, kSubIconRole + index).toString();
}
