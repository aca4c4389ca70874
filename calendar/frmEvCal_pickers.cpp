// The picture picker of the editor's five icons and the reminder switch.
#include "calendar/frmEvCal.h"

#include "calendar/PictureBox.h"
#include "shell/FormBuilder.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace FormBuilder;

namespace {
// One slot of a picker: the key of its picture and the word shown as its tooltip. An entry written
// as {} leaves both pointers null, and openPicker turns those into empty strings.
struct Choice {
    const char* picture; // empty: no picture
    const char* word;
};
struct Picker {
    const char* title;
    int target; // the pickerMode it sets
    // Seven, because the eighth slot of the frame is kept for clearing.
    Choice choices[7];
};
// Rows in the order of the icons' handlers: event type, priority, medium, the two other marks.
const Picker kPickers[] = {
    {"Event Type",
     1,
     {{"Meeting", "Interview"},
      {"Followup", "Interview Follow-Up"},
      {"Status", "Status Inquiry"},
      {"Referral", "Referral"},
      {"Contact", "Contact Inquiry"},
      {"Networking", "Networking Event"},
      {"Other", "Other Event"}}},
    {"Priority", 2, {{"Priority1", "High Priority"}, {"Priority2", "Low Priority"}, {}, {}, {}, {}, {}}},
    {"Format",
     3,
     {{"Phone", "Phone"},
      {"Internet", "Internet"},
      {"Conference", "Conference Call"},
      {"Post", "Post"},
      {"Meeting", "Meeting"},
      {"Other", "Other"},
      {}}},
    {"Other", 4, {{"Meal", "Meal"}, {"Formal", "Formal Dress"}, {"Other", "Other"}, {}, {}, {}, {}}},
    {"Other", 5, {{"Meal", "Meal"}, {"Formal", "Formal Dress"}, {"Other", "Other"}, {}, {}, {}, {}}},
};
// These values index kPickers, so both must keep the same order. The mode is one higher than the
// row (FormatRow is 2, its target 3), which leaves 0 to mean that no picker is open.
enum PickerRow { EventTypeRow, PriorityRow, FormatRow, Other1Row, Other2Row };
} // namespace

// Builds one frame of eight slots that all five pickers share; openPicker refills it each time.
// The icons must exist before this runs, since their clicks are connected here, and a second run
// would append eight more slots.
void frmEvCal::buildPickers() {
    frmeImg = frame(this, "frmeImg", QString(), Twips::rect(0, 0, kPickerWidth, kPickerHeight));
    frmeImg->setAutoFillBackground(true);
    for (int i = 0; i < 8; ++i) {
        auto* slot = new PictureBox(frmeImg);
        slot->setObjectName(QStringLiteral("imgMedium"));
        slot->setProperty("index", i);
        // Two columns and four rows: slot 5 is odd, so it sits at x 720 and y 240 + 600 * 2 =
        // 1440.
        slot->setGeometry(Twips::rect(i % 2 == 0 ? 120 : 720, 240 + 600 * (i / 2), 495, 495));
        slot->setFrameShape(QFrame::Panel);
        slot->setFrameShadow(QFrame::Raised);
        connect(slot, &PictureBox::clicked, this, [this, i] { imgMedium_Click(i); });
        imgMedium << slot;
    }
    // Set once here: openPicker rewrites the tooltips of slots 0 to 6 only.
    imgMedium[7]->setToolTip(QStringLiteral("Clear Setting"));
    lblPct = caption(frmeImg, "lblPct", QString(), Twips::rect(60, 2640, 1215, 300));
    lblPct->setAlignment(Qt::AlignCenter);
    frmeImg->hide();

    connect(imgEventType, &PictureBox::clicked, this, [this] { imgEventType_Click(); });
    connect(imgPriority, &PictureBox::clicked, this, [this] { imgPriority_Click(); });
    connect(imgFormat, &PictureBox::clicked, this, [this] { imgFormat_Click(); });
    connect(imgOther1, &PictureBox::clicked, this, [this] { imgOther1_Click(); });
    connect(imgOther2, &PictureBox::clicked, this, [this] { imgOther2_Click(); });
    connect(imgReminder, &PictureBox::clicked, this, [this] { imgReminder_Click(); });
}

