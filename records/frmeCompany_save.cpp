// The company screen's commands: the whole-record save and the removal, whose database work is the
// CompanyStore's, the company questionnaire and the address parser.
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/frmAutoParse.h"
#include "profile/frmProfileComp.h"
#include "records/CompanyStore.h"
#include "records/FieldEditor.h"
#include "records/RecordValues.h"
#include "records/ScreenHost.h"
#include "records/frmeCompany.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

using RecordValues::kNew;

namespace {
void log(const QString& line) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(line);
}

void setBoxText(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else
        static_cast<QPlainTextEdit*>(box)->setPlainText(QString(text).replace(QStringLiteral("\r\n"), "\n"));
}

// A box that shows nothing: the address box of a company without an address holds a lone line break.
bool looksEmpty(const QWidget* box) {
    return FieldEditor::boxText(box).trimmed().isEmpty();
}
} // namespace

QList<QWidget*> frmeCompany::addressBoxes() const {
    return {txtAddress, txtCity, txtState, txtZip, txtP1,   txtP2,
            txtP3,      txtFax,  txtEm1,   txtEm2, txtURL1, txtURL2};
}

void frmeCompany::updateCompany() {
    using namespace globalZQ;
    log(QStringLiteral("Update Company"));
    ModalBusyHold busy;
    dataZQ& db = globalZQ::data();
    const QString title = txtTitle->text();
    if (title.isEmpty()) {
        m_host.msgE(QStringLiteral("Please select a company title to save in the database."), 0);
        return;
    }
    const QString selected = m_host.companySelectorText();
    if (selected.startsWith(QLatin1Char('~'))) {
        m_host.msgE(
            QStringLiteral("You cannot modify categories from this screen. Open the options screen to "
                           "add/remove categories."),
            0);
        return;
    }
    // A new company saved under a stored company's name replaces that company; a stored company is the
    // row that was loaded, whatever its name now reads.
    const int oldKey =
        selected.isEmpty() || selected == kNew ? db.getCompanyKey(title, true) : currentCompanyKey;
    if (oldKey <= 0 && m_host.msgE(QStringLiteral("Insert new Company?"), 4) == 7) return;

    CompanyValues company;
    company.name = title;
    company.shortName = txtShort->text();
    company.industry = txtIndustry->text();
    company.notes = txtCompanyNotes->toPlainText();
    company.address = txtAddress->toPlainText();
    company.city = txtCity->text();
    company.state = txtState->text();
    company.zip = txtZip->text();
    company.phone1 = txtP1->text();
    company.phone2 = txtP2->text();
    company.phone3 = txtP3->text();
    company.fax = txtFax->text();
    company.email1 = txtEm1->text();
    company.email2 = txtEm2->text();
    company.url1 = txtURL1->text();
    company.url2 = txtURL2->text();
    const std::optional<int> newKey = CompanyStore(db).save(company, std::max(oldKey, 0));
    if (!newKey) {
        // Nothing was stored and the failure has been reported: the screen keeps its unsaved state.
        m_host.sbarVis();
        return;
    }
    m_host.loadCompanyNames();
    currentCompany = title;
    m_host.showSelectedCompany(title);
    m_host.savedSbar();
    currentCompanyKey = *newKey;
    // The hire tree names the replaced row: it is built again when next shown.
    pipelineReload = true;
}

void frmeCompany::removeCompany() {
    using namespace globalZQ;
    const QString selected = m_host.companySelectorText();
    if (selected.isEmpty() || selected == kNew || currentCompanyKey == 0) {
        m_host.msgE(QStringLiteral("Please select a company to remove."), 0);
        return;
    }
    if (m_host.msgE(
            QStringLiteral("Are you sure you want to completely remove this COMPANY and all contacts, "
                           "address information, and document relationships from the database?"),
            4) == 7)
        return;
    log(QStringLiteral("Remove Company"));
    if (!CompanyStore(globalZQ::data()).remove(currentCompanyKey)) return;
    currentCompany.clear();
    currentCompanyKey = 0;
    // The hire tree still lists the removed company: it is built again when next shown.
    pipelineReload = true;
    clearCompanyForm();
    m_host.loadCompanyFrame();
}

void frmeCompany::openCompanyProfile() {
    using namespace globalZQ;
    log(QStringLiteral("Open Profile ") + QString::number(currentCompanyKey));
    if (m_host.companySelectorText() == kNew || currentCompanyKey == 0) {
        m_host.msgE(QStringLiteral("Please update/create a company or select a company before opening the "
                                   "company profile"),
                    0);
        return;
    }
    // However the questionnaire closes (its Close stores the profile, its Update Profile may have before
    // a close by the title bar), the pointer then shows the stored rank.
    frmProfileComp profile(window());
    profile.exec();
    adjustProfile();
}

void frmeCompany::txtAddress_DblClick() {
    QStringList rest{txtCity->text(), txtState->text(), txtZip->text()};
    for (QLineEdit* box : {txtP1, txtP2, txtP3, txtFax, txtEm1, txtEm2, txtURL1, txtURL2})
        rest << box->text();
    const QString current = frmAutoParse::currentData(
        txtAddress->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")), rest);
    int result = 0;
    QStringList parsed;
    {
        globalZQ::ModalBusyHold busy;
        frmAutoParse parser(window());
        parser.txtCurrent->setPlainText(current);
        parser.exec();
        result = parser.parseResult;
        parsed = QStringList(parser.parsed.begin() + CardParser::Address, parser.parsed.end());
    }
    if (result != 1 && result != 2) return;
    const QList<QWidget*> boxes = addressBoxes();
    for (qsizetype i = 0; i < boxes.size(); ++i)
        if (result == 1 || looksEmpty(boxes[i])) setBoxText(boxes[i], parsed[i]);
    const QString selected = m_host.companySelectorText();
    if (!selected.isEmpty() && !selected.startsWith(QLatin1Char('~'))) updateCompany();
}
