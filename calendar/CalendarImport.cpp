#include "calendar/CalendarImport.h"

#include "calendar/EventTimes.h"
#include "data/DateText.h"
#include "data/ErrorText.h"
#include "data/OpLog.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"

#include <QHash>
#include <QMultiHash>

#include <utility>

namespace {
// "h:mm" on the twelve-hour clock, 12 for the hours 0 and 12.
QString clockText(const QTime& t) {
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2").arg(hour).arg(t.minute(), 2, 10, QLatin1Char('0'));
}
QString halfOf(const QTime& t) {
    return t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
}

// The descriptions of the known events of one day and title, and whether one of them occurs in a text.
// Each length of description is looked for in the text in one pass of a rolling hash, so that the test
// costs the text's length for each length, not each description: one day of a file may hold thousands
// of appointments of one title.
class Descriptions {
public:
    void add(const QString& description) {
        if (description.isEmpty()) {
            m_empty = true; // occurs in every text
            return;
        }
        m_byLength[description.size()].insert(hashOf(description), description);
    }
    bool occurIn(const QString& text) const {
        if (m_empty) return true;
        for (auto group = m_byLength.cbegin(); group != m_byLength.cend(); ++group) {
            const qsizetype length = group.key();
            if (length > text.size()) continue;
            // The hash of each window of the text of that length, from the one before.
            quint64 power = 1;
            for (qsizetype i = 1; i < length; ++i)
                power = times(power, kBase);
            quint64 h = hashOf(QStringView(text).first(length));
            for (qsizetype at = 0;; ++at) {
                for (auto it = group->constFind(h); it != group->cend() && it.key() == h; ++it)
                    if (QStringView(text).sliced(at, length) == *it) return true;
                if (at + length >= text.size()) break;
                h = plus(times(plus(h, kPrime - times(text[at].unicode(), power)), kBase),
                         text[at + length].unicode());
            }
        }
        return false;
    }

private:
    // Arithmetic modulo the prime 2^61 - 1.
    static constexpr quint64 kPrime = (quint64(1) << 61) - 1;
    static constexpr quint64 kBase = 1000003;
    static quint64 plus(quint64 a, quint64 b) {
        const quint64 s = a + b;
        return s >= kPrime ? s - kPrime : s;
    }
    static quint64 times(quint64 a, quint64 b) {
        const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
        quint64 folded = quint64(p & kPrime) + quint64(p >> 61);
        while (folded >= kPrime)
            folded -= kPrime;
        return folded;
    }
    static quint64 hashOf(QStringView text) {
        quint64 h = 0;
        for (const QChar c : text)
            h = plus(times(h, kBase), c.unicode());
        return h;
    }

    bool m_empty = false;
    QHash<qsizetype, QMultiHash<quint64, QString>> m_byLength;
};
} // namespace

bool CalendarImport::isPresent(const Appointment& a, const QList<Known>& known) {
    Descriptions same; // of the known events of its day and title
    for (const Known& k : known)
        if (k.date == a.start.date() && k.name == a.summary) same.add(k.description);
    return same.occurIn(a.description);
}

EventRow CalendarImport::rowOf(const Appointment& a) {
    EventRow row;
    row.event = a.summary;
    row.description = a.description;
    row.eventDate = DateText::shortDate(a.start.date());
    row.eventTime = clockText(a.start.time());
    row.ampm = halfOf(a.start.time());
    // An event has one day: an all-day appointment, or one that ends on a later day, lasts to the last
    // minute of its first day.
    const QTime end = a.allDay || a.end.date() > a.start.date() ? QTime(23, 59) : a.end.time();
    row.eventDuration = EventTimes::durationBetween(row.eventTime, clockText(end), row.ampm, halfOf(end));
    row.eventType = QStringLiteral("Event");
    return row;
}

QList<EventRow> CalendarImport::newRows(const QList<Appointment>& appointments, const QList<Known>& known,
                                        const std::function<void(int)>& progress) {
    QHash<std::pair<QDate, QString>, Descriptions> present; // by day and title
    for (const Known& k : known)
        present[{k.date, k.name}].add(k.description);
    QList<EventRow> rows;
    for (const Appointment& a : appointments) {
        if (progress) progress(a.place);
        const std::pair<QDate, QString> key{a.start.date(), a.summary};
        const auto same = present.constFind(key);
        if (same != present.cend() && same->occurIn(a.description)) continue;
        rows.append(rowOf(a));
        present[key].add(a.description);
    }
    return rows;
}

bool CalendarImport::store(dataZQ& db, const QList<EventRow>& rows) {
    try {
        const int errorsBefore = db.trappedErrorCount();
        dataZQ::Transaction tx(db);
        EventStore events(db);
        for (const EventRow& row : rows)
            if (events.insert(row) == 0) return false;
        if (db.trappedErrorCount() != errorsBefore) return false;
        tx.commit();
        return true;
    } catch (const DbError& e) {
        ErrLogger().AddLog(ErrorText::message(e.description, e.number, e.source,
                                              QStringLiteral("frmEvCal - cmdImportFromOutlook_Click")),
                           0);
    }
    return false;
}
