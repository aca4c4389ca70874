/*
 * Builds the contact screen, connects its controls to their handlers and gives the editable ones
 * their rules for saving. The constructor creates the widgets at fixed places, clears them, and
 * then calls watchFields and watchFlags, which hand the boxes, flags and sliders to one shared
 * FieldEditor. That editor learns from storedContactKey which row, if there is one, the screen
 * stands for. The check boxes share the list chk, nine roles followed by eight media, and flags()
 * turns a run of them into a string of digits. level() packs the two sliders into one number.
 */
#include "records/frmeContact.h"

#include "data/globalZQ.h"
#include "records/FieldEditor.h"
#include "records/ScreenHost.h"
#include "shell/FormBuilder.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>

using namespace FormBuilder;

namespace {
// One check box of the two groups. The texts are literals that the constructor reads as Latin-1,
// so they have to stay within that character set.
struct Flag {
    const char* name;
    const char* caption;
    const char* toolTip;
};
// The order counts: row i becomes chk.at(i) and digit i + 1 of flags(1, 9), so moving a row
// changes what a digit means. The count of 9 is also written out in the constructor's loop and in
// watchFlags, and a new row needs both changed.
const Flag kRoles[] = {
    {"chk1", "Direct", "Direct Hiring Manager"},
    {"chk2", "Supervisory", "Would be supervisory to you if you were hired"},
    {"chk3", "Officer", "Officer of the company"},
    {"chk4", "Peer", "Associate to you if hired"},
    {"chk5", "Advisory", "Advisor to you if hired"},
    {"chk6", "Subordinate", "Subordinate to you if hired"},
    {"chk7", "Employee", "Employee of the company"},
    {"chk8", "Personnel/HR", "Member of HR/Personnel department"},
    {"chk9", "Recruiting", "Actively recruiting for company"},
};
// These follow the roles in chk, so "Phone" is chk.at(9) and the first digit of flags(10, 8). The
// last row has the longest caption and is laid out apart from the others.
const Flag kMedia[] = {
    {"chk10", "Phone", ""},   {"chk11", "Fax", ""},
    {"chk12", "Post", ""},    {"chk13", "Email", ""},
    {"chk14", "Meeting", ""}, {"chk15", "Appointment", ""},
    {"chk16", "Other", ""},   {"chk17", "No Contact Preferred", "Prefers no contact"},
};

QSlider* slider(QWidget* parent, const char* name, const QRect& geometry, const QString& toolTip) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setGeometry(geometry);
    // One decimal digit per slider: level() relies on neither value passing 9.
    s->setRange(0, 9);
    // Qt's default page step of 10 would jump across the whole range with one click beside the
    // handle.
    s->setPageStep(1);
    s->setTickPosition(QSlider::TicksBelow);
    s->setToolTip(toolTip);
    return s;
}

} // namespace

