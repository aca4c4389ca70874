#pragma once

#include "platform/Registry.h"

#include <QString>
#include <QVariant>

// Reads of the current user's registry hive.
namespace modRegAccess {

// A text value as its text, a number as its decimal text; empty text for a missing key or value or a
// value of another type.
QString QueryValue(const QString& keyName, const QString& valueName);

// The read itself: 0 on success, -1 for a value of another type, else the registry's result code.
// value is written only on success (a text value as QString, a number as int).
long QueryValueEx(platform::reg::Handle hKey, const QString& valueName, QVariant& value);

} // namespace modRegAccess

// The same read plus key creation and value writing, over the current user's hive.
class regAccess {
public:
    void CreateNewKey(const QString& newKeyName, platform::reg::Handle rootKey);
    void SetKeyValue(const QString& keyName, const QString& valueName, const QVariant& value, std::uint32_t valueType);
    long SetValueEx(platform::reg::Handle hKey, const QString& valueName, std::uint32_t valueType, const QVariant& value);
    // The value unconverted: QString, int, or an invalid QVariant when nothing was read.
    QVariant QueryValue(const QString& keyName, const QString& valueName);
    // Reads like QueryValue and shows the value's text in the standard message box.
    void QueryValueS(const QString& keyName, const QString& valueName);
    long QueryValueEx(platform::reg::Handle hKey, const QString& valueName, QVariant& value);
};
