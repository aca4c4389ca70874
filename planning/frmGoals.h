#pragma once

#include "planning/GoalTally.h"

#include <QList>
#include <QString>
#include <QWidget>

class ImageButton;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmStats;

// The goals window ("Performance"): up to ten activity goals — a pipeline step, new records of a kind or
// hours of use, with a medium, a target and the period the target applies to — counted over a date range.
// The refresh button counts, fills each row's count and bar and the number of goals met; the rows can be
// saved to and loaded from a goals file; the chart button opens the statistics window. It writes nothing
// to the database.
class frmGoals : public QWidget {
    Q_OBJECT
public:
    explicit frmGoals(QWidget* owner = nullptr);
    ~frmGoals() override;

    QGroupBox* frmeGoals;
    QLabel* Label47;
    QDateEdit* dtpStart;
    QLabel* Label48;
    QDateEdit* dtpEnd;
    QLineEdit* txtDelta;
    QLabel* Label1;
    QGroupBox* frmeFile;
    QLineEdit* txtTemplateName;
    QPushButton* cmdBrowse;
    ImageButton* imgSaveUp;
    QGroupBox* frmeGoalSet;
    QList<QComboBox*> cmbGoal; // the ten rows, 0 to 9
    QList<QComboBox*> cmbFormat;
    QList<QLineEdit*> txtPercent;
    QList<QLineEdit*> txtNewGoal;
    QList<QComboBox*> cmbPeriod;
    QList<QFrame*> shpGoal;
    QGroupBox* frmeOptx;
    QRadioButton* optDaily;
    QRadioButton* optWeekly;
    QRadioButton* optBiWeekly;
    QRadioButton* optMonthly;
    QRadioButton* optCustom;
    ImageButton* cmdRefresh1;
    QLineEdit* txtComplete;
    QLabel* Label49;
    QLineEdit* txtGoals;
    QLabel* Label50;
    QLabel* imgChart;

    // The auto interval last selected ("Daily", "Weekly", "Biweekly", "Monthly", "Custom"; empty at first):
    // leaving a date picker moves the other one by its length.
    QString viewPeriod;

    // The refresh: counts every row over the range of the two pickers.
    void refreshGoals();
    void refreshClick();
    // Selects the auto interval that fits a day span.
    void setPeriodOption(int days);
    // Opens a statistics window over a copy of the chart table of the last refresh.
    frmStats* showGoalsChart();
    const GoalChart& goalChart() const { return m_tally.chart(); }

    // The goals file.
    void saveGoalsTemplate();
    void cmdLoadTemplate_Click();
    void cmdBrowse_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDates();
    void buildFile();
    void buildRows();
    void buildOptions();
    void buildTotals();
    void Form_Load();
    void initGoalRows();
    // A goal chosen from a row's list resets the row's medium list.
    void chooseGoal(int row, const QString& goal);
    // Shows the row's list of media: "Status" alone for goals that take it (shown in the box when show),
    // else the six media with the box empty.
    void setMediumList(int row, bool statusOnly, bool show);
    void showBar(int row, const GoalTally::Bar& bar);
    void coupleDates(QDateEdit* left);
    QList<GoalRow> rows() const;
    // Sets a box's text as if typed: no entry of its list is chosen.
    static void setBoxText(QComboBox* box, const QString& text);
    // A file chosen in the goals dialog, after the "goals" name rule; empty when cancelled.
    QString chooseFile(bool saving);

    GoalTally m_tally;
};
