// Reading the appointments of one month from the PIM calendar file.
//
// The iCalendar library is used with care: its errors are never fatal, a time is converted only when
// its fields are in range (the library converts impossible times without checking them, and some
// releases crash on them), components are never compared or normalised, and a parse whose root is not
// a VCALENDAR (the library only warns about an END before its BEGIN) is no calendar.
#include "platform/PimCalendar.h"

#include "platform/OfficeProbe.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QHash>
#include <algorithm>
#include <libical/ical.h>
#include <memory>

namespace platform {
namespace {

// The last year the library takes a time in (it calls later ones invalid).
constexpr int kLastYear = 3000;

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

struct CharsFree {
    void operator()(char* s) const { icalmemory_free_buffer(s); }
};

// The value of a property as text: a TEXT value unescaped, any other kind as the file wrote it.
QString textOf(icalproperty* prop) {
    if (!prop) return {};
    icalvalue* value = icalproperty_get_value(prop);
    if (!value) return {};
    if (icalvalue_isa(value) == ICAL_TEXT_VALUE) {
        const char* text = icalvalue_get_text(value);
        return text ? decodeText(QByteArray(text)) : QString();
    }
    const std::unique_ptr<char, CharsFree> text(icalvalue_as_ical_string_r(value));
    return text ? decodeText(QByteArray(text.get())) : QString();
}

// A zone name that may be looked up in the system's zone data: words of letters, digits, "_", "+" and
// "-" joined by "/". A name from the file can then never lead the lookup outside the zone folder.
bool isZoneName(const char* name) {
    const QByteArray n(name);
    if (n.isEmpty() || n.size() > 64 || n.startsWith('/') || n.endsWith('/') || n.contains("//"))
        return false;
    return std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '+' || c == '-' || c == '/';
    });
}

