/*
 * Builds the action plan window and keeps its phases, dates and block slots in step. The
 * constructor creates the controls first and then writes the opening state into them. A block is
 * held in two arrays under one index, its objective and its picture key, and the picture key
 * decides whether it is filled; the number of filled blocks per phase is kept apart from both. A
 * date changed by the user runs dateChanged, which mends the other date and redraws the bars,
 * while the code here sets dates through setDate to keep that step from running.
 */
#include "planning/frmActionPlan.h"

#include "planning/ObjectiveLibrary.h"
#include "platform/Environment.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"
#include "shell/ImageButton.h"
#include "shell/Pictures.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {
// The object names and texts of one category's controls. The list and icon names do more than
// label: a drag carries one of them as its data, and categoryOfSource finds the category by it, so
// they must differ across the whole table.
struct CategoryControls {
    const char* frame;
    const char* title;
    const char* list;
    const char* method;
    const char* icon;
    const char* tip;
};
// In library order: research, generation, interaction, conversion.
const CategoryControls kCategoryControls[frmActionPlan::kCategories] = {
    {"frmeResearch", "Research", "lvwResearch", "txtRMethod", "imgResearch",
     "Drag to Frame to add Research Measure"},
    {"frmeConGen", "Generation", "lvwGeneration", "txtGMethod", "imgGeneration",
     "Drag to frame to add Contact Generation Measure"},
    {"frmeInteraction", "Interaction", "lvwInteraction", "txtIMethod", "imgInteraction",
     "Drag to Frame to add Contact Interaction Measure"},
    {"frmeConversion", "Conversion", "lvwConversion", "txtCMethod", "imgConversion",
     "Drag to frame to add conversion measure"},
};

const char* const kPhaseTitles[frmActionPlan::kPhases] = {"Phase I", "Phase II", "Phase III"};

// A block is larger than its picture, which leaves 3 pixels on each side for the box drawn round
// it.
constexpr int kBlockSize = 38;
constexpr int kPictureSize = 32;

// Phases count from 0 in the code but from 1 in these names: stem "dtpTM", phase 1 and tail "End"
// give "dtpTM2End". The result owns its bytes, so constData() on it holds only within the calling
// expression.
QByteArray controlName(const char* stem, int phase, const char* tail = "") {
    return QByteArray(stem) + QByteArray::number(phase + 1) + QByteArray(tail);
}
} // namespace

frmActionPlan::frmActionPlan(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmActionPlan"));
    setWindowTitle(QStringLiteral("Action Plan"));
    setFixedSize(920, 556);
    buildTopLine();
    // Phases and categories are laid out by index within the fixed width of 920: the third phase
    // frame and the fourth category frame both end at 910.
    for (int p = 0; p < kPhases; ++p)
        buildPhase(p);
    for (int c = 0; c < kCategories; ++c)
        buildCategory(c);
    HelpContext::setAll(this, HelpTopics::ActionPlan);

    // Opening: one phase, every phase from today to tomorrow, the library in the category lists.
    setPhaseCount(1);
    const QDate today = platform::today();
    for (int p = 0; p < kPhases; ++p) {
        setDate(dtpStart[p], today);
        setDate(dtpEnd[p], today.addDays(1));
    }
    loadObjectives();
}

frmActionPlan::~frmActionPlan() = default;

void frmActionPlan::buildTopLine() {
    using namespace FormBuilder;
    caption(this, "lblPhases", QStringLiteral("Action Plan Phases"), QRect(10, 10, 120, 24));
    cmbPhases = comboBox(this, "cmbPhases", QRect(134, 10, 52, 24));
    cmbPhases->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    cmbPhases->setCurrentIndex(0);
    // textActivated comes only from a choice by the user, so setting the box from code does not
    // change the phase count; clearPlan therefore calls setPhaseCount itself.
    connect(cmbPhases, &QComboBox::textActivated, this, &frmActionPlan::phaseCountChosen);
    caption(this, "lblObjFile", QStringLiteral("Objectives file:"), QRect(204, 10, 96, 24));
    txtObjzqg = textBox(this, "txtObjzqg", QRect(300, 10, 380, 24));
    cmdBrowse = pushButton(this, "cmdBrowse", QStringLiteral("..."), QRect(684, 10, 28, 24));
    connect(cmdBrowse, &QPushButton::clicked, this, &frmActionPlan::browse);
    cmdClear1 = imageButton(this, "cmdClear1", QStringLiteral("new"), QStringLiteral("Clear"),
                            QRect(790, 4, 52, 38), QStringLiteral("Clear Action Plan"));
    connect(cmdClear1, &ImageButton::released, this, &frmActionPlan::clearPlan);
    cmdSavePlan1 = imageButton(this, "cmdSavePlan1", QStringLiteral("save"), QStringLiteral("Save"),
                               QRect(852, 4, 52, 38), QStringLiteral("Save Action Plan"));
    connect(cmdSavePlan1, &ImageButton::released, this, &frmActionPlan::savePlanFile);
}

