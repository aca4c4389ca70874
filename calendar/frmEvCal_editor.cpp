// The editor frame: its controls, emptying it, the half-day buttons and the date picker.
#include "calendar/frmEvCal.h"

#include "calendar/PictureBox.h"
#include "shell/FormBuilder.h"
#include "shell/ImageButton.h"
#include "shell/Pictures.h"
#include "shell/Twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace FormBuilder;

namespace {
// Builds the editor frame with its controls, places it beside a day cell, and empties it for the
// next event. Controls inside the frame are laid out in pixels, while the frame's own corner is
// kept in twips in m_editorLeft and m_editorTop, which the drop-down lists also use. Choosing AM
// or PM for the start carries over to the end, and a date picked in the editor becomes the form's
// selected day, month and year. The building step must come before the others, since they use the
// controls it creates.
QRadioButton* option(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* o = new QRadioButton(text, parent);
    o->setObjectName(QString::fromLatin1(name));
    o->setGeometry(geometry);
    return o;
}

// Sets an option button on or off. Off is set with the group's exclusivity lifted for the moment, so
// both buttons of a group can be off, as the editor starts.
void setOption(QRadioButton* o, bool on) {
    // Turning a button on needs no such step: exclusivity turns its neighbour off.
    if (on) {
        o->setChecked(true);
        return;
    }
    o->setAutoExclusive(false);
    o->setChecked(false);
    // Restored at once, so that the next choice again turns the other button of the pair off.
    o->setAutoExclusive(true);
}

QPushButton* dropButton(QWidget* parent, const char* name, const QRect& geometry) {
    QPushButton* b = pushButton(parent, name, QString(), geometry);
    b->setIcon(Pictures::icon(QStringLiteral("caldropdown")));
    b->setIconSize(QSize(10, 10));
    return b;
}

PictureBox* icon(QWidget* parent, const char* name, const QRect& geometry, const QString& toolTip) {
    auto* p = new PictureBox(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setGeometry(geometry);
    p->setToolTip(toolTip);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    return p;
}

// The label starts without text; the sunken frame keeps its place visible until a name is put in.
QLabel* linkLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& toolTip) {
    QLabel* l = caption(parent, name, QString(), geometry, toolTip);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}
} // namespace

