// Dragging an event to another day, and turning the month while the drag rests on the grid's edges.
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "shell/KeyedTree.h"
#include "tests/calendar/CalendarFixture.h"
#include "tests/calendar/EventRows.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace {

// The data the drag of an event's item carries, as the cell makes it when the user drags the item.
std::unique_ptr<QMimeData> dragOf(const frmEvCal& w, int day, int eventKey) {
    const KeyedTree* cell = w.lvwDay.at(w.cellOfDay(day));
    for (int i = 0; i < cell->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = cell->topLevelItem(i);
        const QString key = KeyedTree::key(item);
        if (key.startsWith(QLatin1String("EV")) && w.calEvents.at(key.mid(2).toInt()).eventKey == eventKey)
            return std::unique_ptr<QMimeData>(w.lvwDay_OLEStartDrag(item));
    }
    ADD_FAILURE() << "no item of event " << eventKey << " on day " << day;
    return std::make_unique<QMimeData>();
}

std::unique_ptr<QMimeData> plainText() {
    auto data = std::make_unique<QMimeData>();
    data->setText(QStringLiteral("12"));
    return data;
}

QPoint middle(QWidget* w) {
    return w->rect().center();
}

// Sends a drag entering the widget (a cell's viewport or a paging target); whether it was accepted.
bool dragEnter(QWidget* w, const QMimeData* data) {
    QDragEnterEvent e(middle(w), Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

bool dragMove(QWidget* w, const QMimeData* data) {
    QDragMoveEvent e(middle(w), Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

void dragLeave(QWidget* w) {
    QDragLeaveEvent e;
    QApplication::sendEvent(w, &e);
}

// The drag enters the cell of the shown month, moves and is dropped there.
void dropOnCell(frmEvCal& w, int cell, const QMimeData* data) {
    QWidget* target = w.lvwDay.at(cell)->viewport();
    dragEnter(target, data);
    dragMove(target, data);
    QDropEvent e(middle(target), Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &e);
}

QString firstDate(dataZQ& db, int eventKey) {
    const RecordsetPtr row = db.getEventByKey(eventKey);
    if (!row || row->isEmpty()) return QStringLiteral("<no row>");
    row->moveFirst();
    return row->nzText(QStringLiteral("EventDate"));
}

// Whether a cell shows an item whose text starts so.
bool cellShows(const frmEvCal& w, int cell, const QString& start) {
    for (const QString& item : cellItems(w, cell))
        if (item.startsWith(start)) return true;
    return false;
}

QString month(const frmEvCal& w) {
    return QStringLiteral("%1/%2").arg(w.shownMonth).arg(w.shownYear);
}

} // namespace

TEST_F(CalendarTest, DroppingAnEventMovesOnlyItsDate) {
    // July 2004 starts on a Thursday: day d lies in cell d + 3.
    struct Case {
        const char* what;
        int cell; // -1: the cell of day 17
        bool text;
        QString date;
    };
    const QList<Case> cases = {
        {"another day", -1, false, "7/17/2004"},
        {"its own day", 6, false, "7/3/2004"},
        {"grey cell before the 1st", 2, false, "7/3/2004"},
        {"grey cell after the 31st", 35, false, "7/3/2004"},
        {"plain text", -1, true, "7/3/2004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db.execQuery(QStringLiteral("DELETE FROM Event")));
        const int moved = storeEvent(db, {.name = "Interview",
                                          .date = "7/3/2004",
                                          .time = "9:30",
                                          .reminder = "24",
                                          .medium = "Phone",
                                          .duration = "1.5",
                                          .description = "second round",
                                          .companyKey = 4,
                                          .contactKey = 5,
                                          .positionKey = 6});
        const int other = storeEvent(db, {.name = "Referral", .date = "7/3/2004"});
        const QString before = eventRows(db, "Event", "EventKey=?", {moved});
        const QString otherBefore = eventRows(db, "Event", "EventKey=?", {other});
        auto w = open();
        ASSERT_EQ(w->cellOfDay(3), 6);
        const auto data = c.text ? plainText() : dragOf(*w, 3, moved);
        const int cell = c.cell < 0 ? w->cellOfDay(17) : c.cell;
        if (c.text) {
            EXPECT_FALSE(dragEnter(w->lvwDay[cell]->viewport(), data.get()));
        }
        dropOnCell(*w, cell, data.get());

        QString expected = before;
        expected.replace(QStringLiteral("|7/3/2004|"), QStringLiteral("|%1|").arg(c.date));
        EXPECT_EQ(eventRows(db, "Event", "EventKey=?", {moved}), expected);
        EXPECT_EQ(eventRows(db, "Event", "EventKey=?", {other}), otherBefore);
        EXPECT_EQ(eventRows(db, "EventRecovery", "1"), QString()); // a move writes no copy
        // The grid shows the stored state.
        const int day = c.date == QLatin1String("7/17/2004") ? 17 : 3;
        EXPECT_TRUE(cellShows(*w, w->cellOfDay(day), QStringLiteral("9:30AM|")));
        EXPECT_EQ(cellShows(*w, w->cellOfDay(17), QStringLiteral("9:30AM|")), day == 17);
        EXPECT_EQ(month(*w), QStringLiteral("7/2004"));
    }
}

TEST_F(CalendarTest, OnlyEventItemsAreDraggedAndTheDragCarriesItsOwnEvent) {
    const int a = storeEvent(db, {.name = "Interview", .date = "7/3/2004"});
    const int b = storeEvent(db, {.name = "Referral", .date = "7/5/2004"});
    auto w = open([a](frmEvCal& c) { c.openEventKey = a; });
    ASSERT_TRUE(w->frmeEventData->isVisible());
    // The day item of a cell starts no drag.
    EXPECT_EQ(w->lvwDay_OLEStartDrag(cellItem(*w, w->cellOfDay(5), QStringLiteral("Ldate5"))), nullptr);
    // Event B dragged right after event A was opened: B moves, A stays.
    const auto data = dragOf(*w, 5, b);
    EXPECT_EQ(data->data(frmEvCal::eventDragFormat()), QByteArray::number(b));
    dropOnCell(*w, w->cellOfDay(20), data.get());
    EXPECT_EQ(firstDate(db, a), QStringLiteral("7/3/2004"));
    EXPECT_EQ(firstDate(db, b), QStringLiteral("7/20/2004"));
}

TEST_F(CalendarTest, ADragRestingOnAnEdgeTurnsOneMonthPerTick) {
    const int a = storeEvent(db, {.name = "Interview", .date = "7/3/2004", .time = "9:30"});
    auto w = open();
    const auto data = dragOf(*w, 3, a);
    const auto text = plainText();

    EXPECT_FALSE(dragEnter(w->Label18, text.get())); // other data does not page
    EXPECT_FALSE(w->TimerCal->isActive());
    EXPECT_TRUE(dragEnter(w->Label18, data.get()));
    EXPECT_TRUE(w->TimerCal->isActive());
    EXPECT_EQ(w->TimerCal->interval(), 1500);
    EXPECT_EQ(month(*w), QStringLiteral("7/2004")); // no tick yet
    // The ticks are the test's own from here on.
    w->TimerCal->setInterval(3600 * 1000);

    for (const char* expected : {"8/2004", "9/2004", "10/2004"}) {
        w->TimerCal_Timer(); // the drag rests: the tick turns the month
        EXPECT_EQ(month(*w), QLatin1String(expected));
        EXPECT_TRUE(dragMove(w->Label18, data.get())); // notifications after it turn nothing more
        dragMove(w->Label18, data.get());
        EXPECT_EQ(month(*w), QLatin1String(expected));
        EXPECT_FALSE(w->pageTick);
    }
    // October 2004 starts on a Friday: the source's cell (6) now holds the 2nd, and the move is made.
    dragLeave(w->Label18);
    dropOnCell(*w, 6, data.get());
    w->lvwDay_OLECompleteDrag();
    EXPECT_FALSE(w->TimerCal->isActive());
    EXPECT_EQ(firstDate(db, a), QStringLiteral("10/2/2004"));
    EXPECT_EQ(month(*w), QStringLiteral("10/2004"));
    EXPECT_TRUE(cellShows(*w, 6, QStringLiteral("9:30AM|")));
}

TEST_F(CalendarTest, ATickAfterTheLastTurnPagesTheNextDragAtOnce) {
    const int a = storeEvent(db, {.name = "Interview", .date = "7/3/2004"});
    auto w = open();
    const auto data = dragOf(*w, 3, a);
    w->TimerCal->setInterval(3600 * 1000);

    dragEnter(w->Image8, data.get());
    dragLeave(w->Image8);
    w->TimerCal_Timer(); // the drag is over a cell: nothing turns
    EXPECT_EQ(month(*w), QStringLiteral("7/2004"));
    w->lvwDay_OLECompleteDrag(); // cancelled
    EXPECT_FALSE(w->TimerCal->isActive());
    EXPECT_TRUE(w->pageTick);

    // The next drag turns back at its first notification on a previous-month target.
    dragEnter(w->Label16, data.get());
    EXPECT_EQ(month(*w), QStringLiteral("6/2004"));
    dragMove(w->cmdLast, data.get());
    EXPECT_EQ(month(*w), QStringLiteral("6/2004"));
    w->TimerCal_Timer();
    EXPECT_EQ(month(*w), QStringLiteral("5/2004")); // resting on the arrow
    // A drop on a target moves nothing.
    QDropEvent drop(middle(w->cmdLast), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(w->cmdLast, &drop);
    w->lvwDay_OLECompleteDrag();
    EXPECT_EQ(firstDate(db, a), QStringLiteral("7/3/2004"));
}
