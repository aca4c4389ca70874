// The goals file of the goals window: saving the rows, choosing a file and loading it.
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "planning/GoalsFile.h"
#include "planning/frmGoals.h"
#include "platform/ProgramFolder.h"
#include "shell/ProgramFileDialog.h"
#include "shell/msgE.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace {
const QString kDialogTitle = QStringLiteral("Zarqen - Goals");
const QString kDialogFilter = QStringLiteral("Goal Files (goals*.zqg)");
} // namespace

// The busy hold ends when this method returns, so the callers' messages and loading run outside
// it. The result is the path after GoalsFile::goalsPath, which may differ from the name picked in
// the dialog.
QString frmGoals::chooseFile(bool saving) {
    globalZQ::ModalBusyHold busy;
    ProgramFileDialog dialog(this, kDialogTitle, platform::programFolder(), kDialogFilter);
    dialog.setObjectName(QStringLiteral("cdlgGoals"));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return GoalsFile::goalsPath(dialog.selectedFiles().constFirst());
}

// The dialog appears only while the name box is empty. With a name in it, saving goes straight to
// that path, and a cancelled dialog ends the save with nothing written.
void frmGoals::saveGoalsTemplate() {
    if (txtTemplateName->text().isEmpty()) {
        msgE(this, QStringLiteral("Please select a filename before saving your goals."));
        // The file is asked for here and the screen is written as it stands: nothing is loaded over it.
        const QString chosen = chooseFile(true);
        if (chosen.isEmpty()) return;
        txtTemplateName->setText(chosen);
    }
    const QString path = txtTemplateName->text();
    const GoalsFile::Content content{dtpStart->date(), dtpEnd->date(), GoalsFile::kSetName, rows()};
    QString reason;
    if (!GoalsFile::write(path, content, &reason)) {
        msgE(this, QStringLiteral("The goals file could not be saved: ") + path + QStringLiteral(" (") +
                       reason + QStringLiteral(")"));
        return;
    }
    msgE(this, QStringLiteral("Saved to ") + path);
}

void frmGoals::cmdBrowse_Click() {
    const QString chosen = chooseFile(false);
    if (chosen.isEmpty()) return; // a cancelled dialog changes nothing
    txtTemplateName->setText(chosen);
    cmdLoadTemplate_Click();
}

// The file is read completely before the window is touched. A missing file ends the load silently
// and an incomplete one with a message; in both cases the rows and dates stay as they were.
void frmGoals::cmdLoadTemplate_Click() {
    const QString path = txtTemplateName->text();
    const GoalsFile::Loaded file = GoalsFile::read(path);
    if (file.status == GoalsFile::Loaded::Missing) return;
    if (file.status == GoalsFile::Loaded::Incomplete) {
        msgE(this, path + QStringLiteral(" is not a complete goals file; nothing was loaded."));
        return;
    }
    const GoalsFile::Content& c = file.content;
    // coupleDates answers only to a picker losing the focus, so setting the start here does not
    // shift the end, and both dates stay as the file gives them.
    dtpStart->setDate(c.start);
    dtpEnd->setDate(c.end);
    setWindowTitle(QStringLiteral("Goals - ") + c.name);
    // Texts set here are not choices from the lists: no medium list is reset on the way.
    for (int i = 0; i < GoalTally::kRows; ++i) {
        const GoalRow& row = c.rows[i];
        setBoxText(cmbGoal[i], row.goal);
        setBoxText(cmbFormat[i], row.medium);
        setBoxText(cmbPeriod[i], row.period);
        txtNewGoal[i]->setText(row.target);
    }
    // Wrong separators do not stop the load: the rows are already filled, and one entry is logged
    // for each of them.
    for (int n = 0; n < file.badSeparators; ++n)
        globalZQ::data().logError(QStringLiteral("Load Template - Template configuration is not correct."),
                                  0);
    // The refresh has to come before the loop below. setMediumList empties the medium box, so the
    // count must read the media from the file first. Rows whose goal contains "New" are then left
    // with the status-only list and an empty box.
    refreshGoals();
    for (int i = 0; i < GoalTally::kRows; ++i)
        if (cmbGoal[i]->currentText().contains(QLatin1String("New"))) setMediumList(i, true, false);
}
