// The search: every field of the chosen area searched for the text, the hits listed under their field.
#include "data/OpLog.h"
#include "data/globalZQ.h"
#include "reports/KeySearch.h"
#include "reports/KeySearchArea.h"
#include "reports/frmKeySearch.h"
#include "shell/KeyedTree.h"
#include "shell/MessageBoxPresenter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopedValueRollback>

void frmKeySearch::runKeySearch() {
    // Every window that comes up while the search runs belongs to it, the gateway's boxes included.
    const QScopedValueRollback<bool> searching(m_searching, true);
    const MessageBoxOwner boxes(this);
    const QString areaText = cmbSearchby->currentText();
    if (areaText.isEmpty() || areaText == QLatin1String("<CommandSet>")) {
        msgE(QStringLiteral("Appropriate search method not selected."));
        cmbSearchby->setCurrentText(QStringLiteral("Contact"));
        return;
    }
    // The text is searched as typed: not trimmed, not split into words.
    if (txtSearch->text().isEmpty()) {
        msgE(QStringLiteral("Please enter a search string in the search string box."));
        return;
    }

    tvwFound->clearNodes();
    qint64 total = 0;
    pbarLoad->show();
    QString fieldList = QStringLiteral("Search Fields:");
    lblSearchFld->setText(fieldList);

    if (const KeySearchArea* area = KeySearchArea::find(cmbSearchby->currentText())) {
        KeySearch search(globalZQ::data());
        const int fieldCount = int(area->fields.size());
        pbarLoad->setRange(0, fieldCount);
        for (int i = 0; i < fieldCount; ++i) {
            const QString& field = area->fields[i];
            pbarLoad->setValue(i + 1);
            fieldList += QLatin1Char('\n') + field; // one field per line
            lblSearchFld->setText(fieldList);
            const QList<KeySearchHit> hits = search.fieldHits(*area, i, txtSearch->text());
            if (!hits.isEmpty()) {
                const QString fieldKey = area->fieldStem + QString::number(i);
                QTreeWidgetItem* fieldNode = tvwFound->addNode(
                    QString(), fieldKey,
                    area->fieldLabel + field + QStringLiteral(" : ") + QString::number(hits.size()));
                fieldNode->setExpanded(true);
                // The hit nodes are made apart and added at once: a frequent text has many thousands.
                const QString keyEnd = QLatin1Char('#') + QString::number(i);
                QList<QTreeWidgetItem*> hitNodes;
                hitNodes.reserve(hits.size());
                for (int j = 0; j < hits.size(); ++j) {
                    const KeySearchHit& hit = hits[j];
                    QTreeWidgetItem* hitNode =
                        KeyedTree::newNode(area->hitStem + QString::number(j + 1) + keyEnd,
                                           hit.name + QLatin1Char('#') + QString::number(hit.key));
                    // The route opens the record by this key, whatever the name holds.
                    KeyedTree::setRecordKey(hitNode, hit.key);
                    hitNodes << hitNode;
                }
                fieldNode->addChildren(hitNodes);
            }
            total += hits.size();
        }
        txtReturn->setText(QString::number(total));
        if (area->table == QLatin1String("History") && globalZQ::opLogging)
            globalZQ::operationLog().AddLog(QStringLiteral("Completed sumCount in Contact History"));
        txtSearchStat->setText(QString::number(search.searchedFields(*area)));
    }
    pbarLoad->setValue(0);
    pbarLoad->hide();
}
