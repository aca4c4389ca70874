/*
 * Builds the goals window in code and turns its ten rows into counts, bars and totals. A refresh
 * passes the two dates and the texts of the rows to m_tally, then shows the result; the held-down
 * percentage and the statistics window later draw on that same tally. The date interval runs in a
 * circle: a refresh selects the option that fits the day span, the option sets viewPeriod, and
 * viewPeriod decides how far the other date moves when a picker is left. The row lists run in
 * parallel, so one index stands for the same row in all of them.
 */
#include "planning/frmGoals.h"

#include "data/OpLog.h"
#include "data/globalZQ.h"
#include "planning/GoalRules.h"
#include "planning/frmStats.h"
#include "platform/Environment.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"
#include "shell/ImageButton.h"
#include "shell/Pictures.h"
#include "shell/Twips.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

using namespace FormBuilder;

namespace {
const QColor kBackColour(183, 187, 198);
const QColor kBoxColour(66, 111, 176);
const QColor kCaptionText(Qt::white); // the caption-text colour of the system's windows
const QColor kReached(128, 255, 128);
const QColor kShort(255, 192, 128);
constexpr int kBoxHeight = 240; // twips; a row is 360 high and its bar lies below the period box
constexpr int kBarHeight = 135;

QByteArray rowName(const char* stem, int row) {
    return QByteArray(stem) + QByteArray::number(row);
}

// An editable combo box paints its text field with Base and Text, a plain one with Button and
// ButtonText; setting both pairs gives the same colours either way.
void colourBox(QComboBox* box) {
    QPalette p = box->palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
        p.setColor(role, kBoxColour);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText})
        p.setColor(role, kCaptionText);
    box->setPalette(p);
}
} // namespace

