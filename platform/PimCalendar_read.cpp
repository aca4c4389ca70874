// Reading the appointments of one month from the PIM calendar file.
//
// The iCalendar library is used with care: it runs under the "C" locale, its errors are never fatal, a
// time is converted only when its fields are in range (the library converts impossible times without
// checking them, and some releases crash on them), components are never compared or normalised, a parse
// whose root is neither a VCALENDAR nor a stream of them (the library only warns about an END before its
// BEGIN) is no calendar, and the library never works out a recurrence or a zone: its iterator can spin
// through centuries inside one call, and its zones are expanded from their first year on (see
// PimCalendarRecurrence.h and PimCalendarZone.h, which do that work here).
//
// Each part of the file pays for its own work: a series and a zone each get a budget of their own, in
// proportion to their own text and to what the month needs of them, and no part can spend another's. A
// part that reaches its bound loses only its own occurrences (a zone's times are read on the machine's
// clock), and the month says how many were cut and names their appointments.
#include "platform/PimCalendar.h"

#include "platform/OfficeProbe.h"
#include "platform/PimCalendarClock.h"
#include "platform/PimCalendarLibrary.h"
#include "platform/PimCalendarParse.h"
#include "platform/PimCalendarRecurrence.h"
#include "platform/PimCalendarZone.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <libical/ical.h>
#include <memory>
#include <vector>

