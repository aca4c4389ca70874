#pragma once

#include <QTreeWidget>
#include <functional>

// The ranked target list: a report view whose rows are dragged onto one another to change the ranking.
// The list moves nothing itself; a drop tells the window which row it fell on.
class TargetListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TargetListView(QWidget* parent = nullptr);

    // Asked when a drag begins; false ends it at once.
    void setDragAllowed(std::function<bool()> allowed) { m_dragAllowed = std::move(allowed); }

signals:
    // A row of this list was dropped on the row under the point; null when there is none.
    void dropped(QTreeWidgetItem* row);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool carriesRows(const QMimeData* data) const;

    std::function<bool()> m_dragAllowed;
};
