#include "profile/frmEditor.h"

#include "shell/HelpContext.h"
#include "shell/WindowOutline.h"

frmEditor::frmEditor(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(QStringLiteral("Zarqen Profile Questions Editor"));
    setModal(true);
    WindowOutline::describe(
        this, QStringLiteral("Zarqen Profile Questions Editor"),
        QStringLiteral(
            "Edits the question templates of the company and position questionnaires: open a template file, "
            "add, change and remove questions and their answers, and save the file again."));
    HelpContext::setAll(this, HelpTopics::Questionnaires);
}