namespace platform {
namespace {

// The last year the library takes a time in (it calls later ones invalid).
constexpr int kLastYear = 3000;
// The work of a series and of a zone, in steps of PimCalendarRecurrence's budget: what a month of a part
// needs whatever its size, and more for each byte of its text (longer lists of a rule, more rules, more
// observances may cost more). Real parts need a small part of it: a COUNT is counted by arithmetic, a
// month asks a rule for one occurrence a day, a zone works out the years around the month.
constexpr qint64 kSeriesSteps = 20000;
constexpr qint64 kZoneSteps = 20000;
constexpr qint64 kStepsPerByte = 16;
// Seconds from the first day that Recurrence numbers to 1 January 1970.
const qint64 kEpochWall = Recurrence::wallTime(QDate(1970, 1, 1), 0);

struct CharsFree {
    void operator()(char* s) const { icalmemory_free_buffer(s); }
};

// The length of a component's text as the library writes it.
qint64 textSize(icalcomponent* c) {
    const std::unique_ptr<char, CharsFree> text(icalcomponent_as_ical_string_r(c));
    return text ? qint64(std::strlen(text.get())) : 0;
}

// The value of a property as text: a TEXT value unescaped, any other kind as the file wrote it; stored as
// every text read from a file is, composed and without control characters.
QString textOf(icalproperty* prop, ValueLines lines) {
    if (!prop) return {};
    icalvalue* value = icalproperty_get_value(prop);
    if (!value) return {};
    if (icalvalue_isa(value) == ICAL_TEXT_VALUE) {
        const char* text = icalvalue_get_text(value);
        return text ? importedText(decodeText(QByteArray(text)), lines) : QString();
    }
    const std::unique_ptr<char, CharsFree> text(icalvalue_as_ical_string_r(value));
    return text ? importedText(decodeText(QByteArray(text.get())), lines) : QString();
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

// A date or a date and time as a file writes it: a wall-clock time of its zone, of UTC, or of no zone
// (floating, read on the machine's clock).
struct Time {
    qint64 wall = 0; // Recurrence::wallTime
    bool isDate = false;
    bool utc = false;
    CalendarZone* zone = nullptr;
    bool unknownZone = false; // it names a zone that neither the file nor the system knows
};

class Reader {
public:
    Reader(int month, int year)
        : m_near{Recurrence::wallTime(QDate(year, month, 1).addDays(-3), 0),
                 Recurrence::wallTime(QDate(year, month, 1).addMonths(1).addDays(2),
                                      int(Recurrence::kDay - 1))} {}

    // The moment a DTSTART or DTEND names and its date on the machine.
    struct Moment {
        qint64 instant = 0; // milliseconds since the epoch
        QDate localDate;
        // A floating time the machine's clock shows: the time of day as written, on localDate.
        std::optional<QTime> wallTime;
    };
    // None when it cannot be read.
    std::optional<Moment> moment(icalproperty* prop) {
        const std::optional<Time> t = timeOf(prop);
        if (!t) return std::nullopt;
        return momentOf(*t);
    }

    // The date or date and time a property holds (DTSTART, RDATE, EXDATE, RECURRENCE-ID), as written,
    // with the zone its TZID names; none when it holds no such value.
    std::optional<Time> timeOf(icalproperty* prop) {
        icalvalue* value = icalproperty_get_value(prop);
        if (!value) return std::nullopt;
        icaltimetype t;
        switch (icalvalue_isa(value)) {
        case ICAL_DATE_VALUE:
            t = icalvalue_get_date(value);
            break;
        case ICAL_DATETIME_VALUE:
            t = icalvalue_get_datetime(value);
            break;
        case ICAL_PERIOD_VALUE: // an RDATE of a period starts the occurrence
            t = icalvalue_get_period(value).start;
            break;
        case ICAL_DATETIMEPERIOD_VALUE: {
            const icaldatetimeperiodtype p = icalvalue_get_datetimeperiod(value);
            t = icalperiodtype_is_null_period(p.period) ? p.time : p.period.start;
            break;
        }
        default:
            return std::nullopt;
        }
        if (!icaltime_is_valid_time(t) || icaltime_is_null_time(t)) return std::nullopt;
        const std::optional<qint64> wall = Recurrence::wallOf(t);
        if (!wall) return std::nullopt;
        Time out{*wall, t.is_date == 1, !t.is_date && icaltime_is_utc(t), nullptr};
        if (!out.isDate && !out.utc) {
            out.zone = zoneOf(prop);
            out.unknownZone = !out.zone && hasZone(prop);
        }
        return out;
    }

    // The moment of a time as written: a date is its day on the machine; a time of a zone is converted (a
    // zone that cannot be worked out is read as no zone); a floating time is read on the machine's clock.
    // Unless `exact` is asked for, times so far from the month that no offset of their zone could bring
    // them near it are converted by an offset of the zone, not worked out: they only tell the order of
    // appointments outside the month. None when it cannot be read.
    std::optional<Moment> momentOf(const Time& t, bool exact = false) {
        const QDate day = Recurrence::dayOf(t.wall);
        if (!day.isValid() || day.year() < 1) return std::nullopt;
        if (t.isDate) return Moment{m_clock.startOfDay(day), day, std::nullopt};
        qint64 utc = t.wall;
        bool onMachine = !t.utc;
        if (CalendarZone* zone = usable(t.zone)) {
            const bool near =
                exact || zone->isSystem() ||
                (t.wall >= m_near.first - 2 * zone->widest() && t.wall <= m_near.second + 2 * zone->widest());
            if (const std::optional<int> offset = near ? zone->offsetAt(t.wall) : zone->usualOffset()) {
                utc = t.wall - *offset;
                onMachine = false;
            }
        }
        if (onMachine) {
            const QTime time = QTime::fromMSecsSinceStartOfDay(Recurrence::secondOf(t.wall) * 1000);
            const MachineClock::Instant instant = m_clock.instantOf(day, time);
            if (!instant.exists) return Moment{instant.msecs, m_clock.dateAt(instant.msecs), std::nullopt};
            return Moment{instant.msecs, day, time};
        }
        const qint64 instant = (utc - kEpochWall) * 1000;
        return Moment{instant, m_clock.dateAt(instant), std::nullopt};
    }

    // How long an appointment lasts, each occurrence of a series as its first (RFC 5545 3.8.5.3): DTEND's
    // exact time after DTSTART (for dates, whole days); a DURATION's days and weeks nominal, the same time
    // of day so many days on in the start's zone, and its hours, minutes and seconds exact (3.3.6).
    struct Length {
        qint64 days = 0;
        qint64 msecs = 0;
    };
    Length lengthOf(icalcomponent* event, const Time& first) {
        if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
            const std::optional<Time> end = timeOf(p);
            if (!end) return {};
            if (first.isDate && end->isDate)
                return {Recurrence::dayOf(first.wall).daysTo(Recurrence::dayOf(end->wall)), 0};
            const std::optional<Moment> from = momentOf(first, true), to = momentOf(*end, true);
            if (!from || !to) return {};
            return {0, to->instant - from->instant};
        }
        icalproperty* p = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY);
        if (!p || !icalproperty_get_value(p)) return {};
        const icaldurationtype d = icalproperty_get_duration(p);
        if (icaldurationtype_is_bad_duration(d)) return {};
        const qint64 sign = d.is_neg ? -1 : 1;
        const qint64 days = static_cast<qint64>(d.weeks) * 7 + d.days;
        const qint64 secs =
            static_cast<qint64>(d.hours) * 3600 + static_cast<qint64>(d.minutes) * 60 + d.seconds;
        // The library reads no time past its last year: a duration past it gives no end.
        if (days > qint64(kLastYear) * 366 || secs > qint64(kLastYear) * 366 * 86400) return {};
        return {sign * days, sign * secs * 1000};
    }
    // The end of an occurrence of a series whose first start is `first`, starting at `start`: the start
    // when it cannot be read.
    QDateTime endOf(const Time& first, const Moment& start, const Length& length) {
        QDateTime end = localTime(start);
        if (length.days != 0) {
            Time t = first;
            t.wall = first.isDate ? Recurrence::wallTime(start.localDate.addDays(length.days), 0)
                                  : wallAt(first, start.instant) + length.days * Recurrence::kDay;
            const std::optional<Moment> m = momentOf(t, true);
            end = m ? localTime(*m) : QDateTime();
        }
        if (length.msecs != 0 && end.isValid()) end = localAt(end.toMSecsSinceEpoch() + length.msecs);
        // The library reads no time past its last year; an end it could not read back is none.
        const int endYear = end.date().year();
        return end.isValid() && endYear >= 1 && endYear <= kLastYear ? end : localTime(start);
    }

