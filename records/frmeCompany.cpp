/*
 * Builds the company screen in code, connects its buttons, links and tree, and switches it between
 * a company and a category, whose selector text starts with "~". Edits go through a FieldEditor:
 * watchFields gives the boxes their rules, and storedCompanyKey decides at each column write
 * whether the screen stands for a stored company. That decision rests on the host's selector text
 * and on the shared currentCompany and currentCompanyKey, so these must change together. The look
 * is set in two places, SelectCategory and applyScreenGraphics, which agree through the text of
 * Label45.
 */
#include "records/frmeCompany.h"

#include "data/OpLog.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "records/FieldEditor.h"
#include "records/RecordValues.h"
#include "records/ScreenHost.h"
#include "shell/FormBuilder.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/TreeKeys.h"
#include "shell/Twips.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace FormBuilder;

namespace {
// Both fragments end in a semicolon, so that a further declaration can be appended.
const QString kButtonText = QStringLiteral("color: palette(button-text);");
const QString kWhite = QStringLiteral("color: white;");
} // namespace

// The widgets come first and the calls that use them last: applyScreenGraphics, watchFields and
// the connections all work on the member pointers set here.
frmeCompany::frmeCompany(ScreenHost& host) : m_host(host) {
    setObjectName(QStringLiteral("frmeCompany"));

    // Name area.
    Image7 = picture(this, "Image7", QStringLiteral("banner"), QRect(8, 8, 82, 60));
    // Qt draws a sibling made later above an earlier one, so a background picture has to be made
    // before the labels that lie on it.
    Label45 = caption(this, "Label45", QStringLiteral("Company"), QRect(14, 14, 72, 22),
                      QStringLiteral("Company Title Name"));
    QFont bold = Label45->font();
    bold.setBold(true);
    Label45->setFont(bold);
    Label45->setAlignment(Qt::AlignCenter);
    txtTitle = textBox(this, "txtTitle", QRect(96, 12, 300, 26));
    Label2 = caption(this, "Label2", QStringLiteral("Short"), QRect(18, 42, 68, 22));
    txtShort = textBox(this, "txtShort", QRect(96, 40, 122, 26), QStringLiteral("Short title of Company"));
    caption(this, "Label3", QStringLiteral("Industry"), QRect(226, 42, 54, 22));
    txtIndustry = textBox(this, "txtIndustry", QRect(282, 40, 114, 26), QStringLiteral("Company Industry"));

    // Address.
    lblLocation =
        caption(this, "lblLocation", QStringLiteral("<a href=\"#\">Location</a>"), QRect(18, 76, 68, 22),
                QStringLiteral("Click here to open Browser to Map of Location"));
    txtAddress = textArea(this, "txtAddress", QRect(96, 74, 300, 46),
                          QStringLiteral("Address, Double-click to open Fast Parser"));
    txtCity = textBox(this, "txtCity", QRect(96, 124, 160, 26));
    caption(this, "Label4", QStringLiteral(","), QRect(258, 124, 8, 26));
    txtState = textBox(this, "txtState", QRect(266, 124, 44, 26));
    txtZip = textBox(this, "txtZip", QRect(314, 124, 82, 26));

    // Phones, fax and e-mail, each over its own background graphic.
    Image8 = picture(this, "Image8", QStringLiteral("banner"), QRect(8, 154, 82, 88));
    Label7 = caption(this, "Label7", QStringLiteral("Phone"), QRect(18, 158, 68, 22));
    Label8 = caption(this, "Label8", QStringLiteral("Phone"), QRect(18, 186, 68, 22));
    Label9 = caption(this, "Label9", QStringLiteral("Phone"), QRect(18, 214, 68, 22));
    txtP1 = textBox(this, "txtP1", QRect(96, 156, 118, 26), QStringLiteral("Phone number"));
    txtP2 = textBox(this, "txtP2", QRect(96, 184, 118, 26), QStringLiteral("Phone number"));
    txtP3 = textBox(this, "txtP3", QRect(96, 212, 118, 26), QStringLiteral("Phone number"));
    Image9 = picture(this, "Image9", QStringLiteral("banner"), QRect(8, 246, 82, 30));
    Label10 = caption(this, "Label10", QStringLiteral("Fax"), QRect(18, 250, 68, 22));
    txtFax = textBox(this, "txtFax", QRect(96, 248, 118, 26), QStringLiteral("Fax number"));
    Image10 = picture(this, "Image10", QStringLiteral("banner"), QRect(8, 280, 82, 58));
    Label11 = caption(this, "Label11", QStringLiteral("EMail"), QRect(18, 284, 68, 22));
    Label12 = caption(this, "Label12", QStringLiteral("EMail"), QRect(18, 312, 68, 22));
    txtEm1 = textBox(this, "txtEm1", QRect(96, 282, 300, 26), QStringLiteral("Email Address"));
    txtEm2 = textBox(this, "txtEm2", QRect(96, 310, 300, 26), QStringLiteral("Second Email Address"));

    // The "#" target leads nowhere: a QLabel emits linkActivated only for a link in its text, and
    // the connections at the end of the constructor turn that signal into the click.
    const QString urlTip = QStringLiteral("Click on button to the left to open URL");
    lblURL1 = caption(this, "lblURL1", QStringLiteral("<a href=\"#\">URL</a>"), QRect(222, 158, 30, 22),
                      QStringLiteral("Click to Open URL"));
    txtURL1 = textBox(this, "txtURL1", QRect(252, 156, 144, 26), urlTip);
    lblURL2 = caption(this, "lblURL2", QStringLiteral("<a href=\"#\">URL</a>"), QRect(222, 186, 30, 22),
                      QStringLiteral("Click to Open URL"));
    txtURL2 = textBox(this, "txtURL2", QRect(252, 184, 144, 26), urlTip);

    caption(this, "Label5", QStringLiteral("Notes"), QRect(18, 344, 68, 22));
    txtCompanyNotes = textArea(this, "txtCompanyNotes", QRect(96, 342, 300, 58));

    frmeSummary = frame(this, "frmeSummary", QStringLiteral("Summary"), QRect(8, 406, 388, 84));
    // Placed relative to the group box: 8,20 inside a frame at 8,406 is 16,426 on the screen, and
    // 20 + 58 = 78 stays within the frame's height of 84.
    txtSummary = textArea(frmeSummary, "txtSummary", QRect(8, 20, 372, 58));
    txtSummary->setReadOnly(true);
    txtSummary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Tree of contacts or positions, with its view buttons and the target marker.
    rect1 = shape(this, "rect1", QRect(406, 0, 52, 52), QStringLiteral("palette(highlight)"),
                  QStringLiteral("rgba(48, 96, 160, 40)"));
    imgContact = imageButton(this, "imgContact", QStringLiteral("viewcontacts"), QStringLiteral("Contacts"),
                             QRect(410, 60, 44, 44), QStringLiteral("Click to view Contacts"));
    imgPosition =
        imageButton(this, "imgPosition", QStringLiteral("viewpositions"), QStringLiteral("Positions"),
                    QRect(410, 116, 44, 44), QStringLiteral("Click to view Positions"));
    imgTgt = imageButton(
        this, "imgTgt", QStringLiteral("target"), QStringLiteral("Target"), QRect(410, 176, 44, 44),
        QStringLiteral("If target is shown, company is also in your target list, click to open"), true);
    // Hidden at the start, since showing it tells the user that the company is in the target list,
    // and no company has been looked up here.
    imgTgt->hide();
    tvwPosContact = tree(this, "tvwPosContact", QRect(464, 12, 145, 324),
                         QStringLiteral("Double Click any Contact/Position to open their data set"));
    setRect1Top(840);

    // Profile pointer.
    Label25 = caption(this, "Label25", QStringLiteral("PROFILE"), QRect(410, 344, 80, 20));
    Label25->setFont(bold);
    Image2 = picture(this, "Image2", QStringLiteral("profile"), QRect(410, 368, 24, 24));
    // The scale line runs from x 450 to 547 (450 + 97). The end marks are 6 wide and start 3
    // before each end, at 447 and 544, so they sit centred on the ends; moving the line means
    // moving both marks.
    Line1 = shape(this, "Line1", QRect(450, 380, 97, 2), QStringLiteral("palette(mid)"),
                  QStringLiteral("palette(mid)"));
    shpBlkStart = shape(this, "shpBlkStart", QRect(447, 372, 6, 18), QStringLiteral("palette(dark)"),
                        QStringLiteral("palette(dark)"));
    shpBlkEnd = shape(this, "shpBlkEnd", QRect(544, 372, 6, 18), QStringLiteral("palette(dark)"),
                      QStringLiteral("palette(dark)"));
    // Unlike the pixel rectangles around it, the pointer is placed in twips, counted from
    // kProfileScaleLeft and converted by Twips::px.
    shpPtr =
        shape(this, "shpPtr", QRect(Twips::px(kProfileScaleLeft + 240), 375, Twips::px(135), Twips::px(195)),
              QStringLiteral("black"), QStringLiteral("white"));
    cmdProfile1 = imageButton(
        this, "cmdProfile1", QStringLiteral("chart"), QStringLiteral("Profile"), QRect(568, 362, 40, 36),
        QStringLiteral("Company Profiler - Match your preferences to those of the current company."), true);

    cmdUpdate1 =
        imageButton(this, "cmdUpdate1", QStringLiteral("save"), QStringLiteral("Update"),
                    QRect(410, 446, 96, 40), QStringLiteral("Save/Update Company to Database"), true);
    cmdRemove1 = imageButton(this, "cmdRemove1", QStringLiteral("delete"), QStringLiteral("Delete"),
                             QRect(512, 446, 96, 40), QStringLiteral("Delete Company from Database"));

    applyScreenGraphics(false);
    watchFields();
    // A text area gets its mouse events on its viewport, so a filter on the box itself would miss
    // the double click. Focus and key events do reach the box, which is where the FieldEditor
    // listens.
    txtAddress->viewport()->installEventFilter(this);
    connect(imgContact, &ImageButton::released, this, [this] { imgContact_Click(); });
    connect(imgPosition, &ImageButton::released, this, [this] { imgPosition_Click(); });
    connect(cmdUpdate1, &ImageButton::released, this, [this] { updateCompany(); });
    // With Shift, Ctrl or Alt held the button only shows its released picture.
    connect(cmdRemove1, &ImageButton::released, this, [this](Qt::KeyboardModifiers modifiers) {
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) removeCompany();
    });
    connect(cmdProfile1, &ImageButton::released, this, [this] { openCompanyProfile(); });
    connect(imgTgt, &ImageButton::released, this, [this] { m_host.openTargets(); });
    connect(tvwPosContact, &QTreeWidget::itemDoubleClicked, this, [this] { tvwPosContact_DblClick(); });
    connect(lblURL1, &QLabel::linkActivated, this, [this] { lblURL1_Click(); });
    connect(lblURL2, &QLabel::linkActivated, this, [this] { lblURL2_Click(); });
    connect(lblLocation, &QLabel::linkActivated, this, [this] { lblLocation_Click(); });
}

