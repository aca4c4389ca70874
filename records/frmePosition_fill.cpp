// The position screen's selection and filling: the selector, showing one position with its expiry
// notice and its contacts, and emptying the screen.
#include "data/DateText.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmePipeline.h"
#include "platform/Environment.h"
#include "records/RecordValues.h"
#include "records/ScreenHost.h"
#include "records/frmePosition.h"
#include "shell/FormBuilder.h"
#include "shell/KeyedTree.h"
#include "shell/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Serves both as the notice and as the mark by which fillPosForm recognises its own notice in the
// shared status panel.
const QString kExpired = QStringLiteral("Position EXPIRED");
}

// Without a company the selector stays empty, without even "<New>". A lookup that returns no list
// is treated like a company without positions.
void frmePosition::loadPositionNames() {
    cmbPosSelection->clear();
    if (globalZQ::currentCompany.isEmpty()) return;
    FormBuilder::fillSelector(
        cmbPosSelection, globalZQ::data().getPositionNames(globalZQ::currentCompany).value_or(QStringList()));
}

// Both branches settle the current position before computeJptr runs, since the marker is placed
// for the current company and position.
void frmePosition::cmbPosSelection_Click() {
    using namespace globalZQ;
    const QString text = cmbPosSelection->currentText();
    currentPositionTitle = text;
    if (text != RecordValues::kNew && !text.isEmpty()) {
        // The row is found by company and title, and is tested for null and for being empty before
        // it is passed on by reference.
        if (RecordsetPtr row = globalZQ::data().getPosition(currentCompany, text); row && !row->eof())
            fillPosForm(*row);
    } else {
        clearPositionForm();
        m_host.clearPipeBoxes();
        // An empty selector also leads here, so the text is set explicitly. It is set before the
        // focus moves: a save set off by the focus change then finds no stored position, even
        // though the old key is still in place.
        cmbPosSelection->setEditText(RecordValues::kNew);
        txtPosTitle->setFocus();
        currentPositionKey = 0;
    }
    computeJptr();
}

void frmePosition::showCompany() {
    cmbAssignContact->clear();
    if (const std::optional<QStringList> names = globalZQ::data().getContactNames(globalZQ::currentCompany))
        cmbAssignContact->addItems(*names);
    // Adding items to an empty combo box selects the first one; this undoes it, so that no contact
    // looks chosen before the user picks one.
    cmbAssignContact->setCurrentIndex(-1);
    m_host.showSelectedCompany(globalZQ::currentCompany);
    computeJptr();
    resetProgress();
}

// Leaves the selector, the current position key and the progress bar alone; a caller that needs
// them reset does so itself.
void frmePosition::clearPositionForm() {
    for (QLineEdit* box : {txtPosTitle, txtKeyword, txtBenefits, txtSource, txtLocation})
        box->clear();
    for (QPlainTextEdit* box : {txtResponsibilities, txtQualifications, txtPosNotes})
        box->clear();
    tvwContacts->clearNodes();
    showExpiryDate(platform::today().addDays(30));
    // Also enables the date again, through toggled, after a position without expiry had disabled
    // it.
    chkExpires->setChecked(true);
}

void frmePosition::resetProgress() {
    shpProgress->setFixedWidth(Twips::px(1215));
    shpProgress->setStyleSheet(
        QStringLiteral("QFrame#shpProgress { border: 1px solid palette(dark); background: transparent; }"));
}

void frmePosition::fillPosForm(const Recordset& row) {
    log(QStringLiteral("frmData - fillPosForm (Position)"));
    globalZQ::currentPositionKey = row.nzInt(QStringLiteral("PositionKey"));
    txtPosTitle->setText(row.nzText(QStringLiteral("Title")));
    txtKeyword->setText(row.nzText(QStringLiteral("Keyword")));
    txtResponsibilities->setPlainText(row.nzText(QStringLiteral("Responsibilities")));
    txtQualifications->setPlainText(row.nzText(QStringLiteral("Qualifications")));
    txtPosNotes->setPlainText(row.nzText(QStringLiteral("Notes")));
    txtBenefits->setText(row.nzText(QStringLiteral("Benefits")));
    txtSource->setText(row.nzText(QStringLiteral("Source")));
    txtLocation->setText(row.nzText(QStringLiteral("Location")));

    const int furthest = frmePipeline::furthestStep(row);
    // The bar grows by an eleventh of 1215 twips per step: step 4 gives 441.8, cut to 441, and
    // step 11 the full 1215.
    shpProgress->setFixedWidth(Twips::px(int(float(furthest * 1215.0 / 11.0))));
    shpProgress->setStyleSheet(QStringLiteral(
        "QFrame#shpProgress { border: 1px solid palette(dark); background: rgb(48, 112, 184); }"));

    // Expiry: a real date other than the no-expiry date that is past by now (today's counts as past).
    const QDate expires = DateText::parseDate(row.nzText(QStringLiteral("Expires")));
    // A text that does not parse as a date counts as no expiry, just like 12/31/1999.
    const bool noExpiry = !expires.isValid() || expires == QDate(1999, 12, 31);
    QLabel* proc = m_host.statusPanel(2);
    // The date is compared as midnight at its start, so at 09:00 on the expiry day itself the
    // notice already shows.
    if (!noExpiry && QDateTime(expires, QTime(0, 0)) < platform::now()) {
        proc->setText(kExpired);
        m_host.sbarVis();
    } else if (proc->text() == kExpired) {
        // Reached only when the panel holds the expiry notice of an earlier position; other texts
        // in it are left standing.
        proc->clear();
        proc->hide();
    }
    chkExpires->setChecked(!noExpiry);
    if (!noExpiry) showExpiryDate(expires);

    // The assigned contacts, each node carrying its contact's key.
    dataZQ& db = globalZQ::data();
    tvwContacts->clearNodes();
    const QStringList keys = RecordValues::csvParse(row.nzText(QStringLiteral("ContactList")));
    // A list "12,7" gives node A1 with record key 12 and A2 with 7. The node's name follows its
    // place in the list, and the contact's key is attached separately.
    for (int i = 0; i < keys.size(); ++i) {
        const int key = RecordValues::leadingNumber(keys.at(i));
        QTreeWidgetItem* node = tvwContacts->addNode(QString(), QStringLiteral("A") + QString::number(i + 1),
                                                     db.getContactByKey(key, 0));
        KeyedTree::setRecordKey(node, key);
    }
    showSelectorTitle(txtPosTitle->text());
}

void frmePosition::showSelectorTitle(const QString& title) {
    // Changes only the text in the box, not the chosen entry. The selector has to be editable, as
    // lineEdit() is null otherwise.
    cmbPosSelection->setEditText(title);
    cmbPosSelection->lineEdit()->setCursorPosition(0);
}
