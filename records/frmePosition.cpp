/*
 * Builds the position screen, puts it into its empty state and connects its widgets to the
 * commands and to the field-by-field saving. Most text boxes go through one FieldEditor, which
 * writes a single column when a box is left, while the title waits for the whole-record save and
 * the expiry has its own update statement. Which row such a save may touch is decided by
 * storedPositionKey, from the selector's text together with the shared currentPositionKey. Code
 * that fills the screen sets the date through showExpiryDate, so that filling is not taken for a
 * change by the user.
 */
#include "records/frmePosition.h"

#include "data/DateText.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "records/FieldEditor.h"
#include "records/RecordValues.h"
#include "records/ScreenHost.h"
#include "shell/FormBuilder.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/Twips.h"
#include "shell/VerticalLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

using namespace FormBuilder;

// Creates the widgets first, then sets the empty state, and only then watches the fields and
// connects the commands. The handlers use the widget pointers directly, so a new widget must be
// created before anything that touches it.
frmePosition::frmePosition(ScreenHost& host) : m_host(host) {
    setObjectName(QStringLiteral("frmePosition"));

    caption(this, "Label1", QStringLiteral("Position"), QRect(12, 12, 60, 26));
    cmbPosSelection =
        comboBox(this, "cmbPosSelection", QRect(76, 12, 136, 26), QStringLiteral("Position Selection Box"));
    caption(this, "Label2", QStringLiteral("Title"), QRect(12, 46, 60, 26));
    txtPosTitle = textBox(this, "txtPosTitle", QRect(76, 46, 136, 26),
                          QStringLiteral("Position Title - Enter Position title here"));

    // Profile-match chart: company rank to the right, position rank upwards.
    const QString chartTip = QStringLiteral("Position/Company Profile - Matching your preferences");
    // The chart keeps its geometry in twips, and the two axis labels are worked out from the same
    // numbers; moving the chart means changing them too.
    imgPositionBackdrop = picture(this, "imgPositionBackdrop", QStringLiteral("matchchart"),
                                  Twips::rect(3480, 240, 1095, 1005), chartTip);
    // Created after the backdrop, as a sibling on the same parent, so it is drawn on top of it.
    // This is only the starting place; placeMarker moves it.
    shpJPtr = shape(this, "shpJPtr", Twips::rect(3600, 960, 135, 75), QStringLiteral("rgb(120, 0, 0)"),
                    QStringLiteral("rgb(220, 30, 30)"));
    txtLabel1 = new VerticalLabel(QStringLiteral("Position"), this);
    txtLabel1->setObjectName(QStringLiteral("txtLabel1"));
    // Starts 16 pixels left of the chart and is 14 wide, which leaves a gap of 2 pixels; top and
    // height are the chart's own.
    txtLabel1->setGeometry(QRect(Twips::px(3480) - 16, Twips::px(240), 14, Twips::px(1005)));
    // The top is the chart's lower edge, 240 + 1005 = 1245 twips, plus one pixel.
    txtLabel2 = caption(this, "txtLabel2", QStringLiteral("Company"),
                        QRect(Twips::px(3480), Twips::px(1245) + 1, Twips::px(1095), 14));
    txtLabel2->setAlignment(Qt::AlignCenter);
    QFont small = txtLabel2->font();
    small.setPointSizeF(7.5);
    txtLabel1->setFont(small);
    txtLabel2->setFont(small);
    QLabel* profile = caption(this, "Label9", QStringLiteral("PROFILE"), QRect(312, 16, 62, 18));
    QFont bold = profile->font();
    bold.setBold(true);
    profile->setFont(bold);
    cmdJProfile1 = imageButton(this, "cmdJProfile1", QStringLiteral("chart"), QStringLiteral("Profile"),
                               QRect(312, 40, 44, 40), QStringLiteral("Set/Define Position Profile"), true);

    // Assigned contacts.
    caption(this, "Label3", QStringLiteral("Contact List"), QRect(376, 12, 120, 18));
    tvwContacts = tree(this, "tvwContacts", QRect(376, 32, 232, 160),
                       QStringLiteral("Contacts assigned to this position"));
    cmbAssignContact = comboBox(this, "cmbAssignContact", QRect(376, 198, 156, 26));
    cmdAssign1 = imageButton(this, "cmdAssign1", QStringLiteral("assigncontact"), QStringLiteral("+"),
                             QRect(536, 196, 34, 30), QStringLiteral("Assign Contact to Position"), true);
    cmdRemoveContactAssign1 = imageButton(
        this, "cmdRemoveContactAssign1", QStringLiteral("deassigncontact"), QStringLiteral("\u2212"),
        QRect(574, 196, 34, 30), QStringLiteral("Remove assignment of a contact from this position"), true);

    // Texts of the position.
    caption(this, "Label4", QStringLiteral("Keywords"), QRect(12, 104, 72, 26));
    txtKeyword = textBox(this, "txtKeyword", QRect(88, 104, 272, 26),
                         QStringLiteral("Keywords associated with the position"));
    caption(this, "Label5", QStringLiteral("Location"), QRect(12, 134, 72, 26));
    txtLocation = textBox(this, "txtLocation", QRect(88, 134, 272, 26),
                          QStringLiteral("Where you would be positioned if you received the job"));
    caption(this, "Label6", QStringLiteral("Source"), QRect(12, 164, 72, 26));
    txtSource = textBox(this, "txtSource", QRect(88, 164, 272, 26),
                        QStringLiteral("Where you received the information for the position"));
    caption(this, "Label7", QStringLiteral("Benefits"), QRect(12, 194, 72, 26));
    txtBenefits = textBox(this, "txtBenefits", QRect(88, 194, 272, 26), QStringLiteral("Benefits offered"));

    const QString expiresTip =
        QStringLiteral("Expiration date for the position - can be preset based on entry date.");
    caption(this, "Label8", QStringLiteral("Expires"), QRect(12, 234, 72, 26));
    chkExpires = checkBox(this, "chkExpires", QString(), QRect(88, 234, 20, 26), expiresTip);
    dtpExpires = datePicker(this, "dtpExpires", QRect(108, 234, 110, 26), expiresTip);
    // toggled also fires when code changes the check box, so filling or clearing the screen
    // enables or disables the date along with it.
    connect(chkExpires, &QCheckBox::toggled, dtpExpires, &QWidget::setEnabled);
    QLabel* progress = caption(this, "Label10", QStringLiteral("Progress"), QRect(376, 234, 64, 26),
                               QStringLiteral("Progress Bar correlating wth Pipeline"));
    progress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shpProgress =
        shape(this, "shpProgress", QRect(446, 238, Twips::px(1215), 18), QStringLiteral("palette(dark)"));

    caption(this, "Label11", QStringLiteral("Responsibilities"), QRect(12, 268, 160, 18));
    txtResponsibilities = textArea(this, "txtResponsibilities", QRect(12, 288, 294, 100),
                                   QStringLiteral("Responsibilities for the position"));
    caption(this, "Label12", QStringLiteral("Qualifications"), QRect(314, 268, 160, 18));
    txtQualifications = textArea(this, "txtQualifications", QRect(314, 288, 294, 100));
    caption(this, "Label13", QStringLiteral("Notes"), QRect(12, 396, 160, 18));
    txtPosNotes = textArea(this, "txtPosNotes", QRect(12, 416, 390, 72),
                           QStringLiteral("General notes regarding the position"));

    cmdUpdatePos1 = imageButton(this, "cmdUpdatePos1", QStringLiteral("save"), QStringLiteral("Update"),
                                QRect(412, 448, 96, 40), QStringLiteral("Save/Update Position in Database"));
    cmdRemovePos1 = imageButton(this, "cmdRemovePos1", QStringLiteral("delete"), QStringLiteral("Delete"),
                                QRect(512, 448, 96, 40), QStringLiteral("Delete Position from Database"));
    // Runs before the fields are watched and the marking connections exist, so the starting values
    // cannot mark the screen as changed.
    clearPositionForm();
    resetProgress();
    watchFields();
    // activated is sent only for a choice by the user. Refilling the selector or setting its text
    // from code therefore does not load a position.
    connect(cmbPosSelection, &QComboBox::activated, this, [this](int) { cmbPosSelection_Click(); });
    // A change by the user marks the screen; the fill and clear set the date without marking.
    connect(dtpExpires, &QDateEdit::dateChanged, this,
            [this] { m_host.setSbar(QStringLiteral("Position")); });
    // clicked, unlike toggled, is not sent by setChecked, so fillPosForm and clearPositionForm can
    // set the box without marking the screen.
    connect(chkExpires, &QCheckBox::clicked, this, [this] { m_host.setSbar(QStringLiteral("Position")); });
    connect(cmdUpdatePos1, &ImageButton::released, this, [this] { updatePosition(); });
    connect(cmdRemovePos1, &ImageButton::released, this, [this] { removePosition(); });
    connect(cmdAssign1, &ImageButton::released, this, [this] { assignContactToPosition(); });
    connect(cmdRemoveContactAssign1, &ImageButton::released, this, [this] { removeContactFromPosition(); });
    connect(cmdJProfile1, &ImageButton::released, this, [this] { openPositionProfile(); });
    connect(tvwContacts, &QTreeWidget::itemClicked, this, [this] { tvwContacts_Click(); });
    connect(tvwContacts, &QTreeWidget::itemDoubleClicked, this, [this] { tvwContacts_DblClick(); });
}

