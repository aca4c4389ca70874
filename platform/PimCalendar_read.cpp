// Reading the appointments of one month from the PIM calendar file.
//
// The iCalendar library is used with care: it runs under the "C" locale, its errors are never fatal, a
// time is converted only when its fields are in range (the library converts impossible times without
// checking them, and some releases crash on them), components are never compared or normalised, a parse
// whose root is not a VCALENDAR (the library only warns about an END before its BEGIN) is no calendar,
// and the library never works out a recurrence or a zone: its iterator can spin through centuries inside
// one call, and its zones are expanded from their first year on (see PimCalendarRecurrence.h and
// PimCalendarZone.h, which do that work here, paid for from the read's budget).
#include "platform/PimCalendar.h"

#include "platform/OfficeProbe.h"
#include "platform/PimCalendarLibrary.h"
#include "platform/PimCalendarRecurrence.h"
#include "platform/PimCalendarZone.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <deque>
#include <libical/ical.h>
#include <memory>
#include <vector>

namespace platform {
namespace {

// The last year the library takes a time in (it calls later ones invalid).
constexpr int kLastYear = 3000;
// Components of real calendars nest three deep (an alarm in an event in the calendar), a few more in
// the extensions of some programs. The library frees a parsed file by recursion, one frame of the stack
// for each level: a file nested some hundred thousand deep would end the program.
constexpr int kDeepestNesting = 100;
// The work one read may do on recurrences, and on zones, in steps of PimCalendarRecurrence's budget;
// real files need a small part of it.
constexpr qint64 kRecurrenceSteps = 2000000;
constexpr qint64 kZoneSteps = 2000000;

using ComponentPtr = CalendarComponentPtr;

struct ParserFree {
    void operator()(icalparser* p) const { icalparser_free(p); }
};

// Hands the library's parser the text a piece at a time, as its own string reader does: each piece up
// to the next LF while an LF lies ahead, else up to the next CR (a file of some servers ends its lines
// with CR alone), which is given as an LF; at most the parser's buffer less one. Each line end is looked
// for once and remembered until it is passed: the library's reader looks for it from every piece to
// the end of the text, which makes a long line, or a file without LF, cost the square of its length; and
// it turns the last byte of a piece cut from a long line ended by CR into an LF, losing text.
class PieceReader {
public:
    explicit PieceReader(QByteArrayView text) : m_text(text), m_lastLf(text.lastIndexOf('\n')) {}

    static char* next(char* out, size_t size, void* reader) {
        return static_cast<PieceReader*>(reader)->piece(out, size);
    }

private:
    char* piece(char* out, size_t size) {
        if (m_pos >= m_text.size() || size < 2) return nullptr;
        const qsizetype lineEnd = m_pos <= m_lastLf ? nearest('\n', m_lf) : nearest('\r', m_cr);
        const qsizetype toEnd = lineEnd < m_text.size() ? lineEnd - m_pos + 1 : m_text.size() - m_pos;
        const qsizetype n = std::min(toEnd, qsizetype(size) - 1);
        std::memcpy(out, m_text.data() + m_pos, size_t(n));
        if (n == toEnd && lineEnd < m_text.size() && m_text[lineEnd] == '\r') out[n - 1] = '\n';
        out[n] = '\0';
        m_pos += n;
        return out;
    }
    // The nearest position at or after the current one of the character (the text's size when there is
    // none), remembered until it is passed.
    qsizetype nearest(char c, qsizetype& cached) const {
        if (cached < m_pos) {
            const void* hit = std::memchr(m_text.data() + m_pos, c, size_t(m_text.size() - m_pos));
            cached = hit ? static_cast<const char*>(hit) - m_text.data() : m_text.size();
        }
        return cached;
    }

