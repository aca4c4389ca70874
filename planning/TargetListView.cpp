/*
 * A tree list whose rows can be dragged and dropped, while the list itself moves none of them. The
 * three drop handlers take only data that carriesRows accepts, and dropEvent replaces the base
 * class handling with the dropped signal.
 */
#include "planning/TargetListView.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>

TargetListView::TargetListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    header()->setStretchLastSection(false);
}

// The first of mimeTypes() is the format the base class gives its own dragged rows; text or files
// dragged in lack it and are ignored.
bool TargetListView::carriesRows(const QMimeData* data) const {
    const QStringList types = mimeTypes();
    return data && !types.isEmpty() && data->hasFormat(types.constFirst());
}

void TargetListView::startDrag(Qt::DropActions) {
    // With no function set every drag may begin; calling an empty std::function would throw.
    if (m_dragAllowed && !m_dragAllowed()) return;
    // A copy, so the view never takes the dragged rows out by itself: the window reorders its list.
    QTreeWidget::startDrag(Qt::CopyAction);
}

void TargetListView::dragEnterEvent(QDragEnterEvent* event) {
    if (!carriesRows(event->mimeData())) return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TargetListView::dragMoveEvent(QDragMoveEvent* event) {
    if (!carriesRows(event->mimeData())) return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TargetListView::dropEvent(QDropEvent* event) {
    if (!carriesRows(event->mimeData())) return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // itemAt takes viewport coordinates, as the event gives them, and yields null below the last
    // row.
    emit dropped(itemAt(event->position().toPoint()));
}