// A zone's rules are expanded year by year up to the present, and every occurrence of a rule is
// visited. Rules of real zones recur yearly on a few days; a rule recurring every second, or yearly on
// every hour, would keep the expansion busy for hours, so a zone with such a rule is not used.
bool hasSaneRules(icaltimezone* zone) {
    icalcomponent* vtimezone = icaltimezone_get_component(zone);
    if (!vtimezone) return true; // the UTC zone
    for (icalcomponent* obs = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); obs;
         obs = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        for (icalproperty* p = icalcomponent_get_first_property(obs, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(obs, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype r = icalproperty_get_rrule(p);
            if (r.freq != ICAL_YEARLY_RECURRENCE) return false;
            if (r.by_second[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_minute[0] != ICAL_RECURRENCE_ARRAY_MAX ||
                r.by_hour[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX ||
                r.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX)
                return false;
        }
    }
    return true;
}

// The machine's clock, by day. Each conversion between local time and UTC asks the system, which reads
// the state of its zone file every time; a file of ten thousand appointments would ask it tens of
// thousands of times. The offset from UTC is asked once per midnight (UTC) instead: where it is the same
// from the midnight before the day ahead of a moment to the one after the day behind it, no change of
// summer time lies within a day of the moment, and the offset holds for it. Only moments near a change
// are converted one by one.
class LocalClock {
public:
    // The moment of a wall-clock time of the machine; none when the time does not exist here (it falls
    // into the hour skipped for summer time).
    std::optional<qint64> instantOf(const QDate& day, const QTime& time) {
        const qint64 asUtc = QDateTime(day, time, Qt::UTC).toMSecsSinceEpoch();
        if (const std::optional<int> offset = steadyAround(asUtc)) {
            const qint64 instant = asUtc - qint64(*offset) * 1000;
            if (steadyAround(instant) == offset) return instant;
        }
        const QDateTime exact(day, time, Qt::LocalTime);
        if (!exact.isValid()) return std::nullopt;
        return exact.toMSecsSinceEpoch();
    }
    // The machine's date at a moment.
    QDate dateAt(qint64 instant) {
        const QDateTime utc = QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC);
        if (const std::optional<int> offset = steadyAround(instant)) return utc.addSecs(*offset).date();
        return utc.toLocalTime().date();
    }

private:
    static constexpr qint64 kDay = 86400000;

    // The offset from UTC that holds from a day before the moment to a day after it; none when it
    // changes in between.
    std::optional<int> steadyAround(qint64 instant) {
        const qint64 day = instant >= 0 ? instant / kDay : -((-instant + kDay - 1) / kDay);
        const std::optional<int> first = offsetAtMidnight(day - 1);
        if (!first) return std::nullopt;
        for (qint64 d = day; d <= day + 2; ++d)
            if (offsetAtMidnight(d) != first) return std::nullopt;
        return first;
    }
    // The offset at the start of a day (counted from the epoch, UTC).
    std::optional<int> offsetAtMidnight(qint64 day) {
        const auto known = m_midnights.constFind(day);
        if (known != m_midnights.cend()) return *known;
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(day * kDay, Qt::UTC).toLocalTime();
        const std::optional<int> offset =
            local.isValid() ? std::optional<int>(local.offsetFromUtc()) : std::nullopt;
        m_midnights.insert(day, offset);
        return offset;
    }

    QHash<qint64, std::optional<int>> m_midnights;
};

class Reader {
public:
    explicit Reader(icalcomponent* root) : m_root(root) {}

    // The moment a DTSTART or DTEND names and its date on the machine.
    struct Moment {
        qint64 instant = 0; // milliseconds since the epoch
        QDate localDate;
        // A floating time or a date: the time of day as written, on localDate, the same wherever it is
        // read.
        std::optional<QTime> wallTime;
    };
    // None when it cannot be read.
    std::optional<Moment> moment(icalproperty* prop) {
        icalvalue* value = icalproperty_get_value(prop);
        if (!value) return std::nullopt;
        icaltimetype t;
        if (icalvalue_isa(value) == ICAL_DATE_VALUE)
            t = icalvalue_get_date(value);
        else if (icalvalue_isa(value) == ICAL_DATETIME_VALUE)
            t = icalvalue_get_datetime(value);
        else
            return std::nullopt;
        if (!icaltime_is_valid_time(t) || icaltime_is_null_time(t)) return std::nullopt;
        if (!t.is_date && !icaltime_is_utc(t)) {
            if (icaltimezone* zone = zoneOf(prop)) {
                t.zone = zone;
                t = icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone());
            }
        }
        const std::optional<QDateTime> written = wallClock(t);
        if (!written) return std::nullopt;
        if (t.is_date || !icaltime_is_utc(t)) {
            const std::optional<qint64> instant = m_clock.instantOf(written->date(), written->time());
            if (!instant) return std::nullopt;
            return Moment{*instant, written->date(), written->time()};
        }
        const qint64 instant = written->toMSecsSinceEpoch();
        return Moment{instant, m_clock.dateAt(instant), std::nullopt};
    }

    // The moment in local time.
    static QDateTime localTime(const Moment& m) {
        return m.wallTime ? QDateTime(m.localDate, *m.wallTime, Qt::LocalTime)
                          : QDateTime::fromMSecsSinceEpoch(m.instant, Qt::UTC).toLocalTime();
    }
    std::optional<QDateTime> localTime(icalproperty* prop) {
        const std::optional<Moment> m = moment(prop);
        if (!m) return std::nullopt;
        return localTime(*m);
    }

    // DTEND, else the start plus DURATION, else the start.
    QDateTime endOf(icalcomponent* event, const QDateTime& start) {
        if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
            if (const std::optional<QDateTime> end = localTime(p)) return *end;
            return start;
        }
        icalproperty* p = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY);
        if (!p || !icalproperty_get_value(p)) return start;
        const icaldurationtype d = icalproperty_get_duration(p);
        if (icaldurationtype_is_bad_duration(d)) return start;
        // Days and weeks are calendar days, the rest exact time.
        const qint64 sign = d.is_neg ? -1 : 1;
        const qint64 days = static_cast<qint64>(d.weeks) * 7 + d.days;
        const qint64 secs =
            static_cast<qint64>(d.hours) * 3600 + static_cast<qint64>(d.minutes) * 60 + d.seconds;
        const QDateTime end = start.addDays(sign * days).addSecs(sign * secs);
        // The library reads no time past its last year; an end it could not read back is none.
        const int endYear = end.date().year();
        return end.isValid() && endYear >= 1 && endYear <= kLastYear ? end : start;
    }

