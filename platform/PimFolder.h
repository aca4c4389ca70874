#pragma once

#include <QByteArray>
#include <QString>

// The PIM folder as a new user gets it: when the registry value "Folder" (under the program's PIM key)
// is unset, the folder "PIM" in the program folder is laid out like a mail program that is installed
// and has no data yet, and "Folder" is set to it. The program's start and the installer both do this; a
// value already set is never changed, and nothing that already stands in the layout is touched, so any
// part of it may be a link to the user's own address book, calendar or mail.
namespace platform {

struct PimFolderSetup {
    enum class Outcome {
        AlreadySet, // "Folder" holds a value: nothing was looked at or made
        Made,       // the layout stands (made now, or found) and "Folder" names it
        Failed,     // the layout could not be made; "Folder" stays unset
    };
    Outcome outcome = Outcome::AlreadySet;
    QString folder; // the value kept, or the folder laid out
    QString error;  // for Failed: what could not be made, and why
};

// "PIM" in the given program folder.
QString defaultPimFolder(const QString& programFolder);

// Lays the PIM folder out in the program folder and sets "Folder" to it, when "Folder" is unset (missing
// or blank). The layout: contacts/ (vCard files), calendar.ics (an iCalendar file without entries),
// mail/Inbox/ and mail/Sent/ (maildirs with cur/, new/ and tmp/). A name of the layout that already
// exists (a folder, a file or a link, even a broken one) is left as it is.
PimFolderSetup preparePimFolder(const QString& programFolder);

// The text of the calendar file of a new layout: a calendar without entries.
QByteArray emptyCalendarText();

// True when the folder holds the layout exactly as preparePimFolder makes it and nothing else: no
// contact, no entry in the calendar, no mail, no link. Such a folder holds nothing of the user's.
bool isUntouchedPimLayout(const QString& folder);

} // namespace platform
