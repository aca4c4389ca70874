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

// The number with which a text begins: blanks, a sign, digits, "." and decimals, an exponent ("E" or "D",
// an optional sign, digits), or "&H" with hexadecimal or "&O" with octal digits; 0 when it begins with
// none ("12", "3rd", ".5", "1e3" and "&H1F" lead a number, "$5" and "none" do not).
double leadingNumber(const QString& text);
// A check-box setting: on when its text is a nonzero number or "True" (any case); off otherwise, empty
// or missing included.
bool isOn(const QString& text);
// A number as the program writes it into a setting: the shortest decimal text ("0.05", "12").
QString numberText(double value);

} // namespace SettingValues
