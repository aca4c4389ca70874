// The company selector of the main window, above the screens: its list, its category mode, its click
// and the loading of the chosen company for every record screen.
#include "data/SettingNames.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmePipeline.h"
#include "records/RecordValues.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "shell/FormBuilder.h"
#include "shell/frmData.h"

#include <QComboBox>
#include <QLineEdit>

using RecordValues::kNew;

QString frmData::companySelectorText() const {
    return cmbSelection->currentText();
}

void frmData::showSelectedCompany(const QString& name) {
    cmbSelection->setEditText(name);
    SelectCategory();
}

void frmData::loadCompanyNames() {
    using namespace globalZQ;
    // The names are read again only when the database may have changed since they were last read (the
    // activation right after the start-up finds it as the start-up left it). The mark is taken before the
    // read, so a change made while they are read is found at the next fill.
    dataZQ& db = globalZQ::data();
    const std::optional<dataZQ::ContentMark> mark = db.contentMark();
    const bool unchanged = mark && m_companyNames && m_companyNames->gateway == mark->gateway &&
                           m_companyNames->dataVersion == mark->dataVersion &&
                           m_companyNames->ownChanges == mark->ownChanges;
    if (!unchanged) {
        m_companyNames.reset();
        const std::optional<QStringList> names = db.getCompanyNames();
        // No names (none there, or a failure) are never kept: the gateway reports that at every fill.
        if (!names || !mark) {
            FormBuilder::fillSelector(cmbSelection, names.value_or(QStringList()));
        } else {
            m_companyNames = CompanyNames{mark->gateway, mark->dataVersion, mark->ownChanges, *names};
        }
    }
    if (m_companyNames) FormBuilder::fillSelector(cmbSelection, m_companyNames->names);
    if (cmbSelection->currentText() != kNew && !currentCompany.isEmpty()) {
        const int i = cmbSelection->findText(currentCompany, Qt::MatchFixedString);
        if (i >= 0)
            cmbSelection->setCurrentIndex(i);
        else
            cmbSelection->setEditText(currentCompany);
        SelectCategory();
    }
}

void frmData::SelectCategory() {
    const QString text = cmbSelection->currentText();
    bool graphics = false;
    if (!text.startsWith(QLatin1Char('~')))
        graphics = globalZQ::data().getStatusValue(SettingNames::ScreenGraphics, false) == QLatin1String("1");
    m_company->SelectCategory(text, graphics);
}

void frmData::cmbSelection_Click() {
    using namespace globalZQ;
    m_company->clearCompanyForm();
    m_pipeline->clearPipeBoxes();
    const QString sel = cmbSelection->currentText();
    SelectCategory();
    const bool switchToCompany = (sel.startsWith(QLatin1Char('~')) && m_position->isVisible()) ||
                                 (sel == kNew && !m_company->isVisible());
    if (switchToCompany) {
        gotoTab(QStringLiteral("Company"));
        cmbSelection->setCurrentIndex(0);
        cmbSelection_Click();
        m_company->txtTitle->setFocus();
        return;
    }
    currentCompany = sel;
    loadCompanySelection(sel);
    if (currentScreen == QLatin1String("Position"))
        m_position->showCompany();
    else if (currentScreen == QLatin1String("Contact"))
        m_contact->clearContactForm();
    else if (currentScreen == QLatin1String("Pipeline"))
        m_pipeline->selectCompanyNode(sel);
}

void frmData::loadCompanySelection(const QString& name) {
    m_company->showCompany(name);
    m_position->loadPositionNames();
    m_position->clearPositionForm();
    m_pipeline->clearPipeBoxes();
    m_contact->loadContactNames();
    if (m_contact->cmbContacts->currentText() == kNew) m_contact->clearContactForm();
    m_company->adjustProfile();
    m_company->finishCompanyLoad(name);
    savedSbar();
}
