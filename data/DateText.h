#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The program's date and time texts. They are fixed (en-US forms) whatever the machine's locale, so a
// database or log written on one machine reads the same on another.
namespace DateText {

inline const QString kNoDate = QStringLiteral("12/31/1999");   // step not done, no contact yet, no date
inline const QString kNoExpiry = QStringLiteral("12/31/99");   // the position screen's "no expiry"
inline const QDate kZeroDate = QDate(1899, 12, 30);          // the date a new record holds; "no date" in records

QString shortDate(const QDate& d);            // "M/d/yyyy", the system short date form
QString shortDateYY(const QDate& d);          // "M/d/yy"
QString longTime(const QTime& t);             // "h:mm:ss AP"
QString generalDate(const QDateTime& dt);     // "M/d/yyyy h:mm:ss AP"
QString today();                              // shortDate of the current date
QString now();                                // generalDate of the current date and time

// Reads "m/d/yyyy", "m/d/yy" (00-29 are 2000-2029, 30-99 are 1930-1999), "yyyy-mm-dd", each with an
// optional time behind a blank. Invalid QDate/QDateTime when the text is no date.
QDate parseDate(const QString& text);
QDateTime parseDateTime(const QString& text);
// The same reading as a wall-clock time without a time zone (kept as UTC), and a time turned into one: they
// compare as their texts read, and fast, where local times would consult the time zone for every value.
QDateTime parseWallClock(const QString& text);
QDateTime wallClock(const QDateTime& dt);
// Reads "h:mm[:ss] [AM|PM]"; 12 AM is hour 0 and 12 PM is hour 12.
QTime parseTime(const QString& text);

// The sortable form used inside SQL ("yyyy-MM-dd"), empty when the text is no date.
QString isoDate(const QString& text);

} // namespace DateText
