#pragma once

#include <libical/ical.h>
#include <locale.h>
#include <memory>

// What the reading and the writing of the calendar file share about the iCalendar library.
namespace platform {

struct CalendarComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using CalendarComponentPtr = std::unique_ptr<icalcomponent, CalendarComponentFree>;

// Runs the library under the C library's "C" locale on this thread while it lives. The library compares
// the names of a file ("BEGIN", "DESCRIPTION", "TZID", "FREQ", "DAILY") with strcasecmp and changes
// their case with tolower and toupper, which follow the program's locale; the program takes its locale
// from the desktop, and under a Turkish one "i" and "I" are no pair: "begin:vcalendar", "Description:",
// "freq=daily" or "tzid=" would not be known. The standard has names compare without regard to case in
// ASCII, as the "C" locale compares them. Other threads keep the program's locale.
class CalendarLibraryLocale {
public:
    CalendarLibraryLocale() : m_previous(uselocale(classic())) {}
    ~CalendarLibraryLocale() { uselocale(m_previous); }
    CalendarLibraryLocale(const CalendarLibraryLocale&) = delete;
    CalendarLibraryLocale& operator=(const CalendarLibraryLocale&) = delete;

private:
    // Made once and kept for the life of the program (a thread may still use it at exit).
    static locale_t classic() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c;
    }
    locale_t m_previous;
};

} // namespace platform
