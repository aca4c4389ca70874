#include "planning/frmActionPlan.h"

#include "shell/HelpContext.h"
#include "shell/WindowOutline.h"

frmActionPlan::frmActionPlan(QWidget* owner) : QWidget(owner, Qt::Window) {
    WindowOutline::describe(
        this, "frmActionPlan", QStringLiteral("Action Plan"), HelpTopics::ActionPlan,
        QStringLiteral("A plan of up to three phases, each a date range with up to five measures taken from "
                       "the objectives library. A click on a measure counts your activity in its phase and "
                       "compares it with the threshold you set."));
}