frmeContact::frmeContact(ScreenHost& host) : m_host(host) {
    setObjectName(QStringLiteral("frmeContact"));

    // There is no layout manager, so the rectangles must fit one another by hand. The left part
    // runs from x 12 to 440 and the right column from 452 to 608; the text rows below the selector
    // are 30 pixels apart, and a row put between them means moving what lies below.
    caption(this, "Label1", QStringLiteral("Contact"), QRect(12, 12, 56, 26));
    cmbContacts = comboBox(this, "cmbContacts", QRect(72, 12, 220, 26),
                           QStringLiteral("Select Contact or <New> to create a new contact"));

    caption(this, "Label2", QStringLiteral("First"), QRect(12, 46, 56, 26));
    txtFirst = textBox(this, "txtFirst", QRect(72, 46, 118, 26), QStringLiteral("First Name"));
    caption(this, "Label3", QStringLiteral("Middle"), QRect(198, 46, 46, 26));
    txtMiddle = textBox(this, "txtMiddle", QRect(246, 46, 46, 26));
    caption(this, "Label4", QStringLiteral("Last"), QRect(300, 46, 30, 26));
    txtLast = textBox(this, "txtLast", QRect(332, 46, 108, 26), QStringLiteral("Last Name"));

    caption(this, "Label5", QStringLiteral("Title"), QRect(12, 76, 56, 26));
    txtContactTitle =
        textBox(this, "txtContactTitle", QRect(72, 76, 150, 26), QStringLiteral("Job title of contact"));
    caption(this, "Label6", QStringLiteral("Department"), QRect(230, 76, 76, 26));
    txtDept = textBox(this, "txtDept", QRect(308, 76, 132, 26),
                      QStringLiteral("Department within company that contact belongs to"));
    caption(this, "Label7", QStringLiteral("Reports To"), QRect(12, 106, 68, 26));
    txtReportsTo = textBox(this, "txtReportsTo", QRect(82, 106, 140, 26),
                           QStringLiteral("Job title, Name, or other data regarding contact's oversight "
                                          "individual/committee"));
    caption(this, "Label8", QStringLiteral("Best Contact Times"), QRect(230, 106, 118, 26));
    txtBestTimes = textBox(this, "txtBestTimes", QRect(350, 106, 90, 26),
                           QStringLiteral("Appropriate times to contact individual"));
    caption(this, "Label9", QStringLiteral("Last Contact"), QRect(12, 136, 76, 26));
    txtDTPicker1 = readOnlyBox(this, "txtDTPicker1", QRect(92, 136, 130, 26),
                               QStringLiteral("Auto-filled when you add a contact history entry"));

    frmeHiringMgr = frame(this, "frmeHiringMgr", QStringLiteral("Hiring Mgr"), QRect(12, 170, 210, 150));
    for (int i = 0; i < 9; ++i) {
        // Five boxes go in the left column and four in the right: i = 6 gives column 1, row 1,
        // which is x 102, y 46 inside the group.
        const int col = i / 5, row = i % 5;
        chk << checkBox(frmeHiringMgr, kRoles[i].name, QString::fromLatin1(kRoles[i].caption),
                        QRect(8 + col * 94, 22 + row * 24, col ? 110 : 92, 22),
                        QString::fromLatin1(kRoles[i].toolTip));
    }
    frmeBestMedium = frame(this, "frmeBestMedium", QStringLiteral("Best Medium"), QRect(230, 170, 210, 150),
                           QStringLiteral("Specified mediums to contact individual"));
    // Appending goes on where the roles ended, so this loop has to stay after the first one;
    // flags() and watchFlags count on that order.
    for (int i = 0; i < 8; ++i) {
        const bool last = i == 7;
        // Seven boxes fill two columns of up to four rows: i = 5 gives column 1, row 1. The eighth
        // would fall in the right column's fourth row, but gets a fifth row of its own, 190 pixels
        // wide, to fit its long caption.
        const int col = last ? 0 : i / 4, row = last ? 4 : i % 4;
        chk << checkBox(frmeBestMedium, kMedia[i].name, QString::fromLatin1(kMedia[i].caption),
                        QRect(8 + col * 94, 22 + row * 24,
                              last  ? 190
                              : col ? 110
                                    : 92,
                              22),
                        QString::fromLatin1(kMedia[i].toolTip));
    }

    const QString qualityTip = QStringLiteral("How well you know this contact 0-9, 9 being best");
    const QString influenceTip = QStringLiteral("How influential is this contact 0-9, 9 being best");
    // Both slider labels start without text; the handlers below write the name together with the
    // value.
    lblQuality = caption(this, "lblQuality", QString(), QRect(12, 328, 86, 26), qualityTip);
    sldrQuality = slider(this, "sldrQuality", QRect(98, 328, 124, 28), qualityTip);
    lblInfluence = caption(this, "lblInfluence", QString(), QRect(230, 328, 90, 26), influenceTip);
    sldrInfluence = slider(this, "sldrInfluence", QRect(320, 328, 120, 28), influenceTip);
    // Qt emits valueChanged only on a real change, so setting a slider to the value it already has
    // does not rewrite its label.
    connect(sldrQuality, &QSlider::valueChanged, this,
            [this](int v) { lblQuality->setText(QStringLiteral("Quality: ") + QString::number(v)); });
    connect(sldrInfluence, &QSlider::valueChanged, this,
            [this](int v) { lblInfluence->setText(QStringLiteral("Influence: ") + QString::number(v)); });

    caption(this, "Label10", QStringLiteral("Notes"), QRect(12, 362, 60, 18));
    txtContactNotes = textArea(this, "txtContactNotes", QRect(12, 382, 428, 58));

    cmdReassign1 = imageButton(
        this, "cmdReassign1", QStringLiteral("reassign"), QStringLiteral("Reassign"), QRect(12, 448, 84, 40),
        QStringLiteral("Reassign current contact to another company/organization"), true);
    cmdAddress1 = imageButton(this, "cmdAddress1", QStringLiteral("address"), QStringLiteral("Address"),
                              QRect(98, 448, 84, 40), QStringLiteral("Review Address"));
    cmdHistory1 = imageButton(this, "cmdHistory1", QStringLiteral("history"), QStringLiteral("History"),
                              QRect(184, 448, 84, 40), QStringLiteral("Review/Enter Contact Histories"));
    cmdUpdateContact1 =
        imageButton(this, "cmdUpdateContact1", QStringLiteral("save"), QStringLiteral("Update"),
                    QRect(270, 448, 84, 40), QStringLiteral("Save/Update Contact"));
    cmdRemoveContact1 =
        imageButton(this, "cmdRemoveContact1", QStringLiteral("delete"), QStringLiteral("Delete"),
                    QRect(356, 448, 84, 40), QStringLiteral("Delete Contact"));

    // Documents and other contacts linked to the contact.
    caption(this, "Label11", QStringLiteral("Documents"), QRect(452, 12, 156, 18));
    tvwDocument =
        tree(this, "tvwDocument", QRect(452, 32, 156, 116),
             QStringLiteral("List of documents assigned to this contact.  Double click to review document"));
    cmbDocsAvailable = comboBox(this, "cmbDocsAvailable", QRect(452, 152, 156, 26));
    cmdAddDocContact1 =
        imageButton(this, "cmdAddDocContact1", QStringLiteral("assigndoc"), QStringLiteral("Assign"),
                    QRect(452, 182, 76, 30), QStringLiteral("Assign a document to this individual"), true);
    cmdRemoveDocContact1 =
        imageButton(this, "cmdRemoveDocContact1", QStringLiteral("deassigndoc"), QStringLiteral("Remove"),
                    QRect(532, 182, 76, 30), QStringLiteral("Remove an assigned document"), true);
    caption(this, "Label12", QStringLiteral("Other Contacts"), QRect(452, 224, 156, 18));
    tvwOtherContact =
        tree(this, "tvwOtherContact", QRect(452, 244, 156, 116),
             QStringLiteral("List of contacts assigned to this contact.  Double Click to review dossier"));
    cmbOtherContact = comboBox(this, "cmbOtherContact", QRect(452, 364, 156, 26));
    // Both trees are plain lists of top-level nodes.
    tvwDocument->setRootIsDecorated(false);
    tvwOtherContact->setRootIsDecorated(false);
    cmdAddOther1 =
        imageButton(this, "cmdAddOther1", QStringLiteral("assigncontact"), QStringLiteral("Assign"),
                    QRect(452, 394, 76, 30), QStringLiteral("Assign a contact to this individual"), true);
    cmdRemoveOther1 =
        imageButton(this, "cmdRemoveOther1", QStringLiteral("deassigncontact"), QStringLiteral("Remove"),
                    QRect(532, 394, 76, 30), QStringLiteral("Remove an assigned contact"), true);
    // The text is written as a link so that QLabel emits linkActivated when it is clicked; "#"
    // leads nowhere and merely gives the link a target.
    lblOtherContacts =
        caption(this, "lblOtherContacts", QStringLiteral("<a href=\"#\">External Contacts</a>"),
                QRect(452, 432, 156, 20), QStringLiteral("Click Here to Assign Other Company Contacts"));

    // Cleared before the watchers are connected, so that emptying the flags does not reach the
    // handler in watchFlags that marks the screen as changed.
    clearBoxes();
    // Must come before watchFlags, which adds its rules to the m_editor created here.
    watchFields();
    watchFlags();
    // activated is emitted for the user's choice, not when code sets the current entry, so filling
    // the selector or moving it from code does not run cmbContacts_Click.
    connect(cmbContacts, &QComboBox::activated, this, [this](int) { cmbContacts_Click(); });
    connect(cmdUpdateContact1, &ImageButton::released, this, [this] { updateContact(); });
    connect(cmdAddress1, &ImageButton::released, this, [this] { toggleAddress(); });
    connect(cmdHistory1, &ImageButton::released, this, [this] { openHistory(); });
    connect(cmdRemoveContact1, &ImageButton::released, this, [this] { removeContact(); });
    connect(cmdReassign1, &ImageButton::released, this, [this] { reassignContact(); });
    connect(cmdAddDocContact1, &ImageButton::released, this, [this] { assignDocumentToContact(); });
    connect(cmdRemoveDocContact1, &ImageButton::released, this, [this] { removeDocumentFromContact(); });
    connect(cmdAddOther1, &ImageButton::released, this, [this] { assignContactToContact(); });
    connect(cmdRemoveOther1, &ImageButton::released, this, [this] { removeContactFromContact(); });
    connect(lblOtherContacts, &QLabel::linkActivated, this, [this] { lblOtherContacts_Click(); });
    // A name chosen from the list is the current company's contact, not one picked before.
    connect(cmbOtherContact, &QComboBox::activated, this, [this](int) { m_externalName.clear(); });
    connect(tvwOtherContact, &QTreeWidget::itemDoubleClicked, this, [this] { tvwOtherContact_DblClick(); });
    connect(tvwDocument, &QTreeWidget::itemDoubleClicked, this, [this] { tvwDocument_DblClick(); });
}

