#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// Value helpers of the record screens and their stores: key lists, column values and names. No widgets.
namespace RecordValues {

// The selectors' entry for a record not yet stored.
inline const QString kNew = QStringLiteral("<New>");

// The non-empty pieces of a key list, in order, untrimmed; every piece is kept.
QStringList csvParse(const QString& list);
// Empty text for Null, else the value as text.
QString nzString(const QVariant& value);
// 1/1/2001 for Null; an invalid date for a text that is no date.
QDate nullToDate(const QVariant& value);
// True only for a value that is the number 1.
bool isTrue(const QVariant& value);
// The number a text begins with (blanks before it skipped), 0 when it begins with none: the key a
// key-list piece stands for, the code a medium column holds.
int leadingNumber(const QString& text);
// A full name split into first, middle and last name: always three texts.
QStringList getFname(const QString& fullName);
// Whether a tree node's text is one of the reserved root texts "Contacts" and "Positions", on which a
// double click opens nothing.
bool isRootText(const QString& text);
// A key list without every item equal to key and without empty items, the others in their order
// joined by single commas: "1,12,21" without 1 is "12,21", "5" without 5 is "".
QString withoutKey(const QString& list, int key);

} // namespace RecordValues
