// The position screen's whole-record commands: the save, whose database work is the PositionStore's,
// and the removal.
#include "data/DateText.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "records/PositionStore.h"
#include "records/RecordValues.h"
#include "records/ScreenHost.h"
#include "records/frmePosition.h"
#include "shell/KeyedTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
const QString kNoCompany = QStringLiteral("Please select a company before storing a position to it.");
}

void frmePosition::updatePosition() {
    using namespace globalZQ;
    log(QStringLiteral("Update Position"));
    if (m_host.companySelectorText().isEmpty()) {
        m_host.msgE(kNoCompany, 0);
        return;
    }
    if (txtPosTitle->text().isEmpty()) {
        m_host.msgE(
            QStringLiteral("Please enter a name for a new Position in\r\nthe position selection box or "
                           "select a Position to update."),
            0);
        return;
    }
    bool saved = false;
    if (currentPositionKey == 0) {
        saved = upPosx({}, QString());
    } else {
        // The stored pipeline and offer status are carried over from the shown position's own row; when
        // that row has gone, the lookup has shown why and nothing is saved.
        dataZQ& db = globalZQ::data();
        const int errorsBefore = db.trappedErrorCount();
        db.getPositionNameByKey(currentPositionKey, 0);
        if (db.trappedErrorCount() != errorsBefore) return;
        const RecordsetPtr row = db.getPositionByKey(currentPositionKey);
        if (!row || row->eof()) return;
        saved = upPosx(PositionStore::carriedSteps(*row), row->nzText(QStringLiteral("OfferStatus")));
    }
    if (!saved) return;
    pipelineReload = true;
    m_host.loadPipelineFrame();
    currentScreen = QStringLiteral("Position");
}

bool frmePosition::upPosx(const QList<PipelineStep>& steps, const QString& offerStatus) {
    using namespace globalZQ;
    log(QStringLiteral("frmData - upPosx (Position)"));
    // "<New>" saves the screen as a new position, even over a stored one's data.
    if (cmbPosSelection->currentText() == RecordValues::kNew) currentPositionKey = 0;
    const int oldKey = currentPositionKey;
    dataZQ& db = globalZQ::data();
    PositionStore store(db);

    // A stored position keeps its entry date and its company, whichever company the selector names.
    const std::optional<PositionStore::Stored> stored =
        oldKey != 0 ? store.stored(oldKey) : std::optional<PositionStore::Stored>();
    PositionValues p;
    p.entryDate = stored ? stored->entryDate : QVariant(DateText::today());
    p.companyKey = stored ? stored->companyKey : 0;
    if (p.companyKey == 0) p.companyKey = db.getCompanyKey(currentCompany, false);
    if (p.companyKey == 0) {
        // A position under no stored company could never be shown again.
        m_host.msgE(kNoCompany, 0);
        m_host.sbarVis();
        return false;
    }
    p.title = txtPosTitle->text();
    p.responsibilities = txtResponsibilities->toPlainText();
    p.qualifications = txtQualifications->toPlainText();
    p.keyword = txtKeyword->text();
    p.notes = txtPosNotes->toPlainText();
    p.benefits = txtBenefits->text();
    p.location = txtLocation->text();
    p.steps = steps;
    p.offerStatus = offerStatus;
    p.source = txtSource->text();
    p.contactList = contactKeys();
    p.expires = expiryText();

    const std::optional<int> newKey = store.save(p, oldKey);
    if (!newKey) {
        // Nothing was stored; the failure has been shown. The screen keeps its unsaved state.
        m_host.sbarVis();
        return false;
    }
    currentCompany = db.getCompanyNameByKey(p.companyKey, 0);
    m_host.showSelectedCompany(currentCompany);
    loadPositionNames();
    setSelectorText(p.title);
    currentPositionTitle = cmbPosSelection->currentText();
    m_host.savedSbar();
    currentPositionKey = *newKey;
    return true;
}

QString frmePosition::contactKeys() const {
    dataZQ& db = globalZQ::data();
    QStringList keys;
    for (int i = 0; i < tvwContacts->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = tvwContacts->topLevelItem(i);
        const QString text = node->text(0);
        // A node carries the key of its contact, so a namesake elsewhere is never taken for it; a node
        // shown with an empty text stands for a contact that was not found.
        int key = text.isEmpty() ? 0 : KeyedTree::recordKey(node);
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        if (key == 0 && blank >= 0)
            key = db.getContactKey(text.left(blank), text.mid(blank + 1), QStringLiteral("*"), false);
        if (key != 0) keys << QString::number(key);
    }
    return keys.join(QLatin1Char(','));
}

void frmePosition::setSelectorText(const QString& text) {
    const int i = cmbPosSelection->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i >= 0) cmbPosSelection->setCurrentIndex(i);
    showSelectorTitle(text);
}

void frmePosition::removePosition() {
    using namespace globalZQ;
    log(QStringLiteral("Remove Position"));
    const QString selected = cmbPosSelection->currentText();
    if (selected == RecordValues::kNew || selected.isEmpty()) {
        m_host.msgE(QStringLiteral("Please select a Position to remove."), 0,
                    QStringLiteral("Zarqen - Message"));
        return;
    }
    globalZQ::data().delRecord(currentPositionKey, QStringLiteral("Position"));
    loadPositionNames();
    clearPositionForm();
    m_host.clearPipeBoxes();
    currentPositionKey = 0;
    pipelineReload = true;
    m_host.loadPipelineFrame();
    currentScreen = QStringLiteral("Position");
}
