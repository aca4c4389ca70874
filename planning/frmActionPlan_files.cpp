// The action plan's files: the objectives library it reads when it opens, and the plan files it loads
// and saves.
#include "data/globalZQ.h"
#include "planning/PlanFile.h"
#include "planning/frmActionPlan.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "shell/Pictures.h"
#include "shell/ProgramFileDialog.h"
#include "shell/msgE.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

// A failed load only brings the message: showLibrary runs in both cases, so the lists always show
// what m_library holds at that moment.
void frmActionPlan::loadObjectives() {
    if (!m_library.loadObjectives(platform::shippedFile(ObjectiveLibrary::kFileName)))
        msgE(this, ObjectiveLibrary::kFileName + QStringLiteral(" was not found in the program folder."));
    showLibrary();
}

// Rebuilds each category's list from the library. The lists are cleared first, so calling this
// again does not double the entries. Positions in the library count from 1 up to and including
// count(c), unlike the category index, which counts from 0.
void frmActionPlan::showLibrary() {
    for (int c = 0; c < kCategories; ++c) {
        const QString key = ObjectiveLibrary::categories()[c];
        const QIcon icon = Pictures::icon(key);
        categoryList[c]->clear();
        for (int position = 1; position <= m_library.count(c); ++position) {
            // Passing the list as parent appends the item to it and gives the list ownership, so
            // the item is neither added nor deleted here.
            auto* item = new QListWidgetItem(icon, m_library.list(c)[position].objName(), categoryList[c]);
            // The item carries its library position as text: the category's key letter followed by
            // the 1-based position, so the third entry of a category carries its letter and then
            // 3.
            item->setData(Qt::UserRole, ObjectiveLibrary::keyLetter(c) + QString::number(position));
        }
    }
}

int frmActionPlan::findObjectiveIndex(const QString& name, const QString& category) const {
    return m_library.findObjectiveIndex(name, category);
}

const Objective* frmActionPlan::getLibraryObjective(const QString& name, const QString& category) const {
    return m_library.getLibraryObjective(name, category);
}

// Besides the pictures, this brings each filled block's rule and type up to date from the library,
// looked up by name and category. An objective the library does not hold keeps the rule and type
// it already had.
void frmActionPlan::paintBlocks() {
    for (int k = 0; k < kBlocks; ++k) {
        if (!m_blocks[k] || m_blocks[k]->objCategory().isEmpty()) {
            setBlockPicture(k, QString());
            continue;
        }
        Objective& o = *m_blocks[k];
        setBlockPicture(k, o.objCategory().toLower());
        if (const Objective* measure = getLibraryObjective(o.objName(), o.objCategory())) {
            o.setObjRule(measure->objRule());
            o.setObjType(measure->objType());
        }
    }
}

// Shared by loading and saving. An empty string means that no file was chosen, and both callers
// stop on it.
QString frmActionPlan::askPlanFile(bool save) {
    ProgramFileDialog dialog(this, QStringLiteral("Zarqen - Objectives"), platform::programFolder(),
                             QStringLiteral("Objective Files (obj*.zqg)"));
    dialog.setObjectName(QStringLiteral("cdlgObj"));
    dialog.setDefaultSuffix(QStringLiteral("zqg"));
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

// The inner scope ends the busy hold as soon as the dialog closes, so loadPlanFile and its
// messages run without it.
void frmActionPlan::browse() {
    QString path;
    {
        globalZQ::ModalBusyHold busy;
        path = askPlanFile(false);
    }
    if (path.isEmpty()) return; // cancelled: nothing changes
    txtObjzqg->setText(path);
    loadPlanFile(path);
}

void frmActionPlan::loadPlanFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        msgE(this, QStringLiteral("Unable to locate ") + path + QStringLiteral(", goals file aborted."));
        return;
    }
    // The whole file is read and checked before the plan on screen changes.
    bool read = false;
    const QString text = platform::readTextFile(path, &read);
    // An unreadable file and one that does not parse both end as an empty plan, and so share the
    // message below.
    const std::optional<PlanFile> plan = read ? PlanFile::parse(text) : std::nullopt;
    if (!plan) {
        msgE(this, QStringLiteral("File Parse Error, Obj file may have been corrupted."));
        return;
    }
    // Every block is emptied, also those of phases beyond the new plan's count, so that nothing of
    // the former plan stays behind. The block counts go back to zero with them because they serve
    // as the next free position below.
    for (int k = 0; k < kBlocks; ++k)
        m_blocks[k].reset();
    phaseBlockCount.fill(0);
    const int count = static_cast<int>(plan->phases.size());
    cmbPhases->setCurrentText(QString::number(count));
    setPhaseCount(count);
    for (int p = 0; p < count; ++p) {
        const PlanFile::Phase& phase = plan->phases[p];
        setDate(dtpStart[p], phase.start);
        setDate(dtpEnd[p], phase.end);
        // Filled blocks take the phase's first blocks, in file order, so the next drop goes after them.
        for (const PlanFile::Block& b : phase.blocks) {
            if (b.category.isEmpty()) continue;
            // The count is used as the offset and then raised. A phase stored as filled, empty,
            // filled therefore lands in its first two blocks, offsets 0 and 1, and its count ends
            // at 2.
            Objective& o = m_blocks[p * kBlocksPerPhase + phaseBlockCount[p]++].emplace();
            o.setObjCategory(b.category);
            o.setObjName(b.name);
            o.setObjThreshold(b.threshold);
        }
    }
    // The file gives only category, name and threshold. paintBlocks adds rule and type from the
    // library, so it runs before pbarSet.
    paintBlocks();
    pbarSet();
}

// Here the busy hold lasts to the end of the method, so it also covers the writing and the
// messages, not just the dialog.
void frmActionPlan::savePlanFile() {
    globalZQ::ModalBusyHold busy;
    const QString chosen = askPlanFile(true);
    if (chosen.isEmpty()) return; // cancelled: nothing changes
    // The prefix rule may change the chosen name, so the text box, the save and the messages all
    // use the resulting path.
    const QString path = PlanFile::withObjPrefix(chosen);
    txtObjzqg->setText(path);
    PlanFile plan;
    // Only the phases in use are written. Each block keeps its own slot in the file, empty ones
    // included; loading skips slots without a category and closes the gaps, so a gap between two
    // blocks does not come back.
    for (int p = 0; p < m_phaseCount; ++p) {
        PlanFile::Phase phase;
        phase.start = dtpStart[p]->date();
        phase.end = dtpEnd[p]->date();
        for (int i = 0; i < kBlocksPerPhase; ++i) {
            const Objective& o = blockObjective(p * kBlocksPerPhase + i);
            phase.blocks[i] = {o.objCategory(), o.objName(), o.objThreshold()};
        }
        plan.phases.append(phase);
    }
    QString reason;
    if (!plan.save(path, &reason)) {
        // As the goals window says it: the file and the system's reason.
        msgE(this, QStringLiteral("The plan could not be saved: ") + path + QStringLiteral(" (") + reason +
                       QStringLiteral(")"));
        return;
    }
    msgE(this, QStringLiteral("Saved file ") + path);
}
