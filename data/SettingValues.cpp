/*
 * Turns the free text of settings into numbers and switches, and numbers back into text.
 * wholeNumber and isOn need the whole trimmed text to be a number, while leadingNumber takes what
 * it can from the front. Parsing uses a decimal point whatever the user's locale.
 */
#include "data/SettingValues.h"

#include "data/SettingNames.h"
#include "data/dataZQ.h"

#include <QtMath>

namespace SettingValues {

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The range is checked on the rounded number: -32768.5 rounds away from zero, out of the range.
    if (!ok || !qIsFinite(value) || qAbs(value) > 1e9) return std::nullopt;
    // The 1e9 limit above keeps this conversion within range. 32767.4 rounds to 32767 and passes;
    // 32767.5 becomes 32768 and is refused.
    const qint64 rounded = qRound64(value);
    if (rounded < -32768 || rounded > 32767) return std::nullopt;
    return int(rounded);
}

int reminderInterval(dataZQ& db) {
    // Zero and negative numbers count as held and are returned as they are.
    if (const std::optional<int> interval = wholeNumber(db.getStatusValue(SettingNames::TimeDelta, true)))
        return *interval;
    db.writeStatus(SettingNames::TimeDelta, QStringLiteral("10"), true);
    return 10;
}

double leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    // "&H" and "&O" lead hexadecimal and octal digits.
    if (t.size() >= 2 && t[0] == u'&' && (t[1].toUpper() == u'H' || t[1].toUpper() == u'O')) {
        const int base = t[1].toUpper() == u'H' ? 16 : 8;
        double value = 0;
        for (qsizetype i = 2; i < t.size(); ++i) {
            const qsizetype digit = QStringLiteral("0123456789abcdef").indexOf(t[i].toLower());
            if (digit < 0 || digit >= base) break;
            // For "&H1F" the value goes 1, then 1 * 16 + 15 = 31.
            value = value * base + digit;
        }
        return qIsFinite(value) ? value : 0.0;
    }
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit())
            ++i;
    }
    QString number = t.left(i);
    // An exponent ("E" or "D", an optional sign) counts only with its digits.
    if (i < t.size() && QStringLiteral("eEdD").contains(t[i])) {
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == u'-' || t[j] == u'+')) ++j;
        const qsizetype digits = j;
        while (j < t.size() && t[j].isDigit())
            ++j;
        if (j > digits) number += QStringLiteral("e") + t.mid(i + 1, j - i - 1);
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A lone sign or point fails to parse, and "1e999" overflows; both give 0.
    return ok && qIsFinite(value) ? value : 0.0;
}

bool isOn(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok && value != 0;
}

QString numberText(double value) {
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written "0.3". From 1e15
    // upwards the text has an exponent.
    return QString::number(value, 'g', 15);
}

} // namespace SettingValues
