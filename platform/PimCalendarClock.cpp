#include "platform/PimCalendarClock.h"

#include <QFileInfo>

namespace platform {
namespace {
qint64 dayOf(qint64 instant, qint64 day) {
    return instant >= 0 ? instant / day : -((-instant + day - 1) / day);
}
} // namespace

MachineClock::Instant MachineClock::instantOf(const QDate& day, const QTime& time) {
    const qint64 asUtc = QDateTime(day, time, Qt::UTC).toMSecsSinceEpoch();
    if (const std::optional<int> offset = steadyAround(asUtc)) {
        const qint64 instant = asUtc - qint64(*offset) * 1000;
        if (steadyAround(instant) == offset) return {instant, true};
    }
    // Near a change: the offset of a day before, else the one of a day after, whichever shows this time;
    // neither for a time the clocks skip, which is read with the one before.
    const qint64 utcDay = dayOf(asUtc, kDay);
    const std::optional<int> before = offsetAtMidnight(utcDay - 1), after = offsetAtMidnight(utcDay + 2);
    for (const std::optional<int>& offset : {before, after}) {
        if (!offset) continue;
        const qint64 instant = asUtc - qint64(*offset) * 1000;
        if (offsetAt(instant) == offset) return {instant, true};
    }
    if (before) return {asUtc - qint64(*before) * 1000, false};
    return {QDateTime(day, time, Qt::LocalTime).toMSecsSinceEpoch(), false};
}

qint64 MachineClock::startOfDay(const QDate& day) {
    // A midnight the clocks skip is read with the offset before the change: the moment the clocks go on,
    // within the day.
    return instantOf(day, QTime(0, 0)).msecs;
}

QDateTime MachineClock::localAt(qint64 instant) {
    if (const std::optional<int> offset = steadyAround(instant))
        return QDateTime::fromMSecsSinceEpoch(instant, Qt::OffsetFromUTC, *offset);
    return QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC).toLocalTime();
}

QDate MachineClock::dateAt(qint64 instant) {
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC);
    if (const std::optional<int> offset = steadyAround(instant)) return utc.addSecs(*offset).date();
    return utc.toLocalTime().date();
}

std::optional<int> MachineClock::steadyAround(qint64 instant) {
    const qint64 day = dayOf(instant, kDay);
    const std::optional<int> first = offsetAtMidnight(day - 1);
    if (!first) return std::nullopt;
    for (qint64 d = day; d <= day + 2; ++d)
        if (offsetAtMidnight(d) != first) return std::nullopt;
    return first;
}

std::optional<int> MachineClock::offsetAtMidnight(qint64 day) {
    const auto known = m_midnights.constFind(day);
    if (known != m_midnights.cend()) return *known;
    const std::optional<int> offset = offsetAt(day * kDay);
    m_midnights.insert(day, offset);
    return offset;
}

std::optional<int> MachineClock::offsetAt(qint64 instant) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC).toLocalTime();
    return local.isValid() ? std::optional<int>(local.offsetFromUtc()) : std::nullopt;
}

QTimeZone MachineClock::zone() {
    QByteArray tz = qgetenv("TZ");
    if (tz.startsWith(':')) tz.remove(0, 1);
    if (tz.isEmpty()) return QTimeZone::systemTimeZone();
    // A zone file's path: the zone named by its place in the zone folder (a link, as /etc/localtime is,
    // by the file it leads to).
    if (tz.startsWith('/')) {
        const QString file = QFileInfo(QString::fromLocal8Bit(tz)).canonicalFilePath();
        const QString folder = QStringLiteral("/zoneinfo/");
        const qsizetype at = file.lastIndexOf(folder);
        if (at < 0) return QTimeZone::systemTimeZone();
        tz = file.mid(at + folder.size()).toUtf8();
    }
    const QTimeZone named(tz);
    return named.isValid() ? named : QTimeZone::systemTimeZone();
}

} // namespace platform
