/*
 * Counts what was done for each goal row in a date range and rates it per day against the row's
 * target. refresh gets each count through countOf, which picks the database query by the goal's
 * kind, then keeps counts and targets per row, sizes the bars and rebuilds the chart. actualText
 * and percentText run no query: they work from the counts the last refresh left, so refresh has to
 * come first.
 */
#include "planning/GoalTally.h"

#include "data/SettingValues.h"
#include "data/dataZQ.h"
#include "planning/GoalRules.h"

using namespace GoalRules;

namespace {
QDateTime midnight(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

double value(const std::optional<double>& entry) {
    return entry.value_or(0.0);
}
} // namespace

// The 1st to the 8th gives 7. Equal or reversed dates give 1, which keeps the divisions by this
// span valid.
int GoalTally::daySpan(const QDate& start, const QDate& end) {
    return std::max<qint64>(1, start.daysTo(end));
}

int GoalTally::countOf(dataZQ& db, const GoalRow& row, const QDate& start, const QDate& end,
                       QStringList& reported) {
    switch (kindOf(row.goal)) {
    case GoalKind::Step:
        return db.getProgressDateCount(row.goal, midnight(start), midnight(end), mediumCode(row.medium));
    case GoalKind::NewRecords:
        return db.getNewTableCount(newGoalTable(row.goal), midnight(start), midnight(end));
    case GoalKind::Hours:
        return db.getStatusHours(midnight(start), midnight(end));
    case GoalKind::Unknown:
        if (!reported.contains(row.goal)) {
            reported << row.goal;
            db.logError(QStringLiteral("frmGoals - Unknown goal: ") + row.goal, 0);
        }
        return 0;
    case GoalKind::None:
        break;
    }
    return 0;
}

GoalTally::Result GoalTally::refresh(dataZQ& db, const QDate& start, const QDate& end,
                                     const QList<GoalRow>& rows) {
    Result result;
    result.days = daySpan(start, end);
    const double days = result.days;
    QStringList reported;
    for (int i = 0; i < kRows; ++i) {
        // value() yields an empty row past the end of the list, so a short list acts like one
        // padded with empty rows.
        const GoalRow row = rows.value(i);
        if (row.goal.isEmpty()) {
            // m_targetPerDay keeps its old value here; the zero target skips the row below before
            // that value is read.
            m_actual[i] = 0;
            m_target[i] = 0;
        } else {
            m_actual[i] = countOf(db, row, start, end, reported);
            m_target[i] = SettingValues::leadingNumber(row.target);
            m_targetPerDay[i] = *m_target[i] / periodDays(row.period);
            ++result.goals;
        }
        // Without this, a row with no target would compare 0 <= 0 and show as reached. It still
        // counts in goals, but not in met.
        if (*m_target[i] == 0) continue; // the bar keeps its look
        const double targetPerDay = value(m_targetPerDay[i]);
        const double actualPerDay = *m_actual[i] / days;
        Bar& bar = result.bars[i];
        if (targetPerDay <= actualPerDay) {
            bar = {Bar::Reached, kFullBar};
            ++result.met;
        } else {
            // With 14 "Weekly" and 7 counted over 7 days, 1 of 2 per day is reached and the bar is
            // 975 * 1 / 2 = 487.5 twips wide.
            bar = {Bar::Short, static_cast<float>(kFullBar * actualPerDay / targetPerDay)};
        }
    }
    // The chart covers rows without a target too, taking 1 per day for them: 3 counted over 6 days
    // gives 50 percent. Unlike the bars, the percentage is not capped at full.
    for (int j = 0; j < kRows; ++j) {
        const GoalRow row = rows.value(j);
        double targetPerDay = value(m_target[j]) / periodDays(row.period);
        if (targetPerDay == 0) targetPerDay = 1;
        m_chart[j] = {row.goal, 100 * (value(m_actual[j]) / days) / targetPerDay, row.period};
    }
    return result;
}

QString GoalTally::actualText(int row) const {
    const std::optional<double>& actual = m_actual.at(row);
    return actual ? SettingValues::numberText(*actual) : QString();
}

QString GoalTally::percentText(int row, const QString& targetText, const QString& period, const QDate& start,
                               const QDate& end) const {
    // Mixes the stored count with the range and target passed in. A stored 7 over 14 days against
    // 7 "Weekly" is 0.5 of 1 per day, so 50.
    const double actualPerDay = value(m_actual.at(row)) / daySpan(start, end);
    double targetPerDay = SettingValues::leadingNumber(targetText) / periodDays(period);
    if (targetPerDay == 0) targetPerDay = 1;
    return SettingValues::numberText(100 * actualPerDay / targetPerDay);
}
