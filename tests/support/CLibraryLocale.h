#pragma once

#include <QByteArray>
#include <QList>

// The C library's locale of a language (LC_ALL, as the program takes it from the desktop) for as long as
// the object lives, then the one before. A machine may have no locale compiled but C: the locale is then
// made from the system's locale sources (Debian's "locales" package) with localedef, once per process,
// into a temporary folder. active() is false, with why(), where neither is possible: a test then skips.
class CLibraryLocale {
public:
    explicit CLibraryLocale(const char* name); // e.g. "tr_TR.UTF-8"
    ~CLibraryLocale();
    CLibraryLocale(const CLibraryLocale&) = delete;
    CLibraryLocale& operator=(const CLibraryLocale&) = delete;

    // Makes those of the locales the machine lacks at once, side by side (each takes seconds).
    static void prepare(const QList<QByteArray>& names);

    bool active() const { return m_active; }
    QByteArray why() const { return m_why; }

private:
    QByteArray m_previous;
    bool m_active = false;
    QByteArray m_why;
};
