/*
 * Seeds events in a test database, pins the clock, opens the calendar window and reads back what
 * its day cells show. A test stores its events and sets the day before calling open, since the
 * window's first activation runs inside that call.
 */
#include "tests/calendar/CalendarFixture.h"

#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "shell/KeyedTree.h"

#include <QCoreApplication>
#include <QTest>

int storeEvent(dataZQ& db, const StoredEvent& e) {
    // Reminder2 is the literal '0', so thirteen bound values fill fourteen columns and must keep
    // the column order.
    EXPECT_TRUE(db.execQuery(
        QStringLiteral(
            "INSERT INTO Event (Event, EventDate, EventTime, EventDuration, AMPM, Reminder1, Reminder2, "
            "Description, PositionKey, ContactKey, CompanyKey, Medium, EventType, Complete) "
            "VALUES (?,?,?,?,?,?,'0',?,?,?,?,?,?,?)"),
        {e.name, e.date, e.time, e.duration, e.ampm, e.reminder, e.description, e.positionKey, e.contactKey,
         e.companyKey, e.medium, e.type, e.complete}));
    // The rowid belongs to this connection's latest insert, so no other insert may come between.
    return db.getExecQueryRecords(QStringLiteral("SELECT last_insert_rowid()"))->rows().at(0).at(0).toInt();
}

CalendarTest::CalendarTest() : db(env.openDatabase()) {
    setToday(QDate(2004, 7, 14));
}

void CalendarTest::setToday(const QDate& day) {
    fake.clock.set(QDateTime(day, QTime(10, 0)));
}

std::unique_ptr<frmEvCal> CalendarTest::open(const std::function<void(frmEvCal&)>& handOver) {
    auto w = std::make_unique<frmEvCal>();
    // Runs before show so the first activation already sees what the caller set.
    if (handOver) handOver(*w);
    w->show();
    // The first activation runs from a zero timer after the show.
    QCoreApplication::processEvents();
    return w;
}

QStringList cellItems(const frmEvCal& w, int cell) {
    QStringList out;
    const KeyedTree* list = w.lvwDay.at(cell);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        // Missing image keys become empty strings but keep their separators: text "Call" with only
        // a first key "a" gives "Call|a||".
        out << QStringList{item->text(0), item->data(0, KeyedTree::ImageKeyRole).toString(),
                           item->data(1, KeyedTree::ImageKeyRole).toString(),
                           item->data(2, KeyedTree::ImageKeyRole).toString()}
                   .join(QLatin1Char('|'));
    }
    return out;
}

QTreeWidgetItem* cellItem(const frmEvCal& w, int cell, const QString& key) {
    return w.lvwDay.at(cell)->node(key);
}
