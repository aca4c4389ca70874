/*
 * Builds the pipeline screen in code and moves one position's data between a database row and its
 * widgets. A step number from 0 to 10 ties everything together: the same index picks the caption,
 * the date column, the check box, the picker and the medium icon. fillProgForm takes a row,
 * decides for each step whether its date counts as done, and sets the widgets of that step.
 * stepName then reads the ticks back to name what comes next, so it gives a useful answer only
 * after the row is loaded. The bars follow the same idea of progress through furthestStep, but
 * read it from rows and not from the screen.
 */
#include "pipeline/frmePipeline.h"

#include "data/DateText.h"
#include "data/OpLog.h"
#include "data/Recordset.h"
#include "data/globalZQ.h"
#include "platform/Environment.h"
#include "records/RecordValues.h"
#include "shell/FormBuilder.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/Pictures.h"
#include "shell/Twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace FormBuilder;

namespace {
// Indexed by step, in the same order as kColumns. Moving an entry in one table without the other
// would put a caption beside another step's date.
const char* const kStepCaptions[frmePipeline::kSteps] = {"Research Company",
                                                         "Research Position",
                                                         "Informational Contact",
                                                         "Informational Follow-Up",
                                                         "Prepare Cover Letter",
                                                         "Prepare Resume/CV Customize",
                                                         "Send Resume and Cover Letter",
                                                         "Response Review",
                                                         "Interview (Latest)",
                                                         "Interview Follow-Up & Thank You",
                                                         "Job Offer/Negotiation"};
// Stands for "no date", because a date picker has no blank state. It is also the limit in isDone,
// so the value shown for an open step can never count as done.
const QDate kNoDate(1999, 12, 31);
// The date column of each step. The medium column is formed from it, so step 6 reads SentResume
// and SentResumeMedium.
const char* const kColumns[frmePipeline::kSteps] = {
    "CompanyResearch", "PositionResearch", "InfoContact", "InfoFollow", "PrepareCover", "PrepareResume",
    "SentResume",      "Response",         "Interview",   "FollowUp",   "Hired"};
// Indexed by the number of the furthest ticked step counted from 1, with 0 for none ticked. There
// are ten entries for eleven steps, so stepName must check the bound before it reads here.
const char* const kNextSteps[10] = {"Research Company & Profile",
                                    "Research Position & Profile",
                                    "Find Informational Contact at Company",
                                    "Follow up with Contact",
                                    "Prepare Cover Letter for Position",
                                    "Prepare Resume for Position",
                                    "Send/Give Cover Letter & Resume",
                                    "Received response, Follow-up again",
                                    "Establish Interview, Practice/Prepare",
                                    "Send Thank You and Follow-up again"};
// Medium code 1 is entry 0 and code 7 is entry 6. Each word serves both as the name of the picture
// and as the icon's tag, so changing a word affects both uses.
const char* const kMedia[7] = {"Internet", "Fax", "Phone", "Post", "Research", "Meeting", "Other"};

// The comparison is strict: 31 December 1999 is not done, 1 January 2000 is. Empty text and text
// that does not parse as a date are not done either.
bool isDone(const QString& dateText) {
    const QDate d = DateText::parseDate(dateText);
    return !dateText.isEmpty() && d.isValid() && d > kNoDate;
}
} // namespace

