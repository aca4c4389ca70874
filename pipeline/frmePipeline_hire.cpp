// The pipeline screen's hire tree and visual pipeline.
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmePipeline.h"
#include "records/RecordValues.h"
#include "records/ScreenHost.h"
#include "shell/KeyedTree.h"

#include <QGroupBox>
#include <QLineEdit>

void frmePipeline::tvwHire_Click() {
    using namespace globalZQ;
    QTreeWidgetItem* node = tvwHire->currentItem();
    if (!node) return;
    hireNodeText = node->text(0);
    const QString image = KeyedTree::imageKey(node);
    if (image == QLatin1String("Company")) {
        currentCompany = node->text(0);
        txtCCompany->setText(currentCompany);
        m_host.showSelectedCompany(currentCompany);
        txtPosition->clear();
        clearPipeBoxes();
        return;
    }
    if (image != QLatin1String("Position")) return;
    clearPipeBoxes();
    currentCompany = node->parent() ? node->parent()->text(0) : QString();
    txtCCompany->setText(currentCompany);
    m_host.showSelectedCompany(currentCompany);
    txtPosition->setText(hireNodeText);
    const QString title = txtPosition->text();
    if (title == RecordValues::kNew) {
        m_host.clearPositionForm();
        clearPipeBoxes();
        return;
    }
    RecordsetPtr row = globalZQ::data().getPosition(currentCompany, title);
    if (!row || row->eof()) return;
    m_host.fillPosForm(*row);
    fillProgForm(*row);
    const QString expires = row->nzText(QStringLiteral("Expires"));
    txtExpiryDate->setText(expires.isEmpty() ? QStringLiteral("No Expiry") : expires);
    txtPosEntryDate->setText(row->nzText(QStringLiteral("EntryDate")));
    showOfferStatus(row->nzText(QStringLiteral("OfferStatus")), true);
    txtNext->setText(stepName());
}

void frmePipeline::selectCompanyNode(const QString& name) {
    using namespace globalZQ;
    for (QTreeWidgetItem* node : tvwHire->nodesInIndexOrder()) {
        node->setExpanded(false);
        if (KeyedTree::imageKey(node) == QLatin1String("Company") && node->text(0) == name) {
            tvwHire->setCurrentItem(node);
            hireNodeText = node->text(0);
            currentCompany = hireNodeText;
            txtCCompany->setText(currentCompany);
            m_host.showSelectedCompany(currentCompany);
            txtPosition->clear();
            node->setExpanded(true);
            break;
        }
    }
}

void frmePipeline::displayVisual(int start, int pageEnd) {
    using namespace globalZQ;
    if (opLogging) operationLog().AddLog(QStringLiteral("frmData - displayVisual (Pipeline)"));
    clearVisual();
    visualStart = start;
    visualEnd = pageEnd;
    frmeVisualStat->setTitle(QStringLiteral("Visual - %1 - %2").arg(visualStart).arg(visualEnd));
    RecordsetPtr rows = globalZQ::data().getPosition(QStringLiteral("*"), QStringLiteral("*"));
    if (!rows || rows->isEmpty()) return;
    rows->moveFirst();
    for (int skipped = 0; skipped < visualStart && !rows->eof(); ++skipped)
        rows->moveNext();
    for (int i = 0; !rows->eof() && i < kBars; ++i) {
        const int furthest = furthestStep(*rows);
        setBar(i, furthest > 0 ? int(float(furthest * 1215.0 / 11.0)) : 0,
               rows->nzText(QStringLiteral("Title")));
        visualCompanyKeys[i] = rows->nzText(QStringLiteral("CompanyKey")).toInt();
        rows->moveNext();
    }
    if (rows->eof()) visualStart = visualEnd = 0;
}
