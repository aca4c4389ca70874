#include "platform/PimCalendarParse.h"

#include <algorithm>
#include <cstring>
#include <libical/ical.h>
#include <memory>

namespace platform {
namespace {

struct ParserFree {
    void operator()(icalparser* p) const { icalparser_free(p); }
};
struct CharsFree {
    void operator()(char* s) const { icalmemory_free_buffer(s); }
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

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether an unfolded line opens (+1) or closes (-1) a component, and whether that is a calendar, read as
// the library's parser reads it: its name runs up to the first ";" or ":" outside double quotes, less the
// blanks after it; the component's name is its value.
struct Nesting {
    int step = 0;
    bool calendar = false;
};
Nesting nestingOf(const char* line) {
    const char* end = line;
    for (bool quoted = false; *end; ++end) {
        if (*end == '"' && (end == line || end[-1] != '\\')) quoted = !quoted;
        if (!quoted && (*end == ';' || *end == ':') && (end == line || end[-1] != '\\')) break;
    }
    if (!*end) return {};
    const char* valueStart = std::strchr(end, ':');
    while (end > line && isAsciiSpace(end[-1]))
        --end;
    const QByteArrayView name(line, end - line);
    Nesting out;
    if (name.compare("BEGIN", Qt::CaseInsensitive) == 0) out.step = 1;
    if (name.compare("END", Qt::CaseInsensitive) == 0) out.step = -1;
    if (out.step != 0 && valueStart)
        out.calendar =
            QByteArrayView(valueStart + 1).trimmed().compare("VCALENDAR", Qt::CaseInsensitive) == 0;
    return out;
}

// The mark some programs write at the start of a file of UTF-8 ("UTF-8 with signature"); files joined one
// after the other carry it at the start of each.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// A line without the mark at its start.
void dropByteOrderMark(char* line) {
    if (std::strncmp(line, kByteOrderMark, 3) == 0) std::memmove(line, line + 3, std::strlen(line + 3) + 1);
}

} // namespace

ParsedCalendar parseCalendar(const QByteArray& text) {
    QByteArrayView body(text.constData(), qsizetype(std::strlen(text.constData())));
    if (body.startsWith(kByteOrderMark)) body = body.sliced(3);
    PieceReader reader(body);
    const std::unique_ptr<icalparser, ParserFree> parser(icalparser_new());
    icalparser_set_gen_data(parser.get(), &reader);
    const icalerrorstate malformed = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    ParsedCalendar out;
    // At least as deep as the parser's open components: it may close fewer than the lines' ENDs say.
    int depth = 0;
    int calendars = 0;         // opened at the root
    bool calendarOpen = false; // the component open at the root is a calendar
    bool unopened = false;     // an END with nothing open
    bool tooDeep = false;
    const auto add = [&](char* line) {
        CalendarComponentPtr c(icalparser_add_line(parser.get(), line));
        if (!c) return;
        if (!out.root) {
            out.root = std::move(c);
        } else {
            if (icalcomponent_isa(out.root.get()) != ICAL_XROOT_COMPONENT) {
                CalendarComponentPtr both(icalcomponent_new(ICAL_XROOT_COMPONENT));
                icalcomponent_add_component(both.get(), out.root.release());
                out.root = std::move(both);
            }
            icalcomponent_add_component(out.root.get(), c.release());
        }
    };
    for (;;) {
        const std::unique_ptr<char, CharsFree> line(icalparser_get_line(parser.get(), &PieceReader::next));
        if (!line) break;
        dropByteOrderMark(line.get());
        const Nesting nesting = nestingOf(line.get());
        if (nesting.step > 0 && depth == 0) {
            calendarOpen = nesting.calendar;
            calendars += nesting.calendar ? 1 : 0;
        }
        if (nesting.step < 0 && depth == 0) unopened = true;
        depth = std::max(0, depth + nesting.step);
        if (depth > kDeepestCalendarNesting) {
            out.root.reset();
            tooDeep = true;
            break;
        }
        add(line.get());
    }
    // A file that ends with its last calendar open and nothing inside it: only the calendar's closing line
    // is missing (a copy stopped just short of its end). Every entry of it is whole, and it is read.
    if (!tooDeep && depth == 1 && calendarOpen && !unopened) {
        char end[] = "END:VCALENDAR";
        add(end);
        depth = 0;
        out.endMissing = true;
    }
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, malformed);
    using Fault = PimCalendar::Fault;
    if (icalcomponent* root = out.root.get()) {
        if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) out.calendars.push_back(root);
        if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT)
            for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
                 c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT))
                if (icalcomponent_isa(c) == ICAL_VCALENDAR_COMPONENT) out.calendars.push_back(c);
    }
    // A stream of calendars (RFC 5545 3.4: one or more, one after the other) has nothing else at its root,
    // and no line closes what it never opened.
    const bool stream =
        out.calendars.size() > 1 && !unopened && depth == 0 &&
        int(out.calendars.size()) == icalcomponent_count_components(out.root.get(), ICAL_ANY_COMPONENT);
    if (tooDeep)
        out.fault = Fault::TooDeep;
    else if (out.root && (icalcomponent_isa(out.root.get()) == ICAL_VCALENDAR_COMPONENT || stream))
        out.fault = Fault::None;
    else if (std::all_of(body.cbegin(), body.cend(), isAsciiSpace))
        out.fault = Fault::Empty;
    else if (calendars == 0)
        out.fault = Fault::NoCalendar;
    else
        out.fault = Fault::CutShort;
    if (out.fault != Fault::None) {
        out.calendars.clear();
        out.endMissing = false;
    }
    return out;
}

} // namespace platform
