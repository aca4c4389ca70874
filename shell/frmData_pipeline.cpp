// What the main window's frame uses of the pipeline screen: clearing the steps, the visual pipeline and
// the hire tree's click.
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmePipeline.h"
#include "records/frmePosition.h"
#include "shell/KeyedTree.h"
#include "shell/frmData.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

// Drives the pipeline screen from the main window. displayVisual draws one page of positions as
// bars and remembers the company key behind each bar, while tvwHire_Click turns the clicked tree
// node into the current company and, for a position, loads its row into both the position and the
// pipeline form. The results are left in globals such as currentCompany, hireNodeText and
// visualStart.
void frmData::clearPipeBoxes() {
    m_pipeline->clearPipeBoxes();
}

// start is the number of rows to skip, so 0 begins with the first position. pageEnd is only stored
// and shown in the title; the number of bars is limited by kBars and by the rows that are left.
void frmData::displayVisual(int start, int pageEnd) {
    using namespace globalZQ;
    if (opLogging) operationLog().AddLog(QStringLiteral("frmData - displayVisual (Pipeline)"));
    m_pipeline->clearVisual();
    visualStart = start;
    visualEnd = pageEnd;
    m_pipeline->frmeVisualStat->setTitle(QStringLiteral("Visual - %1 - %2").arg(visualStart).arg(visualEnd));
    RecordsetPtr rows = globalZQ::data().getPosition(QStringLiteral("*"), QStringLiteral("*"));
    if (!rows || rows->isEmpty()) return;
    rows->moveFirst();
    for (int skipped = 0; skipped < visualStart && !rows->eof(); ++skipped)
        rows->moveNext();
    for (int i = 0; !rows->eof() && i < frmePipeline::kBars; ++i) {
        const int furthest = frmePipeline::furthestStep(*rows);
        // Scales the furthest step so that step 11 gives the full 1215. Step 4 gives 441 (441.8
        // with the fraction cut off), and 0 or less gives 0.
        m_pipeline->setBar(i, furthest > 0 ? int(float(furthest * 1215.0 / 11.0)) : 0,
                           rows->nzText(QStringLiteral("Title")));
        // Stored under the bar's own index, so that a bar leads back to its company. A text that
        // is not a number becomes 0.
        visualCompanyKeys[i] = rows->nzText(QStringLiteral("CompanyKey")).toInt();
        rows->moveNext();
    }
    // Reaching the last row resets the stored range to 0, also when that row exactly fills the
    // last bar. The title set above still shows the range that was asked for.
    if (rows->eof()) visualStart = visualEnd = 0;
}

void frmData::tvwHire_Click() {
    using namespace globalZQ;
    QTreeWidgetItem* node = m_pipeline->tvwHire->currentItem();
    if (!node) return;
    hireNodeText = node->text(0);
    const QString image = KeyedTree::imageKey(node);
    if (image == QLatin1String("Company")) {
        currentCompany = node->text(0);
        m_pipeline->txtCCompany->setText(currentCompany);
        cmbSelection->setEditText(currentCompany);
        // SelectCategory reads the selector's text, so the text has to be set first.
        SelectCategory();
        m_pipeline->txtPosition->clear();
        clearPipeBoxes();
        return;
    }
    // A node of another kind changes nothing but hireNodeText, which is already set by now.
    if (image != QLatin1String("Position")) return;
    clearPipeBoxes();
    // A position's company is the text of its parent node; a position without a parent leaves the
    // current company empty.
    currentCompany = node->parent() ? node->parent()->text(0) : QString();
    m_pipeline->txtCCompany->setText(currentCompany);
    cmbSelection->setEditText(currentCompany);
    SelectCategory();
    m_pipeline->txtPosition->setText(hireNodeText);
    const QString title = m_pipeline->txtPosition->text();
    // The "<New>" node stands for no stored position, so the forms are emptied and no row is
    // looked up.
    if (title == QLatin1String("<New>")) {
        clearPositionForm();
        clearPipeBoxes();
        return;
    }
    RecordsetPtr row = globalZQ::data().getPosition(currentCompany, title);
    if (!row || row->eof()) return;
    m_position->fillPosForm(*row);
    m_pipeline->fillProgForm(*row);
    const QString expires = row->nzText(QStringLiteral("Expires"));
    m_pipeline->txtExpiryDate->setText(expires.isEmpty() ? QStringLiteral("No Expiry") : expires);
    m_pipeline->txtPosEntryDate->setText(row->nzText(QStringLiteral("EntryDate")));
    m_pipeline->showOfferStatus(row->nzText(QStringLiteral("OfferStatus")), true);
    // Asked for last, once the row's steps and offer status are in the form.
    m_pipeline->txtNext->setText(m_pipeline->stepName());
}
