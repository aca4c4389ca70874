// Records found by the keyword search, opened where they are edited: on the main window's company and
// position screens, in a new calendar, profile editor or targets window.
#include "calendar/frmEvCal.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "planning/TargetListView.h"
#include "planning/frmTargets.h"
#include "profile/frmUProfile.h"
#include "records/frmeCompany.h"
#include "records/frmePosition.h"
#include "shell/frmData.h"

void frmData::openCompanyByKey(int companyKey) {
    using namespace globalZQ;
    currentCompany = globalZQ::data().getCompanyNameByKey(companyKey, 0);
    gotoTab(QStringLiteral("Company")); // its click handler runs the screen's loader
    // The row of that key, not the first company of that name.
    RecordsetPtr row = globalZQ::data().getExecQueryRecords(
        QStringLiteral("Select * from Company where CompanyKey=?"), {companyKey});
    if (row && !row->isEmpty()) {
        row->moveFirst();
        fillForm(*row);
    }
    clearStrip();
    m_company->show();
}

void frmData::openPositionByKey(int positionKey) {
    using namespace globalZQ;
    RecordsetPtr row = globalZQ::data().getPositionByKey(positionKey);
    const bool found = row && !row->isEmpty();
    if (found) row->moveFirst();
    currentCompany =
        globalZQ::data().getCompanyNameByKey(found ? row->nzInt(QStringLiteral("CompanyKey")) : 0, 0);
    // The loader refuses a company that is gone, with its message.
    gotoTab(QStringLiteral("Position"));
    if (found && !currentCompany.isEmpty()) fillPosForm(*row);
    clearStrip();
    m_position->show();
}

void frmData::openEventInCalendar(int eventKey) {
    frmEvCal calendar(nullptr, this);
    calendar.openEventKey = eventKey;
    calendar.exec();
}

void frmData::openProfileEntry(int uprofileKey) {
    frmUProfile* profile = newUserProfile();
    showOwned(profile);
    profile->openEntry(uprofileKey);
    clearStrip();
}

void frmData::openTargetAt(int place) {
    auto* targets = new frmTargets(this);
    showOwned(targets);
    // A target's key is its place in the list: the window writes its rows in list order.
    if (QTreeWidgetItem* row = targets->lvwTargets->topLevelItem(place - 1)) {
        targets->lvwTargets->setCurrentItem(row);
        targets->itmSelect(row->text(0), place);
    }
}
