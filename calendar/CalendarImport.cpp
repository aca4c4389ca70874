#include "calendar/CalendarImport.h"

#include "calendar/EventTimes.h"
#include "data/Counted.h"
#include "data/DateText.h"
#include "data/ErrorText.h"
#include "data/OpLog.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"

#include <QHash>

#include <algorithm>
#include <deque>
#include <memory>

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

// The descriptions of the known events of one day and title, and whether one of them occurs in a text. One
// day of a file may hold thousands of appointments of one title, their descriptions of every length: each
// text is read once for all the known descriptions, in an automaton of Aho and Corasick over every
// description that may become known (those known before, and those of the appointments of the day and
// title, which become known as they are taken). A description becomes known by marking its state and every
// state whose text ends with it (the states below it in the tree of failure links), each state once; a
// text holds a known description when it passes a marked state.
class Descriptions {
public:
    // Every description that may become known.
    explicit Descriptions(std::vector<QStringView> candidates) : m_candidates(std::move(candidates)) {
        std::sort(m_candidates.begin(), m_candidates.end());
        m_candidates.erase(std::unique(m_candidates.begin(), m_candidates.end()), m_candidates.end());
        build();
    }
    // A candidate becomes known.
    void add(QStringView description) {
        if (description.isEmpty()) {
            m_empty = true; // occurs in every text
            return;
        }
        const auto at = std::lower_bound(m_candidates.cbegin(), m_candidates.cend(), description);
        if (at == m_candidates.cend() || *at != description) return;
        std::vector<int> below{m_stateOf[size_t(at - m_candidates.cbegin())]};
        while (!below.empty()) {
            const int state = below.back();
            below.pop_back();
            if (m_marked[size_t(state)]) continue;
            m_marked[size_t(state)] = true;
            for (int i = m_failedFrom[size_t(state)]; i < m_failedFrom[size_t(state) + 1]; ++i)
                below.push_back(m_failedTo[size_t(i)]);
        }
    }
    bool occurIn(QStringView text) const {
        if (m_empty) return true;
        int state = 0;
        for (const QChar c : text) {
            int next = child(state, c.unicode());
            while (next < 0 && state != 0) {
                state = m_states[size_t(state)].fail;
                next = child(state, c.unicode());
            }
            state = std::max(next, 0);
            if (m_marked[size_t(state)]) return true;
        }
        return false;
    }

private:
    // A state of the automaton (a text some candidate begins with); kept small, a state for each letter of
    // the candidates.
    struct State {
        int children = 0, childCount = 0; // its children's places, in the order of their letters
        int fail = 0;                     // the state of the longest proper end of its text
        char16_t letter = 0;              // of the edge from its parent
    };

    int child(int state, char16_t letter) const {
        const State& s = m_states[size_t(state)];
        const auto first = m_states.cbegin() + s.children, last = first + s.childCount;
        const auto at =
            std::lower_bound(first, last, letter, [](const State& c, char16_t l) { return c.letter < l; });
        return at != last && at->letter == letter ? int(at - m_states.cbegin()) : -1;
    }

    // The failure link of a new child of `parent` by `letter`: the state of the longest proper end of its
    // text, from those of its parent's ends (set out before it, breadth first).
    int failOf(int parent, char16_t letter) const {
        if (parent == 0) return 0;
        int f = m_states[size_t(parent)].fail;
        int to = child(f, letter);
        while (to < 0 && f != 0) {
            f = m_states[size_t(f)].fail;
            to = child(f, letter);
        }
        return std::max(to, 0);
    }

    // The tree of the candidates' letters, breadth first, a state's children side by side: the candidates
    // that share a state's text lie side by side in their order.
    void build() {
        struct Pending {
            int state;
            size_t from, to, depth;
        };
        m_stateOf.assign(m_candidates.size(), 0);
        size_t letters = 0;
        for (const QStringView c : m_candidates)
            letters += size_t(c.size());
        m_states.reserve(letters + 1);
        m_states.push_back({});
        // The states whose children are still to be set out: at most those of one depth.
        std::deque<Pending> pending{{0, 0, m_candidates.size(), 0}};
        while (!pending.empty()) {
            const Pending p = pending.front();
            pending.pop_front();
            size_t i = p.from;
            for (; i < p.to && size_t(m_candidates[i].size()) == p.depth; ++i)
                m_stateOf[i] = p.state;
            m_states[size_t(p.state)].children = int(m_states.size());
            while (i < p.to) {
                const char16_t letter = m_candidates[i][qsizetype(p.depth)].unicode();
                size_t j = i;
                while (j < p.to && m_candidates[j][qsizetype(p.depth)].unicode() == letter)
                    ++j;
                State s;
                s.letter = letter;
                s.fail = failOf(p.state, letter);
                m_states.push_back(s);
                pending.push_back({int(m_states.size()) - 1, i, j, p.depth + 1});
                i = j;
            }
            m_states[size_t(p.state)].childCount = int(m_states.size()) - m_states[size_t(p.state)].children;
        }
        // The tree the failure links make, as lists of the states each one is the failure of.
        m_failedFrom.assign(m_states.size() + 1, 0);
        for (size_t v = 1; v < m_states.size(); ++v)
            ++m_failedFrom[size_t(m_states[v].fail) + 1];
        for (size_t v = 1; v < m_failedFrom.size(); ++v)
            m_failedFrom[v] += m_failedFrom[v - 1];
        m_failedTo.assign(m_states.size(), 0);
        std::vector<int> filled(m_failedFrom.begin(), m_failedFrom.end() - 1);
        for (size_t v = 1; v < m_states.size(); ++v)
            m_failedTo[size_t(filled[size_t(m_states[v].fail)]++)] = int(v);
        m_marked.assign(m_states.size(), false);
    }