    // The wall-clock time, as a series' first start `like` counts them, at a moment.
    qint64 wallAt(const Time& like, qint64 instant) {
        const qint64 utc = kEpochWall + instant / 1000;
        if (CalendarZone* zone = usable(like.zone)) {
            if (const std::optional<qint64> wall = zone->wallAt(utc)) return *wall;
        }
        if (like.utc) return utc;
        // A floating time, or one of a zone that could not be worked out: the machine's clock.
        const QDateTime local = m_clock.localAt(instant);
        return Recurrence::wallTime(local.date(), local.time().msecsSinceStartOfDay() / 1000);
    }
    // The times the clocks skip in a series' zone: none for dates and UTC.
    SkippedTimes* skippedOf(const Time& t) {
        if (t.isDate || t.utc) return nullptr;
        if (CalendarZone* zone = usable(t.zone)) return zone;
        if (!m_machine) m_machine = CalendarZone::system(MachineClock::zone());
        return m_machine.get();
    }

    // The moment as the machine's date and time. Its offset from UTC is the clock's, so that the system
    // is asked only near a change of summer time: a month may hold thousands of occurrences.
    QDateTime localTime(const Moment& m) {
        if (!m.wallTime) return m_clock.localAt(m.instant);
        const qint64 wall = QDateTime(m.localDate, *m.wallTime, Qt::UTC).toMSecsSinceEpoch();
        return QDateTime(m.localDate, *m.wallTime, Qt::OffsetFromUTC, int((wall - m.instant) / 1000));
    }
    QDateTime localAt(qint64 instant) { return m_clock.localAt(instant); }
    qint64 startOfDay(const QDate& day) { return m_clock.startOfDay(day); }

    // Whether a time was read on the machine's clock for a zone that it names but that could not be worked
    // out.
    bool readOnMachine(const Time& t) const { return t.unknownZone || (t.zone && t.zone->broken()); }

