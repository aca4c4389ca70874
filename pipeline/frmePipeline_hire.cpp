// The pipeline screen's hire tree and visual pipeline.
#include "data/KeyList.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/PipelineStore.h"
#include "pipeline/frmePipeline.h"
#include "records/RecordValues.h"
#include "records/ScreenHost.h"
#include "shell/KeyedTree.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// The company key a hire tree node carries (a company node or a position node); 0 when it has none.
int companyKeyOf(const QTreeWidgetItem* node) {
    return node ? KeyedTree::recordKey(node) : 0;
}
} // namespace

// The returned kind tells the callers whether to go on; both continue only for a position. By then
// the company globals and the position box are already set, and they read the title back from that
// box.
frmePipeline::HireNode frmePipeline::selectHireNode(bool clearSteps) {
    using namespace globalZQ;
    QTreeWidgetItem* node = tvwHire->currentItem();
    if (!node) return HireNode::None;
    // Kept before the kind is checked, so a node of another kind still changes this text.
    hireNodeText = node->text(0);
    const QString image = KeyedTree::imageKey(node);
    const bool isCompany = image == QLatin1String("Company");
    if (!isCompany && image != QLatin1String("Position")) return HireNode::None;
    // Must come before the position box is filled below, because clearPipeBoxes empties that box.
    // For a company node it stays empty.
    if (clearSteps) clearPipeBoxes();
    // A position's company is the node above it.
    const QTreeWidgetItem* companyNode = isCompany ? node : node->parent();
    currentCompany = companyNode ? companyNode->text(0) : QString();
    // Writes that go by the current company's key reach the company the screens now show.
    currentCompanyKey = companyKeyOf(node);
    txtCCompany->setText(currentCompany);
    m_host.showSelectedCompany(currentCompany);
    if (isCompany) return HireNode::Company;
    txtPosition->setText(hireNodeText);
    return HireNode::Position;
}

void frmePipeline::showNewPosition() {
    m_host.clearPositionForm();
    clearPipeBoxes();
}

// Runs for the user's click and is also called directly by shpLbl_Click. It relies on the tree's
// current item being set beforehand.
void frmePipeline::tvwHire_Click() {
    using namespace globalZQ;
    if (selectHireNode(true) != HireNode::Position) return;
    const QString title = txtPosition->text();
    // The entry for a new position has no row to load, so the forms are emptied instead of
    // searching for its title.
    if (title == RecordValues::kNew) return showNewPosition();
    RecordsetPtr row = globalZQ::data().getPosition(currentCompany, title);
    if (!row || row->eof()) return;
    m_host.fillPosForm(*row);
    fillProgForm(*row);
    const QString expires = row->nzText(QStringLiteral("Expires"));
    txtExpiryDate->setText(expires.isEmpty() ? QStringLiteral("No Expiry") : expires);
    txtPosEntryDate->setText(row->nzText(QStringLiteral("EntryDate")));
    showOfferStatus(row->nzText(QStringLiteral("OfferStatus")), true);
    // stepName reads the check boxes, so this has to follow fillProgForm.
    txtNext->setText(stepName());
}

void frmePipeline::tvwHire_DblClick() {
    using namespace globalZQ;
    if (selectHireNode(false) != HireNode::Position) return;
    const QString title = txtPosition->text();
    // Switches the screen before the test for a new position, so both cases end on the position
    // screen.
    m_host.gotoTab(QStringLiteral("Position"));
    if (title == RecordValues::kNew) return showNewPosition();
    openPosition(currentCompany, title);
}

// The row is looked up first, so a missing one leaves screen and globals untouched. The current
// company's key is not set here; both callers set it before they call.
void frmePipeline::openPosition(const QString& company, const QString& title) {
    using namespace globalZQ;
    RecordsetPtr row = globalZQ::data().getPosition(company, title);
    if (!row || row->eof()) return;
    currentCompany = company;
    m_host.showPositionFrame();
    txtPosition->setText(title);
    currentPositionTitle = title;
    m_host.fillPosForm(*row);
    fillProgForm(*row);
}

void frmePipeline::imgOpenContact_Click() {
    using namespace globalZQ;
    if (opLogging) operationLog().AddLog(QStringLiteral("frmData - imgOpenContact_Click"));
    if (txtPosition->text().isEmpty()) return;
    // The shown position by its key: another position of the same title may list other contacts.
    int first = 0;
    if (RecordsetPtr row = globalZQ::data().getPositionByKey(currentPositionKey); row && !row->eof())
        first = KeyList::keys(row->nzText(QStringLiteral("ContactList"))).value(0);
    // The key stays 0 when there is no row or its contact list is empty, since value(0) gives a
    // default for a missing entry. The first test then skips the open call. A contact that cannot
    // be opened leads to the same message.
    if (first == 0 || !m_host.openContactByKey(first))
        m_host.msgE(QStringLiteral("No contacts found for this position"), 0);
}

void frmePipeline::selectCompanyNode(const QString& name) {
    using namespace globalZQ;
    for (QTreeWidgetItem* node : tvwHire->nodesInIndexOrder()) {
        node->setExpanded(false);
        // Company names are compared exactly, and the first match in index order ends the walk.
        if (KeyedTree::imageKey(node) == QLatin1String("Company") && node->text(0) == name) {
            // Setting the current item from code does not raise itemClicked, so tvwHire_Click does
            // not run and no steps are loaded.
            tvwHire->setCurrentItem(node);
            hireNodeText = node->text(0);
            currentCompany = hireNodeText;
            txtCCompany->setText(currentCompany);
            m_host.showSelectedCompany(currentCompany);
            // With the box empty no position counts as shown, so the contact button does nothing
            // until one is chosen.
            txtPosition->clear();
            node->setExpanded(true);
            break;
        }
    }
}