// The order matters: setting the index to -1 also empties the edit field, so the text has to be
// written afterwards. Neither call emits activated, so chooseGoal does not run.
void frmGoals::setBoxText(QComboBox* box, const QString& text) {
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

// frmeGoals comes first because the build methods use it as the parent of their controls.
// Form_Load comes last because it fills the combo boxes that buildRows creates.
frmGoals::frmGoals(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmGoals"));
    setWindowTitle(QStringLiteral("Performance"));
    setFixedSize(Twips::px(7095), Twips::px(5880));
    QPalette p = palette();
    p.setColor(QPalette::Window, kBackColour);
    setPalette(p);
    setAutoFillBackground(true);
    frmeGoals = frame(this, "frmeGoals", QString(), Twips::rect(0, 0, 7095, 5880));
    buildDates();
    buildFile();
    buildRows();
    buildOptions();
    buildTotals();
    HelpContext::setAll(this, HelpTopics::Goals);
    Form_Load();
}

// findChildren searches all levels, so controls nested in the group boxes are reached too.
// Connections to lambdas are cut as well, because they were made with this window as their context
// object.
frmGoals::~frmGoals() {
    // The controls go after the window's own members: a box that loses the focus on the way (an edited
    // combo box reports a choice then) must no longer reach them.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void frmGoals::buildDates() {
    QWidget* f = frmeGoals;
    Label47 = caption(f, "Label47", QStringLiteral("Start Date:"), Twips::rect(120, 240, 840, 285));
    dtpStart = datePicker(f, "dtpStart", Twips::rect(960, 240, 1215, 285));
    Label48 = caption(f, "Label48", QStringLiteral("End Date:"), Twips::rect(120, 600, 840, 285));
    dtpEnd = datePicker(f, "dtpEnd", Twips::rect(960, 600, 1215, 285));
    txtDelta = textBox(f, "txtDelta", Twips::rect(240, 960, 495, 285));
    Label1 = caption(f, "Label1", QStringLiteral("days"), Twips::rect(795, 960, 600, 285));
    for (QDateEdit* picker : {dtpStart, dtpEnd}) {
        picker->setMinimumDate(QDate(1601, 1, 1));
        picker->setDate(platform::today());
        // The filter lets eventFilter notice when the focus leaves a picker. The dates are coupled
        // at that point and not on every change, so setting a date from code does not move the
        // other one.
        picker->installEventFilter(this);
    }
}

void frmGoals::buildFile() {
    frmeFile = frame(frmeGoals, "frmeFile", QStringLiteral("File"), Twips::rect(2280, 240, 4575, 975));
    txtTemplateName = textBox(frmeFile, "txtTemplateName", Twips::rect(120, 360, 2655, 285));
    cmdBrowse = pushButton(frmeFile, "cmdBrowse", QStringLiteral("..."), Twips::rect(3000, 360, 495, 285));
    imgSaveUp = imageButton(frmeFile, "imgSaveUp", QStringLiteral("save"), QStringLiteral("Save"),
                            Twips::rect(3840, 240, 615, 585));
    connect(cmdBrowse, &QPushButton::clicked, this, &frmGoals::cmdBrowse_Click);
    connect(imgSaveUp, &ImageButton::released, this, &frmGoals::saveGoalsTemplate);
}

// Each pass appends exactly one control to every row list; skipping one would shift the later rows
// of that list against the others.
void frmGoals::buildRows() {
    frmeGoalSet = frame(frmeGoals, "frmeGoalSet", QString(), Twips::rect(120, 1320, 5295, 4215));
    for (int i = 0; i < GoalTally::kRows; ++i) {
        const int top = 120 + 360 * i;
        QWidget* f = frmeGoalSet;
        cmbGoal << comboBox(f, rowName("cmbGoal", i), Twips::rect(120, top, 1695, kBoxHeight));
        cmbFormat << comboBox(f, rowName("cmbFormat", i), Twips::rect(1800, top, 1095, kBoxHeight));
        txtPercent << textBox(f, rowName("txtPercent", i), Twips::rect(3000, top, 375, kBoxHeight));
        txtNewGoal << textBox(f, rowName("txtNewGoal", i), Twips::rect(3480, top, 375, kBoxHeight));
        cmbPeriod << comboBox(f, rowName("cmbPeriod", i), Twips::rect(3960, top, 1095, kBoxHeight));
        auto* bar = new QFrame(f);
        bar->setObjectName(QString::fromLatin1(rowName("shpGoal", i)));
        // The bar starts where the row's boxes end. For row 2 the boxes start at 120 + 720 = 840
        // and are 240 high, and the bar starts at 360 + 720 = 1080.
        bar->setGeometry(Twips::rect(3960, 360 + 360 * i, 975, kBarHeight));
        bar->setFrameStyle(QFrame::Box | QFrame::Plain);
        bar->setAttribute(Qt::WA_TransparentForMouseEvents);
        shpGoal << bar;
        colourBox(cmbGoal[i]);
        colourBox(cmbFormat[i]);
        // Lets eventFilter swap the count for the percentage while the mouse button is held on
        // this box.
        txtPercent[i]->installEventFilter(this);
        // activated reports a user's choice and stays silent when code sets the index or text, so
        // filling the rows from a file does not reset their medium lists. The row number is
        // captured by value because the loop variable is gone when the signal arrives.
        connect(cmbGoal[i], &QComboBox::activated, this,
                [this, i](int index) { chooseGoal(i, cmbGoal[i]->itemText(index)); });
    }
}

void frmGoals::buildOptions() {
    frmeOptx = frame(frmeGoals, "frmeOptx", QStringLiteral("Auto Date Interval"),
                     Twips::rect(5520, 1440, 1335, 1575));
    // Each text is both the button's label and the value stored in viewPeriod. coupleDates
    // compares it with "Custom" and hands the others to GoalRules::periodDays, so changing a label
    // also changes what those two receive.
    const struct {
        const char* name;
        const char* text;
        QRadioButton* frmGoals::*member;
    } options[] = {
        {"optDaily", "Daily", &frmGoals::optDaily},          {"optWeekly", "Weekly", &frmGoals::optWeekly},
        {"optBiWeekly", "Biweekly", &frmGoals::optBiWeekly}, {"optMonthly", "Monthly", &frmGoals::optMonthly},
        {"optCustom", "Custom", &frmGoals::optCustom},
    };
    int top = 240;
    for (const auto& o : options) {
        auto* option = new QRadioButton(QString::fromLatin1(o.text), frmeOptx);
        option->setObjectName(QString::fromLatin1(o.name));
        option->setGeometry(Twips::rect(120, top, 1095, 240));
        top += 240;
        this->*o.member = option;
        const QString period = option->text();
        // toggled is emitted by the button switched off as well as by the one switched on; only
        // the latter may set viewPeriod. It also fires when setPeriodOption checks a button from
        // code, so a refresh updates viewPeriod too.
        connect(option, &QRadioButton::toggled, this, [this, period](bool on) {
            if (on) viewPeriod = period;
        });
    }
}

void frmGoals::buildTotals() {
    cmdRefresh1 = imageButton(frmeGoals, "cmdRefresh1", QStringLiteral("refresh"), QStringLiteral("Refresh"),
                              Twips::rect(6000, 3240, 630, 585), QStringLiteral("Refresh Pipeline"));
    connect(cmdRefresh1, &ImageButton::released, this, &frmGoals::refreshClick);
    txtComplete = textBox(frmeGoals, "txtComplete", Twips::rect(5640, 4080, 435, 285));
    Label49 = caption(frmeGoals, "Label49", QStringLiteral("of"), Twips::rect(6120, 4080, 240, 285));
    txtGoals = textBox(frmeGoals, "txtGoals", Twips::rect(6360, 4080, 435, 285));
    Label50 = caption(frmeGoals, "Label50", QStringLiteral("goals met."), Twips::rect(5880, 4440, 1000, 285));
    imgChart = picture(frmeGoals, "imgChart", QStringLiteral("chartup"), Twips::rect(6000, 4800, 540, 540));
    imgChart->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A QLabel has no clicked signal, so the picture's press and release are handled in
    // eventFilter.
    imgChart->installEventFilter(this);
}

void frmGoals::Form_Load() {
    // Written whether or not operation logging is on.
    globalZQ::operationLog().AddLog(QStringLiteral("frmGoals - Form_Load"));
    initGoalRows();
}

// Adding entries to an empty combo box makes the first one current. The last loop undoes that, so
// that the rows start blank and do not show goals nobody chose.
void frmGoals::initGoalRows() {
    for (QComboBox* box : cmbFormat)
        box->addItems(GoalRules::mediumList());
    for (QComboBox* box : cmbGoal)
        box->addItems(GoalRules::goalList());
    for (QComboBox* box : cmbPeriod)
        box->addItems(GoalRules::periodList());
    for (const QList<QComboBox*>* boxes : {&cmbFormat, &cmbGoal, &cmbPeriod})
        for (QComboBox* box : *boxes)
            setBoxText(box, QString());
}

// A goal that takes the status medium gets the one-entry list with that entry shown; any other
// goal gets the full list and an empty box. Either way the medium the row had before is dropped.
void frmGoals::chooseGoal(int row, const QString& goal) {
    const bool status = GoalRules::takesStatusMedium(goal);
    setMediumList(row, status, status);
}

void frmGoals::setMediumList(int row, bool statusOnly, bool show) {
    QComboBox* box = cmbFormat[row];
    box->clear();
    box->addItems(statusOnly ? QStringList{GoalRules::kStatusMedium} : GoalRules::mediumList());
    if (show)
        box->setCurrentIndex(0);
    else
        setBoxText(box, QString());
}

// currentText returns what stands in the box, so typed text counts as much as a chosen entry. All
// four fields are strings: the compiler would not notice if goal, medium, target and period
// changed places.
QList<GoalRow> frmGoals::rows() const {
    QList<GoalRow> out;
    for (int i = 0; i < GoalTally::kRows; ++i)
        out << GoalRow{cmbGoal[i]->currentText(), cmbFormat[i]->currentText(), txtNewGoal[i]->text(),
                       cmbPeriod[i]->currentText()};
    return out;
}

void frmGoals::refreshClick() {
    refreshGoals();
}

void frmGoals::refreshGoals() {
    // This must come before the loop, because actualText reads what this call has stored in
    // m_tally.
    const GoalTally::Result r = m_tally.refresh(globalZQ::data(), dtpStart->date(), dtpEnd->date(), rows());
    txtDelta->setText(QString::number(r.days));
    // Selecting the option also sets viewPeriod. After a refresh over a range of 7 days "Weekly"
    // is selected, and leaving a picker then moves the other date by the weekly length.
    setPeriodOption(r.days);
    for (int i = 0; i < GoalTally::kRows; ++i) {
        txtPercent[i]->setText(m_tally.actualText(i));
        showBar(i, r.bars[i]);
    }
    txtComplete->setText(QString::number(r.met));
    txtGoals->setText(QString::number(r.goals));
}

// An unchanged bar keeps the width and colour of an earlier refresh. Otherwise the width is turned
// into pixels at 15 twips each, so 975 twips become 65 pixels. The colour goes into the Window
// role, which shows only because the frame fills its own background.
void frmGoals::showBar(int row, const GoalTally::Bar& bar) {
    if (bar.fill == GoalTally::Bar::Unchanged) return;
    QFrame* shape = shpGoal[row];
    shape->resize(qRound(bar.widthTwips / 15.0f), shape->height());
    QPalette p = shape->palette();
    p.setColor(QPalette::Window, bar.fill == GoalTally::Bar::Reached ? kReached : kShort);
    shape->setPalette(p);
    shape->setAutoFillBackground(true);
}

// An auto-exclusive radio button cannot be unchecked by itself, so exclusivity is lifted while the
// buttons are cleared. With all of them off, checking the chosen one always emits toggled, even if
// it was the selected one before.
void frmGoals::setPeriodOption(int days) {
    const QList<QRadioButton*> options{optDaily, optWeekly, optBiWeekly, optMonthly, optCustom};
    for (QRadioButton* o : options) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    // Each limit belongs to the shorter interval: 4 days is still Daily and 5 is Weekly, 14 gives
    // Biweekly, 30 gives Monthly, and from 40 on it is Custom. A negative span would come out as
    // Daily.
    QRadioButton* chosen = days <= 4    ? optDaily
                           : days <= 9  ? optWeekly
                           : days <= 19 ? optBiWeekly
                           : days <= 39 ? optMonthly
                                        : optCustom;
    chosen->setChecked(true);
}

// "left" is the picker the focus has just left, not a side. Its date stays fixed: leaving the
// start date moves the end forward, leaving the end date moves the start back. With a period of 7
// days, a start on 1 March puts the end on 8 March. Nothing moves before an interval is selected
// or while it is "Custom".
void frmGoals::coupleDates(QDateEdit* left) {
    if (viewPeriod.isEmpty() || viewPeriod == QLatin1String("Custom")) return;
    const int days = GoalRules::periodDays(viewPeriod);
    if (left == dtpStart)
        dtpEnd->setDate(dtpStart->date().addDays(days));
    else
        dtpStart->setDate(dtpEnd->date().addDays(-days));
}

frmStats* frmGoals::showGoalsChart() {
    auto* stats = new frmStats(m_tally.chart(), this);
    // The window deletes itself when closed, so the returned pointer is valid only until then.
    // Each call opens another window; those still open go with this one, their parent.
    stats->setAttribute(Qt::WA_DeleteOnClose);
    stats->show();
    return stats;
}

// Serves the date pickers, the chart picture and the count boxes. Only the picture's mouse events
// are consumed; the others pass on, so the pickers and boxes still react as usual.
bool frmGoals::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusOut && (watched == dtpStart || watched == dtpEnd) &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        coupleDates(static_cast<QDateEdit*>(watched));
    } else if (watched == imgChart && type == QEvent::MouseButtonPress) {
        imgChart->setFrameStyle(QFrame::NoFrame);
        return true;
    } else if (watched == imgChart && type == QEvent::MouseButtonRelease) {
        // Qt sends the release to the widget that got the press, even if the pointer has moved off
        // it, so the frame is always restored after a press.
        imgChart->setFrameStyle(QFrame::Box | QFrame::Plain);
        showGoalsChart();
        return true;
    } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        // The cast gives null for anything but a line edit, and the list holds no null, so other
        // watched objects end up with row -1.
        const qsizetype row = txtPercent.indexOf(qobject_cast<QLineEdit*>(watched));
        if (row >= 0) {
            // While the button is down the box shows the percentage, worked out from the target,
            // period and dates now on screen; the release puts back the count of the last refresh.
            txtPercent[row]->setText(type == QEvent::MouseButtonPress
                                         ? m_tally.percentText(row, txtNewGoal[row]->text(),
                                                               cmbPeriod[row]->currentText(),
                                                               dtpStart->date(), dtpEnd->date())
                                         : m_tally.actualText(row));
        }
    }
    return QWidget::eventFilter(watched, event);
}
