// Records found by the keyword search, opened where they are edited: on the main window's company and
// position screens, in a new calendar, profile editor or targets window.
#include "calendar/frmEvCal.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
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
    frmEvCal calendar(nullptr);
    calendar.openEventKey = eventKey;
    calendar.exec();
}

void frmData::openProfileEntry(int) {
    showOwned(new frmUProfile(this));
    clearStrip();
}

void frmData::openTargetAt(int) {
    showOwned(new frmTargets(this));
}
