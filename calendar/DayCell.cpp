/*
 * Routes Qt's drag and drop events of a cell to the handlers set on it. The accepts handler is
 * asked on enter, on move and again at the drop, and without one the cell refuses everything.
 */
#include "calendar/DayCell.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

DayCell::DayCell(QWidget* parent) : KeyedTree(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
}

void DayCell::startDrag(Qt::DropActions) {
    QTreeWidgetItem* item = currentItem();
    QMimeData* data = item && dragData ? dragData(item) : nullptr;
    if (!data) return;
    // The drop rewrites the stored row and redraws the grid; the cell itself removes nothing.
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data.
    drag->setMimeData(data);
    // Blocks until the drop or cancel, so dragEnded runs after the dropped handler of a cell that
    // took the drop.
    drag->exec(Qt::MoveAction);
    if (dragEnded) dragEnded();
}

void DayCell::dragEnterEvent(QDragEnterEvent* event) {
    if (accepts && accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DayCell::dragMoveEvent(QDragMoveEvent* event) {
    if (accepts && accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DayCell::dropEvent(QDropEvent* event) {
    if (!accepts || !accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (dropped) dropped(event->mimeData());
}