// Gives each editable box a rule saying what happens when a key is released in it and when it
// gains or loses the focus. A box without a rule here is stored only by the whole-record save.
void frmePosition::watchFields() {
    using S = FieldEditor::Step;
    // The key is passed as a function, not as a value: the editor lives as long as the screen
    // while the shown position changes, so the key has to be worked out at the time of a save.
    m_editor = new FieldEditor(
        m_host, QStringLiteral("Position"), QStringLiteral("Position"), QStringLiteral("PositionKey"),
        [this] { return storedPositionKey(); }, this);
    // The title is stored only by the whole-record save.
    FieldEditor::Rule title;
    title.keyUp = S::Mark;
    title.lostFocus = {S::Show};
    m_editor->watch(txtPosTitle, title);
    // Pairs each box with its column in the Position table. fillPosForm reads the same columns by
    // name, so a renamed column has to be changed in both places.
    const struct {
        QWidget* box;
        const char* column;
    } stored[] = {
        {txtLocation, "Location"},
        {txtSource, "Source"},
        {txtKeyword, "Keyword"},
        {txtPosNotes, "Notes"},
        {txtResponsibilities, "Responsibilities"},
        {txtQualifications, "Qualifications"},
    };
    for (const auto& box : stored) {
        FieldEditor::Rule rule;
        rule.keyUp = S::Mark;
        rule.lostFocus = {S::Show, S::Save, S::Hide};
        rule.column = QString::fromLatin1(box.column);
        m_editor->watch(box.box, rule);
    }
    // Benefits differs from the boxes above: its Show step comes on gaining the focus instead of
    // on leaving, and a key release runs Panel instead of Mark.
    FieldEditor::Rule benefits;
    benefits.gotFocus = {S::Show};
    benefits.keyUp = S::Panel;
    benefits.lostFocus = {S::Save, S::Hide};
    benefits.column = QStringLiteral("Benefits");
    m_editor->watch(txtBenefits, benefits);
    // Leaving either part of the expiry picker stores the expiry at once.
    FieldEditor::Rule expiry;
    expiry.lostFocus = {S::Save, S::Hide};
    // The stored value comes from two widgets, the check box and the date, so a save function
    // takes the place of a column name. Both widgets share the rule, and leaving either one writes
    // the combined value.
    expiry.save = [this] { return writeExpiry(); };
    m_editor->watch(chkExpires, expiry);
    m_editor->watch(dtpExpires, expiry);
}

