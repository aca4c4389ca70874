#pragma once

#include <QString>
#include <optional>

class dataZQ;

// Reading the number settings the way the windows need them.
namespace SettingValues {

// The whole number a setting's text holds (rounded), or nullopt when the text is no number or lies
// outside the range of a 16-bit whole number, as the settings' stored values have always been.
std::optional<int> wholeNumber(const QString& text);

// The reminder interval from "TimeDelta": its whole number, or 10 when it holds none, in which case
// "10" is written back.
int reminderInterval(dataZQ& db);

// The number with which a text begins (blanks, sign, digits, "." and decimals); 0 when it begins with
// none.
double leadingNumber(const QString& text);
// A number as the program writes it into a setting: the shortest decimal text ("0.05", "12").
QString numberText(double value);

} // namespace SettingValues
