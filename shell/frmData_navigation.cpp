// Moving the main window to a linked record: the contact screen opened on one contact, from the record
// screens' trees and lists and from other windows.
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "records/frmeContact.h"
#include "shell/frmData.h"

bool frmData::openContactByKey(int key) {
    using namespace globalZQ;
    dataZQ& db = globalZQ::data();
    const RecordsetPtr row = db.getContactDataByKey(key);
    if (!row || row->eof()) return false;
    const QString company = db.getCompanyNameByKey(row->nzInt(QStringLiteral("CompanyKey")), 0);
    if (company.isEmpty()) return false;
    // The contact's own company first, so that the contact screen lists its namesakes and colleagues.
    if (company != currentCompany) {
        currentCompany = company;
        loadCompanyFrame();
    }
    showContact(*row);
    return true;
}

void frmData::showContact(const Recordset& row) {
    using namespace globalZQ;
    gotoTab(QStringLiteral("Contact"));
    m_contact->fillContactForm(row);
    currentAddressKey = row.nzInt(QStringLiteral("AddressKey"));
    // The selector shows the name without choosing it, which would look the contact up again by name.
    const QString name =
        row.nzText(QStringLiteral("FirstName")) + QLatin1Char(' ') + row.nzText(QStringLiteral("LastName"));
    m_contact->setSelectorText(name);
    currentContactName = name;
    clearStrip();
    m_contact->show();
}
