// The editor's handlers: duration boxes, the time and reminder lists, a task's date, the complete box
// and the buttons that save, delete and start a new task.
#include "calendar/frmEvCal.h"

#include "data/DateText.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/Twips.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

// Ties the editor's controls to handlers and holds the ones that fill the form. A duration box
// runs from its click through chooseDuration and getEndTime to the end time and its AM/PM pair.
// The two time boxes share one drop-down list, and timeTarget remembers which box opened it. The
// frame's title carries the date as text, which the date handlers read back or replace. The
// controls must exist before the connections are made, and a second round of connections would run
// each handler twice.
void frmEvCal::connectEditing() {
    // The signal is clicked, which Qt sends for the user's clicks but not for setChecked, so
    // chooseDuration and clearEditor can change these boxes without starting the handlers again.
    connect(chkhalf, &QCheckBox::clicked, this, [this] { chkhalf_Click(); });
    connect(chkOne, &QCheckBox::clicked, this, [this] { chkOne_Click(); });
    connect(chkOnehalf, &QCheckBox::clicked, this, [this] { chkOnehalf_Click(); });
    connect(chkTwo, &QCheckBox::clicked, this, [this] { chkTwo_Click(); });
    connect(cmdDropDwn, &QPushButton::clicked, this, [this] { cmdDropDwn_Click(); });
    connect(cmdDropDwnEnd, &QPushButton::clicked, this, [this] { cmdDropDwnEnd_Click(); });
    connect(cmdRemindList, &QPushButton::clicked, this, [this] { cmdRemindList_Click(); });
    connect(lstTime, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { lstTime_Click(item); });
    connect(lstRemind, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstRemind_Click(item); });
    connect(chkNoDate, &QCheckBox::clicked, this, [this] { chkNoDate_Click(); });
    connect(chkComplete, &QCheckBox::clicked, this, [this] { chkComplete_Click(); });
    connect(cmdNewTask, &ImageButton::released, this, [this] { cmdNewTask_Click(); });
    connect(cmdAdd1, &ImageButton::released, this, [this] { cmdAdd1_Click(); });
    connect(cmdRemove1, &ImageButton::released, this, [this] { cmdRemove1_Click(); });
    frmeEventData->installEventFilter(this);
    lvwAct->viewport()->installEventFilter(this);
}

void frmEvCal::chkhalf_Click() {
    chooseDuration(chkhalf, QStringLiteral(".5"));
}

void frmEvCal::chkOne_Click() {
    chooseDuration(chkOne, QStringLiteral("1"));
}

void frmEvCal::chkOnehalf_Click() {
    chooseDuration(chkOnehalf, QStringLiteral("1.5"));
}

void frmEvCal::chkTwo_Click() {
    chooseDuration(chkTwo, QStringLiteral("2"));
}

// Fills the end time from the start time, the start's AM/PM and the hours given as text. The ticks
// are settled first, so they hold even when a missing start or half of the day ends the method
// early.
void frmEvCal::chooseDuration(QCheckBox* clicked, const QString& hours) {
    // One family: the clicked box keeps the state the user gave it, ticked or not.
    for (QCheckBox* box : {chkhalf, chkOne, chkOnehalf, chkTwo})
        if (box != clicked) box->setChecked(false);
    if (txtEvTimeS->text().isEmpty()) return;
    QString half;
    if (optStAM->isChecked())
        half = QStringLiteral("AM");
    else if (optStPM->isChecked())
        half = QStringLiteral("PM");
    else
        return;
    const QString end = getEndTime(txtEvTimeS->text(), hours, half);
    // The end comes back as time and half in one text: for "2:30 /PM" the mark is at 4, so the
    // first 4 characters give "2:30" and the text from position 6 gives "PM".
    const qsizetype mark = end.indexOf(QLatin1String(" /"));
    if (mark < 0) return; // a start that is no time leaves the end as it is
    txtEvTimeN->setText(end.left(mark));
    if (end.mid(mark + 2) == QLatin1String("AM"))
        optEnAM->setChecked(true);
    else
        optEnPM->setChecked(true);
}

// Works in twips on the form: the box's position is relative to the editor frame, so the editor's
// corner is added. The box must therefore be a direct child of that frame. With a box top of 6000,
// a box height of 330 and a list height of 1500, the list opens at 6330; if its end, 7830, passes
// kLowestEdge, it opens at 4500, ending where the box begins.
void frmEvCal::dropList(QListWidget* list, const QWidget* box) {
    const int boxTop = m_editorTop + Twips::twips(box->y());
    const int listHeight = Twips::twips(list->height());
    int top = boxTop + Twips::twips(box->height());
    if (top + listHeight > kLowestEdge) top = boxTop - listHeight;
    list->move(Twips::px(m_editorLeft + Twips::twips(box->x())), Twips::px(top));
    list->show();
    list->raise();
}

void frmEvCal::cmdDropDwn_Click() {
    dropList(lstTime, txtEvTimeS);
    // 1 sends the next pick in lstTime to the start box; cmdDropDwnEnd_Click sets 0 for the end
    // box.
    timeTarget = 1;
}

void frmEvCal::cmdDropDwnEnd_Click() {
    dropList(lstTime, txtEvTimeN);
    timeTarget = 0;
}

void frmEvCal::cmdRemindList_Click() {
    dropList(lstRemind, txtRemind);
}

void frmEvCal::lstTime_Click(QListWidgetItem* item) {
    if (!item) return;
    (timeTarget == 1 ? txtEvTimeS : txtEvTimeN)->setText(item->text());
    lstTime->hide();
}

void frmEvCal::lstRemind_Click(QListWidgetItem* item) {
    if (!item) return;
    txtRemind->setText(item->text());
    lstRemind->hide();
}

void frmEvCal::frmeEventData_DblClick() {
    if (chkTask->isChecked()) chkNoDate->show();
    const QString caption = frmeEventData->title();
    if (caption != QLatin1String("No Date")) {
        // Without the blocker, setDate would run dtEvTsk_Change, which changes the shown month and
        // hides the picker again. A caption that is no date leaves the picker on the date it had.
        const QDate date = DateText::parseDate(caption);
        // Showing the caption's date is no choice of a date.
        const QSignalBlocker quiet(dtEvTsk);
        if (date.isValid()) dtEvTsk->setDate(date);
    }
    dtEvTsk->show();
    dtEvTsk->raise();
}

void frmEvCal::chkNoDate_Click() {
    {
        // Unblocked, this date would reach dtEvTsk_Change and become the selected day, month and
        // year. The title set below is the exact text frmeEventData_DblClick compares with.
        const QSignalBlocker quiet(dtEvTsk);
        dtEvTsk->setDate(QDate(1999, 12, 31));
    }
    dtEvTsk->hide();
    frmeEventData->setTitle(QStringLiteral("No Date"));
    chkNoDate->hide();
}

void frmEvCal::chkComplete_Click() {
    // Only a click comes through here, so code that sets the box itself must set its text too, as
    // clearEditor does.
    chkComplete->setText(chkComplete->isChecked() ? QStringLiteral("Complete")
                                                  : QStringLiteral("Incomplete"));
}