private:
    // The date and time of a library time's fields, when they make one (as UTC, which has no gaps).
    static std::optional<QDateTime> wallClock(const icaltimetype& t) {
        const QDate date(t.year, t.month, t.day);
        if (!date.isValid()) return std::nullopt;
        if (t.is_date) return QDateTime(date, QTime(0, 0), Qt::UTC);
        const QTime time(t.hour, t.minute, std::min(t.second, 59));
        if (!time.isValid()) return std::nullopt;
        const QDateTime out(date, time, Qt::UTC);
        if (!out.isValid()) return std::nullopt;
        return out;
    }

    // The zone a TZID parameter names: the file's own VTIMEZONE, else the system's zone of that name.
    icaltimezone* zoneOf(icalproperty* prop) {
        icalparameter* param = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER);
        const char* tzid = param ? icalparameter_get_tzid(param) : nullptr;
        if (!tzid || !*tzid) return nullptr;
        const QByteArray key(tzid);
        const auto known = m_zones.constFind(key);
        if (known != m_zones.cend()) return *known;
        icaltimezone* zone = icalcomponent_get_timezone(m_root, tzid);
        if (!zone && isZoneName(tzid)) zone = icaltimezone_get_builtin_timezone(tzid);
        if (zone && !hasSaneRules(zone)) zone = nullptr;
        m_zones.insert(key, zone);
        return zone;
    }

    icalcomponent* m_root;
    LocalClock m_clock;
    QHash<QByteArray, icaltimezone*> m_zones; // TZID → zone (null: taken as floating)
};

} // namespace

QString PimCalendar::fileName() {
    return QStringLiteral("calendar.ics");
}

QString PimCalendar::path() {
    const QString folder = pimFolder().trimmed();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(fileName());
}

void PimCalendar::prepareLibrary() {
    static const bool prepared = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)prepared;
}

PimCalendar::Month PimCalendar::readMonth(const QByteArray& bytes, int month, int year) {
    prepareLibrary();
    Month out;
    // The library reads up to the first NUL byte; a file holding one is no text file at all.
    if (bytes.contains('\0')) return out;
    const ComponentPtr root(icalparser_parse_string(bytes.constData()));
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) return out;
    out.readable = true;

    Reader reader(root.get());
    struct Found {
        Reader::Moment start;
        icalcomponent* event;
    };
    QList<Found> found;
    for (icalcomponent* e = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
        ++out.eventCount;
        icalproperty* dtstart = icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
        const std::optional<Reader::Moment> start = dtstart ? reader.moment(dtstart) : std::nullopt;
        if (!start) {
            ++out.unreadable;
            continue;
        }
        found.append({*start, e});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.start.instant < b.start.instant; });

    for (qsizetype i = 0; i < found.size(); ++i) {
        const QDate day = found[i].start.localDate;
        if (day.month() != month || day.year() != year) continue;
        icalcomponent* e = found[i].event;
        Appointment a;
        a.summary = textOf(icalcomponent_get_first_property(e, ICAL_SUMMARY_PROPERTY));
        a.description = textOf(icalcomponent_get_first_property(e, ICAL_DESCRIPTION_PROPERTY));
        a.start = Reader::localTime(found[i].start);
        a.end = reader.endOf(e, a.start);
        a.place = static_cast<int>(i) + 1;
        out.appointments.append(a);
    }
    return out;
}

} // namespace platform
