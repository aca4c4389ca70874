#pragma once

#include "platform/PimCalendar.h"
#include "platform/PimCalendarLibrary.h"

#include <QByteArray>
#include <vector>

// The calendar file parsed as the iCalendar library parses a string (malformed data is no error, the text
// ends at a NUL byte, more than one component at the root are put under one of another kind), fed to it
// line by line so that the nesting is counted on the way, and what the lines tell of a file that gives no
// calendar. A UTF-8 byte-order mark at the start of a line is no part of it; a stream of calendars one
// after the other is read as each of them; a file that ends with only its last "END:VCALENDAR" missing is
// read as if it were there.
namespace platform {

struct ParsedCalendar {
    CalendarComponentPtr root;
    // Why there is no calendar (None when there is one).
    PimCalendar::Fault fault = PimCalendar::Fault::None;
    // The calendars, in file order: the root, or each calendar of a stream under it.
    std::vector<icalcomponent*> calendars;
    // The last calendar's closing line was missing.
    bool endMissing = false;
};
// Components of real calendars nest three deep (an alarm in an event in the calendar), a few more in
// the extensions of some programs. The library frees a parsed file by recursion, one frame of the stack
// for each level: a file nested some hundred thousand deep would end the program. Past this depth the
// parse stops, and the file is damaged.
constexpr int kDeepestCalendarNesting = 100;
ParsedCalendar parseCalendar(const QByteArray& text);

} // namespace platform
