/*
 * Hosts a company questionnaire in a dialog sized to fit it and exposes two of the questionnaire's
 * controls as the dialog's own members.
 */
#include "profile/frmProfileComp.h"

#include "profile/ProfileQuestionnaire.h"

#include <QLabel>
#include <QPushButton>

frmProfileComp::frmProfileComp(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmProfileComp"));
    setWindowTitle(QStringLiteral("Zarqen - Company Profile"));
    questionnaire = new ProfileQuestionnaire(ProfileKind::company(), this);
    setFixedSize(questionnaire->size());
    lblCompanyName = questionnaire->lblName;
    cmdClose = questionnaire->cmdClose;
    connect(questionnaire, &ProfileQuestionnaire::closeRequested, this, [this] {
        emit profileClosed();
        accept();
    });
    questionnaire->openProfile();
}

void frmProfileComp::done(int result) {
    // Both accept() and a title-bar close end in done(), so the busy state is released on either
    // path.
    questionnaire->releaseBusy();
    QDialog::done(result);
}
