#pragma once

#include "shell/KeyedTree.h"

#include <functional>

class QMimeData;

// A day cell of the calendar's month grid: a keyed tree that starts the drag of its own items and takes
// drops. What is dragged and what a drop does belong to the calendar, which hands its handlers in.
class DayCell : public KeyedTree {
    Q_OBJECT
public:
    explicit DayCell(QWidget* parent = nullptr);

    // The data a drag of the item carries; null refuses the drag.
    std::function<QMimeData*(QTreeWidgetItem*)> dragData;
    // Whether the dragged data may be dropped here.
    std::function<bool(const QMimeData*)> accepts;
    std::function<void(const QMimeData*)> dropped;
    // Runs when a drag started here has ended, by a drop anywhere or by a cancel.
    std::function<void()> dragEnded;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
