/*
 * Builds the profile editor's window: the tree on the left, and on the right the entry fields, the
 * PAR boxes with the evaluation results, and the candidate frame. The constructor creates the
 * controls first, then attaches the click handlers, the field watching and the evaluation, and
 * finally lets Form_Load fill the lists and the tree. That order matters, because the connecting
 * steps use the control pointers that the build methods set. The colour of the captions depends on
 * a stored setting, which is read at the end of loading.
 */
#include "profile/frmUProfile.h"

#include "data/OpLog.h"
#include "data/SettingNames.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "profile/ProfileCategories.h"
#include "profile/YearComboBox.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/Pictures.h"
#include "shell/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

// Makes a tree widget serve as a flat table: without root decoration, top-level rows show no
// expand arrows. The header texts also set the column count, so a caller adds a column by adding
// its title.
QTreeWidget* listView(QWidget* parent, const char* name, const QStringList& columns, const QRect& geometry,
                      const QString& toolTip = QString()) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(geometry);
    list->setToolTip(toolTip);
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    // Lets Qt measure one row and reuse its height, which holds only while the items are equally
    // tall.
    list->setUniformRowHeights(true);
    return list;
}

YearComboBox* yearBox(QWidget* parent, const char* name, const QRect& geometry) {
    auto* box = new YearComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    // Enter in an editable combo box would otherwise add the typed text to the list of years that
    // Form_Load fills.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}
} // namespace

// The host is held by reference and passed on to the field editor in watchFields(), so it must
// outlive this window.
frmUProfile::frmUProfile(QWidget* owner, ScreenHost& host) : QWidget(owner, Qt::Window), m_host(host) {
    setObjectName(QStringLiteral("frmUProfile"));
    setWindowTitle(QStringLiteral("Zarqen - User Profile"));
    // The frames fill this size with 8-pixel gaps: the left one spans x 8 to 308, the right ones
    // 316 to 952, and the lowest ends at y 712. Resizing one frame means moving its neighbours
    // too.
    resize(960, 720);

    frmeDetails = FormBuilder::frame(this, "frmeDetails", QStringLiteral("Details"), QRect(8, 8, 300, 704));
    tvwUProfile = FormBuilder::tree(frmeDetails, "tvwUProfile", QRect(10, 22, 280, 672));
    buildEntryArea();
    buildParArea();
    buildCandidateArea();

    // The signal also carries a column, which the lambda drops because the handler needs the node
    // alone.
    connect(tvwUProfile, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { tvwUProfile_NodeClick(node); });
    connect(lvwProfileData, &QListWidget::itemClicked, this, &frmUProfile::lvwProfileData_ItemClick);
    connect(lvwSubCat, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lvwSubCat_ItemClick(item); });
    connect(cmdSave1, &ImageButton::released, this, [this] { saveProfilePrompt(); });
    connect(cmdClear1, &ImageButton::released, this, [this] { clearProfileForm(); });
    connect(cmdRemoveProfile1, &ImageButton::released, this, [this] { removeProfile(); });
    // Needs the entry and PAR boxes to exist, since it hands their pointers to the field editor.
    // Form_Load comes later, so the controls are complete and connected before data reaches them.
    watchFields();
    connectEvaluation();
    HelpContext::setAll(this, HelpTopics::UserProfile);

    Form_Load();
}

