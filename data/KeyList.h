#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Key lists: keys joined by "," with no blanks ("3,12,40"), as Position.ContactList, Contact.ContactList and
// Contact.DocumentList hold them. An item is the text between two neighbouring separators, or between a
// separator and an end of the text. Items are always compared whole, so "12" never matches "112". A removed
// key leaves its separators behind ("3,,7"); readers skip empty items.
namespace KeyList {

// Every item in order, empty ones included; an empty list gives one empty item.
QStringList split(const QString& list);
QString join(const QStringList& items);

// Whether an item equals key exactly. An empty key matches nothing.
bool contains(const QString& list, const QString& key);
bool contains(const QString& list, int key);

// The list with every item equal to oldKey replaced by newKey; other items, empty items and separators
// stay as they are. An empty newKey empties the item ("3,5,7" without 5 is "3,,7"; "5" without 5 is "").
QString replaced(const QString& list, const QString& oldKey, const QString& newKey);
QString removed(const QString& list, const QString& key);

// The keys of the list in order, empty items and items that are no whole number skipped.
QList<int> keys(const QString& list);

// The text of a key as a list holds it; key 0 stands for "no key" and gives empty text.
QString keyText(int key);

} // namespace KeyList