// The order matters: all widgets and the button group are created first, then the screen is reset
// to its empty state, and only then are the signals connected. Child widgets belong to their Qt
// parents and are deleted with them.
frmePipeline::frmePipeline(ScreenHost& host) : m_host(host) {
    setObjectName(QStringLiteral("frmePipeline"));

    frmeProgress = frame(this, "frmeProgress", QStringLiteral("Pipeline"), QRect(8, 2, 366, 290),
                         QStringLiteral("Pipeline information for selected position."));
    for (int i = 0; i < kSteps; ++i) {
        // Rows are 24 pixels apart. The eleventh starts at 260 and ends at 282, which still fits
        // the frame's height of 290.
        const int y = 20 + i * 24;
        // The ampersand is doubled because Qt reads a single one in a check box text as a shortcut
        // mark and does not draw it, as in "Interview Follow-Up & Thank You".
        QCheckBox* box =
            checkBox(frmeProgress, "chkP",
                     QString::fromLatin1(kStepCaptions[i]).replace(QLatin1Char('&'), QStringLiteral("&&")),
                     QRect(6, y, 224, 22));
        box->setProperty("index", i);
        chkP << box;
        QDateEdit* picker = datePicker(frmeProgress, "dtpProg", QRect(232, y, 98, 22));
        picker->setProperty("index", i);
        dtpProg << picker;
        QLabel* icon = new QLabel(frmeProgress);
        icon->setObjectName(QStringLiteral("Image1"));
        icon->setProperty("index", i);
        icon->setGeometry(QRect(334, y - 1, Twips::px(375), Twips::px(375) - 1));
        icon->setScaledContents(true);
        icon->setFrameShape(QFrame::StyledPanel);
        Image1 << icon;
    }

    caption(this, "Label1", QStringLiteral("Company"), QRect(380, 8, 64, 26));
    txtCCompany =
        readOnlyBox(this, "txtCCompany", QRect(446, 8, 162, 26), QStringLiteral("Displays selected company"));
    caption(this, "Label2", QStringLiteral("Position"), QRect(380, 38, 64, 26));
    txtPosition = readOnlyBox(this, "txtPosition", QRect(446, 38, 162, 26),
                              QStringLiteral("Displays selected position"));
    // The next step's texts are longer than the other values: its box takes the column's whole width
    // on a line of its own under its caption.
    caption(this, "Label3", QStringLiteral("Next Step"), QRect(380, 66, 64, 18));
    txtNext = readOnlyBox(this, "txtNext", QRect(380, 84, 228, 26),
                          QStringLiteral("Next Step for selected Company/Position"));
    QFont nextFont = txtNext->font(); // a size smaller, so that the longest step fits the column
    nextFont.setPointSizeF(nextFont.pointSizeF() * 0.9);
    txtNext->setFont(nextFont);
    caption(this, "Label13", QStringLiteral("Expires"), QRect(380, 114, 64, 26));
    txtExpiryDate = readOnlyBox(this, "txtExpiryDate", QRect(446, 114, 96, 26));
    caption(this, "Label32", QStringLiteral("Entry Date"), QRect(380, 142, 64, 26));
    txtPosEntryDate = readOnlyBox(this, "txtPosEntryDate", QRect(446, 142, 96, 26));

    QGroupBox* offer = frame(this, "frmeOffer", QStringLiteral("Offer Status"), QRect(380, 172, 228, 52));
    optProg1 = new QRadioButton(QStringLiteral("On File"), offer);
    optProg2 = new QRadioButton(QStringLiteral("Reject"), offer);
    optProg3 = new QRadioButton(QStringLiteral("Open"), offer);
    optProg1->setToolTip(QStringLiteral("Application is on file with employer"));
    optProg2->setToolTip(QStringLiteral("Application has been rejected by employer"));
    optProg3->setToolTip(QStringLiteral("Application remains open and has not been applied to"));
    int place = 0;
    for (QRadioButton* o : {optProg1, optProg2, optProg3}) {
        o->setObjectName(QStringLiteral("optProg%1").arg(place + 1));
        o->setGeometry(QRect(10 + place * 74, 22, 72, 22));
        ++place;
    }
    // The group makes the three options exclusive. It must exist before clearPipeBoxes runs below,
    // since clearOfferStatus reaches it through optProg1 and uses it without a null test.
    auto* group = new QButtonGroup(offer);
    group->addButton(optProg1);
    group->addButton(optProg2);
    group->addButton(optProg3);

    imgOpenContact1 = imageButton(this, "imgOpenContact1", QStringLiteral("opencontact"),
                                  QStringLiteral("Contact"), QRect(380, 244, 56, 40),
                                  QStringLiteral("Open Contact correlating with selected Position"), true);
    cmdRefresh1 = imageButton(this, "cmdRefresh1", QStringLiteral("refresh"), QStringLiteral("Refresh"),
                              QRect(442, 244, 80, 40), QStringLiteral("Refresh Pipeline"), true);
    cmdUpdateTrack1 = imageButton(this, "cmdUpdateTrack1", QStringLiteral("save"), QStringLiteral("Update"),
                                  QRect(528, 244, 80, 40), QStringLiteral("Save/Update Selected Position"));

    // The visual pipeline lies at its designed place; the hire tree fills the rest of the lower half.
    frmeVisualStat = frame(this, "frmeVisualStat", QStringLiteral("Visual"),
                           QRect(8, Twips::px(4440), 264, Twips::px(2895)),
                           QStringLiteral("Progress bars displaying progress for various positions"));
    for (int i = 0; i < kBars; ++i) {
        // Bars start 240 twips apart but are 255 high, so neighbours overlap by 15 twips and their
        // borders meet without a gap.
        shp << shape(frmeVisualStat, "shp", Twips::rect(120, 240 + 240 * i, 1215, 255),
                     QStringLiteral("palette(dark)"));
        shp.last()->setProperty("index", i);
        QLabel* label = caption(frmeVisualStat, "shpLbl", QStringLiteral("-"),
                                Twips::rect(1440, 240 + 240 * i, 2295, 255));
        label->setProperty("index", i);
        QFont f(QStringLiteral("Arial"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(8);
        label->setFont(f);
        shpLbl << label;
    }
    caption(this, "Label4", QStringLiteral("Companies and positions"), QRect(282, Twips::px(4440), 200, 18));
    tvwHire = tree(this, "tvwHire", QRect(282, Twips::px(4440) + 20, 326, Twips::px(2895) - 22),
                   QStringLiteral("Select Company and position to review in pipeline"));

    // The reset needs the filled lists and the button group, so it cannot move further up.
    clearPipeBoxes();
    clearVisual();
    // The clicked item is not passed on; the handlers read the tree's current item. Qt reports the
    // first click of a double click as an ordinary click, so tvwHire_Click has already run when
    // tvwHire_DblClick starts.
    connect(tvwHire, &QTreeWidget::itemClicked, this, [this] { tvwHire_Click(); });
    connect(tvwHire, &QTreeWidget::itemDoubleClicked, this, [this] { tvwHire_DblClick(); });
    connect(cmdUpdateTrack1, &ImageButton::released, this, [this] { updatePipeline(); });
    connect(cmdRefresh1, &ImageButton::released, this, [this] { refreshPipeline(); });
    connect(imgOpenContact1, &ImageButton::released, this, [this] { imgOpenContact_Click(); });
    connectEditors();
    // Frames and labels have no click signal of their own, so their mouse presses are caught by an
    // event filter.
    frmeVisualStat->installEventFilter(this);
    for (QLabel* label : std::as_const(shpLbl))
        label->installEventFilter(this);
}

// Reads the box's state, so the tick has to be set before this is called.
void frmePipeline::paintStep(int i) {
    // Orange when done; the frame's own background when not.
    chkP[i]->setStyleSheet(
        chkP[i]->isChecked()
            ? QStringLiteral("QCheckBox { background: rgb(255, 128, 0); border-radius: 3px; }")
            : QString());
}

// Also empties the position box, so no position counts as shown afterwards. A caller that wants a
// title there must set it after this call.
void frmePipeline::clearPipeBoxes() {
    for (int i = 0; i < kSteps; ++i) {
        chkP[i]->setChecked(false);
        paintStep(i);
        setStepDate(i, kNoDate);
        Image1[i]->clear();
        Image1[i]->setProperty("tag", QString());
    }
    clearOfferStatus();
    txtPosition->clear();
}

void frmePipeline::clearVisual() {
    for (int i = 0; i < kBars; ++i)
        setBar(i, 0, QStringLiteral("-"));
    frmeVisualStat->setTitle(QStringLiteral("Visual"));
}

// A width of 0 gives an outlined slot of 1215 twips with no fill. A finished position is also 1215
// wide, so the colour alone tells the two apart.
void frmePipeline::setBar(int i, int widthTwips, const QString& label) {
    QFrame* bar = shp[i];
    const bool filled = widthTwips > 0;
    bar->setFixedWidth(Twips::px(filled ? widthTwips : 1215));
    bar->setStyleSheet(
        QStringLiteral("QFrame { border: 1px solid palette(dark); background: %1; }")
            .arg(filled ? QStringLiteral("rgb(48, 112, 184)") : QStringLiteral("transparent")));
    shpLbl[i]->setText(label);
}

QString frmePipeline::getIndexTitle(int step) {
    return step >= 0 && step < kSteps ? QString::fromLatin1(kColumns[step]) : QString();
}

// Later steps win and gaps do not matter: with dates only in steps 0 and 4 the result is 5.
int frmePipeline::furthestStep(const Recordset& row) {
    int furthest = 0;
    for (int i = 0; i < kSteps; ++i)
        if (isDone(row.nzText(getIndexTitle(i)))) furthest = i + 1;
    return furthest;
}

// Code 3 picks entry 2, "Phone". For a code outside 1 to 7 the tag is emptied along with the
// picture, so that the two always agree.
void frmePipeline::showMedium(int i, int code) {
    if (code < 1 || code > 7) {
        Image1[i]->clear();
        Image1[i]->setProperty("tag", QString());
        return;
    }
    const QString word = QString::fromLatin1(kMedia[code - 1]);
    Image1[i]->setPixmap(Pictures::pixmap(word, Image1[i]->size()));
    Image1[i]->setProperty("tag", word);
}

void frmePipeline::fillProgForm(const Recordset& row) {
    if (globalZQ::opLogging)
        globalZQ::operationLog().AddLog(QStringLiteral("frmData - fillProgForm (Pipeline)"));
    // Makes this row the current position. The contact button looks up its row by this key and not
    // by the title on the screen.
    globalZQ::currentPositionKey = row.nzInt(QStringLiteral("PositionKey"));
    for (int i = 0; i < kSteps; ++i) {
        const QString date = row.nzText(getIndexTitle(i));
        const int medium =
            RecordValues::leadingNumber(row.nzText(getIndexTitle(i) + QStringLiteral("Medium")));
        if (!date.isEmpty()) {
            chkP[i]->setChecked(isDone(date));
            // A text that is no date loads as not done; it stays in the row until the step is written.
            const QDate d = DateText::parseDate(date);
            setStepDate(i, d.isValid() ? d : kNoDate);
            showMedium(i, medium);
        } else {
            // For an empty first step the picker proposes today, but the box stays unticked. A
            // picker's date alone therefore does not say that a step is done.
            setStepDate(i, i == 0 ? platform::today() : kNoDate);
            chkP[i]->setChecked(false);
            showMedium(i, 0);
        }
        // Comes after both branches, because the colour follows the tick they have just set.
        paintStep(i);
    }
    // With false, an empty or unknown status leaves the options as they are.
    showOfferStatus(row.nzText(QStringLiteral("OfferStatus")), false);
}

void frmePipeline::showOfferStatus(const QString& status, bool deselectFirst) {
    // The match is exact, including upper and lower case; any other text gives no choice.
    QRadioButton* chosen = status == QLatin1String("On File")  ? optProg1
                           : status == QLatin1String("Reject") ? optProg2
                           : status == QLatin1String("Open")   ? optProg3
                                                               : nullptr;
    if (deselectFirst || chosen) clearOfferStatus();
    if (chosen) chosen->setChecked(true);
}

void frmePipeline::clearOfferStatus() {
    // An exclusive group keeps one option checked: it lets go of the choice only while not exclusive.
    QButtonGroup* group = optProg1->group();
    group->setExclusive(false);
    for (QRadioButton* o : {optProg1, optProg2, optProg3})
        o->setChecked(false);
    group->setExclusive(true);
}

// Looks only at the furthest tick. With steps 0 and 3 ticked n is 4, giving "Prepare Cover Letter
// for Position", although steps 1 and 2 are still open.
QString frmePipeline::stepName() const {
    int n = 0;
    for (int i = 0; i < kSteps; ++i)
        if (chkP[i]->isChecked()) n = i + 1;
    // Once step 9 or 10 is ticked n is 10 or 11, past the end of the table, and the text is empty.
    return n < 10 ? QString::fromLatin1(kNextSteps[n]) : QString();
}
