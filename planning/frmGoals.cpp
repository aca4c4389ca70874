#include "planning/frmGoals.h"

#include "shell/HelpContext.h"
#include "shell/WindowOutline.h"

frmGoals::frmGoals(QWidget* owner) : QWidget(owner, Qt::Window) {
    WindowOutline::describe(
        this, "frmGoals", QStringLiteral("Performance"), HelpTopics::Goals,
        QStringLiteral("Up to ten activity goals, such as résumés sent, interviews held or new contacts made "
                       "per week, counted over a date range you choose; each goal shows how far it was "
                       "reached. Goals can be saved to a goals file and loaded again."));
}
