#include "planning/frmGoals.h"

#include "shell/HelpContext.h"
#include "shell/WindowOutline.h"

frmGoals::frmGoals(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmGoals"));
    setWindowTitle(QStringLiteral("Performance"));
    WindowOutline::describe(
        this, QStringLiteral("Performance"),
        QStringLiteral("Up to ten activity goals, such as résumés sent, interviews held or new contacts made "
                       "per week, counted over a date range you choose; each goal shows how far it was "
                       "reached. Goals can be saved to a goals file and loaded again."));
    HelpContext::setAll(this, HelpTopics::Goals);
}
