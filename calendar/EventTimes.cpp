/*
 * Turns a clock text and its half-day into minutes since midnight, and two such times into a
 * duration in hours.
 */
#include "calendar/EventTimes.h"

#include <QtGlobal>

namespace EventTimes {

std::optional<int> minutesOf(const QString& time, const QString& half) {
    const qsizetype colon = time.indexOf(QLatin1Char(':'));
    if (colon < 0) return std::nullopt;
    bool hourOk = false;
    bool minuteOk = false;
    int hour = time.left(colon).trimmed().toInt(&hourOk);
    const int minute = time.mid(colon + 1).trimmed().toInt(&minuteOk);
    if (!hourOk || !minuteOk) return std::nullopt;
    // Twelve is the exception in both halves: "12:15" AM gives 15, "12:15" PM stays 735, and
    // "1:30" PM becomes 810.
    if (hour == 12 && half == QLatin1String("AM"))
        hour = 0;
    else if (hour != 12 && half == QLatin1String("PM"))
        hour += 12;
    return hour * 60 + minute;
}

QString durationBetween(const QString& startTime, const QString& endTime, const QString& startHalf,
                        const QString& endHalf) {
    if (startTime.isEmpty() || endTime.isEmpty()) return QStringLiteral("0");
    const std::optional<int> start = minutesOf(startTime, startHalf);
    const std::optional<int> end = minutesOf(endTime, endHalf);
    if (!start || !end) return QStringLiteral("0");
    // From 9:30 AM to 11:00 AM is 660 - 570 = 90 minutes, written as "1.5".
    const int minutes = qMax(0, *end - *start);
    return QString::number(minutes / 60.0, 'g', 15);
}

} // namespace EventTimes
