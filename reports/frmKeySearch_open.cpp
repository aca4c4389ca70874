// Opening a found record where it is edited: contacts, companies and positions on the main window's
// screens, events in the calendar, profile entries in the profile editor, targets in the targets window.
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "records/ScreenHost.h"
#include "reports/frmKeySearch.h"
#include "shell/KeyedTree.h"

#include <QApplication>

void frmKeySearch::tvwFound_DblClick() {
    QTreeWidgetItem* node = tvwFound->currentItem();
    // A field node (the top level) opens nothing, and the window stays as it is.
    if (!node || !node->parent()) return;
    QTreeWidgetItem* fieldNode = node;
    while (fieldNode->parent())
        fieldNode = fieldNode->parent();
    const QString word = fieldNode->text(0).section(QLatin1Char(' '), 0, 0);
    // The key the node was made with: a name may hold "#" itself ("C# Guild").
    const int key = KeyedTree::recordKey(node);

    using namespace globalZQ;
    if (word == QLatin1String("Contact")) {
        currentContactName = globalZQ::data().getContactByKey(key, 0);
        // By key: the contact's company made current, the row of that key shown, the selector showing the
        // name without looking it up again (which would find a namesake).
        m_host.openContactByKey(key);
    } else if (word == QLatin1String("Company")) {
        m_host.openCompanyByKey(key);
    } else if (word == QLatin1String("Position")) {
        m_host.openPositionByKey(key);
    } else if (word == QLatin1String("Event")) {
        if (opLogging) operationLog().AddLog(QStringLiteral("Open Calendar Screen"));
        m_host.openEventInCalendar(key);
    } else if (word == QLatin1String("Profile")) {
        m_host.openProfileEntry(key);
    } else if (word == QLatin1String("Target")) {
        m_host.openTargetAt(key);
    }

    setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
    // A minimized window gives the activation up to the main window, as the window system does; the
    // next restore then searches again.
    if (QApplication::activeWindow() == this)
        if (QWidget* owner = parentWidget()) owner->window()->activateWindow();
}