void frmeContact::watchFields() {
    using S = FieldEditor::Step;
    // The key is handed over as a function because the editor outlives the contact shown when it
    // is created; asking storedContactKey again gives the row that is current at that time.
    m_editor = new FieldEditor(
        m_host, QStringLiteral("Contact"), QStringLiteral("Contact"), QStringLiteral("ContactKey"),
        [this] { return storedContactKey(); }, this);
    // The name boxes store only a changed name of a stored contact: the selector still shows the name
    // the contact was chosen by.
    const auto nameChanged = [this] {
        // The comparison uses first name, one space and last name. With "Ann Lee" selected and
        // "Ann" and "Leigh" in the boxes the texts differ and the guard gives true. The middle
        // name plays no part, so txtMiddle is watched without this guard.
        const QString selected = cmbContacts->currentText();
        return !selected.isEmpty() && selected != kNew &&
               txtFirst->text() + QLatin1Char(' ') + txtLast->text() != selected;
    };
    // One row per text box: the steps on entering it, the steps on leaving it, the column it is
    // stored in, and whether nameChanged guards it. Save stands first in each list for leaving. A
    // new text box needs a row here to be watched.
    const struct {
        QWidget* box;
        QList<S> gotFocus;
        QList<S> lostFocus;
        const char* column;
        bool name;
    } rules[] = {
        {txtFirst, {}, {S::Save, S::Show, S::Hide}, "FirstName", true},
        {txtLast, {}, {S::Save, S::Show}, "LastName", true},
        {txtMiddle, {}, {S::Save, S::Hide}, "Middle", false},
        {txtContactTitle, {S::Show}, {S::Save, S::Hide}, "Title", false},
        {txtDept, {S::Show}, {S::Save, S::Hide}, "Department", false},
        {txtReportsTo, {}, {S::Save, S::Show, S::Hide}, "ReportsTo", false},
        {txtBestTimes, {S::Show}, {S::Save}, "ContactTime", false},
        {txtContactNotes, {S::Show}, {S::Save}, "Notes", false},
    };
    for (const auto& r : rules) {
        // A fresh rule for each box: a shared one would carry the name guard from txtFirst and
        // txtLast on to the boxes after them.
        FieldEditor::Rule rule;
        rule.gotFocus = r.gotFocus;
        rule.keyUp = S::Mark;
        rule.lostFocus = r.lostFocus;
        rule.column = QString::fromLatin1(r.column);
        if (r.name) rule.leaveGuard = nameChanged;
        m_editor->watch(r.box, rule);
    }
}

