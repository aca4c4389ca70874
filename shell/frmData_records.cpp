// What the main window's frame uses of the company and position screens: the selectors, the clearing
// procedures, the category mode and the profile-match marker.
#include "data/OpLog.h"
#include "data/SettingNames.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmePipeline.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/TabStrip.h"
#include "shell/TreeKeys.h"
#include "shell/frmData.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Writes only while opLogging is on, but the caller has built the text either way.
void log(const QString& line) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(line);
}
// Serves both as the entry's label and as the test for it: the click handlers compare the
// selector's text with this exact string.
const QString kNew = QStringLiteral("<New>");

// Fills a selector with its entries and "<New>" at the top, and leaves its text empty.
void fillSelector(QComboBox* box, const QStringList& names) {
    box->clear();
    box->addItem(kNew);
    box->addItems(names);
    // Qt makes the first entry added to an empty box the current one, so without this "<New>"
    // would stay selected.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}
} // namespace

// Refills the company selector and then puts the current company back into it. A lookup that
// returns no list is treated like an empty one, which leaves "<New>" as the only entry.
void frmData::loadCompanyNames() {
    using namespace globalZQ;
    fillSelector(cmbSelection, globalZQ::data().getCompanyNames().value_or(QStringList()));
    if (cmbSelection->currentText() != kNew && !currentCompany.isEmpty()) {
        // MatchFixedString without the case flag ignores case, so "acme" selects an entry "Acme".
        // A company that is not in the list is still shown, as plain text.
        const int i = cmbSelection->findText(currentCompany, Qt::MatchFixedString);
        if (i >= 0)
            cmbSelection->setCurrentIndex(i);
        else
            cmbSelection->setEditText(currentCompany);
        SelectCategory();
    }
}

// Works from the selector's text, so callers set that first. A text starting with "~" turns
// graphics off without reading the setting; for other texts the setting must be exactly "1".
void frmData::SelectCategory() {
    const QString text = cmbSelection->currentText();
    bool graphics = false;
    if (!text.startsWith(QLatin1Char('~')))
        graphics = globalZQ::data().getStatusValue(SettingNames::ScreenGraphics, false) == QLatin1String("1");
    m_company->SelectCategory(text, graphics);
}

// Empties the old company's forms, loads the chosen company, then refreshes whichever screen is
// current. The global currentScreen decides that last part, so screens other than Position,
// Contact and Pipeline get no further work.
void frmData::cmbSelection_Click() {
    using namespace globalZQ;
    m_company->clearCompanyForm();
    clearPipeBoxes();
    const QString sel = cmbSelection->currentText();
    SelectCategory();
    // Two choices need the company screen: a "~" entry picked while the position screen is
    // visible, and "<New>" picked while the company screen is hidden.
    const bool switchToCompany = (sel.startsWith(QLatin1Char('~')) && m_position->isVisible()) ||
                                 (sel == kNew && !m_company->isVisible());
    if (switchToCompany) {
        gotoTab(QStringLiteral("Company"));
        // Index 0 is the "<New>" entry that fillSelector puts at the top, so a "~" choice also
        // ends up as a new company.
        cmbSelection->setCurrentIndex(0);
        // The second pass does not come back here once the company screen is visible: "<New>" has
        // no "~" in front, and the other case needs that screen hidden.
        cmbSelection_Click();
        m_company->txtTitle->setFocus();
        return;
    }
    // Set before the load, because loadCompanySelection takes the position names from
    // currentCompany and not from its argument.
    currentCompany = sel;
    loadCompanySelection(sel);
    if (currentScreen == QLatin1String("Position")) {
        m_position->cmbAssignContact->clear();
        if (const auto names = globalZQ::data().getContactNames(currentCompany))
            m_position->cmbAssignContact->addItems(*names);
        m_position->cmbAssignContact->setCurrentIndex(-1);
        cmbSelection->setEditText(currentCompany);
        SelectCategory();
        // Needs the company key that loadCompanySelection has just stored, so it cannot move ahead
        // of that call.
        computeJptr();
        m_position->resetProgress();
    } else if (currentScreen == QLatin1String("Contact")) {
        clearContactForm();
    } else if (currentScreen == QLatin1String("Pipeline")) {
        KeyedTree* tree = m_pipeline->tvwHire;
        // Nodes are collapsed one by one until the company is found. Those after the match keep
        // their state, and without a match the whole tree ends up collapsed.
        for (QTreeWidgetItem* node : tree->nodesInIndexOrder()) {
            node->setExpanded(false);
            if (KeyedTree::imageKey(node) == QLatin1String("Company") && node->text(0) == sel) {
                tree->setCurrentItem(node);
                hireNodeText = node->text(0);
                currentCompany = hireNodeText;
                m_pipeline->txtCCompany->setText(currentCompany);
                cmbSelection->setEditText(currentCompany);
                SelectCategory();
                m_pipeline->txtPosition->clear();
                node->setExpanded(true);
                break;
            }
        }
    }
}