    QByteArrayView m_text;
    qsizetype m_lastLf; // -1 when the text holds no LF
    qsizetype m_pos = 0;
    qsizetype m_lf = -1, m_cr = -1;
};

struct CharsFree {
    void operator()(char* s) const { icalmemory_free_buffer(s); }
};

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether an unfolded line opens (+1) or closes (-1) a component, read as the library's parser reads
// it: its name runs up to the first ";" or ":" outside double quotes, less the blanks after it.
int nestingStep(const char* line) {
    const char* end = line;
    for (bool quoted = false; *end; ++end) {
        if (*end == '"' && (end == line || end[-1] != '\\')) quoted = !quoted;
        if (!quoted && (*end == ';' || *end == ':') && (end == line || end[-1] != '\\')) break;
    }
    if (!*end) return 0;
    while (end > line && isAsciiSpace(end[-1]))
        --end;
    const QByteArrayView name(line, end - line);
    if (name.compare("BEGIN", Qt::CaseInsensitive) == 0) return 1;
    if (name.compare("END", Qt::CaseInsensitive) == 0) return -1;
    return 0;
}

// The calendar the text holds, parsed as the library parses a string (malformed data is no error, the
// text ends at a NUL byte, more than one component at the root are put under one of another kind), line
// by line so that the nesting is counted on the way: past kDeepestNesting the parse stops, and the file
// is damaged.
struct Parsed {
    ComponentPtr root;
    bool tooDeep = false;
};
Parsed parsed(const QByteArray& text) {
    PieceReader reader(QByteArrayView(text.constData(), qsizetype(std::strlen(text.constData()))));
    const std::unique_ptr<icalparser, ParserFree> parser(icalparser_new());
    icalparser_set_gen_data(parser.get(), &reader);
    const icalerrorstate malformed = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    Parsed out;
    // At least as deep as the parser's open components: it may close fewer than the lines' ENDs say.
    int depth = 0;
    for (;;) {
        const std::unique_ptr<char, CharsFree> line(icalparser_get_line(parser.get(), &PieceReader::next));
        if (!line) break;
        const int step = nestingStep(line.get());
        depth = std::max(0, depth + step);
        if (depth > kDeepestNesting) {
            out.root.reset();
            out.tooDeep = true;
            break;
        }
        ComponentPtr c(icalparser_add_line(parser.get(), line.get()));
        if (!c) continue;
        if (!out.root) {
            out.root = std::move(c);
        } else {
            if (icalcomponent_isa(out.root.get()) != ICAL_XROOT_COMPONENT) {
                ComponentPtr both(icalcomponent_new(ICAL_XROOT_COMPONENT));
                icalcomponent_add_component(both.get(), out.root.release());
                out.root = std::move(both);
            }
            icalcomponent_add_component(out.root.get(), c.release());
        }
    }
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, malformed);
    return out;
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
    // The machine's date and time at a moment, with its offset from UTC.
    QDateTime localAt(qint64 instant) {
        if (const std::optional<int> offset = steadyAround(instant))
            return QDateTime::fromMSecsSinceEpoch(instant, Qt::OffsetFromUTC, *offset);
        return QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC).toLocalTime();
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

// A date or a date and time as a file writes it: a wall-clock time of its zone, of UTC, or of no zone
// (floating, read on the machine's clock).
struct Time {
    qint64 wall = 0; // Recurrence::wallTime
    bool isDate = false;
    bool utc = false;
    CalendarZone* zone = nullptr;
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
            const Zone zone = zoneOf(prop);
            out.utc = zone.utc;
            out.zone = zone.rules;
        }
        return out;
    }

    // The moment of a time as written: its zone's time converted, a floating time or a date taken on the
    // machine's clock. None when it cannot be read.
    std::optional<Moment> momentOf(const Time& t) {
        qint64 utc = t.wall;
        bool onMachine = !t.utc;
        if (t.zone) {
            // A zone whose work ran out is read as no zone.
            if (const std::optional<int> offset = t.zone->offsetAt(t.wall, m_zoneBudget)) {
                utc = t.wall - *offset;
                onMachine = false;
            }
        }
        const QDate day = Recurrence::dayOf(utc);
        if (!day.isValid() || day.year() < 1) return std::nullopt;
        const QTime time = QTime::fromMSecsSinceStartOfDay(Recurrence::secondOf(utc) * 1000);
        if (onMachine) {
            const std::optional<qint64> instant = m_clock.instantOf(day, time);
            if (!instant) return std::nullopt;
            return Moment{*instant, day, time};
        }
        const qint64 instant = QDateTime(day, time, Qt::UTC).toMSecsSinceEpoch();
        return Moment{instant, m_clock.dateAt(instant), std::nullopt};
    }

    // The moment as the machine's date and time. Its offset from UTC is the clock's, so that the system
    // is asked only near a change of summer time: a month may hold thousands of occurrences.
    QDateTime localTime(const Moment& m) {
        if (!m.wallTime) return m_clock.localAt(m.instant);
        const qint64 wall = QDateTime(m.localDate, *m.wallTime, Qt::UTC).toMSecsSinceEpoch();
        return QDateTime(m.localDate, *m.wallTime, Qt::OffsetFromUTC, int((wall - m.instant) / 1000));
    }
    std::optional<QDateTime> localTime(icalproperty* prop) {
        const std::optional<Moment> m = moment(prop);
        if (!m) return std::nullopt;
        return localTime(*m);
    }
    QDateTime localAt(qint64 instant) { return m_clock.localAt(instant); }
    // A date and time on the machine's clock; one that does not exist there (the hour skipped for
    // summer time) as the system reads it.
    QDateTime localWall(const QDate& day, const QTime& time) {
        if (const std::optional<qint64> instant = m_clock.instantOf(day, time))
            return localTime(Moment{*instant, day, time});
        return QDateTime(day, time, Qt::LocalTime);
    }