void frmePipeline::displayVisual(int start, int pageEnd) {
    using namespace globalZQ;
    if (opLogging) operationLog().AddLog(QStringLiteral("frmData - displayVisual (Pipeline)"));
    // Empties all bars first, so a page with fewer positions leaves "-" in the rest. It also
    // resets the caption, which is why the title is set after it.
    clearVisual();
    visualStart = start;
    visualEnd = pageEnd;
    frmeVisualStat->setTitle(QStringLiteral("Visual - %1 - %2").arg(visualStart).arg(visualEnd));
    // Only the page and the one position after it are read: that one tells whether the page is the last.
    RecordsetPtr rows = PipelineStore(globalZQ::data()).page(visualStart, kBars);
    if (!rows) return;
    int i = 0;
    // An eleventh row is not drawn; it only lifts recordCount above kBars to show that another
    // page follows.
    for (rows->moveFirst(); !rows->eof() && i < kBars; rows->moveNext(), ++i) {
        const int furthest = furthestStep(*rows);
        // The full 1215 twips are shared among eleven steps: a furthest step of 4 gives 441 after
        // the fraction is cut, and 11 gives exactly 1215.
        setBar(i, furthest > 0 ? int(float(furthest * 1215.0 / 11.0)) : 0,
               rows->nzText(QStringLiteral("Title")));
        // Kept by bar number, because the label shows only the title and positions of different
        // companies can share one.
        visualCompanyKeys[i] = RecordValues::leadingNumber(rows->nzText(QStringLiteral("CompanyKey")));
    }
    // The page reaches the last position: the next page is the first again.
    if (rows->recordCount() <= kBars) visualStart = visualEnd = 0;
}

// The end of the page shown is the start of the next. After the last page displayVisual has set it
// to 0, so the following click starts over.
void frmePipeline::frmeVisualStat_Click() {
    using namespace globalZQ;
    displayVisual(visualEnd, visualEnd + visualPageSize);
}

void frmePipeline::shpLbl_Click(int i) {
    using namespace globalZQ;
    // A "-" marks an unused bar. Its entry in visualCompanyKeys may still be from an earlier page,
    // because clearVisual does not reset the keys.
    if (shpLbl[i]->text() == QLatin1String("-")) return;
    const int companyKey = visualCompanyKeys[i];
    const QString company = globalZQ::data().getCompanyNameByKey(companyKey, 0);
    currentCompany = company;
    m_host.showCompanyTitle(company);
    txtCCompany->setText(company);
    const QString title = shpLbl[i]->text();
    txtPosition->setText(title);
    // The bar's own company's node: a position of the same title under another company is not this bar's.
    QTreeWidgetItem* found = nullptr;
    // There is no break after a match: the walk goes on so that every node is collapsed, while the
    // test on found keeps the first match.
    for (QTreeWidgetItem* node : tvwHire->nodesInIndexOrder()) {
        node->setExpanded(false);
        if (!found && KeyedTree::imageKey(node) == QLatin1String("Position") && node->text(0) == title &&
            companyKeyOf(node) == companyKey)
            found = node;
    }
    if (!found) return;
    // Everything was collapsed above, so the node and all its parents are opened again to make it
    // visible.
    for (QTreeWidgetItem* up = found; up; up = up->parent())
        up->setExpanded(true);
    tvwHire->setCurrentItem(found);
    tvwHire->scrollToItem(found);
    currentCompany = company;
    currentCompanyKey = companyKey;
    m_host.showSelectedCompany(company);
    hireNodeText = found->text(0);
    // Called directly because selecting an item from code raises no click signal. The current item
    // must already be set, since the handler reads it.
    tvwHire_Click();
    tvwHire->setFocus();
}

// Works from the bar's company key and title alone, so it does not need the position to have a
// node in the hire tree.
void frmePipeline::shpLbl_DblClick(int i) {
    using namespace globalZQ;
    if (shpLbl[i]->text() == QLatin1String("-")) return;
    const int companyKey = visualCompanyKeys[i];
    const QString company = globalZQ::data().getCompanyNameByKey(companyKey, 0);
    currentCompany = company;
    // openPosition takes the company by name and does not set the key, so it is set here.
    currentCompanyKey = companyKey;
    m_host.showCompanyTitle(company);
    txtCCompany->setText(company);
    const QString title = shpLbl[i]->text();
    if (title == RecordValues::kNew || title.isEmpty()) return showNewPosition();
    m_host.gotoTab(QStringLiteral("Position"));
    openPosition(company, title);
}

// Returning true stops the event at the filter; false lets Qt deliver it as usual.
bool frmePipeline::visualEvent(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
    if (auto* label = qobject_cast<QLabel*>(watched); label && shpLbl.contains(label)) {
        // The label's own click; the frame behind it sees nothing.
        const int i = int(shpLbl.indexOf(label));
        // Qt sends a press before the double click event, so a double click on a label runs
        // shpLbl_Click first and shpLbl_DblClick after it.
        if (type == QEvent::MouseButtonPress)
            shpLbl_Click(i);
        else
            shpLbl_DblClick(i);
        return true;
    }
    // Only the press counts here, so a double click on the frame moves one page and not two.
    if (watched == frmeVisualStat && type == QEvent::MouseButtonPress) {
        frmeVisualStat_Click();
        return true;
    }
    return false;
}
