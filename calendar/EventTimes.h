#pragma once

#include <QString>
#include <optional>

// Times of day as the calendar stores them: "9:30" with its half-day "AM" or "PM". Twelve AM is hour 0
// and twelve PM hour 12. Shared by the window and the widget-free work on events.
namespace EventTimes {

// Minutes since midnight of "h:mm" with its half-day; none when the text is no such time.
std::optional<int> minutesOf(const QString& time, const QString& half);
// The hours between the two times as decimal text ("1.5"); "0" when a time is empty, no time, or the
// end lies before the start.
QString durationBetween(const QString& startTime, const QString& endTime, const QString& startHalf,
                        const QString& endHalf);

} // namespace EventTimes