void frmUProfile::buildEntryArea() {
    frmeProfileEntry =
        FormBuilder::frame(this, "frmeProfileEntry", QStringLiteral("Profile"), QRect(316, 8, 636, 250));
    // The decoration lies behind the captions, which are drawn white over it.
    Image3 = FormBuilder::picture(frmeProfileEntry, "Image3", QStringLiteral("uprofileback"),
                                  QRect(2, 16, 632, 232));
    // Created after Image3 because Qt stacks a later sibling above an earlier one; building the
    // picture last would cover the captions.
    Label5 =
        FormBuilder::caption(frmeProfileEntry, "Label5", QStringLiteral("Category"), QRect(10, 20, 130, 18));
    lvwProfileData = new QListWidget(frmeProfileEntry);
    lvwProfileData->setObjectName(QStringLiteral("lvwProfileData"));
    lvwProfileData->setGeometry(10, 38, 130, 96);
    lvwProfileData->setIconSize(QSize(16, 16));
    Label2 = FormBuilder::caption(frmeProfileEntry, "Label2", QStringLiteral("Sub Category"),
                                  QRect(150, 20, 125, 18));
    lvwSubCat =
        listView(frmeProfileEntry, "lvwSubCat", {QStringLiteral("Subcategories")}, QRect(150, 38, 125, 200));
    txtNotes =
        FormBuilder::textArea(frmeProfileEntry, "txtNotes", QRect(10, 142, 130, 96), QStringLiteral("Notes"));
    txtNotes->setPlaceholderText(QStringLiteral("Notes"));

    Label4 =
        FormBuilder::caption(frmeProfileEntry, "Label4", QStringLiteral("Title"), QRect(285, 20, 250, 18));
    txtTitle = FormBuilder::textBox(frmeProfileEntry, "txtTitle", QRect(285, 38, 250, 22));
    Label1 =
        FormBuilder::caption(frmeProfileEntry, "Label1", QStringLiteral("Subtitle"), QRect(285, 64, 250, 18));
    txtSubtitle = FormBuilder::textBox(frmeProfileEntry, "txtSubtitle", QRect(285, 82, 250, 22));
    Label3 = FormBuilder::caption(frmeProfileEntry, "Label3", QStringLiteral("Start Date"),
                                  QRect(285, 108, 250, 18));
    cmbMonSt = FormBuilder::comboBox(frmeProfileEntry, "cmbMonSt", QRect(285, 126, 130, 22));
    cmbYearSt = yearBox(frmeProfileEntry, "cmbYearSt", QRect(420, 126, 80, 22));
    Label7 = FormBuilder::caption(frmeProfileEntry, "Label7", QStringLiteral("End Date"),
                                  QRect(285, 152, 250, 18));
    cmbMonEnd = FormBuilder::comboBox(frmeProfileEntry, "cmbMonEnd", QRect(285, 170, 130, 22));
    cmbYearEnd = yearBox(frmeProfileEntry, "cmbYearEnd", QRect(420, 170, 80, 22));
    txtLocation = FormBuilder::textBox(frmeProfileEntry, "txtLocation", QRect(285, 206, 250, 22),
                                       QStringLiteral("Location"));
    txtLocation->setPlaceholderText(QStringLiteral("Location"));

    Image4 = FormBuilder::picture(frmeProfileEntry, "Image4", QStringLiteral("uprofilemark"),
                                  QRect(551, 20, 64, 64));
    cmdSave1 =
        FormBuilder::imageButton(frmeProfileEntry, "cmdSave1", QStringLiteral("save"), QStringLiteral("Save"),
                                 QRect(545, 96, 80, 36), QStringLiteral("Save/Update Profile"));
    cmdClear1 = FormBuilder::imageButton(frmeProfileEntry, "cmdClear1", QStringLiteral("new"),
                                         QStringLiteral("Clear"), QRect(545, 142, 80, 36),
                                         QStringLiteral("Clear Profile"));
    cmdRemoveProfile1 = FormBuilder::imageButton(
        frmeProfileEntry, "cmdRemoveProfile1", QStringLiteral("delete"), QStringLiteral("Remove"),
        QRect(545, 188, 80, 36), QStringLiteral("Delete/Remove Profile"));
    for (ImageButton* b : {cmdSave1, cmdClear1, cmdRemoveProfile1})
        b->setFocusPolicy(Qt::NoFocus); // the box that had the focus keeps it: its leave runs later
}

void frmUProfile::buildParArea() {
    frmePAR = FormBuilder::frame(this, "frmePAR", QStringLiteral("PAR"), QRect(316, 266, 636, 362));
    // Three columns share the 636-pixel frame: starts at 10, 220 and 430 leave 10-pixel gaps after
    // widths of 200, and the third is 196 wide so that it ends at 626.
    lblFCT1 = FormBuilder::caption(frmePAR, "lblFCT1", ProfileCategories::kDefaultParLabels[0],
                                   QRect(10, 20, 200, 18));
    lblFCT2 = FormBuilder::caption(frmePAR, "lblFCT2", ProfileCategories::kDefaultParLabels[1],
                                   QRect(220, 20, 200, 18));
    lblFCT3 = FormBuilder::caption(frmePAR, "lblFCT3", ProfileCategories::kDefaultParLabels[2],
                                   QRect(430, 20, 196, 18));
    txtP = FormBuilder::textArea(frmePAR, "txtP", QRect(10, 38, 200, 120));
    txtA = FormBuilder::textArea(frmePAR, "txtA", QRect(220, 38, 200, 120));
    txtR = FormBuilder::textArea(frmePAR, "txtR", QRect(430, 38, 196, 120));

    frmeEval =
        FormBuilder::frame(frmePAR, "frmeEval", QStringLiteral("Evaluation"), QRect(10, 166, 250, 188));
    cmdEvaluate =
        FormBuilder::pushButton(frmeEval, "cmdEvaluate", QStringLiteral("Evaluate"), QRect(10, 22, 90, 26));
    lblEvalStatus = FormBuilder::caption(frmeEval, "lblEvalStatus", QString(), QRect(108, 26, 134, 18));
    txtExample = FormBuilder::textArea(frmeEval, "txtExample", QRect(10, 54, 230, 126));
    // Blocks typing while setPlainText() still works, so cmdEvaluate_Click can write its report
    // here. That method also reads the current text back as input for the next run.
    txtExample->setReadOnly(true);

    frmePositionResults =
        FormBuilder::frame(frmePAR, "frmePositionResults",
                           QStringLiteral("Matching Positions and Occupations"), QRect(268, 166, 358, 188));
    lvwPositions =
        listView(frmePositionResults, "lvwPositions", {QStringLiteral("Position")}, QRect(8, 22, 110, 158),
                 QStringLiteral("Positions in Database that meet threshold"));
    lvwOccupations = listView(
        frmePositionResults, "lvwOccupations", {QStringLiteral("Position"), QStringLiteral("Threshold")},
        QRect(122, 22, 110, 158), QStringLiteral("Occupations that pass the threshold, click to review."));
    rtf = new QTextBrowser(frmePositionResults);
    rtf->setObjectName(QStringLiteral("rtf"));
    rtf->setGeometry(236, 22, 114, 158);
    rtf->setToolTip(QStringLiteral("PAR Evaluation of Occupation"));
}