// Creates each control as a child of the frame, which then owns it and moves and hides it along
// with itself. Only the start's AM/PM, the date picker and the return button are connected here;
// connectEditing does the others and takes the pointers set here, so it has to run afterwards.
void frmEvCal::buildEditor() {
    frmeEventData = frame(this, "frmeEventData", QStringLiteral("DATE"),
                          Twips::rect(m_editorLeft, m_editorTop, kEditorWidth, kEditorHeight));
    // The frame lies over the day cells; without a filled background they would show through it.
    frmeEventData->setAutoFillBackground(true);
    QWidget* f = frmeEventData;

    txtEvName = textBox(f, "txtEvName", QRect(8, 18, 262, 22));
    txtEvDescription = textBox(f, "txtEvDescription", QRect(8, 44, 262, 22));

    txtEvTimeS = textBox(f, "txtEvTimeS", QRect(8, 70, 44, 22));
    cmdDropDwn = dropButton(f, "cmdDropDwn", QRect(52, 70, 18, 22));
    optStAM = option(f, "optStAM", QStringLiteral("AM"), QRect(74, 70, 44, 22));
    optStPM = option(f, "optStPM", QStringLiteral("PM"), QRect(118, 70, 44, 22));
    Label9 = caption(f, "Label9", QStringLiteral("-"), QRect(164, 70, 8, 22));
    txtEvTimeN = textBox(f, "txtEvTimeN", QRect(174, 70, 44, 22));
    cmdDropDwnEnd = dropButton(f, "cmdDropDwnEnd", QRect(218, 70, 18, 22));
    // Option buttons exclude each other among children of one parent. The end's pair gets a parent
    // of its own, otherwise the four AM/PM buttons would form one group and choosing an end would
    // clear the start.
    Frame3 = frame(f, "Frame3", QString(), QRect(240, 66, 92, 30));
    Frame3->setFlat(true);
    optEnAM = option(Frame3, "optEnAM", QStringLiteral("AM"), QRect(2, 4, 44, 22));
    optEnPM = option(Frame3, "optEnPM", QStringLiteral("PM"), QRect(46, 4, 44, 22));
    // The signal is toggled, so the end follows when code sets the start as well as when the user
    // does. Code that fills in both halves must set the start first, or the end it has set is
    // overwritten. Turning a button off does nothing here.
    connect(optStAM, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optStAM_Click();
    });
    connect(optStPM, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optStPM_Click();
    });

    chkhalf = checkBox(f, "chkhalf", QStringLiteral("1/2 hr"), QRect(8, 96, 64, 22));
    chkOne = checkBox(f, "chkOne", QStringLiteral("1 hr"), QRect(74, 96, 54, 22));
    chkOnehalf = checkBox(f, "chkOnehalf", QStringLiteral("1.5 hr"), QRect(130, 96, 64, 22));
    chkTwo = checkBox(f, "chkTwo", QStringLiteral("2 hr"), QRect(196, 96, 54, 22));

    txtRemind = textBox(f, "txtRemind", QRect(8, 122, 58, 22), QStringLiteral("Reminder Time Period"));
    txtRemind->setEnabled(false);
    cmdRemindList = dropButton(f, "cmdRemindList", QRect(66, 122, 18, 22));
    cmdRemindList->setEnabled(false); // the period goes with its box: both follow the reminder switch
    imgReminder = icon(f, "imgReminder", QRect(88, 122, 22, 22), QStringLiteral("Reminder Alarm Set"));
    chkTask = checkBox(f, "chkTask", QStringLiteral("Task"), QRect(118, 122, 56, 22),
                       QStringLiteral("Click to create new task"));
    chkComplete = checkBox(f, "chkComplete", QStringLiteral("Incomplete"), QRect(178, 122, 96, 22),
                           QStringLiteral("Complete Task"));

    imgEventType = icon(f, "imgEventType", QRect(340, 16, 30, 30), QStringLiteral("Event Type"));
    imgFormat = icon(f, "imgFormat", QRect(374, 16, 30, 30), QStringLiteral("Medium/Format"));
    imgPriority = icon(f, "imgPriority", QRect(408, 16, 30, 30), QStringLiteral("Priority"));
    imgOther1 = icon(f, "imgOther1", QRect(442, 16, 30, 30), QStringLiteral("Other"));
    imgOther2 = icon(f, "imgOther2", QRect(476, 16, 30, 30), QStringLiteral("Other"));
    // The task and complete pictures share one rectangle and start hidden. Their picture keys are
    // set here once, and clearEditor leaves them alone.
    imgTask = icon(f, "imgTask", QRect(510, 16, 30, 30), QString());
    imgTask->setPictureKey(QStringLiteral("Task"));
    imgTask->hide();
    imgComplete = icon(f, "imgComplete", QRect(510, 16, 30, 30), QString());
    imgComplete->setPictureKey(QStringLiteral("Complete"));
    imgComplete->hide();

    lblCompany =
        linkLabel(f, "lblCompany", QRect(340, 52, 200, 20), QStringLiteral("Company related to event"));
    lblContact =
        linkLabel(f, "lblContact", QRect(340, 74, 176, 20), QStringLiteral("Contact related to event"));
    // Made directly and not through icon(), as it has no sunken frame and shows a fixed picture.
    Image1 = new PictureBox(f);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(QRect(520, 74, 20, 20));
    Image1->setToolTip(QStringLiteral("Click to open Selected Contact"));
    Image1->setPixmap(Pictures::pixmap(QStringLiteral("opencontact"), QSize(18, 18)));
    lblPosition =
        linkLabel(f, "lblPosition", QRect(340, 96, 200, 20), QStringLiteral("Position related to event"));

    chkNoDate = checkBox(f, "chkNoDate", QStringLiteral("No Date"), QRect(340, 122, 76, 22));
    chkNoDate->hide();
    dtEvTsk = datePicker(f, "dtEvTsk", QRect(420, 122, 112, 22));
    dtEvTsk->hide();
    // dateChanged also comes when code sets a new date, so code that only wants to show a date has
    // to block the picker's signals around setDate.
    connect(dtEvTsk, &QDateEdit::dateChanged, this, [this] { dtEvTsk_Change(); });

    cmdAdd1 = imageButton(f, "cmdAdd1", QStringLiteral("save"), QStringLiteral("Save"),
                          QRect(548, 14, 46, 40), QStringLiteral("Save/Update Selected Event"));
    cmdRemove1 = imageButton(f, "cmdRemove1", QStringLiteral("delete"), QStringLiteral("Delete"),
                             QRect(548, 58, 46, 40), QStringLiteral("Delete Selected Event"));
    cmdReturn = imageButton(f, "cmdReturn", QStringLiteral("calreturn"), QStringLiteral("Return"),
                            QRect(548, 102, 46, 40), QStringLiteral("Cancel/Return to Calendar"));
    connect(cmdReturn, &ImageButton::released, this, [this] { cmdReturn_Click(); });

    frmeEventData->hide();
}