// Tests the selector as well as the key, because loadPositionNames empties the selector without
// resetting currentPositionKey. With key 17 and "<New>" or nothing in the selector the result is
// none; with a title there it is 17.
std::optional<int> frmePosition::storedPositionKey() const {
    const QString selected = cmbPosSelection->currentText();
    if (selected.isEmpty() || selected == RecordValues::kNew || globalZQ::currentPositionKey == 0)
        return std::nullopt;
    return globalZQ::currentPositionKey;
}

// The check box decides alone. fillPosForm leaves the picker's date untouched for a position
// without expiry, so the date may still belong to the position shown before and must not be read
// then.
QString frmePosition::expiryText() const {
    return chkExpires->isChecked() ? DateText::shortDate(dtpExpires->date()) : DateText::kNoExpiry;
}

// Without a stored position nothing is written and the result is false; a new position gets its
// expiry with the whole-record save.
bool frmePosition::writeExpiry() {
    const std::optional<int> key = storedPositionKey();
    if (!key) return false;
    dataZQ& db = globalZQ::data();
    // The values are bound in the order of the question marks, expiry first and key second. An
    // update whose key matches no row runs without error, so the count of changed rows is tested
    // too.
    return db.execQuery(QStringLiteral("Update Position set Expires=? where positionkey=?"),
                        {expiryText(), *key}) &&
           db.changes() > 0;
}

// The blocker holds back the picker's signals until the end of this method; without it dateChanged
// would mark the screen as changed each time a position is shown.
void frmePosition::showExpiryDate(const QDate& date) {
    const QSignalBlocker fromCode(dtpExpires);
    dtpExpires->setDate(date);
}

void frmePosition::log(const QString& line) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(line);
}
