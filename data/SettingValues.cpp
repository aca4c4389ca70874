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
    const qint64 rounded = qRound64(value);
    if (rounded < -32768 || rounded > 32767) return std::nullopt;
    return int(rounded);
}

int reminderInterval(dataZQ& db) {
    if (const std::optional<int> interval = wholeNumber(db.getStatusValue(SettingNames::TimeDelta, true)))
        return *interval;
    db.writeStatus(SettingNames::TimeDelta, QStringLiteral("10"), true);
    return 10;
}

double leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit())
            ++i;
    }
    bool ok = false;
    const double value = t.left(i).toDouble(&ok);
    return ok && qIsFinite(value) ? value : 0.0;
}

QString numberText(double value) {
    return QString::number(value, 'g', 15);
}

} // namespace SettingValues
