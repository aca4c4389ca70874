#pragma once

#include "planning/GoalTally.h"

#include <QDate>
#include <QList>
#include <QString>

class dataZQ;

// What the statistics window shows, without widgets: the usage summary read from the database and the
// goals chart made from the goals window's chart table.
namespace StatsSummary {

struct Figures {
    int addresses = 0;
    int contacts = 0;
    int companies = 0;
    int positions = 0;
    int histories = 0;
    int events = 0;
    int profiles = 0;
    int documents = 0;
    double historyPerContact = 0;   // 0 without contacts
    double positionsPerCompany = 0; // 0 without companies
    QDate firstEntry;               // the zero date without companies
    qint64 daysInUse = 0;           // midnights from the first entry date to today
    int hours = 0;                  // whole hours of use strictly between the first entry date and today
    double frequency = 0;           // hours per day in use, 0 when the days are not above 0
};

// Reads the counts, the first entry date and the hours of use.
Figures gather(dataZQ& db, const QDate& today);
// The summary text, every line ended by CR LF.
QString text(const Figures& figures);

// Rounds to a number of decimals, a half going to the even neighbour.
double roundHalfEven(double value, int decimals);

// One bar of the goals chart: its category label ("1 CompanyResearch"; the row number alone for an empty
// goal, so that every label is distinct) and its height, the percentage rounded to 2 decimals and capped
// at 100.
struct ChartPoint {
    QString label;
    double value = 0;
};
// The ten bars of a chart table (missing rows chart 0).
QList<ChartPoint> chartPoints(const GoalChart& chart);
// The read-out of bar `index` (0 to 9): the uncapped percentage rounded to 2 decimals, " %  ", the goal, a
// blank and the period.
QString readout(const GoalChart& chart, int index);

} // namespace StatsSummary
