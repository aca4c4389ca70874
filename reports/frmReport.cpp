#include "reports/frmReport.h"

#include "shell/HelpContext.h"
#include "shell/WindowOutline.h"

frmReport::frmReport(QWidget* owner) : QWidget(owner, Qt::Window) {
    WindowOutline::describe(
        this, "frmReport", QStringLiteral("Report"), HelpTopics::Reports,
        QStringLiteral("Four reports of your database, companies, contacts, positions and target companies, "
                       "shown page by page with a header line you can edit, and printed on your printer."));
}
