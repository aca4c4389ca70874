// Moving the main window to a linked record: the contact screen opened on one contact, or the position
// screen on one position, from the record screens' trees and lists and from other windows.
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmePipeline.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "shell/frmData.h"

#include <QComboBox>
#include <QLineEdit>

bool frmData::openContactByKey(int key) {
    dataZQ& db = globalZQ::data();
    const RecordsetPtr row = db.getContactDataByKey(key);
    if (!row || row->eof()) return false;
    const QString company = db.getCompanyNameByKey(row->nzInt(QStringLiteral("CompanyKey")), 0);
    if (company.isEmpty()) return false;
    switchCompany(company);
    showContact(*row);
    return true;
}

void frmData::openContactByName(const QString& name, const QString& company) {
    // A company or contact that is not found has been reported by the lookup; nothing is opened.
    if (company.isEmpty()) return;
    const RecordsetPtr row = globalZQ::data().getContact(company, name);
    if (!row || row->eof()) return;
    switchCompany(company);
    showContact(*row);
}

void frmData::switchCompany(const QString& company) {
    // The contact's own company first, so that the contact screen lists its namesakes and colleagues and
    // the company selector shows it.
    if (company == globalZQ::currentCompany) return;
    globalZQ::currentCompany = company;
    loadCompanyFrame();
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

void frmData::openPositionByTitle(const QString& title) {
    using namespace globalZQ;
    gotoTab(QStringLiteral("Position"));
    // Without a company the loader has refused the position screen and shown the company screen.
    if (currentScreen != QLatin1String("Position")) return;
    if (const RecordsetPtr row = globalZQ::data().getPosition(currentCompany, title); row && !row->eof())
        fillPosForm(*row);
    QComboBox* selector = m_position->cmbPosSelection;
    const int i = selector->findText(title, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i >= 0)
        selector->setCurrentIndex(i);
    else
        selector->setEditText(title);
    currentPositionTitle = title;
    clearStrip();
    m_position->show();
}

void frmData::openMatchedPosition(int positionKey) {
    using namespace globalZQ;
    dataZQ& db = globalZQ::data();
    const RecordsetPtr row = db.getPositionByKey(positionKey);
    if (!row || row->isEmpty()) return;
    row->moveFirst();
    const int companyKey = row->nzInt(QStringLiteral("CompanyKey"));
    const QString title = row->nzText(QStringLiteral("Title"));
    currentCompany = db.getCompanyNameByKey(companyKey, 0);
    // The position's own company, so that the position screen's profile marker reads its ranks.
    currentCompanyKey = companyKey;
    m_pipeline->txtCCompany->setText(currentCompany);
    cmbSelection->setEditText(currentCompany);
    SelectCategory();
    m_pipeline->txtPosition->setText(title);
    gotoTab(QStringLiteral("Position"));
    // Without its company the loader has refused the position screen and shown the company screen.
    if (currentScreen != QLatin1String("Position")) return;
    m_position->show();
    loadPositionFrame();
    m_pipeline->txtPosition->setText(title);
    // The row of the key that was chosen, not the first position of that title at the company.
    fillPosForm(*row);
    fillProgForm(*row);
}
