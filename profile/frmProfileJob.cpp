/*
 * Gives a position questionnaire its own top-level window, in which both ways of closing pass
 * through closeEvent().
 */
#include "profile/frmProfileJob.h"

#include "profile/ProfileQuestionnaire.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

frmProfileJob::frmProfileJob(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmProfileJob"));
    setWindowTitle(QStringLiteral("Zarqen - Position Profile"));
    // Closing destroys the window, so an opener must not go on using a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    questionnaire = new ProfileQuestionnaire(ProfileKind::position(), this);
    setFixedSize(questionnaire->size());
    lblPositionName = questionnaire->lblName;
    cmdClose = questionnaire->cmdClose;
    connect(questionnaire, &ProfileQuestionnaire::closeRequested, this, [this] {
        emit profileClosed();
        close();
    });
    questionnaire->openProfile();
}

void frmProfileJob::closeEvent(QCloseEvent* event) {
    // Released before the base class handles the event, while the questionnaire still exists.
    questionnaire->releaseBusy();
    QWidget::closeEvent(event);
}
