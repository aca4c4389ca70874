/*
 * Derives the figures of one month from a single date. setMonth passes the date through the static
 * helpers, which keep no state, and stores their results in the public fields, which hold their
 * defaults until then. getHolidayList stands apart: it looks only at the month and touches no
 * field.
 */
#include "calendar/CalDis.h"

#include "data/modClassIDGenerator.h"
#include "platform/Environment.h"

CalDis::CalDis() : m_debugId(modClassIDGenerator::nextClassId()) {}

void CalDis::setMonth(const QDate& d) {
    startDay = getStartDay(getFirstDate(d));
    numDay = getNumDay(d);
    // Needs the numDay just set: the date of the last day is built from it.
    endDay = getStartDay(QDate(d.year(), d.month(), numDay));
    monthName = getMonth(d);
    Today = platform::today();
}

QDate CalDis::getFirstDate(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

int CalDis::getNumDay(const QDate& d) {
    const QDate first = getFirstDate(d);
    // Counting to the first of the next month takes in leap years: 1 to 29 February 2024 gives 29.
    return static_cast<int>(first.daysTo(first.addMonths(1)));
}

int CalDis::getStartDay(const QDate& d) {
    // The remainder turns Sunday's 7 into 1, Monday's 1 into 2 and Saturday's 6 into 7.
    return d.dayOfWeek() % 7 + 1; // Qt counts Monday 1 to Sunday 7
}

QString CalDis::getMonth(const QDate& d) {
    static const char* const kNames[12] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
    const int m = d.month();
    return m >= 1 && m <= 12 ? QString::fromLatin1(kNames[m - 1]) : QString();
}

QVariantList CalDis::getHolidayList(const QDate& d) {
    QVariant item;
    switch (d.month()) {
    case 1:
        item = QStringLiteral("1,New Year`s Day");
        break;
    case 4:
        item = QStringLiteral("15,Tax Day");
        break;
    case 7:
        item = QStringLiteral("4,Independence Day");
        break;
    case 9:
        item = QStringLiteral("1,Labor Day");
        break;
    case 10:
        item = QStringLiteral("31,Halloween");
        break;
    case 12:
        item = QStringLiteral("25,Christmas Day");
        break;
    default:
        break;
    }
    return {item};
}
