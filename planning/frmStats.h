#pragma once

#include "planning/GoalTally.h"

#include <QWidget>

class QChartView;
class QLineEdit;
class QPlainTextEdit;

// The statistics window ("Statistics"): how much the database holds and how the program has been used,
// with a bar chart of the goals of the goals window that opened it (one bar per goal row, the percentage
// reached, capped at 100). Clicking a bar reads out its exact percentage, goal and period. Everything is
// computed once, when the window opens; later refreshes of the goals window leave it as it is.
class frmStats : public QWidget {
    Q_OBJECT
public:
    // goalsChartData: the goals window's chart table, copied before the window loads.
    explicit frmStats(const GoalChart& goalsChartData, QWidget* owner = nullptr);

    GoalChart goalsChartData;

    QChartView* mscGoals;
    QLineEdit* txtValue;
    QPlainTextEdit* txtStats;

    // A bar selected (0 to 9): the read-out line.
    void pointSelected(int index);

private:
    void Form_Load();
};
