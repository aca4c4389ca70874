// The events of the month: every Event row read into calEvents, the shown month's events placed into
// the day cells, and the month statistics.
#include "calendar/frmEvCal.h"

#include "calendar/EventImageList.h"
#include "data/Recordset.h"
#include "data/SettingValues.h"
#include "data/dataZQ.h"
#include "shell/FormBuilder.h"
#include "shell/KeyedTree.h"

#include <QByteArrayView>
#include <QGroupBox>
#include <QHash>
#include <QLabel>

using namespace FormBuilder;

namespace {
const QColor kDoneText(128, 128, 128);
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
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
}

void frmEvCal::loadEvents() {
    eventCount = 0;
    if (calEvents.isEmpty()) calEvents.append(ZQevent()); // slot 0 is never an entry
    RecordsetPtr rows = globalZQ::data().getEventAll(QString());
    if (!rows) return;
    const Recordset& r = *rows;
    const int cKey = r.fieldIndex(QStringLiteral("EventKey"));
    const int cDate = r.fieldIndex(QStringLiteral("EventDate"));
    const int cTime = r.fieldIndex(QStringLiteral("EventTime"));
    const int cDuration = r.fieldIndex(QStringLiteral("EventDuration"));
    const int cDescription = r.fieldIndex(QStringLiteral("Description"));
    const int cName = r.fieldIndex(QStringLiteral("Event"));
    const int cReminder1 = r.fieldIndex(QStringLiteral("Reminder1"));
    const int cReminder2 = r.fieldIndex(QStringLiteral("Reminder2"));
    const int cAmPm = r.fieldIndex(QStringLiteral("AMPM"));
    const int cMedium = r.fieldIndex(QStringLiteral("Medium"));
    const int cType = r.fieldIndex(QStringLiteral("EventType"));
    const int cComplete = r.fieldIndex(QStringLiteral("Complete"));
    // One column of the row by its index; Null reads as empty text. Most columns hold a few texts over
    // and over (the type, AM or PM, the medium, the reminders, the day): each distinct text is made once
    // and shared by the events that hold it.
    QHash<QByteArrayView, QString> texts;
    const auto textAt = [&](int row, int column) {
        if (column < 0) return QString();
        const StoredValue v = r.storedAt(row, column);
        if (v.type != StoredValue::Text) return v.text();
        const QByteArrayView bytes(v.bytes, v.size);
        auto known = texts.constFind(bytes);
        if (known == texts.constEnd()) known = texts.insert(bytes, v.text());
        return *known;
    };
    QHash<QString, QDate> dates;
    const int count = r.recordCount();
    if (calEvents.size() <= count) calEvents.resize(count + 1);
    for (int row = 0; row < count; ++row) {
        ++eventCount;
        ZQevent& e = calEvents[eventCount];
        e.complete = textAt(row, cComplete);
        e.eventType = textAt(row, cType);
        e.eventKey = cKey < 0 ? 0 : r.at(row, cKey).toInt();
        // A Null, empty or unreadable date is the zero date.
        const QString dateText = textAt(row, cDate);
        auto date = dates.constFind(dateText);
        if (date == dates.constEnd()) {
            const QDate d = DateText::parseDate(dateText);
            date = dates.insert(dateText, d.isValid() ? d : DateText::kZeroDate);
        }
        e.eventDate = *date;
        e.eventTime = textAt(row, cTime);
        e.eventDuration = textAt(row, cDuration);
        // Descriptions are seldom alike.
        e.eventDescription = cDescription < 0 ? QString() : r.nzTextAt(row, cDescription);
        e.eventName = textAt(row, cName);
        e.reminder1 = textAt(row, cReminder1);
        e.reminder2 = textAt(row, cReminder2);
        e.ampm = textAt(row, cAmPm);
        e.medium = textAt(row, cMedium);
    }
}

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
        if (!globalZQ::showComplete && e.complete == QLatin1String("OkEvent")) continue;
        if (e.eventDate.month() != shownMonth || e.eventDate.year() != shownYear ||
            e.eventType != QLatin1String("Event"))
            continue;
        const int cell = cellOfDay(e.eventDate.day());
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

    if (!busy.isEmpty()) busy.chop(2);
    const QString period = morningCount > monthEventCount - morningCount
                               ? QStringLiteral("mornings")
                               : QStringLiteral("afternoon/evenings");
    lblEvents->setText(QStringLiteral("Events: %1 mostly %2").arg(monthEventCount).arg(period));
    lblBusy->setText(busy);
    int highest = 0;
    QString busiest;
    for (int d = 1; d <= 7; ++d) {
        if (weekdayCount[d] == highest && highest > 0)
            busiest += QStringLiteral(" & ") + weekdayName(d) + 's';
        if (weekdayCount[d] > highest) {
            busiest = weekdayName(d) + 's';
            highest = weekdayCount[d];
        }
    }
    lblBusiest->setText(QStringLiteral("Busiest on ") + busiest);
}

QString frmEvCal::getIcn(const QString& value) {
    if (SettingValues::leadingNumber(value) > 0) return QStringLiteral("Reminder");
    if (value == QLatin1String("0")) return QStringLiteral("Nobell");
    const QString start = value.left(4);
    struct Prefix {
        const char* start;
        const char* key;
    };
    static const Prefix kPrefixes[] = {{"Stat", "Status"},     {"Cont", "Contact"}, {"Refe", "Referral"},
                                       {"Netw", "Networking"}, {"Othe", "Other"},   {"Phon", "Phone"},
                                       {"Meet", "Meeting"},    {"Post", "Post"},    {"Conf", "Conference"},
                                       {"Task", "Task"},       {"Comp", "Complete"}};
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
