#include "planning/frmTargets.h"

#include "shell/HelpContext.h"
#include "shell/WindowOutline.h"

frmTargets::frmTargets(QWidget* owner) : QWidget(owner, Qt::Window) {
    WindowOutline::describe(
        this, "frmTargets", QStringLiteral("Target Companies"), HelpTopics::Targets,
        QStringLiteral("Your ranked list of the companies you want to work for, with their corporate data "
                       "and executives. Each target is matched against the companies in your database, "
                       "showing how many contacts and positions you already have there."));
}
