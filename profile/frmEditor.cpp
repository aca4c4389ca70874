#include "profile/frmEditor.h"

#include "shell/HelpContext.h"
#include "shell/WindowOutline.h"

frmEditor::frmEditor(QWidget* owner) : QDialog(owner) {
    setModal(true);
    WindowOutline::describe(
        this, "frmEditor", QStringLiteral("Zarqen Profile Questions Editor"), HelpTopics::Questionnaires,
        QStringLiteral(
            "Edits the question templates of the company and position questionnaires: open a template file, "
            "add, change and remove questions and their answers, and save the file again."));
}