    std::vector<QStringView> m_candidates; // in order, once each
    std::vector<int> m_stateOf;            // the state of each candidate
    std::vector<State> m_states;
    std::vector<bool> m_marked; // an end of its text is a known description
    std::vector<int> m_failedFrom, m_failedTo;
    bool m_empty = false;
};
// Titles as a message names them, on one line, in quotes: the first `named` of them, then how many more
// of the `total` there are.
QString titleList(const QStringList& titles, qsizetype total, qsizetype named,
                  const std::function<QString(const QString&)>& shown) {
    QStringList quoted;
    for (qsizetype i = 0; i < std::min(named, titles.size()); ++i) {
        const QString title = titles[i].simplified();
        quoted << (title.isEmpty() ? QStringLiteral("(untitled)")
                                   : QLatin1Char('"') + shown(title) + QLatin1Char('"'));
    }
    if (total > quoted.size())
        return quoted.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(total - quoted.size());
    if (quoted.size() == 1) return quoted.first();
    return quoted.mid(0, quoted.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           quoted.last();
}

// The sentences of what the read of a month left out or mended, with the titles named as `list` gives
// them (the titles, and how many they stand for).
QStringList readNotes(const platform::PimCalendar::Month& month,
                      const std::function<QString(const QStringList&, qsizetype)>& list) {
    QStringList out;
    const qsizetype series = std::max<qsizetype>(month.cutSeries, month.cutSeriesTitles.size());
    if (series > 0)
        out << QStringLiteral("%1%2 may be missing some occurrences this month: %3 too much work.")
                   .arg(counted(series, QStringLiteral("repeating appointment"),
                                QStringLiteral("repeating appointments")),
                        month.cutSeriesTitles.isEmpty()
                            ? QString()
                            : QStringLiteral(" (") + list(month.cutSeriesTitles, series) + QLatin1Char(')'),
                        series == 1 ? QStringLiteral("its rule needs") : QStringLiteral("their rules need"));
    const qsizetype zones = std::max<qsizetype>(month.cutZones, month.cutZoneTitles.isEmpty() ? 0 : 1);
    if (zones > 0)
        out << QStringLiteral("%1 could not be worked out: this computer's time was used for %2.")
                   .arg(counted(zones, QStringLiteral("time zone"), QStringLiteral("time zones")),
                        !month.cutZoneTitles.isEmpty() ? list(month.cutZoneTitles, month.cutZoneTitles.size())
                        : zones == 1                   ? QStringLiteral("the times in it")
                                                       : QStringLiteral("the times in them"));
    if (month.endMissing)
        out << QStringLiteral("The file's last line (END:VCALENDAR) is missing; all its entries were read.");
    return out;
}
} // namespace

std::pair<QString, QString> CalendarImport::refusal(platform::PimCalendar::Fault fault) {
    using Fault = platform::PimCalendar::Fault;
    const QString again = QStringLiteral(", so nothing was imported. Export your calendar again, or put back "
                                         "an earlier copy of the file, then "
                                         "import again.");
    switch (fault) {
    case Fault::Empty:
        return {QStringLiteral("The calendar file "),
                QStringLiteral(" is empty, so nothing was imported. Export your calendar into it from your "
                               "calendar program, then import again.")};
    case Fault::NoCalendar:
        return {QString(),
                QStringLiteral(" is not a calendar file (it has no BEGIN:VCALENDAR line), so nothing "
                               "was imported. Put a calendar exported from your calendar program (an "
                               ".ics file) in its place, then import again.")};
    case Fault::TooDeep:
        return {QStringLiteral("The calendar file "),
                QStringLiteral(" is damaged (its entries are nested more than 100 levels deep)") + again};
    case Fault::SeveralCalendars:
        return {
            QStringLiteral("The calendar file "),
            QStringLiteral(" holds several calendars one after the other, so nothing was imported. Export "
                           "your calendar into it as one calendar, then import again.")};
    default:
        return {
            QStringLiteral("The calendar file "),
            QStringLiteral(" is damaged (it ends inside an entry, or closes one it never opened, as a file "
                           "cut short does)") +
                again};
    }
}

