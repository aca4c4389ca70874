#pragma once

// The windows speak US English whatever the desktop's language, as their own texts and the program's
// date and time forms do: month calendars and date pickers name months and days in English and start
// the week on Sunday, numbers are written the US way.
//
// Only Qt's default locale is set. The environment and the C library's locale are left as the desktop
// set them, because the desktop's locale still decides the legacy code page of imported text (CodePage
// reads LC_ALL, LC_CTYPE and LANG by name).
namespace platform::ProgramLocale {

// Makes US English the default locale of the run. Call it once the application object exists, before
// the first window is made.
void install();

} // namespace platform::ProgramLocale
