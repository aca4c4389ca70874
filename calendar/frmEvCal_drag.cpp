// Dragging an event from its day cell to another day, and turning the month while the drag rests on
// the strips around the grid or on the month arrows.
#include "calendar/frmEvCal.h"

#include "calendar/DayCell.h"
#include "calendar/EventStore.h"
#include "data/DateText.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

namespace {
// The controls that turn the month while an event is dragged over them: three back, three forward.
QList<QWidget*> pagingTargets(const frmEvCal& w) {
    return {w.cmdLast, w.Label16, w.Label17, w.cmdNext, w.Label18, w.Image8};
}
} // namespace

void frmEvCal::connectDragging() {
    for (int i = 0; i < lvwDay.size(); ++i) {
        auto* cell = static_cast<DayCell*>(lvwDay[i]);
        cell->dragData = [this](QTreeWidgetItem* item) { return lvwDay_OLEStartDrag(item); };
        cell->accepts = [](const QMimeData* data) { return draggedEventKey(data) > 0; };
        cell->dropped = [this, i](const QMimeData* data) { lvwDay_OLEDragDrop(i, data); };
        cell->dragEnded = [this] { lvwDay_OLECompleteDrag(); };
    }
    for (QWidget* target : pagingTargets(*this)) {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
    TimerCal->stop();
    connect(TimerCal, &QTimer::timeout, this, [this] { TimerCal_Timer(); });
}

QString frmEvCal::eventDragFormat() {
    return QStringLiteral("application/x-zarqen-event-key");
}

int frmEvCal::draggedEventKey(const QMimeData* data) {
    if (!data || !data->hasFormat(eventDragFormat())) return 0;
    bool ok = false;
    const int key = data->data(eventDragFormat()).toInt(&ok);
    return ok && key > 0 ? key : 0;
}

QMimeData* frmEvCal::lvwDay_OLEStartDrag(QTreeWidgetItem* item) const {
    // Only an event item is dragged; the day item stays where it is.
    const QString key = item ? KeyedTree::key(item) : QString();
    if (!key.startsWith(QLatin1String("EV"))) return nullptr;
    const int slot = key.mid(2).toInt();
    if (slot < 1 || slot > eventCount || calEvents[slot].eventKey <= 0) return nullptr;
    auto* data = new QMimeData;
    data->setData(eventDragFormat(), QByteArray::number(calEvents[slot].eventKey));
    return data;
}

void frmEvCal::lvwDay_OLEDragDrop(int index, const QMimeData* data) {
    const int key = draggedEventKey(data);
    if (key <= 0) return; // text or files dragged in from outside
    const int day = index - monthCalc.startDay + 2;
    if (day < 1 || day > monthCalc.numDay) return; // a grey cell
    const QDate target(shownYear, shownMonth, day);
    // Dates, not cells, are compared: after the month has turned, the cell the drag started from holds
    // another date.
    const ZQevent* dragged = nullptr;
    for (int i = 1; i <= eventCount; ++i)
        if (calEvents[i].eventKey == key) {
            dragged = &calEvents[i];
            break;
        }
    if (!dragged || dragged->eventDate == target) return;

    // A failure has been reported; the month is drawn from the table either way.
    EventStore(globalZQ::data()).moveTo(key, DateText::shortDate(target));
    clearCal();
    drawMonth();
    loadEvents();
    fillEvents();
}

void frmEvCal::lvwDay_OLECompleteDrag() {
    TimerCal->stop();
    m_dragTarget = nullptr;
}

void frmEvCal::TimerCal_Timer() {
    pageTick = true;
    // No notification comes while the pointer rests on a target: the tick turns the month itself.
    if (m_dragTarget) pageWhileDragging(m_dragTarget);
}

void frmEvCal::pageWhileDragging(QWidget* target) {
    m_dragTarget = target;
    if (!TimerCal->isActive()) TimerCal->start(); // running already: its ticks go on unchanged
    if (!pageTick) return;
    if (pagingTargets(*this).indexOf(target) < 3)
        cmdLast_Click();
    else
        cmdNext_Click();
    pageTick = false;
}

bool frmEvCal::pagingEvent(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave &&
        type != QEvent::Drop)
        return false;
    QWidget* target = nullptr;
    for (QWidget* t : pagingTargets(*this))
        if (watched == t) target = t;
    if (!target) return false;

    if (type == QEvent::DragLeave) {
        if (m_dragTarget == target) m_dragTarget = nullptr;
        return true;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    if (type == QEvent::Drop || draggedEventKey(drop->mimeData()) <= 0) {
        // A drop on a target moves nothing; other data does not page.
        if (m_dragTarget == target) m_dragTarget = nullptr;
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    pageWhileDragging(target);
    return true;
}