void frmActionPlan::buildPhase(int p) {
    using namespace FormBuilder;
    // Unlike the names made by controlName, the frame's name carries the phase counted from 0.
    QGroupBox* f = frame(this, QByteArray("frmeTimeFrame" + QByteArray::number(p)).constData(),
                         QString::fromLatin1(kPhaseTitles[p]), QRect(10 + p * 302, 50, 296, 164));
    frmeTimeFrame[p] = f;
    for (int i = 0; i < kBlocksPerPhase; ++i) {
        // Blocks are numbered through all phases: the third block of the second phase is 1 * 5 + 2
        // = 7, and block / kBlocksPerPhase gives the phase back.
        const int k = p * kBlocksPerPhase + i;
        auto* block = new QLabel(f);
        block->setObjectName(QStringLiteral("imgTM%1").arg(k));
        // A step of 42 leaves 4 pixels between blocks; the fifth ends at 216, just short of the
        // result box at 222.
        block->setGeometry(10 + i * 42, 24, kBlockSize, kBlockSize);
        block->setFrameShape(QFrame::Box);
        block->setAlignment(Qt::AlignCenter);
        // Without this no drag event would reach the label, and eventFilter fills a block as soon
        // as a drag enters it.
        block->setAcceptDrops(true);
        block->installEventFilter(this);
        imgTM[k] = block;
    }
    txtResult[p] = readOnlyBox(f, controlName("txtResult", p).constData(), QRect(222, 24, 64, 20));
    txtObjective[p] = textBox(f, controlName("txtObjective", p).constData(), QRect(222, 46, 64, 20));
    // The filter passes key releases to thresholdTyped, which stores the typed threshold in the
    // selected block.
    txtObjective[p]->installEventFilter(this);
    txtSD[p] = readOnlyBox(f, controlName("txtSD", p).constData(), QRect(10, 70, 276, 22));
    dtpStart[p] = datePicker(f, controlName("dtpTM", p, "Start").constData(), QRect(10, 100, 128, 24));
    caption(f, controlName("lblTo", p).constData(), QStringLiteral("-"), QRect(142, 100, 10, 24));
    dtpEnd[p] = datePicker(f, controlName("dtpTM", p, "End").constData(), QRect(156, 100, 130, 24));
    // Both pickers share one handler; the flag says which date was changed, and that one is kept
    // while the other gives way.
    connect(dtpStart[p], &QDateEdit::dateChanged, this, [this, p] { dateChanged(p, false); });
    connect(dtpEnd[p], &QDateEdit::dateChanged, this, [this, p] { dateChanged(p, true); });
    pbar[p] = new QProgressBar(f);
    pbar[p]->setObjectName(QString::fromLatin1(controlName("pbar", p)));
    pbar[p]->setGeometry(10, 134, 276, 18);
    pbar[p]->setTextVisible(false);
}

void frmActionPlan::buildCategory(int c) {
    using namespace FormBuilder;
    const CategoryControls& controls = kCategoryControls[c];
    const QString key = ObjectiveLibrary::categories()[c];
    QGroupBox* f =
        frame(this, controls.frame, QString::fromLatin1(controls.title), QRect(10 + c * 226, 222, 222, 324));
    categoryFrame[c] = f;
    auto* list = new QListWidget(f);
    list->setObjectName(QString::fromLatin1(controls.list));
    list->setGeometry(8, 22, 206, 196);
    list->setIconSize(QSize(16, 16));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse presses on an item view arrive at its viewport, so a filter on the list itself would
    // miss those that start a drag.
    list->viewport()->installEventFilter(this);
    // The highlighted measure is the chosen one, however it came to be highlighted: a press released
    // elsewhere, the keys, or a click.
    connect(list, &QListWidget::itemSelectionChanged, this, [this, c, list] {
        const QList<QListWidgetItem*> chosen = list->selectedItems();
        // Library positions of measures start at 1, so 0 stands for no choice, and dropOnBlock
        // then refuses the drop.
        if (chosen.isEmpty())
            categorySelected[c] = 0;
        else
            categoryListClick(c, chosen.first());
    });
    categoryList[c] = list;
    categoryIcon[c] = picture(f, controls.icon, key, QRect(8, 226, kPictureSize, kPictureSize),
                              QString::fromLatin1(controls.tip));
    categoryIcon[c]->installEventFilter(this);
    categoryMethod[c] = textArea(f, controls.method, QRect(46, 226, 168, 90));
    categoryMethod[c]->setReadOnly(true);
}