void frmUProfile::buildCandidateArea() {
    frmeCandidate =
        FormBuilder::frame(this, "frmeCandidate", QStringLiteral("Candidate"), QRect(316, 636, 636, 76));
    cmbCandidate = FormBuilder::comboBox(frmeCandidate, "cmbCandidate", QRect(10, 24, 200, 22));
    lblCandidateName =
        FormBuilder::caption(frmeCandidate, "lblCandidateName", QString(), QRect(220, 22, 200, 18));
    lblCandidateCompany =
        FormBuilder::caption(frmeCandidate, "lblCandidateCompany", QString(), QRect(220, 44, 200, 18));
    cmdNewCandidate = FormBuilder::imageButton(frmeCandidate, "cmdNewCandidate", QStringLiteral("new"),
                                               QStringLiteral("New"), QRect(440, 22, 56, 40));
    cmdHistory1 = FormBuilder::imageButton(frmeCandidate, "cmdHistory1", QStringLiteral("history"),
                                           QStringLiteral("History"), QRect(502, 22, 56, 40));
    cmdAddress1 = FormBuilder::imageButton(frmeCandidate, "cmdAddress1", QStringLiteral("address"),
                                           QStringLiteral("Address"), QRect(564, 22, 56, 40));
    // Kept as designed: the frame takes no input, and its buttons have no command.
    frmeCandidate->setEnabled(false);
}

// Meant to run once, from the constructor: the lists are not cleared first, so a second call would
// add the categories, months and years again.
void frmUProfile::Form_Load() {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(QStringLiteral("Open PAR Profiler"));
    for (const ProfileCategories::Category& c : ProfileCategories::all()) {
        auto* item = new QListWidgetItem(Pictures::icon(c.pictureName), c.name, lvwProfileData);
        // The name is kept as item data beside the visible text; lvwProfileData_ItemClick and
        // selectedCategory() read the text.
        item->setData(Qt::UserRole, c.name);
    }
    lvwSubCat->setColumnWidth(0, Twips::px(kSubcategoryColumnTwips));
    // A fixed US English locale keeps the month names independent of the system language. They are
    // more than labels: insertProfile() takes them from the boxes as the entry's month values, so
    // names that followed the system would mix languages in the stored rows.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Qt numbers months from 1, so January becomes item 0. Adding the first item to an empty combo
    // box selects it, which is why the boxes are reset after both loops.
    for (int month = 1; month <= 12; ++month) {
        cmbMonSt->addItem(english.standaloneMonthName(month));
        cmbMonEnd->addItem(english.standaloneMonthName(month));
    }
    // Both ends are included: i = 0 gives 1950 and i = 60 gives 2010, 61 years in the list.
    for (int i = 0; i <= 60; ++i) {
        cmbYearSt->addItem(QString::number(1950 + i));
        cmbYearEnd->addItem(QString::number(1950 + i));
    }
    // The boxes start empty: no entry is open.
    for (QComboBox* box : {cmbMonSt, cmbMonEnd, cmbYearSt, cmbYearEnd})
        box->setCurrentIndex(-1);
    // The root goes in before the rows are loaded; insertProfile() later expands topLevelItem(0),
    // counting on it being this node.
    tvwUProfile->addNode(static_cast<QTreeWidgetItem*>(nullptr), QStringLiteral("Zarqen"),
                         QStringLiteral("Zarqen"), QStringLiteral("Zarqen"));
    loadProfileTree();
    // Read as the main window reads it.
    applyScreenGraphics(globalZQ::data().getStatusValue(SettingNames::ScreenGraphics, false) ==
                        QLatin1String("1"));
}

// Switches between captions over the picture and captions on the bare frame. Picture and colour
// have to change together, as white text without the picture behind it could be unreadable.
void frmUProfile::applyScreenGraphics(bool on) {
    Image3->setVisible(on);
    const QColor colour = on ? QColor(Qt::white) : palette().color(QPalette::ButtonText);
    for (QLabel* label : {Label1, Label3, Label4, Label5, Label7}) {
        // The label's palette is copied, changed in one role and set back, so its other colours
        // stay as they were.
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colour);
        label->setPalette(p);
    }
    // Label2 is black in both modes and is therefore left out of the loop above; it does not
    // follow the window's ButtonText colour either.
    QPalette black = Label2->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label2->setPalette(black);
}
