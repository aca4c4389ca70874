// Times of day, durations and reminder lead times as the calendar writes them: "9:30" with "AM" or
// "PM", hours as decimal text, and "2 dys". Twelve AM is hour 0 and twelve PM hour 12.
#include "calendar/frmEvCal.h"

#include <QStringList>
#include <cmath>
#include <optional>

namespace {
// Minutes since midnight of "h:mm" with its half-day; none when the text is no such time.
std::optional<int> minutesOf(const QString& time, const QString& half) {
    const qsizetype colon = time.indexOf(QLatin1Char(':'));
    if (colon < 0) return std::nullopt;
    bool hourOk = false;
    bool minuteOk = false;
    int hour = time.left(colon).trimmed().toInt(&hourOk);
    const int minute = time.mid(colon + 1).trimmed().toInt(&minuteOk);
    if (!hourOk || !minuteOk) return std::nullopt;
    if (hour == 12 && half == QLatin1String("AM"))
        hour = 0;
    else if (hour != 12 && half == QLatin1String("PM"))
        hour += 12;
    return hour * 60 + minute;
}
} // namespace

QString frmEvCal::getEndTime(const QString& startTime, const QString& durationHours, const QString& ampm) {
    if (startTime.isEmpty() || startTime == QLatin1String("Nodate")) return {};
    const std::optional<int> start = minutesOf(startTime, ampm);
    if (!start) return {};
    bool ok = false;
    const double hours = durationHours.isEmpty() ? 0.0 : durationHours.trimmed().toDouble(&ok);
    const int duration = durationHours.isEmpty() || !ok ? 0 : static_cast<int>(std::nearbyint(hours * 60.0));
    int end = ((*start + duration) % 1440 + 1440) % 1440;
    const QString half = end >= 720 ? QStringLiteral("PM") : QStringLiteral("AM");
    if (end >= 720) end -= 720;
    const int hour = end / 60 == 0 ? 12 : end / 60;
    return QStringLiteral("%1:%2 /%3").arg(hour).arg(end % 60, 2, 10, QLatin1Char('0')).arg(half);
}

QString frmEvCal::durationBetween(const QString& startTime, const QString& endTime, const QString& startHalf,
                                  const QString& endHalf) {
    if (startTime.isEmpty() || endTime.isEmpty()) return QStringLiteral("0");
    const std::optional<int> start = minutesOf(startTime, startHalf);
    const std::optional<int> end = minutesOf(endTime, endHalf);
    if (!start || !end) return QStringLiteral("0");
    const int minutes = qMax(0, *end - *start);
    return QString::number(minutes / 60.0, 'g', 15);
}

int frmEvCal::parseRemind(const QString& text) {
    const QString unit = text.right(3);
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    int factor = 0;
    if (unit == QLatin1String("hrs"))
        factor = 1;
    else if (unit == QLatin1String("dys"))
        factor = 24;
    else if (unit == QLatin1String("wks"))
        factor = 24 * 7;
    if (factor == 0 || blank < 0) return 0;
    bool ok = false;
    const double count = text.left(blank).trimmed().toDouble(&ok);
    if (!ok) return 0;
    return static_cast<int>(std::nearbyint(count)) * factor; // a half rounds to the even neighbour
}

QString frmEvCal::formatRemind(int hours) {
    if (hours == 0) return {};
    // Whole days only become days and whole weeks only weeks, so the text reads back as the same hours.
    int count = hours;
    QString unit = QStringLiteral("hrs");
    if (hours > 24 && hours % 24 == 0) {
        count = hours / 24;
        unit = QStringLiteral("dys");
        if (count > 7 && count % 7 == 0) {
            count /= 7;
            unit = QStringLiteral("wks");
        }
    }
    return QStringLiteral("%1 %2").arg(count).arg(unit);
}
