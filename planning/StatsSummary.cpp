/*
 * Collects usage figures from the database and turns them, and the goal chart's rows, into text
 * and points for display. gather does all the database reading and keeps the ratios unrounded;
 * text only formats a Figures it is handed, rounding to four decimals as it writes. chartPoints
 * and readout share roundHalfEven at two decimals, so a bar and its caption agree up to 100
 * percent.
 */
#include "planning/StatsSummary.h"

#include "data/DateText.h"
#include "data/SettingValues.h"
#include "data/dataZQ.h"

#include <cmath>

namespace StatsSummary {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kBetween = QStringLiteral("  <>  ");

int rowsOf(dataZQ& db, const char* table) {
    return db.getCount(QString::fromLatin1(table), true, QString(), 0, QString());
}

double ratio(double a, double b) {
    // An empty table as divisor gives a ratio of 0.
    return b == 0 ? 0 : a / b;
}

QString number(double value) {
    return SettingValues::numberText(value);
}

QString rounded4(double value) {
    return number(roundHalfEven(value, 4));
}
} // namespace

Figures gather(dataZQ& db, const QDate& today) {
    Figures f;
    f.addresses = rowsOf(db, "Address");
    f.contacts = rowsOf(db, "Contact");
    f.companies = rowsOf(db, "Company");
    f.histories = rowsOf(db, "History");
    f.events = rowsOf(db, "Event");
    f.positions = rowsOf(db, "Position");
    f.profiles = rowsOf(db, "UProfile");
    f.documents = rowsOf(db, "Document");
    f.historyPerContact = ratio(f.histories, f.contacts);
    f.positionsPerCompany = ratio(f.positions, f.companies);
    f.firstEntry = db.getFirstEntryDate();
    // The first day counts as 0: a first entry on 1 March seen on 4 March gives 3 days.
    f.daysInUse = f.firstEntry.daysTo(today);
    // Both ends are midnight, so the span asked for stops where today begins.
    f.hours = db.getStatusHours(QDateTime(f.firstEntry, QTime(0, 0)), QDateTime(today, QTime(0, 0)));
    // On the day of the first entry daysInUse is 0, and so is the frequency. The cast keeps
    // fractions: 10 hours over 4 days give 2.5.
    f.frequency = f.daysInUse > 0 ? f.hours / static_cast<double>(f.daysInUse) : 0;
    return f;
}

QString text(const Figures& f) {
    const auto n = [](qint64 v) { return QString::number(v); };
    return QStringLiteral("Addresses: ") + n(f.addresses) + kBetween + QStringLiteral("Contacts: ") +
           n(f.contacts) + kBetween + QStringLiteral("Companies: ") + n(f.companies) + kBetween +
           QStringLiteral("Positions: ") + n(f.positions) + kCrLf + QStringLiteral("History: ") +
           n(f.histories) + kBetween + QStringLiteral("Events: ") + n(f.events) + kBetween +
           QStringLiteral("User Profiles: ") + n(f.profiles) + kBetween + QStringLiteral("Documents: ") +
           n(f.documents) + kCrLf + QStringLiteral("History to Contact Ratio: ") +
           rounded4(f.historyPerContact) + kCrLf + QStringLiteral("Average Positions/Company: ") +
           rounded4(f.positionsPerCompany) + kCrLf + QStringLiteral("First Entry Date: ") +
           DateText::shortDate(f.firstEntry) + kCrLf + QStringLiteral("Days in Use: ") + n(f.daysInUse) +
           kCrLf + QStringLiteral("Frequency of Use (hours/day): ") + rounded4(f.frequency) + kCrLf +
           QStringLiteral("Total Hours Used: ") + n(f.hours) + kCrLf;
}

double roundHalfEven(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // The product carries the binary error of the decimal value ("0.12345" scales to 1234.4999...);
    // dropping what lies far below the last digit lets a decimal half be seen as one.
    const double cleaned = std::abs(scaled) < 1e9 ? std::round(scaled * 1e6) / 1e6 : scaled;
    // In the default rounding mode nearbyint sends a half to the even neighbour: with 4 decimals
    // 0.12345 becomes 1234.5 and then 0.1234, while 0.12355 becomes 0.1236. The limit of 1e9 above
    // keeps the product with 1e6 below 1e15, where a double still holds whole numbers exactly.
    return std::nearbyint(cleaned) / scale;
}

QList<ChartPoint> chartPoints(const GoalChart& chart) {
    QList<ChartPoint> points;
    for (int r = 0; r < GoalTally::kRows; ++r) {
        const GoalChartRow row = chart.value(r);
        const QString label = row.goal.isEmpty() ? QString::number(r + 1)
                                                 : QString::number(r + 1) + QLatin1Char(' ') + row.goal;
        // Only the point is capped: 130 percent is plotted as 100, while readout still gives 130.
        points << ChartPoint{label, std::min(100.0, roundHalfEven(row.percent, 2))};
    }
    return points;
}

// The index is the row number, which is also the position of that row's point in the result of
// chartPoints.
QString readout(const GoalChart& chart, int index) {
    const GoalChartRow row = chart.value(index);
    return number(roundHalfEven(row.percent, 2)) + QStringLiteral(" %  ") + row.goal + QLatin1Char(' ') +
           row.period;
}

} // namespace StatsSummary