bool frmeCompany::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtAddress->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        txtAddress_DblClick();
        // Swallows the double click, so the text area does not also select the word under the
        // mouse.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void frmeCompany::watchFields() {
    using S = FieldEditor::Step;
    // The key is passed as a function, so a write uses the company current at that moment and not
    // the one at construction. The screen is the editor's parent and deletes it.
    m_editor = new FieldEditor(
        m_host, QStringLiteral("Company"), QStringLiteral("Company"), QStringLiteral("CompanyKey"),
        [this] { return storedCompanyKey(); }, this);
    // Three boxes store themselves when left: txtShort, txtIndustry and txtCompanyNotes. The other
    // rows only drive the unsaved-change panel; their empty column is harmless only as long as
    // they list no Save.
    const struct {
        QWidget* box;
        QList<S> gotFocus;
        std::optional<S> keyUp;
        QList<S> lostFocus;
        const char* column;
    } rules[] = {
        {txtTitle, {S::Show}, S::Mark, {}, ""},
        {txtShort, {}, S::Mark, {S::Show, S::Save, S::Hide}, "ShortName"},
        {txtIndustry, {}, S::Mark, {S::Show, S::Save, S::Hide}, "Industry"},
        {txtCompanyNotes, {S::Show}, S::Mark, {S::Save, S::Hide}, "Notes"},
        {txtAddress, {}, S::Mark, {S::Show}, ""},
        {txtCity, {S::Show}, S::Mark, {}, ""},
        {txtState, {}, S::Mark, {S::Show}, ""},
        {txtZip, {S::Show}, S::Panel, {}, ""},
        {txtP1, {}, S::Mark, {S::Show}, ""},
        {txtP2, {}, S::Mark, {S::Show}, ""},
        {txtP3, {}, S::Mark, {S::Show}, ""},
        {txtFax, {}, S::Mark, {S::Show}, ""},
        {txtURL1, {S::Show}, S::Panel, {}, ""},
        {txtURL2, {S::Show}, S::Mark, {}, ""},
    };
    for (const auto& r : rules) {
        FieldEditor::Rule rule;
        rule.gotFocus = r.gotFocus;
        rule.keyUp = r.keyUp;
        // The address box sets the panel's text when a key goes down, the others when it comes up.
        rule.onKeyPress = r.box == txtAddress;
        rule.lostFocus = r.lostFocus;
        rule.column = QString::fromLatin1(r.column);
        m_editor->watch(r.box, rule);
    }
}

