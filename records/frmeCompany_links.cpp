// The company screen's links: its two web addresses and the street map in the browser, and the tree's
// double click into the contact or position screen.
#include "records/frmeCompany.h"

#include "data/StateCodes.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/StreetMap.h"
#include "records/RecordValues.h"
#include "records/ScreenHost.h"
#include "shell/KeyedTree.h"
#include "shell/openUrl.h"

#include <QLineEdit>

void frmeCompany::lblURL1_Click() {
    openUrl(this, txtURL1->text());
}

void frmeCompany::lblURL2_Click() {
    openUrl(this, txtURL2->text());
}

void frmeCompany::lblLocation_Click() {
    const QString name = txtTitle->text();
    if (name == RecordValues::kNew || name.isEmpty() || name.startsWith(QLatin1Char('~'))) return;

    // The address of the company the screen shows, by its key: the name box may hold an unsaved edit or a
    // name that another company shares.
    RecordsetPtr address;
    if (globalZQ::currentCompanyKey != 0)
        address = globalZQ::data().getExecQueryRecords(
            QStringLiteral("SELECT a.Address1, a.City, a.State, a.Zip FROM Company c "
                           "JOIN Address a ON a.AddressKey = c.AddressKey WHERE c.CompanyKey = ?"),
            {globalZQ::currentCompanyKey});
    if (!address || address->isEmpty()) {
        m_host.msgE(QStringLiteral("No address is stored for this company."));
        return;
    }
    address->moveFirst();
    QString state = address->nzText(QStringLiteral("State"));
    if (state.length() > 2) state = stateAbbrev(state);
    openUrl(this, platform::streetMapAddress(address->nzText(QStringLiteral("Address1")),
                                             address->nzText(QStringLiteral("City")), state,
                                             address->nzText(QStringLiteral("Zip"))));
}

void frmeCompany::tvwPosContact_DblClick() {
    const QTreeWidgetItem* node = tvwPosContact->currentItem();
    if (!node || RecordValues::isRootText(node->text(0))) return;
    if (rect1Top() == 840)
        m_host.openContactByName(node->text(0), globalZQ::currentCompany);
    else
        m_host.openPositionByTitle(node->text(0));
}