CalendarImport::DoneReport CalendarImport::doneReport(const platform::PimCalendar::Month& month,
                                                      const std::function<QString(const QString&)>& shown) {
    // The notes run on after the first line: one a line would cost the box lines it needs.
    QStringList notes;
    if (month.unreadable > 0)
        notes << counted(month.unreadable, QStringLiteral("item could not be read and was skipped."),
                         QStringLiteral("items could not be read and were skipped."));
    notes << readNotes(month, [&](const QStringList& titles, qsizetype total) {
        return titleList(titles, total, 3, shown);
    });
    const auto whole = [](const QString& title) { return title; };
    const QString done = QStringLiteral("Import complete.");
    return {notes.isEmpty() ? done : done + QStringLiteral("\r\n") + notes.join(QLatin1Char(' ')),
            readNotes(month, [&](const QStringList& titles, qsizetype total) {
                return titleList(titles, total, titles.size(), whole);
            })};
}

bool CalendarImport::isPresent(const Appointment& a, const QList<Known>& known) {
    std::vector<QStringView> same; // the descriptions of the known events of its day and title
    for (const Known& k : known)
        if (k.date == a.start.date() && k.name == a.summary) same.push_back(k.description);
    Descriptions present(same);
    for (const QStringView d : same)
        present.add(d);
    return present.occurIn(a.description);
}

EventRow CalendarImport::rowOf(const Appointment& a) {
    EventRow row;
    row.event = a.summary;
    row.description = a.description;
    row.eventDate = DateText::shortDate(a.start.date());
    // An event has one day: an all-day appointment lasts the whole of it (a date is a day, not a time: on
    // a day whose midnight the clocks skip, its first moment is an hour after midnight), one that ends on a
    // later day to the last minute of its first.
    const QTime start = a.allDay ? QTime(0, 0) : a.start.time();
    row.eventTime = clockText(start);
    row.ampm = halfOf(start);
    const QTime end = a.allDay || a.end.date() > a.start.date() ? QTime(23, 59) : a.end.time();
    row.eventDuration = EventTimes::durationBetween(row.eventTime, clockText(end), row.ampm, halfOf(end));
    row.eventType = QStringLiteral("Event");
    return row;
}

QList<EventRow> CalendarImport::newRows(const QList<Appointment>& appointments, const QList<Known>& known,
                                        const std::function<void(int)>& progress) {
    // The appointments and known events by day and title; a day and title's descriptions are set out when
    // its first appointment is tested.
    struct Group {
        std::vector<QStringView> known;
        std::vector<qsizetype> appointments;
        std::unique_ptr<Descriptions> present;
    };
    std::vector<Group> groups;
    QHash<std::pair<QDate, QString>, size_t> groupOf;
    const auto group = [&](const QDate& day, const QString& title) {
        const std::pair<QDate, QString> key{day, title};
        auto at = groupOf.constFind(key);
        if (at == groupOf.cend()) {
            at = groupOf.insert(key, groups.size());
            groups.emplace_back();
        }
        return *at;
    };
    for (const Known& k : known)
        groups[group(k.date, k.name)].known.push_back(k.description);
    std::vector<size_t> of; // the group of each appointment
    of.reserve(size_t(appointments.size()));
    for (qsizetype i = 0; i < appointments.size(); ++i) {
        of.push_back(group(appointments[i].start.date(), appointments[i].summary));
        groups[of.back()].appointments.push_back(i);
    }
    QList<EventRow> rows;
    for (qsizetype i = 0; i < appointments.size(); ++i) {
        const Appointment& a = appointments[i];
        if (progress) progress(a.place);
        Group& g = groups[of[size_t(i)]];
        // The only appointment of a day and title that none is known of is new.
        if (g.known.empty() && g.appointments.size() == 1) {
            rows.append(rowOf(a));
            continue;
        }
        if (!g.present) {
            std::vector<QStringView> candidates = g.known;
            for (const qsizetype member : g.appointments)
                candidates.push_back(appointments[member].description);
            g.present = std::make_unique<Descriptions>(std::move(candidates));
            for (const QStringView d : g.known)
                g.present->add(d);
        }
        if (g.present->occurIn(a.description)) continue;
        rows.append(rowOf(a));
        g.present->add(a.description);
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