// Opening a picker while another is showing replaces its pictures and its mode, so the next choice
// goes to the icon clicked last.
void frmEvCal::openPicker(int row) {
    const Picker& p = kPickers[row];
    lblPct->setText(QString::fromLatin1(p.title));
    for (int i = 0; i < 7; ++i) {
        imgMedium[i]->setPictureKey(QString::fromLatin1(p.choices[i].picture ? p.choices[i].picture : ""));
        imgMedium[i]->setToolTip(QString::fromLatin1(p.choices[i].word ? p.choices[i].word : ""));
    }
    // The previous choice left its picture in this slot; without the reset, clearing would apply
    // that picture again.
    imgMedium[7]->setPictureKey(QString());
    // Under the editor, or above it when it would reach past the lowest edge.
    int top = m_editorTop + kEditorHeight;
    if (top + kPickerHeight > kLowestEdge) top = m_editorTop - kPickerHeight;
    m_pickerTop = top;
    frmeImg->setGeometry(Twips::rect(m_editorLeft, top, kPickerWidth, kPickerHeight));
    pickerMode = p.target;
    frmeImg->show();
    frmeImg->raise();
}

void frmEvCal::imgEventType_Click() {
    openPicker(EventTypeRow);
}

void frmEvCal::imgPriority_Click() {
    openPicker(PriorityRow);
}

void frmEvCal::imgFormat_Click() {
    openPicker(FormatRow);
}

void frmEvCal::imgOther1_Click() {
    openPicker(Other1Row);
}

void frmEvCal::imgOther2_Click() {
    openPicker(Other2Row);
}

// Applies the clicked slot to the icon named by pickerMode, then closes the picker. A blank slot
// carries an empty key, so in the Priority picker slot 4 empties the icon just as slot 7 does.
void frmEvCal::imgMedium_Click(int index) {
    if (index < 0 || index >= imgMedium.size()) return;
    // Every choice passes its picture through the clear slot.
    PictureBox* clearSlot = imgMedium[7];
    clearSlot->setPictureKey(imgMedium[index]->pictureKey());
    const QString word = imgMedium[index]->toolTip();
    switch (pickerMode) {
    case 1:
        imgEventType->setPictureKey(clearSlot->pictureKey());
        // saveEvent recognises a networking event by this text, so the word in kPickers must stay
        // equal to its "Networking Event".
        txtEvName->setText(word);
        break;
    case 2:
        imgPriority->setPictureKey(clearSlot->pictureKey());
        break;
    case 3:
        imgFormat->setPictureKey(clearSlot->pictureKey());
        // saveEvent stores this word as the medium; the icon only displays it.
        eventMedium = word;
        break;
    case 4:
        imgOther1->setPictureKey(clearSlot->pictureKey());
        break;
    case 5:
        imgOther2->setPictureKey(clearSlot->pictureKey());
        break;
    default:
        break;
    }
    pickerMode = 0;
    frmeImg->hide();
}

// The picture key is itself the switch's state; no separate flag is kept. saveEvent stores "0"
// when this is false.
bool frmEvCal::reminderOn() const {
    return imgReminder->pictureKey() == QLatin1String("Reminder");
}

// Switching off discards the lead time, so "2 dys" (48 hours) is gone and switching on again
// starts from an empty field.
void frmEvCal::imgReminder_Click() {
    if (reminderOn()) {
        imgReminder->setPictureKey(QString());
        txtRemind->clear();
        txtRemind->setEnabled(false);
        cmdRemindList->setEnabled(false);
        lstRemind->hide();
    } else {
        imgReminder->setPictureKey(QStringLiteral("Reminder"));
        txtRemind->setEnabled(true);
        cmdRemindList->setEnabled(true);
    }
}

// Goes by the icon, whereas saveEvent goes by the name text.
bool frmEvCal::isNetworkingEvent() const {
    return imgEventType->pictureKey() == QLatin1String("Networking");
}
