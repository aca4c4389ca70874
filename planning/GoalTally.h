#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

class dataZQ;

// One goal row as its four boxes hold it; every computation reads these texts as they stand.
struct GoalRow {
    QString goal;
    QString medium;
    QString target;
    QString period;
    bool operator==(const GoalRow&) const = default;
};

// One row of the chart table that the statistics window receives: the goal text, the percentage of the
// target reached and the period text.
struct GoalChartRow {
    QString goal;
    double percent = 0;
    QString period;
};
using GoalChart = QList<GoalChartRow>;

// The counting behind the goals window, without widgets: the per-row state of the last refresh (targets,
// targets per day, actual counts, the chart table) and the refresh that recomputes it from the database.
class GoalTally {
public:
    static constexpr int kRows = 10;
    static constexpr float kFullBar = 975; // twips

    // How a refresh leaves a row's bar.
    struct Bar {
        enum Fill { Unchanged, Reached, Short };
        Fill fill = Unchanged;
        float widthTwips = 0; // for Reached and Short
    };
    struct Result {
        int days = 1;
        int goals = 0; // rows with a goal text
        int met = 0;
        std::array<Bar, kRows> bars;
    };

    // Whole days from start to end, at least 1.
    static int daySpan(const QDate& start, const QDate& end);

    // Counts every row's activity strictly between the two dates and rates it against the row's target.
    // A goal text that names nothing countable counts 0 without a statement; each such text is reported
    // once per refresh ("frmGoals - Unknown goal: " and the text, shown).
    Result refresh(dataZQ& db, const QDate& start, const QDate& end, const QList<GoalRow>& rows);

    // The count of the last refresh as the row's count box shows it; empty before any refresh.
    QString actualText(int row) const;
    // The percentage the count box shows while it is pressed: the last count per day of the current range
    // against the current target per day (a target per day of 0 taken as 1).
    QString percentText(int row, const QString& targetText, const QString& period, const QDate& start,
                        const QDate& end) const;
    // The chart table of the last refresh (ten rows, empty ones before any refresh).
    const GoalChart& chart() const { return m_chart; }

private:
    int countOf(dataZQ& db, const GoalRow& row, const QDate& start, const QDate& end, QStringList& reported);

    std::array<std::optional<double>, kRows> m_actual;
    std::array<std::optional<double>, kRows> m_target;
    std::array<std::optional<double>, kRows> m_targetPerDay;
    GoalChart m_chart = GoalChart(kRows);
};