    // DTEND, else the start plus DURATION, else the start.
    QDateTime endOf(icalcomponent* event, const Moment& startMoment) {
        const QDateTime start = localTime(startMoment);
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
        // The library reads no time past its last year: a duration past it gives no end.
        if (days > qint64(kLastYear) * 366 || secs > qint64(kLastYear) * 366 * 86400) return start;
        QDateTime end = days == 0 ? start : localWall(start.date().addDays(sign * days), start.time());
        if (secs != 0 && end.isValid()) end = localAt(end.toMSecsSinceEpoch() + sign * secs * 1000);
        // The library reads no time past its last year; an end it could not read back is none.
        const int endYear = end.date().year();
        return end.isValid() && endYear >= 1 && endYear <= kLastYear ? end : start;
    }

private:
    // The zone a TZID parameter names: the file's own VTIMEZONE, else the system's zone of that name.
    struct Zone {
        CalendarZone* rules = nullptr; // none: taken as floating
        bool utc = false;
    };
    Zone zoneOf(icalproperty* prop) {
        icalparameter* param = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER);
        const char* tzid = param ? icalparameter_get_tzid(param) : nullptr;
        if (!tzid || !*tzid) return {};
        const QByteArray key(tzid);
        const auto known = m_zones.constFind(key);
        if (known != m_zones.cend()) return *known;
        icaltimezone* zone = icalcomponent_get_timezone(m_root, tzid);
        if (!zone && isZoneName(tzid)) zone = icaltimezone_get_builtin_timezone(tzid);
        Zone out;
        if (zone == icaltimezone_get_utc_timezone()) {
            out.utc = true;
        } else if (icalcomponent* vtimezone = zone ? icaltimezone_get_component(zone) : nullptr) {
            if (std::unique_ptr<CalendarZone> rules = CalendarZone::of(vtimezone, m_zoneBudget)) {
                out.rules = rules.get();
                m_ownedZones.push_back(std::move(rules));
            }
        }
        m_zones.insert(key, out);
        return out;
    }

    icalcomponent* m_root;
    LocalClock m_clock;
    QHash<QByteArray, Zone> m_zones; // by TZID
    std::vector<std::unique_ptr<CalendarZone>> m_ownedZones;
    WorkBudget m_zoneBudget{kZoneSteps};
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

