// The procedures called on the main window by name that belong to a screen: each hands on to the screen
// that owns it.
#include "pipeline/frmeDocument.h"
#include "pipeline/frmePipeline.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"

#include "shell/frmData.h"
#include <QLineEdit>

// Passes calls made on the main window to the screen that owns the form: position, pipeline,
// company, contact or document. Arguments and results go through unchanged and nothing is stored
// here, so a change in behaviour belongs in the screen's own class. The screens must exist before
// these are called, as their pointers are used without a test.
void frmData::clearPositionForm() {
    m_position->clearPositionForm();
}

void frmData::fillPosForm(const Recordset& row) {
    m_position->fillPosForm(row);
}

void frmData::loadPositionNames() {
    m_position->loadPositionNames();
}

void frmData::computeJptr() {
    m_position->computeJptr();
}

bool frmData::upPosx(const QList<PipelineStep>& steps, const QString& offerStatus) {
    return m_position->upPosx(steps, offerStatus);
}

void frmData::fillProgForm(const Recordset& row) {
    m_pipeline->fillProgForm(row);
}

void frmData::clearPipeBoxes() {
    m_pipeline->clearPipeBoxes();
}

void frmData::displayVisual(int start, int pageEnd) {
    m_pipeline->displayVisual(start, pageEnd);
}

int frmData::getIndexMedium(int step) const {
    return m_pipeline->getIndexMedium(step);
}

// Asks a static function of the pipeline class, so it works without going through m_pipeline.
QString frmData::getIndexTitle(int step) {
    return frmePipeline::getIndexTitle(step);
}

void frmData::showCompanyTitle(const QString& name) {
    m_company->txtTitle->setText(name);
}

void frmData::loadContactNames() {
    m_contact->loadContactNames();
}

void frmData::clearContactForm() {
    m_contact->clearContactForm();
}

void frmData::fillContactForm(const Recordset& row) {
    m_contact->fillContactForm(row);
}

void frmData::toggleAddress() {
    m_contact->toggleAddress();
}

void frmData::openHistory() {
    m_contact->openHistory();
}

// Hands on the company row alone; loadCompanySelection calls the screen itself because it also has
// an address row to give.
void frmData::fillForm(const Recordset& company) {
    m_company->fillForm(company);
}

// Seven of the arguments are ints and two are dates, so a swapped pair still compiles: keep the
// order the same here and in the call below.
QString frmData::companySummary(int positionCount, int contactCount, int profileRank, const QDate& entryDate,
                                const QDate& lastContact, int historyTotal, int historyMax, int expiredCount,
                                int contactedCount) const {
    return m_company->companySummary(positionCount, contactCount, profileRank, entryDate, lastContact,
                                     historyTotal, historyMax, expiredCount, contactedCount);
}

void frmData::adjustProfile() {
    m_company->adjustProfile();
}

void frmData::reviewDocument(int docKey, const QString& name) {
    // Opening a tab runs that screen's loader, so the document is selected afterwards, on the
    // loaded screen.
    gotoTab(QStringLiteral("Document"));
    m_document->selectDocument(docKey, name);
}