std::optional<int> frmeCompany::storedCompanyKey() const {
    using namespace globalZQ;
    const QString selected = m_host.companySelectorText();
    // Each test rules out a key that does not belong to what the screen shows: no selection, a new
    // record, a category, or a selector text that differs from currentCompany. In the last case
    // currentCompanyKey still belongs to the other name, and a write would land in that company's
    // row.
    if (selected.isEmpty() || selected == RecordValues::kNew || selected.startsWith(QLatin1Char('~')) ||
        selected != currentCompany || currentCompanyKey == 0)
        return std::nullopt;
    return currentCompanyKey;
}

QList<QWidget*> frmeCompany::detailControls() const {
    // The controls that a category has no use for. The name, the notes and the contacts button are
    // not among them and stay enabled in both modes.
    return {txtShort, txtAddress, txtCity, txtState, txtZip, txtEm1,      txtEm2,      txtURL1,
            txtURL2,  txtP1,      txtP2,   txtP3,    txtFax, txtIndustry, cmdProfile1, imgPosition};
}

void frmeCompany::SelectCategory(const QString& selectorText, bool graphicsOn) {
    const bool category = selectorText.startsWith(QLatin1Char('~'));
    if (category) {
        // This text is also the mark by which applyScreenGraphics recognises category mode, so a
        // change of wording must be made there too.
        Label45->setText(QStringLiteral("Category"));
        Label45->setStyleSheet(QStringLiteral("color: white; background: black;"));
    } else {
        Label45->setText(QStringLiteral("Company"));
        // setStyleSheet replaces the whole sheet, so colour and background are given together.
        // Transparent lets Image7, which lies under the label, show through when graphics are on.
        Label45->setStyleSheet((graphicsOn ? kWhite : kButtonText) +
                               QStringLiteral(" background: transparent;"));
    }
    setCategoryMode(category);
}