// A repeating appointment and its occurrences in one month: the first (DTSTART), those of its rules
// (RRULE) and dates (RDATE), less those its EXDATEs remove and those that another VEVENT of the same UID
// stands for with a RECURRENCE-ID (an occurrence moved or changed, read as an appointment of its own, or
// cancelled, read as nothing).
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

    // Bounds that keep a hostile rule (every second for centuries, a count of a billion, parts that never
    // meet) from keeping the read busy: the work on one rule and on all rules of a file, the occurrences
    // of one series in the month. Real series stay far below them.
    static constexpr qint64 kRuleSteps = 200000;
    static constexpr int kMonthOccurrences = 1000;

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

    Series(Reader& reader, icalcomponent* e, const Time& first, const Overrides& overrides)
        : m_reader(reader), m_event(e), m_first(first), m_overrides(overrides.of(e)) {
        for (icalproperty* p = icalcomponent_get_first_property(e, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(e, ICAL_EXDATE_PROPERTY))
            if (const std::optional<Time> t = reader.timeOf(p)) m_excluded.add(reader, *t);
    }

    // The starts of the occurrences whose day on the machine lies in the month, once each.
    QList<Reader::Moment> occurrences(int month, int year, WorkBudget& budget) {
        m_month = month;
        m_year = year;
        consider(m_first);
        for (icalproperty* p = icalcomponent_get_first_property(m_event, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(m_event, ICAL_RDATE_PROPERTY))
            if (const std::optional<Time> t = m_reader.timeOf(p)) consider(*t);
        // The rules are walked over the month and two days either side, in the series' own zone: a
        // zone's day may fall on another day here.
        const QDate firstDay(year, month, 1);
        const QDate from = firstDay.addDays(-2), to = firstDay.addMonths(1).addDays(1);
        if (!from.isValid() || from.year() < 1 || !to.isValid() || to.year() > kLastYear) return m_found;
        const qint64 windowStart = Recurrence::wallTime(from, 0);
        const qint64 windowEnd = Recurrence::wallTime(to, int(Recurrence::kDay - 1));
        for (icalproperty* p = icalcomponent_get_first_property(m_event, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(m_event, ICAL_RRULE_PROPERTY)) {
            if (m_found.size() >= kMonthOccurrences || budget.spent()) break;
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            const std::optional<Recurrence> recurrence = Recurrence::of(rule, m_first.wall, m_first.isDate);
            if (!recurrence) continue;
            const std::optional<Until> until = untilOf(rule.until);
            WorkBudget steps(std::min(kRuleSteps, budget.left()));
            const qint64 given = steps.left();
            recurrence->occurrences(windowStart, windowEnd, steps, [&](qint64 wall) {
                Time t = m_first;
                t.wall = wall;
                if (until && until->passed(m_reader, t)) return false;
                consider(t);
                return m_found.size() < kMonthOccurrences;
            });
            budget.spend(given - steps.left());
        }
        return m_found;
    }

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
        Until out{Time{*wall, until.is_date == 1, !until.is_date && icaltime_is_utc(until), nullptr}, {}};
        if (out.time.utc)
            if (const std::optional<Reader::Moment> m = m_reader.momentOf(out.time)) out.instant = m->instant;
        return out;
    }

    void consider(const Time& t) {
        if (m_found.size() >= kMonthOccurrences) return;
        const std::optional<Reader::Moment> m = m_reader.momentOf(t);
        if (!m || m->localDate.month() != m_month || m->localDate.year() != m_year) return;
        if (m_seen.contains(m->instant) || m_excluded.contains(t, *m)) return;
        if (m_overrides && m_overrides->contains(t, *m)) return;
        m_seen.insert(m->instant);
        m_found.append(*m);
    }

    Reader& m_reader;
    icalcomponent* m_event;
    Time m_first;
    const Excluded* m_overrides;
    Excluded m_excluded;
    int m_month = 0, m_year = 0;
    QSet<qint64> m_seen;
    QList<Reader::Moment> m_found;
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
    const Parsed parse = parsed(text);
    out.tooDeep = parse.tooDeep;
    const ComponentPtr& root = parse.root;
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) return out;
    out.readable = true;

    Reader reader(root.get());
    struct Found {
        Reader::Moment start;
        icalcomponent* event;
    };
    QList<Found> found;
    Series::Overrides overrides;
    for (icalcomponent* e = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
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
        found.append({*start, e});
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
    // series share its title and description: a month of an hourly series holds hundreds of them. They
    // are put in order by their moments, not moved about themselves.
    std::deque<Appointment> taken;
    std::vector<std::pair<qint64, size_t>> order; // moment, place in taken
    const auto take = [&](qint64 instant, const QDateTime& start, const QDateTime& end, const Appointment& texts,
                          int place) {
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
    WorkBudget budget(kRecurrenceSteps);
    for (qsizetype i = 0; i < found.size(); ++i) {
        const Found& f = found[i];
        icalcomponent* e = f.event;
        const bool repeats = Series::repeats(e);
        if (!repeats && !inMonth(f.start)) continue;
        icalproperty* dtstart = icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
        const Time first = *reader.timeOf(dtstart);
        const QDateTime start = reader.localTime(f.start);
        const QDateTime end = reader.endOf(e, f.start);
        Appointment texts;
        texts.summary = textOf(icalcomponent_get_first_property(e, ICAL_SUMMARY_PROPERTY), ValueLines::One);
        texts.description =
            textOf(icalcomponent_get_first_property(e, ICAL_DESCRIPTION_PROPERTY), ValueLines::Many);
        texts.allDay = first.isDate;
        if (!repeats) {
            take(f.start.instant, start, end, texts, int(i) + 1);
            continue;
        }
        // A series: each occurrence in the month, as long as the first one.
        const qint64 days = start.date().daysTo(end.date());
        const qint64 msecs = start.msecsTo(end);
        for (const Reader::Moment& m : Series(reader, e, first, overrides).occurrences(month, year, budget)) {
            const QDateTime at = reader.localTime(m);
            QDateTime until = first.isDate ? reader.localWall(at.date().addDays(days), at.time())
                                           : reader.localAt(m.instant + msecs);
            // As for a single event, an end past the library's last year is none.
            if (!until.isValid() || until.date().year() > kLastYear) until = at;
            take(m.instant, at, until, texts, placeOf(m.instant));
        }
    }
    std::sort(order.begin(), order.end());
    out.appointments.reserve(qsizetype(order.size()));
    for (const auto& [instant, index] : order)
        out.appointments.append(std::move(taken[index]));
    return out;
}

} // namespace platform