    // The zones named by times of the file that could not be worked out: their times read on the machine's
    // clock.
    int cutZones() const {
        int n = 0;
        for (const Zone& z : m_zones)
            n += !z.utc && (!z.rules || z.rules->broken()) ? 1 : 0;
        return n;
    }

private:
    // The zone a TZID parameter names: the file's own VTIMEZONE, else the system's zone of that name.
    struct Zone {
        CalendarZone* rules = nullptr; // none: taken as floating
        bool utc = false;
    };
    static const char* tzidOf(icalproperty* prop) {
        icalparameter* param = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER);
        const char* tzid = param ? icalparameter_get_tzid(param) : nullptr;
        return tzid && *tzid ? tzid : nullptr;
    }
    static bool hasZone(icalproperty* prop) { return tzidOf(prop) != nullptr; }
    CalendarZone* zoneOf(icalproperty* prop) {
        const char* tzid = tzidOf(prop);
        if (!tzid) return nullptr;
        // The zones a calendar defines are its own: each calendar of a stream has its own.
        icalcomponent* component = icalproperty_get_parent(prop);
        icalcomponent* calendar = component ? icalcomponent_get_parent(component) : nullptr;
        const ZoneKey key{calendar, QByteArray(tzid)};
        const auto known = m_zones.constFind(key);
        if (known != m_zones.cend()) return known->rules;
        Zone out;
        std::unique_ptr<CalendarZone> rules;
        icaltimezone* own = calendar ? icalcomponent_get_timezone(calendar, tzid) : nullptr;
        if (own) {
            if (icalcomponent* vtimezone = icaltimezone_get_component(own))
                rules = CalendarZone::of(vtimezone, kZoneSteps + kStepsPerByte * textSize(vtimezone));
        } else if (isZoneName(tzid)) {
            // The system's zone data, read by Qt: the library would load every zone it is asked for into
            // memory it keeps for the life of the program.
            rules = CalendarZone::system(QTimeZone(key.second));
        }
        // A zone of Windows by its name ("W. Europe Standard Time"), as Outlook writes it without a
        // VTIMEZONE: the zone Qt's table gives for it.
        if (!own && !rules) {
            const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(key.second);
            if (!iana.isEmpty()) rules = CalendarZone::system(QTimeZone(iana));
        }
        if (rules) {
            out.rules = rules.get();
            m_ownedZones.push_back(std::move(rules));
        }
        m_zones.insert(key, out);
        return out.rules;
    }
    static CalendarZone* usable(CalendarZone* zone) { return zone && !zone->broken() ? zone : nullptr; }

    // The wall-clock times the month needs worked out exactly: its days and a few around them.
    std::pair<qint64, qint64> m_near;
    MachineClock m_clock;
    using ZoneKey = std::pair<icalcomponent*, QByteArray>; // calendar, TZID
    QHash<ZoneKey, Zone> m_zones;
    std::vector<std::unique_ptr<CalendarZone>> m_ownedZones;
    std::unique_ptr<CalendarZone> m_machine; // the times the machine's clock skips
};

// Occurrences left out of a series: by moment, or by day for a date given to a series of times.
struct Excluded {
    QSet<qint64> instants;
    QSet<QDate> days;

    void add(Reader& reader, const Time& t) {
        if (t.isDate) {
            days.insert(Recurrence::dayOf(t.wall));
        } else if (const std::optional<Reader::Moment> m = reader.momentOf(t)) {
            instants.insert(m->instant);
        }
    }
    bool contains(const Time& t, const Reader::Moment& m) const {
        return instants.contains(m.instant) || (!days.isEmpty() && days.contains(Recurrence::dayOf(t.wall)));
    }
};

// A repeating appointment and its first occurrence of each day of one month: the first (DTSTART), those
// of its rules (RRULE) and dates (RDATE), less those its EXDATEs remove and those that another VEVENT of
// the same UID stands for with a RECURRENCE-ID (an occurrence moved or changed, read as an appointment of
// its own, or cancelled, read as nothing). The later occurrences of a day are not kept: the import takes
// one event of a title and description a day, so they are its duplicates, and a series of every minute
// would otherwise hold forty thousand of a month. The series' work is paid from its own budget.
class Series {
public:
    // The occurrences that VEVENTs with a RECURRENCE-ID stand for, by UID.
    class Overrides {
    public:
        void add(Reader& reader, icalcomponent* e) {
            icalproperty* id = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY);
            const char* uid = icalcomponent_get_uid(e);
            if (!id || !uid) return;
            if (const std::optional<Time> t = reader.timeOf(id)) m_byUid[QByteArray(uid)].add(reader, *t);
        }
        const Excluded* of(icalcomponent* e) const {
            const char* uid = icalcomponent_get_uid(e);
            if (!uid) return nullptr;
            const auto it = m_byUid.constFind(QByteArray(uid));
            return it == m_byUid.cend() ? nullptr : &*it;
        }

