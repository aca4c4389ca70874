#include "planning/frmActionPlan.h"

#include "shell/HelpContext.h"
#include "shell/WindowOutline.h"

frmActionPlan::frmActionPlan(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmActionPlan"));
    setWindowTitle(QStringLiteral("Action Plan"));
    WindowOutline::describe(
        this, QStringLiteral("Action Plan"),
        QStringLiteral("A plan of up to three phases, each a date range with up to five measures taken from "
                       "the objectives library. A click on a measure counts your activity in its phase and "
                       "compares it with the threshold you set."));
    HelpContext::setAll(this, HelpTopics::ActionPlan);
}
