// The events of the month: every Event row read into calEvents, the shown month's events placed into
// the day cells, and the month statistics.
#include "calendar/frmEvCal.h"

#include "calendar/EventImageList.h"
#include "data/Connection.h"
#include "data/DateText.h"
#include "data/Recordset.h"
#include "data/SettingValues.h"
#include "data/dataZQ.h"
#include "shell/FormBuilder.h"
#include "shell/KeyedTree.h"

#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

using namespace FormBuilder;

namespace {
// Reads every event row into calEvents in date order, then puts those of the shown month into the
// day cells and sums them up in three labels. Entries start at slot 1 and eventCount, not the
// list's size, tells where they end. Each tree item carries its slot number in its key, and
// dragging finds the event through it, so a new load must be followed by a new fill. Filling adds
// to the cells without emptying them, so the month has to be cleared and drawn first.
const QColor kDoneText(128, 128, 128);
// Must differ from KeyedTree's KeyRole and ImageKeyRole, which are set on the same item.
constexpr int kGhostedRole = Qt::UserRole + 4;

} // namespace

void frmEvCal::buildStats() {
    frmeStats = frame(this, "frmeStats", QString(), QRect(2, 372, 156, 152));
    Label8 = caption(frmeStats, "Label8", QStringLiteral("Month"), QRect(8, 4, 140, 18));
    QFont bold = Label8->font();
    bold.setBold(true);
    Label8->setFont(bold);
    lblEvents = caption(frmeStats, "lblEvents", QStringLiteral("Events:"), QRect(8, 24, 142, 34));
    lblBusy = caption(frmeStats, "lblBusy", QStringLiteral("Busy Days:"), QRect(8, 60, 142, 52));
    lblBusiest = caption(frmeStats, "lblBusiest", QStringLiteral("Busiest:"), QRect(8, 114, 142, 34));
    for (QLabel* l : {lblEvents, lblBusy, lblBusiest}) {
        // The list of busy days can outgrow one line, so the labels wrap and start at the top of
        // their space.
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
}

// Overwrites the slots from 1 upwards, so entries of an earlier, longer load may remain past
// eventCount and must not be read. Rows already in date order stay where they were read; otherwise
// the list is rebuilt at the end.
void frmEvCal::loadEvents() {
    eventCount = 0;
    if (calEvents.isEmpty()) calEvents.append(ZQevent()); // slot 0 is never an entry
    // The rows are read as SQLite steps through them, straight into the events, and put in date order
    // here: the order "Order by zqdate(EventDate)" gives, rows without a date first, rows of one date in
    // table order. Sorting in the statement would call zqdate for every row and sort every column.
    struct Columns {
        int key, date, time, duration, description, name, reminder1, reminder2, ampm, medium, type, complete;
    };
    // Stays empty until the first row comes, because the column names are taken from a row; the
    // lookup is then done once for the whole read.
    std::optional<Columns> c;
    const auto columnOf = [](const StatementRow& row, const char* name) {
        for (int i = 0; i < row.columnCount(); ++i)
            if (row.columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
        // A missing column is no failure: textAt turns -1 into an empty text, and the event key
        // becomes 0, which lvwDay_OLEStartDrag refuses to drag.
        return -1;
    };
    // Most columns hold a few texts over and over (the type, AM or PM, the medium, the reminders, the
    // day): each distinct text is made once and shared by the events that hold it. Null reads as empty.
    QHash<QByteArray, QString> texts;
    const auto textAt = [&](const StatementRow& row, int column) {
        if (column < 0) return QString();
        const StoredValue v = row.value(column);
        if (v.type != StoredValue::Text) return v.text();
        // The lookup wraps the row's bytes without copying them. Only a new text is copied for the
        // key: SQLite's bytes do not outlive the step to the next row, so a wrapped key would be
        // left pointing at lost memory.
        auto known = texts.constFind(QByteArray::fromRawData(v.bytes, v.size));
        if (known == texts.constEnd()) known = texts.insert(QByteArray(v.bytes, v.size), v.text());
        return *known;
    };
    // Each date text read once: its date (the zero date for a Null, empty or unreadable one) and its
    // place in the order (-1 for those, before every date).
    struct Day {
        QDate date;
        int order;
    };
    QHash<QString, Day> days;
    // The entry for slot 0 keeps the index equal to the slot number and gives the first row
    // something to be compared with: -1 is never above a row's order.
    std::vector<int> order(1, -1); // by slot, slot 0 unused
    bool sorted = true;
    const bool read = globalZQ::data().readEventAll([&](const StatementRow& row) {
        if (!c) {
            c = Columns{
                columnOf(row, "EventKey"),      columnOf(row, "EventDate"),   columnOf(row, "EventTime"),
                columnOf(row, "EventDuration"), columnOf(row, "Description"), columnOf(row, "Event"),
                columnOf(row, "Reminder1"),     columnOf(row, "Reminder2"),   columnOf(row, "AMPM"),
                columnOf(row, "Medium"),        columnOf(row, "EventType"),   columnOf(row, "Complete")};
        }
        ++eventCount;
        // Growth at least doubles the list, so it is seldom moved: sizes go 1, 2, 4, 8 as slots 1,
        // 2 and 4 are needed. The reference below is taken after the resize, which may move the
        // entries.
        if (calEvents.size() <= eventCount)
            calEvents.resize(std::max<qsizetype>(eventCount + 1, calEvents.size() * 2));
        ZQevent& e = calEvents[eventCount];
        e.complete = textAt(row, c->complete);
        e.eventType = textAt(row, c->type);
        e.eventKey = c->key < 0 ? 0 : row.value(c->key).variant().toInt();
        const QString dateText = textAt(row, c->date);
        auto day = days.constFind(dateText);
        if (day == days.constEnd()) {
            const QDate d = DateText::parseDate(dateText);
            // Year, month and day become one number that sorts as the date does: March 7, 2024
            // gives 20240000 + 300 + 7 = 20240307.
            day = days.insert(dateText, d.isValid() ? Day{d, d.year() * 10000 + d.month() * 100 + d.day()}
                                                    : Day{DateText::kZeroDate, -1});
        }
        e.eventDate = day->date;
        // Compared before the push, while back() is still the previous row's order. One row that
        // is earlier than the row before it is enough to call for the sort.
        sorted = sorted && order.back() <= day->order;
        order.push_back(day->order);
        e.eventTime = textAt(row, c->time);
        e.eventDuration = textAt(row, c->duration);
        // Descriptions are seldom alike.
        e.eventDescription = c->description < 0 ? QString() : row.value(c->description).text();
        e.eventName = textAt(row, c->name);
        e.reminder1 = textAt(row, c->reminder1);
        e.reminder2 = textAt(row, c->reminder2);
        e.ampm = textAt(row, c->ampm);
        e.medium = textAt(row, c->medium);
    });
    if (!read) {
        // Rows read before the failure stay in their slots, but a count of 0 keeps fillEvents and
        // the drag handlers from using them.
        eventCount = 0;
        return;
    }
    if (sorted) return;
    std::vector<int> places(static_cast<size_t>(eventCount));
    std::iota(places.begin(), places.end(), 1);
    // Slot numbers are sorted, not events. Orders 20240305, -1, 20240301 in slots 1 to 3 give the
    // places 2, 3, 1. The sort must be stable, or events of one date would lose their table order.
    std::stable_sort(places.begin(), places.end(), [&](int a, int b) { return order[a] < order[b]; });
    QList<ZQevent> inOrder;
    inOrder.reserve(eventCount + 1);
    inOrder.append(ZQevent());
    for (int place : places)
        inOrder.append(std::move(calEvents[place]));
    calEvents = std::move(inOrder);
}

// Goes through calEvents once, and each event that passes the filters gets a tree item, a copy in
// monthEvents and a share in the counts. cellOfDay depends on the month's layout, so shownMonth,
// shownYear and the drawn grid must agree before the call.
void frmEvCal::fillEvents() {
    lblEvents->clear();
    lblBusy->clear();
    lblBusiest->clear();
    monthEventCount = 0;
    morningCount = 0;
    int weekdayCount[8] = {0}; // 1 Monday .. 7 Sunday
    QString busy;
    if (monthEvents.isEmpty()) monthEvents.append(ZQevent());
    EventImageList::Icons icons;

    for (int i = 1; i <= eventCount; ++i) {
        const ZQevent& e = calEvents[i];
        // A finished event that is hidden by the setting is also left out of the statistics.
        if (!globalZQ::showComplete && e.complete == QLatin1String("OkEvent")) continue;
        if (e.eventDate.month() != shownMonth || e.eventDate.year() != shownYear ||
            e.eventType != QLatin1String("Event"))
            continue;
        const int cell = cellOfDay(e.eventDate.day());
        // The key is "EV" and the slot in calEvents; lvwDay_OLEStartDrag cuts off the two letters
        // and uses the number as an index. A time of "9:30" with "AM" shows as "9:30AM".
        QTreeWidgetItem* item = lvwDay[cell]->addNode(static_cast<QTreeWidgetItem*>(nullptr),
                                                      QStringLiteral("EV%1").arg(i), e.eventTime + e.ampm);
        const QString nameKey = getIcn(e.eventName);
        const QString mediumKey = getIcn(e.medium);
        const QString alarmKey = getIcn(e.reminder1);
        item->setData(0, KeyedTree::ImageKeyRole, nameKey);
        item->setData(1, KeyedTree::KeyRole, QStringLiteral("EVType%1").arg(i));
        item->setData(1, KeyedTree::ImageKeyRole, mediumKey);
        item->setData(2, KeyedTree::KeyRole, QStringLiteral("EVAlarm%1").arg(i));
        item->setData(2, KeyedTree::ImageKeyRole, alarmKey);
        const bool done = e.complete == QLatin1String("OkEvent");
        int column = 0;
        // The keys stand in column order: event name, medium, reminder.
        for (const QString& key : {nameKey, mediumKey, alarmKey}) {
            // A done event is ghosted: its pictures drawn faded, its text grey.
            item->setIcon(column, done ? icons.ghosted(key) : icons.icon(key));
            ++column;
        }
        if (done) {
            item->setData(0, kGhostedRole, true);
            for (int c = 0; c < 3; ++c)
                item->setForeground(c, kDoneText);
        }

        ++monthEventCount;
        // One new slot is enough, as the count rises by one at a time. Slots past monthEventCount
        // may still hold events of a month shown earlier.
        if (monthEventCount >= monthEvents.size()) monthEvents.append(ZQevent());
        // complete, eventType and medium are not copied: the slot keeps what it held.
        ZQevent& copy = monthEvents[monthEventCount];
        copy.ampm = e.ampm;
        copy.eventDate = e.eventDate;
        copy.eventDescription = e.eventDescription;
        copy.eventDuration = e.eventDuration;
        copy.eventKey = e.eventKey;
        copy.eventName = e.eventName;
        copy.eventTime = e.eventTime;
        copy.reminder1 = e.reminder1;
        copy.reminder2 = e.reminder2;

        if (e.ampm == QLatin1String("AM")) ++morningCount;
        ++weekdayCount[e.eventDate.dayOfWeek()];
        busy += QStringLiteral("%1/%2 , ").arg(shownMonth).arg(e.eventDate.day());
    }
    if (eventCount == 0) return;

    // Each entry ends in " , ", so the last comma and the space after it are cut: "3/5 , 3/9 , "
    // becomes "3/5 , 3/9 ".
    if (!busy.isEmpty()) busy.chop(2);
    // An event that is not marked "AM" counts as later in the day, and a tie goes that way too: 3
    // of 5 gives mornings, 2 of 4 does not.
    const QString period = morningCount > monthEventCount - morningCount
                               ? QStringLiteral("mornings")
                               : QStringLiteral("afternoon/evenings");
    lblEvents->setText(QStringLiteral("Events: %1 mostly %2").arg(monthEventCount).arg(period));
    lblBusy->setText(busy);
    int highest = 0;
    QString busiest;
    for (int d = 1; d <= 7; ++d) {
        // Equality is tested before the new maximum is stored; the other way round, a day that
        // sets the maximum would at once be added a second time. With Monday 2, Wednesday 3 and
        // Friday 3, Wednesday replaces Monday and Friday is joined with " & ". Days without events
        // never join, since highest must be above 0.
        if (weekdayCount[d] == highest && highest > 0)
            busiest += QStringLiteral(" & ") + weekdayName(d) + 's';
        if (weekdayCount[d] > highest) {
            busiest = weekdayName(d) + 's';
            highest = weekdayCount[d];
        }
    }
    lblBusiest->setText(QStringLiteral("Busiest on ") + busiest);
}

// Picks a picture key for an event name, a medium or a reminder alike. Numbers are tested first,
// then the first four letters, with case counting; a text that matches nothing gets "Other".
QString frmEvCal::getIcn(const QString& value) {
    if (SettingValues::leadingNumber(value) > 0) return QStringLiteral("Reminder");
    if (value == QLatin1String("0")) return QStringLiteral("Nobell");
    const QString start = value.left(4);
    struct Prefix {
        const char* start;
        const char* key;
    };
    // Each start must be exactly four characters, because it is compared with the whole of
    // value.left(4); a longer one would never match. No two are alike, so their order does not
    // matter.
    static const Prefix kPrefixes[] = {{"Stat", "Status"},     {"Cont", "Contact"}, {"Refe", "Referral"},
                                       {"Netw", "Networking"}, {"Othe", "Other"},   {"Phon", "Phone"},
                                       {"Meet", "Meeting"},    {"Post", "Post"},    {"Conf", "Conference"},
                                       {"Task", "Task"},       {"Comp", "Complete"}};
    // Three known values share these four letters but need different pictures, so they are
    // compared in full before the table is searched.
    if (start == QLatin1String("Inte")) {
        if (value == QLatin1String("Interview")) return QStringLiteral("Meeting");
        if (value == QLatin1String("Interview Follow-Up")) return QStringLiteral("Followup");
        if (value == QLatin1String("Internet")) return QStringLiteral("Internet");
        return QStringLiteral("Other");
    }
    for (const Prefix& p : kPrefixes)
        if (start == QLatin1String(p.start)) return QString::fromLatin1(p.key);
    return QStringLiteral("Other");
}