void frmeCompany::setCategoryMode(bool category) {
    // Sets the state both ways, so going from a category back to a company enables the controls
    // again.
    for (QWidget* w : detailControls())
        w->setEnabled(!category);
}

void frmeCompany::applyScreenGraphics(bool on) {
    for (QLabel* image : {Image7, Image8, Image9, Image10})
        image->setVisible(on);
    for (QLabel* label : {Label45, Label2, Label11, Label12, Label7, Label8, Label9, Label10}) {
        QString style = on ? kWhite : kButtonText;
        // A category heading keeps white on black whether graphics are on or off; without this
        // test, switching them would wipe the style that SelectCategory gave it.
        if (label == Label45 && Label45->text() == QLatin1String("Category"))
            style = kWhite + QStringLiteral(" background: black;");
        label->setStyleSheet(style);
    }
}

void frmeCompany::clearCompanyForm() {
    // Clearing from code raises no key or focus event on the boxes, so no FieldEditor rule runs
    // and no stored column is emptied. The summary, the category mode and the current company stay
    // as they are.
    for (QLineEdit* box : {txtTitle, txtShort, txtIndustry, txtCity, txtState, txtZip, txtP1, txtP2, txtP3,
                           txtFax, txtEm1, txtEm2, txtURL1, txtURL2})
        box->clear();
    txtAddress->clear();
    txtCompanyNotes->clear();
    tvwPosContact->clearNodes();
}