// The corner is stored as well as applied because dropList adds it to a box's position; moving the
// frame by other means would leave the lists opening at the old place. Raising keeps the frame
// above the cells it covers.
void frmEvCal::moveEditor(int left, int top) {
    m_editorLeft = left;
    m_editorTop = top;
    frmeEventData->setGeometry(Twips::rect(left, top, kEditorWidth, kEditorHeight));
    frmeEventData->raise();
}

// Takes top as the lower edge of the cell's row, in twips. selectedDay, shownMonth and shownYear
// must be set before, since they make the title that a double click later reads back as a date.
// Cell 29 shows both shifts: it is above 27, so the editor goes above the row, and 29 % 7 is 1, so
// left is 6120 less one cell width. Cell 28 gives 0 and moves two widths.
void frmEvCal::placeEditor(int top, int cellIndex) {
    frmeEventData->setTitle(QStringLiteral("%1/%2/%3").arg(shownMonth).arg(selectedDay).arg(shownYear));
    int left = 6120;
    // In the last two rows the editor ends at the upper edge of the cell's row.
    if (cellIndex > 27) top = top - kEditorHeight - kCellHeight;
    // Monday and Sunday: moved left so that it spans the day's column.
    if (cellIndex % 7 == 1) left -= kCellWidth;
    if (cellIndex % 7 == 0) left -= 2 * kCellWidth;
    moveEditor(left, top);
}

// Empties the fields but leaves the frame's title, place and visibility, and the date picker, as
// they are. Turning the start's options off does not touch the end's through the toggled handlers,
// which act on "on" alone, so all four are cleared by name.
void frmEvCal::clearEditor() {
    for (QLineEdit* box : {txtEvName, txtEvDescription, txtEvTimeS, txtEvTimeN, txtRemind})
        box->clear();
    for (QLabel* link : {lblContact, lblCompany, lblPosition}) {
        link->setEnabled(true);
        link->clear();
    }
    // The keys go with the names just cleared; left in place, they would still point to records
    // the editor no longer shows.
    companyLinkKey = contactLinkKey = positionLinkKey = 0;
    for (QRadioButton* o : {optStAM, optStPM, optEnAM, optEnPM})
        setOption(o, false);
    for (QCheckBox* box : {chkhalf, chkOne, chkTwo, chkOnehalf})
        box->setChecked(false);
    for (PictureBox* p : {imgReminder, imgFormat, imgPriority, imgEventType, imgOther1, imgOther2})
        p->setPictureKey(QString());
    // With the reminder off, a period picked now would be dropped by the save: box and list are off too.
    txtRemind->setEnabled(false);
    cmdRemindList->setEnabled(false);
    chkTask->setChecked(false);
    // Setting the box in code does not run chkComplete_Click, so its text is put back here by
    // hand.
    chkComplete->setText(QStringLiteral("Incomplete"));
    chkComplete->setChecked(false);
}

// Works one way: the end follows the start, but a change of the end leaves the start alone.
// chooseDuration can therefore set PM as the end of a morning event that runs past noon.
void frmEvCal::optStAM_Click() {
    setOption(optEnAM, optStAM->isChecked());
}

void frmEvCal::optStPM_Click() {
    setOption(optEnPM, optStPM->isChecked());
}

// Makes the picked date the form's current one and writes it as month/day/year without leading
// zeros, so March 7, 2024 becomes "3/7/2024", the form placeEditor uses too. The grid is not
// redrawn here. The first change of date closes the picker and the No Date box.
void frmEvCal::dtEvTsk_Change() {
    const QDate d = dtEvTsk->date();
    selectedDay = d.day();
    shownYear = d.year();
    shownMonth = d.month();
    frmeEventData->setTitle(QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year()));
    dtEvTsk->hide();
    chkNoDate->hide();
}
