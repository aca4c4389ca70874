// Times of day, durations and reminder lead times as the calendar writes them: "9:30" with "AM" or
// "PM", hours as decimal text, and "2 dys". Twelve AM is hour 0 and twelve PM hour 12.
#include "calendar/frmEvCal.h"

#include "calendar/EventTimes.h"

#include <QStringList>
#include <cmath>
#include <optional>

using EventTimes::minutesOf;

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
    return EventTimes::durationBetween(startTime, endTime, startHalf, endHalf);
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