void frmeContact::watchFlags() {
    using S = FieldEditor::Step;
    // Every change of a flag, made by the user or by filling the screen, marks the screen.
    for (QCheckBox* box : std::as_const(chk))
        connect(box, &QCheckBox::toggled, this, [this] { m_host.setSbar(QStringLiteral("Contact")); });
    // One rule serves the flags and then the sliders, with just its save function exchanged. It
    // names no column, because the values given by flags() and level() are each put together from
    // several controls and not from the one being left.
    FieldEditor::Rule rule;
    rule.lostFocus = {S::Save, S::Hide};
    for (int i = 0; i < chk.size(); ++i) {
        // Indexes 0 to 8 are the roles, the rest the media. Two lambdas have different types, so
        // both are wrapped in std::function to give the conditional a common type.
        rule.save = i < 9 ? std::function<bool()>([this] { return saveHiringMgr(); })
                          : std::function<bool()>([this] { return saveBestMedium(); });
        m_editor->watch(chk.at(i), rule);
    }
    // Both sliders get the same function, as level() reads the two together whichever was moved.
    rule.save = [this] { return saveLevel(); };
    m_editor->watch(sldrQuality, rule);
    m_editor->watch(sldrInfluence, rule);
}

// A key is given only while the selector and the loaded contact agree. If "Ann Lee" is loaded and
// the selector already reads "Bob Ray", the result is empty, so that a box left in between is not
// stored in Ann Lee's row.
std::optional<int> frmeContact::storedContactKey() const {
    using namespace globalZQ;
    const QString selected = cmbContacts->currentText();
    if (selected.isEmpty() || selected == kNew || selected != currentContactName || currentContactKey == 0)
        return std::nullopt;
    return currentContactKey;
}

// first counts from 1, like the names chk1 to chk17, hence the n - 1 below. With chk1 and chk3
// checked, flags(1, 9) gives "101000000". The run must lie within chk, since at() does not accept
// an index beyond the list.
QString frmeContact::flags(int first, int count) const {
    QString digits;
    for (int n = first; n < first + count; ++n)
        digits += chk.at(n - 1)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return digits;
}

// Quality is the tens digit and influence the units: 7 and 4 give 74, 0 and 5 give 5. The result
// lies between 0 and 99, and dividing by 10 gives quality back, with influence as the remainder.
int frmeContact::level() const {
    return sldrQuality->value() * 10 + sldrInfluence->value();
}