// Uses name for the company row but currentCompany for the position and contact lists, so the
// caller must have set both to the same company. The dependent forms are cleared after the company
// is loaded, so that nothing of the previous company stays in them.
void frmData::loadCompanySelection(const QString& name) {
    using namespace globalZQ;
    log(QStringLiteral("frmData - loadCompanySelection (Company) ") + name);
    dataZQ& db = globalZQ::data();
    if (name == kNew) {
        m_company->clearCompanyForm();
        currentCompanyKey = 0;
        if (m_company->isVisible()) m_company->txtTitle->setFocus();
    } else if (RecordsetPtr company = db.getCompany(name); company && !company->eof()) {
        currentCompanyKey = company->nzInt(QStringLiteral("CompanyKey"));
        RecordsetPtr address = db.getAddress(company->nzInt(QStringLiteral("AddressKey")));
        // The address pointer is borrowed from the local recordset, which ends with this branch.
        // Without an address row the screen gets a null pointer.
        m_company->fillForm(*company, address && !address->eof() ? address.get() : nullptr);
    }
    loadPositionNames();
    clearPositionForm();
    clearPipeBoxes();
    loadContactNames();
    if (m_contact->cmbContacts->currentText() == kNew) clearContactForm();
    if (name != kNew && m_company->rect1Top() == 840)
        m_company->showContacts(db.getContactNames(currentCompany).value_or(QStringList()));
    // The target is looked up by the title now in the box, so this has to follow the filling or
    // clearing of the company form.
    m_company->imgTgt->setVisible(!db.getTargetName(sqlQuote(m_company->txtTitle->text())).isEmpty());
    if (name == kNew) m_company->txtSummary->setPlainText(QStringLiteral("New Company"));
    savedSbar();
}

void frmData::loadPositionNames() {
    using namespace globalZQ;
    QComboBox* box = m_position->cmbPosSelection;
    box->clear();
    // Without a company the box stays wholly empty, without even a "<New>" entry.
    if (currentCompany.isEmpty()) return;
    fillSelector(box, globalZQ::data().getPositionNames(currentCompany).value_or(QStringList()));
}

void frmData::clearPositionForm() {
    m_position->clearPositionForm();
}

// Places the marker from two pairs of rank and count: kind 0 with the current company's key and
// kind 1 with the current position's key. Both keys are read from globals, so they must be up to
// date before the call.
void frmData::computeJptr() {
    dataZQ& db = globalZQ::data();
    m_position->placeMarker(db.getProfileRank(0, globalZQ::currentCompanyKey), db.getProfileCount(0),
                            db.getProfileRank(1, globalZQ::currentPositionKey), db.getProfileCount(1));
}

void frmData::cmbPosSelection_Click() {
    using namespace globalZQ;
    const QString text = m_position->cmbPosSelection->currentText();
    currentPositionTitle = text;
    // An emptied selector counts as "<New>", and the branch below writes that text back into it.
    if (text != kNew && !text.isEmpty()) {
        if (RecordsetPtr row = globalZQ::data().getPosition(currentCompany, text); row && !row->eof())
            m_position->fillPosForm(*row);
    } else {
        clearPositionForm();
        clearPipeBoxes();
        m_position->cmbPosSelection->setEditText(kNew);
        m_position->txtPosTitle->setFocus();
        // Reset before computeJptr runs, which would otherwise rank the position chosen earlier.
        currentPositionKey = 0;
    }
    computeJptr();
}
