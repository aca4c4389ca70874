#pragma once

#include "data/DateText.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <cstdint>

// The calendar's month calculator: for any date it works out the first and last weekday, the number of
// days and the English name of that date's month, and remembers today's date. Weekdays count from
// Sunday 1 to Saturday 7 whatever the system's first day of the week.
class CalDis {
public:
    CalDis();

    // Fills the five properties for the month of d; Today becomes the current date (no time of day).
    void setMonth(const QDate& d);

    static QDate getFirstDate(const QDate& d); // day 1 of d's month
    static int getNumDay(const QDate& d);      // 28 to 31
    static int getStartDay(const QDate& d);    // weekday of d, Sunday 1 to Saturday 7
    static QString getMonth(const QDate& d);   // "January" to "December"
    // One item: the fixed holiday of d's month as "day,name", or an empty value for a month without one.
    static QVariantList getHolidayList(const QDate& d);

    QDate Today = DateText::kZeroDate;
    int startDay = 0;
    int endDay = 0;
    int numDay = 0;
    QString monthName;

    std::int32_t ClassDebugID() const { return m_debugId; }

private:
    std::int32_t m_debugId;
};