    private:
        QHash<QByteArray, Excluded> m_byUid;
    };

    // A VEVENT that stands for an occurrence the organiser cancelled (Google, Exchange and phone
    // calendars write one with STATUS:CANCELLED rather than an EXDATE): it only takes its occurrence out
    // of the series and is no appointment itself, whatever start it gives.
    static bool cancelsOccurrence(icalcomponent* e) {
        return icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY) &&
               icalcomponent_get_status(e) == ICAL_STATUS_CANCELLED;
    }

    // A VEVENT with a rule or dates of its own repeats; one that stands for an occurrence does not.
    static bool repeats(icalcomponent* e) {
        if (icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY)) return false;
        return icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY) ||
               icalcomponent_get_first_property(e, ICAL_RDATE_PROPERTY);
    }

    Series(Reader& reader, icalcomponent* e, const Time& first, const Overrides& overrides, int month,
           int year)
        : m_reader(reader), m_event(e), m_first(first), m_overrides(overrides.of(e)),
          m_budget(kSeriesSteps + kStepsPerByte * textSize(e)), m_firstDay(year, month, 1),
          m_lastDay(m_firstDay.addMonths(1).addDays(-1)) {
        for (icalproperty* p = icalcomponent_get_first_property(e, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(e, ICAL_EXDATE_PROPERTY))
            if (const std::optional<Time> t = reader.timeOf(p)) m_excluded.add(reader, *t);
    }

    // The first occurrence of each day of the month on the machine, in start order.
    QList<Reader::Moment> occurrences() {
        consider(m_first);
        for (icalproperty* p = icalcomponent_get_first_property(m_event, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(m_event, ICAL_RDATE_PROPERTY))
            if (const std::optional<Time> t = m_reader.timeOf(p)) consider(*t);
        // The rules are walked over the month and two days either side, in the series' own zone: a
        // zone's day may fall on another day here.
        const QDate from = m_firstDay.addDays(-2), to = m_lastDay.addDays(2);
        if (from.isValid() && from.year() >= 1 && to.isValid() && to.year() <= kLastYear) {
            const qint64 windowStart = Recurrence::wallTime(from, 0);
            const qint64 windowEnd = Recurrence::wallTime(to, int(Recurrence::kDay - 1));
            SkippedTimes* skipped = m_reader.skippedOf(m_first);
            for (icalproperty* p = icalcomponent_get_first_property(m_event, ICAL_RRULE_PROPERTY); p;
                 p = icalcomponent_get_next_property(m_event, ICAL_RRULE_PROPERTY)) {
                if (m_budget.spent()) break;
                const icalrecurrencetype rule = icalproperty_get_rrule(p);
                const std::optional<Recurrence> recurrence =
                    Recurrence::of(rule, m_first.wall, m_first.isDate, m_budget);
                if (!recurrence) continue;
                m_until = untilOf(rule.until);
                recurrence->occurrences(
                    windowStart, windowEnd, m_budget, [this](qint64 wall) { return wanted(wall); }, skipped);
            }
        }
        QList<Reader::Moment> out;
        for (const std::optional<Reader::Moment>& m : m_days)
            if (m) out.append(*m);
        std::sort(out.begin(), out.end(),
                  [](const Reader::Moment& a, const Reader::Moment& b) { return a.instant < b.instant; });
        return out;
    }
    // Its work reached its bound: some of its occurrences may be missing.
    bool cut() const { return m_budget.spent(); }

private:
    // A rule's UNTIL, which is inclusive: by day for a date, by moment for UTC, else as written in the
    // series' zone.
    struct Until {
        Time time;
        std::optional<qint64> instant;
        bool passed(Reader& reader, const Time& t) const {
            if (time.isDate || t.isDate) return Recurrence::dayOf(t.wall) > Recurrence::dayOf(time.wall);
            if (time.utc) {
                const std::optional<Reader::Moment> at = reader.momentOf(t);
                return instant && at && at->instant > *instant;
            }
            return t.wall > time.wall;
        }
    };
    std::optional<Until> untilOf(const icaltimetype& until) const {
        if (icaltime_is_null_time(until)) return std::nullopt;
        const std::optional<qint64> wall = Recurrence::wallOf(until);
        if (!wall) return std::nullopt;
        Until out{Time{*wall, until.is_date == 1, !until.is_date && icaltime_is_utc(until)}, {}};
        if (out.time.utc)
            if (const std::optional<Reader::Moment> m = m_reader.momentOf(out.time)) out.instant = m->instant;
        return out;
    }

    // What a rule's walk wants after an occurrence: the month's first day when it lies before the month,
    // the next day once the occurrence is its day's first, the next occurrence else.
    qint64 wanted(qint64 wall) {
        Time t = m_first;
        t.wall = wall;
        if (m_until && m_until->passed(m_reader, t)) return Recurrence::kStop;
        const std::optional<Reader::Moment> m = m_reader.momentOf(t);
        if (!m) return wall + 1;
        if (m->localDate > m_lastDay) return Recurrence::kStop;
        if (m->localDate < m_firstDay) return std::max(wall + 1, wallOfDay(m_firstDay));
        if (!consider(t, *m)) return wall + 1;
        return std::max(wall + 1, wallOfDay(m->localDate.addDays(1)));
    }
    // The series' wall-clock time when a day begins on the machine.
    qint64 wallOfDay(const QDate& day) {
        if (m_first.isDate) return Recurrence::wallTime(day, 0);
        return m_reader.wallAt(m_first, m_reader.startOfDay(day));
    }

    bool consider(const Time& t) {
        const std::optional<Reader::Moment> m = m_reader.momentOf(t);
        return m && consider(t, *m);
    }
    // Keeps an occurrence that is the first of its day so far; true when the day has its first now.
    bool consider(const Time& t, const Reader::Moment& m) {
        if (m.localDate < m_firstDay || m.localDate > m_lastDay) return false;
        if (m_excluded.contains(t, m)) return false;
        if (m_overrides && m_overrides->contains(t, m)) return false;
        std::optional<Reader::Moment>& day = m_days[size_t(m.localDate.day())];
        if (!day || m.instant < day->instant) day = m;
        return true;
    }

    Reader& m_reader;
    icalcomponent* m_event;
    Time m_first;
    const Excluded* m_overrides;
    Excluded m_excluded;
    WorkBudget m_budget;
    QDate m_firstDay, m_lastDay;
    std::optional<Until> m_until;
    std::array<std::optional<Reader::Moment>, 32> m_days{}; // by day of the month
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
    const CalendarLibraryLocale names;
    Month out;
    // The library reads up to the first NUL byte, and would lose every event after one: the stray control
    // characters go before it parses the file (a NUL with them), as they would go from its values after.
    // A word processor's line break and page break stay for the values to take by what they hold.
    const QByteArray text = withoutStrayControlsButBreaks(bytes);
    const ParsedCalendar parse = parseCalendar(text);
    out.fault = parse.fault;
    out.tooDeep = parse.fault == Fault::TooDeep;
    if (parse.fault != Fault::None) return out;
    out.readable = true;
    out.calendarCount = int(parse.calendars.size());
    out.endMissing = parse.endMissing;
    const QDate firstDay(year, month, 1);
    if (!firstDay.isValid()) return out;

    Reader reader(month, year);
    struct Found {
        Reader::Moment start;
        icalcomponent* event;
        int fileOrder;
    };
    QList<Found> found;
    Series::Overrides overrides;
    std::vector<icalcomponent*> events;
    for (icalcomponent* calendar : parse.calendars)
        for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
            events.push_back(e);
    for (icalcomponent* e : events) {
        ++out.eventCount;
        if (Series::cancelsOccurrence(e)) {
            overrides.add(reader, e);
            continue;
        }
        icalproperty* dtstart = icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
        const std::optional<Reader::Moment> start = dtstart ? reader.moment(dtstart) : std::nullopt;
        if (!start) {
            ++out.unreadable;
            continue;
        }
        found.append({*start, e, out.eventCount});
        overrides.add(reader, e);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.start.instant < b.start.instant; });
    std::vector<qint64> starts;
    starts.reserve(size_t(found.size()));
    for (const Found& f : found)
        starts.push_back(f.start.instant);

    // Each appointment with its moment. A single event's place is its own in start order; an occurrence
    // of a series takes the place of the last event that starts at or before it. The occurrences of a
    // series share its title and description. They are put in order by their moments, not moved about
    // themselves.
    std::deque<Appointment> taken;
    std::vector<std::pair<qint64, size_t>> order; // moment, place in taken
    const auto take = [&](qint64 instant, const QDateTime& start, const QDateTime& end,
                          const Appointment& texts, int place) {
        order.emplace_back(instant, taken.size());
        Appointment& a = taken.emplace_back(texts);
        a.start = start;
        a.end = end;
        a.place = place;
    };
    const auto inMonth = [month, year](const Reader::Moment& m) {
        return m.localDate.month() == month && m.localDate.year() == year;
    };

    const auto placeOf = [&starts](qint64 instant) {
        const auto atOrBefore = std::upper_bound(starts.cbegin(), starts.cend(), instant) - starts.cbegin();
        return int(std::clamp<qsizetype>(atOrBefore, 1, qsizetype(starts.size())));
    };
    // The cut series and the appointments read on the machine's clock for want of their zone, with their
    // places in the file.
    struct Titled {
        int fileOrder;
        QString title;
    };
    QList<Titled> cutSeries, onMachine;
    for (qsizetype i = 0; i < found.size(); ++i) {
        const Found& f = found[i];
        icalcomponent* e = f.event;
        const bool repeats = Series::repeats(e);
        if (!repeats && !inMonth(f.start)) continue;
        icalproperty* dtstart = icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
        const Time first = *reader.timeOf(dtstart);
        const Reader::Length length = reader.lengthOf(e, first);
        Appointment texts;
        texts.summary = textOf(icalcomponent_get_first_property(e, ICAL_SUMMARY_PROPERTY), ValueLines::One);
        texts.description =
            textOf(icalcomponent_get_first_property(e, ICAL_DESCRIPTION_PROPERTY), ValueLines::Many);
        texts.allDay = first.isDate;
        const qsizetype before = qsizetype(taken.size());
        bool cut = false;
        if (!repeats) {
            take(f.start.instant, reader.localTime(f.start), reader.endOf(first, f.start, length), texts,
                 int(i) + 1);
        } else {
            // A series: its first occurrence of each day of the month, each as long as the first.
            Series series(reader, e, first, overrides, month, year);
            for (const Reader::Moment& m : series.occurrences())
                take(m.instant, reader.localTime(m), reader.endOf(first, m, length), texts,
                     placeOf(m.instant));
            cut = series.cut();
        }
        if (cut) cutSeries.append({f.fileOrder, texts.summary});
        if (qsizetype(taken.size()) > before) {
            icalproperty* dtend = icalcomponent_get_first_property(e, ICAL_DTEND_PROPERTY);
            const std::optional<Time> last = dtend ? reader.timeOf(dtend) : std::nullopt;
            if (reader.readOnMachine(first) || (last && reader.readOnMachine(*last)))
                onMachine.append({f.fileOrder, texts.summary});
        }
    }
    out.cutSeries = int(cutSeries.size());
    const auto titles = [](QList<Titled> titled) {
        std::sort(titled.begin(), titled.end(),
                  [](const Titled& a, const Titled& b) { return a.fileOrder < b.fileOrder; });
        QStringList out;
        for (const Titled& t : titled)
            out.append(t.title);
        return out;
    };
    out.cutSeriesTitles = titles(cutSeries);
    out.cutZoneTitles = titles(onMachine);
    out.cutZones = reader.cutZones();
    std::sort(order.begin(), order.end());
    out.appointments.reserve(qsizetype(order.size()));
    for (const auto& [instant, index] : order)
        out.appointments.append(std::move(taken[index]));
    return out;
}

} // namespace platform
