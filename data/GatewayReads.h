#pragma once

#include "data/Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <utility>

// Reading helpers shared by the gateway's query families (gateway code only).
namespace GatewayReads {

inline const QString kCrLf = QStringLiteral("\r\n");

// First-row move: the value of the first row; an empty result throws "no current record".
int firstInt(Recordset& r, const QString& field);
// First-row move, then a walk over every row: the value of the last row.
int lastInt(Recordset& r, const QString& field);

// Strict readings: Null, or a text that is no date / no number, throws.
QDate strictDate(const Recordset& r, const QString& field);
int textToInt(const QString& text);
// The number a text begins with (blanks skipped; 0 when it begins with none), rounded to a whole number.
int leadingNumber(const QString& text);

// Lenient reading for record fields: Null or a text that is no date gives the zero date (at midnight for
// the date and time, which keeps a time of day after the date).
QDate lenientDate(const QVariant& value);
QDateTime lenientDateTime(const QVariant& value);

// Counts the rows whose column holds a date strictly between from and to (time of day included). Null and
// empty values are skipped; any other text that is no date throws.
int countDatesBetween(Recordset& r, const QString& column, const QDateTime& from, const QDateTime& to);

// Splits a full name at its first blank: the first name before it, the last name (further blanks included)
// after it. A name without a blank cannot be split: throws.
std::pair<QString, QString> splitFullName(const QString& fullName);

// A table or column name as it goes into a statement: quoted when it is an SQL keyword ("Index", "Return").
QString sqlName(const QString& name);

// A search text as a LIKE pattern that finds it anywhere, with "%", "_" and "\" matching literally
// (the statement says ESCAPE '\').
QString containsPattern(const QString& text);

} // namespace GatewayReads
