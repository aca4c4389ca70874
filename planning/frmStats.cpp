/*
 * Shows the goals as a bar chart, with a text of summary figures below it. The constructor lays
 * out the chart view and the two text boxes, then Form_Load gathers the figures and builds the
 * chart from goalsChartData. A click on a bar comes back as an index, which pointSelected looks up
 * in that same data.
 */
#include "planning/frmStats.h"

#include "data/globalZQ.h"
#include "planning/StatsSummary.h"
#include "platform/Environment.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"
#include "shell/Twips.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValueAxis>

frmStats::frmStats(const GoalChart& chartData, QWidget* owner)
    : QWidget(owner, Qt::Window), goalsChartData(chartData) {
    setObjectName(QStringLiteral("frmStats"));
    setWindowTitle(QStringLiteral("Statistics"));
    setFixedSize(Twips::px(12195), Twips::px(10845));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(183, 187, 198));
    setPalette(p);
    setAutoFillBackground(true);

    mscGoals = new QChartView(this);
    mscGoals->setObjectName(QStringLiteral("mscGoals"));
    mscGoals->setGeometry(Twips::rect(120, 0, 12015, 8535));
    // The chart is flat, so there is nothing to turn; the tip says what a click does instead.
    mscGoals->setToolTip(QStringLiteral("Click a bar to read its value"));
    txtValue = FormBuilder::readOnlyBox(this, "txtValue", Twips::rect(3240, 960, 6015, 255));
    QPalette grey = txtValue->palette();
    grey.setColor(QPalette::Base, QColor(224, 224, 224));
    txtValue->setPalette(grey);
    // The value box lies within the chart's area, and the statistics box overlaps its lower edge,
    // so both are raised to stay visible above it.
    txtValue->raise();
    txtStats = FormBuilder::textArea(this, "txtStats", Twips::rect(2280, 8400, 8535, 2295));
    txtStats->setReadOnly(true);
    txtStats->raise();
    HelpContext::setAll(this, HelpTopics::Goals);
    Form_Load();
}

void frmStats::Form_Load() {
    // The figures are gathered once, when the window opens, with today's date and not the date
    // range of the goals window.
    const StatsSummary::Figures figures = StatsSummary::gather(globalZQ::data(), platform::today());
    txtStats->setPlainText(StatsSummary::text(figures).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Goals"));
    chart->legend()->hide();
    auto* bars = new QBarSet(QStringLiteral("Percent"));
    QStringList labels;
    // Values and labels are appended in step, so bar n always stands over label n.
    for (const StatsSummary::ChartPoint& point : StatsSummary::chartPoints(goalsChartData)) {
        *bars << point.value;
        labels << point.label;
    }
    auto* series = new QBarSeries;
    series->append(bars);
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setTitleText(QStringLiteral("Goals"));
    categories->setLabelsAngle(-30); // the goal texts stay whole beside one another
    // An axis must belong to the chart before the series can be attached to it. The chart takes
    // ownership of the series and both axes, and the view takes over the chart, so nothing is
    // deleted here.
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* percent = new QValueAxis;
    // The scale is fixed, so bars can be compared between windows; a value above 100 would be cut
    // off at the top.
    percent->setRange(0, 100);
    percent->setTitleText(QStringLiteral("Percent"));
    chart->addAxis(percent, Qt::AlignLeft);
    series->attachAxis(percent);
    mscGoals->setChart(chart);
    // The series holds a single bar set, so the index alone identifies the bar and the second
    // argument is not needed.
    connect(series, &QBarSeries::clicked, this, [this](int index, QBarSet*) { pointSelected(index); });
}

void frmStats::pointSelected(int index) {
    txtValue->setText(StatsSummary::readout(goalsChartData, index));
}