// Turns the name carried by a drag back into a category index. The match is exact and case counts;
// a name not in the table gives -1, which dropOnBlock refuses.
int frmActionPlan::categoryOfSource(const QString& sourceName) const {
    for (int c = 0; c < kCategories; ++c)
        if (sourceName == QLatin1String(kCategoryControls[c].list) ||
            sourceName == QLatin1String(kCategoryControls[c].icon))
            return c;
    return -1;
}

// The index is not checked and must be 0 to kBlocks - 1. Reading an empty slot fills it, so
// hasObjective is true afterwards, though the block still has no picture and does not count as
// filled.
Objective& frmActionPlan::blockObjective(int block) {
    if (!m_blocks[block]) m_blocks[block].emplace();
    return *m_blocks[block];
}

// Key and pixmap change together here, so that what blockFilled answers agrees with what the label
// shows.
void frmActionPlan::setBlockPicture(int block, const QString& key) {
    m_pictures[block] = key;
    imgTM[block]->setPixmap(key.isEmpty() ? QPixmap()
                                          : Pictures::pixmap(key, QSize(kPictureSize, kPictureSize)));
}

// Leaves phaseBlockCount alone: the caller has to correct it, as deleteBlock does by lowering it
// and clearPlan by setting it to 0.
void frmActionPlan::releaseBlock(int block) {
    m_blocks[block].reset();
    setBlockPicture(block, QString());
}

void frmActionPlan::setDate(QDateEdit* picker, const QDate& date) {
    // The earlier value is put back instead of false, so a call made while the flag is already up
    // does not lower it too soon.
    const bool was = m_settingDates;
    m_settingDates = true;
    picker->setDate(date);
    m_settingDates = was;
}

// ---- Phase count, dates and progress bars -----------------------------------------------------------

void frmActionPlan::phaseCountChosen(const QString& text) {
    bool ok = false;
    const int count = text.toInt(&ok);
    // Text that is no number, or a count outside 1 to 3, leaves the phases as they are.
    if (ok && count >= 1 && count <= kPhases) setPhaseCount(count);
}

void frmActionPlan::setPhaseCount(int count) {
    m_phaseCount = count;
    // Phases beyond the count stay visible with what they hold, but disabled.
    for (int p = 1; p < kPhases; ++p)
        frmeTimeFrame[p]->setEnabled(p < count);
}

void frmActionPlan::dateChanged(int phase, bool endDate) {
    if (m_settingDates) return;
    const QDate start = dtpStart[phase]->date();
    const QDate end = dtpEnd[phase]->date();
    // Keeps the start at least one day before the end. With a start on the 10th, picking the 8th
    // as end moves the start to the 7th; picking the 12th as start when the end is the 11th moves
    // the end to the 13th.
    if (endDate && end <= start) setDate(dtpStart[phase], end.addDays(-1));
    if (!endDate && start >= end) setDate(dtpEnd[phase], start.addDays(1));
    pbarSet();
}

void frmActionPlan::pbarSet() {
    const QDate today = platform::today();
    for (int p = 0; p < kPhases; ++p) {
        // isEnabledTo(this) looks at the frame's own state below the window, so disabling the
        // whole window does not make later phases drop out.
        if (p > 0 && !frmeTimeFrame[p]->isEnabledTo(this)) continue;
        const QDate start = dtpStart[p]->date();
        QDate end = dtpEnd[p]->date();
        // Equal dates would give a range of no days, so the end moves on by one; setDate keeps
        // this from calling back into dateChanged.
        if (end == start) {
            end = start.addDays(1);
            setDate(dtpEnd[p], end);
        }
        const int days = static_cast<int>(start.daysTo(end));
        pbar[p]->setRange(1, qMax(1, days + 1));
        // The bar shows the days gone by only while today lies strictly between the dates. From
        // the 1st to the 11th the range is 1 to 11, and on the 4th the value is 3; on or outside
        // either date it is 1, the empty bar.
        pbar[p]->setValue(start < today && today < end ? static_cast<int>(start.daysTo(today)) : 1);
    }
}

// ---- Clear -----------------------------------------------------------------------------------------

void frmActionPlan::clearPlan() {
    // Every block is released, those of disabled phases included, since these keep their contents
    // when the phase count is lowered.
    for (int k = 0; k < kBlocks; ++k)
        releaseBlock(k);
    txtObjzqg->clear();
    cmbPhases->setCurrentText(QStringLiteral("1"));
    setPhaseCount(1);
    const QDate today = platform::today();
    for (int p = 0; p < kPhases; ++p) {
        pbar[p]->setValue(1);
        setDate(dtpStart[p], today);
        setDate(dtpEnd[p], today);
        txtObjective[p]->clear();
        txtResult[p]->clear();
        txtSD[p]->clear();
        // Must go back to 0 along with the released blocks: dropOnBlock takes this count as the
        // place of the next block to fill.
        phaseBlockCount[p] = 0;
    }
}
