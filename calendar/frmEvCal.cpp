#include "calendar/frmEvCal.h"

#include "shell/HelpContext.h"
#include "shell/WindowOutline.h"

frmEvCal::frmEvCal(QWidget* owner) : QDialog(owner) {
    setModal(true);
    WindowOutline::describe(
        this, "frmEvCal", QStringLiteral("Events Calendar"), HelpTopics::Calendar,
        QStringLiteral("The month calendar of your interviews, calls, meetings and tasks: each day shows its "
                       "events, which you can open, edit, move to another day by dragging and link to a "
                       "company, contact and position. The task list beside the month keeps your to-dos with "
                       "their totals, and every event can carry a reminder."));
}
