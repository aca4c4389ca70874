#include "reports/frmKeySearch.h"

#include "shell/HelpContext.h"
#include "shell/WindowOutline.h"

frmKeySearch::frmKeySearch(QWidget* owner) : QWidget(owner, Qt::Window) {
    WindowOutline::describe(
        this, "frmKeySearch", QStringLiteral("KeySearch"), HelpTopics::KeywordSearch,
        QStringLiteral(
            "Finds a word or phrase in your contacts, companies, positions, contact history, events, user "
            "profile or target companies, ignoring letter case. Every hit is listed under the field it was "
            "found in; a double-click opens the record in its own screen."));
}
