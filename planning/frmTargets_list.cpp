/*
 * Keeps the ranked target list and the fields of the window in step. targetList holds the data,
 * and fillTargetList redraws the rows from it after each change. A click goes through itmSelect,
 * which copies a target into the fields; updateTarget builds a new target from the fields and puts
 * it back. The pair currentTargetName and currentTargetIndex says which target the commands act
 * on; the index starts at 1, and 0 means none. Rank moves pass through the scroll bar to
 * moveTargetRank, which makes each rank equal to the place in the list.
 */
#include "data/Target.h"
#include "planning/TargetListView.h"
#include "planning/frmTargets.h"
#include "platform/Environment.h"
#include "shell/Pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTreeWidget>

namespace {
const QString kNew = QStringLiteral("<New>");
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");
// Qt::UserRole already holds the cell's own key, so the icon key needs a separate role.
constexpr int kIconKeyRole = Qt::UserRole + 1; // the image key of a sub-item's icon

void setIcon(QTreeWidgetItem* row, int column, const QString& key) {
    row->setData(column, kIconKeyRole, key);
    row->setIcon(column, Pictures::icon(key));
}

// The rank typed into the box: its leading whole number, at least 1.
int typedRank(const QString& text) {
    // Only a whole number at the start counts: "12abc" gives 12 and "3.7" gives 3. "abc", "-4" and
    // a number too large for an int all give 1.
    static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?\\d+"));
    const QRegularExpressionMatch m = leading.match(text);
    bool ok = false;
    const int rank = m.hasMatch() ? m.captured(0).trimmed().toInt(&ok) : 0;
    return ok && rank > 1 ? rank : 1;
}

void setBoxText(QComboBox* box, const QString& text) {
    // setEditText leaves the selected entry as it is, so the selection is dropped first; otherwise
    // the index could still point to an entry other than the text shown.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}
} // namespace

// Callers use currentTargetIndex - 1 as a list position without a further check, so this test must
// come first.
bool frmTargets::targetIsCurrent() const {
    return currentTargetName != kNew && currentTargetIndex >= 1 && currentTargetIndex <= targetList.size();
}

void frmTargets::fillTargetList() {
    const QSignalBlocker quiet(lvwTargets);
    lvwTargets->clear();
    // There is one key for each column after the first, read at c - 1. In row 3 the first column
    // gets "T-3" and column 6 gets "T6A-3".
    const QStringList subKeys = {QStringLiteral("T1-"),  QStringLiteral("T2-"),  QStringLiteral("T3-"),
                                 QStringLiteral("T4-"),  QStringLiteral("T5-"),  QStringLiteral("T6A-"),
                                 QStringLiteral("T6B-"), QStringLiteral("T6C-"), QStringLiteral("T6D-")};
    const QStringList flagIcons = {QStringLiteral("newdata"), QStringLiteral("search"),
                                   QStringLiteral("followup"), QStringLiteral("priority")};
    QTreeWidgetItem* current = nullptr;
    for (int i = 1; i <= targetList.size(); ++i) {
        const Target& t = *targetList.at(i - 1);
        const QString n = QString::number(i);
        auto* row = new QTreeWidgetItem(lvwTargets, {t.TargetName});
        row->setData(0, Qt::UserRole, QStringLiteral("T-") + n);
        for (int c = 1; c < lvwTargets->columnCount(); ++c) {
            row->setData(c, Qt::UserRole, subKeys.at(c - 1) + n);
            row->setTextAlignment(c, Qt::AlignCenter);
        }
        setIcon(row, 1, t.indb == kYes ? QStringLiteral("check") : QStringLiteral("notavailable"));
        setIcon(row, 2, t.Contacted == kYes ? QStringLiteral("check") : QStringLiteral("notavailable"));
        row->setText(3, QString::number(t.ContactCount));
        row->setText(4, QString::number(t.PositionCount));
        row->setText(5, QString::number(t.Rank));
        // Character f belongs to column 6 + f, so "0001" puts the priority icon in column 9.
        for (int f = 0; f < flagIcons.size(); ++f)
            if (t.Flags.mid(f, 1) == QLatin1String("1")) setIcon(row, 6 + f, flagIcons.at(f));
        // Both place and name must match, so callers set the two before they redraw.
        if (i == currentTargetIndex && t.TargetName == currentTargetName) current = row;
    }
    // Being last, this row has the number count + 1, which itmSelect accepts for it.
    auto* last = new QTreeWidgetItem(lvwTargets, {kNew});
    last->setData(0, Qt::UserRole, kNew);
    if (current) lvwTargets->setCurrentItem(current);
}

void frmTargets::lvwTargets_ItemClick(QTreeWidgetItem* item) {
    if (!item) return;
    itmSelect(item->text(0), lvwTargets->indexOfTopLevelItem(item) + 1);
}

void frmTargets::clearTargetFields() {
    for (QLineEdit* box : {txtCompany, txtBusiness, txtEmployees, txtSales, txtRank, txtTargetURL})
        box->clear();
    for (QComboBox* box : {cmbIndustry, cmbSector, cmbType})
        setBoxText(box, QString());
    chkPublic->setChecked(false);
    showFlags(QString());
    lvwUnits->clear();
    lvwExecs->clear();
}

void frmTargets::itmSelect(const QString& name, int index) {
    const int count = int(targetList.size());
    const bool isNew = name == kNew;
    // With four targets, a named row may be 1 to 4 and "<New>" 1 to 5. The check comes before the
    // fields are cleared, so a refused call leaves them as they were.
    if (isNew ? index < 1 || index > count + 1 : index < 1 || index > count) return;
    clearTargetFields();
    if (isNew) {
        txtRank->setText(QString::number(count + 1));
        currentTargetName = kNew;
        // Index 0 makes targetIsCurrent false, so the next updateTarget appends a target instead
        // of replacing one.
        currentTargetIndex = 0;
        return;
    }
    Target& t = *targetList[index - 1];
    txtCompany->setText(t.TargetName);
    currentTargetName = t.TargetName;
    // The row chosen is the current target, even when another target has the same name.
    currentTargetIndex = index;

    // A rank beyond the bar's range renumbers the targets by place. With ranks 2, 7 and 9,
    // choosing the second sets them to 1, 2 and 3, and the box below shows 2, because t refers to
    // the same object.
    if (t.Rank > fsbar->maximum())
        for (int i = 1; i <= fsbar->maximum() && i <= count; ++i)
            targetList[i - 1]->Rank = i;
    {
        // Showing a target moves nothing, even when its stored rank lies outside the list.
        const QSignalBlocker quiet(fsbar);
        fsbar->setValue(t.Rank);
    }

    txtBusiness->setText(t.Business);
    setBoxText(cmbIndustry, t.Industry);
    setBoxText(cmbSector, t.Sector);
    txtTargetURL->setText(t.TargetURL);
    setBoxText(cmbType, t.BizType);
    txtEmployees->setText(t.Employees);
    txtSales->setText(t.Sales);
    chkPublic->setChecked(t.PubPriv == kYes);
    txtRank->setText(QString::number(t.Rank));
    showFlags(t.Flags);

    int units = 0;
    // Empty parts give no row and no number: "Sales,,Research" makes two rows with the keys
    // "Sales1" and "Research2".
    for (const QString& part : t.BizUnits.split(QLatin1Char(','))) {
        if (part.isEmpty()) continue;
        auto* row = new QTreeWidgetItem(lvwUnits, {part.trimmed()});
        row->setData(0, Qt::UserRole, part + QString::number(++units));
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    const QStringList execKeys = {QStringLiteral("X-CEO"), QStringLiteral("X-1"), QStringLiteral("X-2"),
                                  QStringLiteral("X-3"), QStringLiteral("X-4")};
    const QStringList execs = {t.ExecCEO, t.Exec1, t.Exec2, t.Exec3, t.Exec4};
    for (int i = 0; i < execs.size(); ++i) {
        if (execs.at(i).isEmpty()) continue;
        addExecutive(execs.at(i));
        // The key names the stored slot, not the row. If ExecCEO is empty, the first row shown
        // carries "X-1".
        lvwExecs->topLevelItem(lvwExecs->topLevelItemCount() - 1)->setData(0, Qt::UserRole, execKeys.at(i));
    }
}

// Builds a complete new Target from the fields, then replaces the current one or appends it.
void frmTargets::updateTarget() {
    // A name of blanks is no name.
    if (txtCompany->text().trimmed().isEmpty()) return;
    auto stored = std::make_shared<Target>();
    Target& t = *stored;
    t.Flags = flagsText();
    QStringList units;
    for (int i = 0; i < lvwUnits->topLevelItemCount(); ++i)
        units << lvwUnits->topLevelItem(i)->text(0);
    t.BizUnits = units.join(QLatin1Char(','));
    for (int i = 0; i < lvwExecs->topLevelItemCount(); ++i)
        t.AddExec(lvwExecs->topLevelItem(i)->text(0), i + 1);
    t.BizType = cmbType->currentText();
    t.Business = txtBusiness->text();
    t.Employees = txtEmployees->text();
    t.Industry = cmbIndustry->currentText();
    t.Sales = txtSales->text();
    t.Sector = cmbSector->currentText();
    t.TargetName = txtCompany->text();
    t.TargetURL = txtTargetURL->text();
    t.PubPriv = chkPublic->isChecked() ? kYes : kNo;
    t.EntryDate = platform::today();
    t.ProfileRank = QStringLiteral("0");
    t.indb = kNo;
    t.Contacted = kNo;
    if (txtRank->text().isEmpty()) txtRank->setText(QStringLiteral("1"));
    t.Rank = typedRank(txtRank->text());

    if (targetIsCurrent()) {
        // The shown target is replaced in its place and keeps what the matching found for it.
        const Target& old = *targetList.at(currentTargetIndex - 1);
        t.Contacted = old.Contacted;
        t.indb = old.indb;
        t.ContactCount = old.ContactCount;
        t.PositionCount = old.PositionCount;
        // The copies above must come first: this assignment can release the object that old refers
        // to.
        targetList[currentTargetIndex - 1] = stored;
    } else {
        // The new target becomes current, so a second Update replaces it instead of adding it
        // twice. The bar's maximum grows with the list so that the last place can be reached.
        targetList << stored;
        fsbar->setMaximum(int(targetList.size()));
        currentTargetIndex = int(targetList.size());
    }
    syncTarget(currentTargetIndex);
    // The name is read back after the matching has worked on the list, so that fillTargetList
    // finds the row by the name the list now holds.
    currentTargetName = targetList.at(currentTargetIndex - 1)->TargetName;
    fillTargetList();
    lvwTargets->setFocus();
}

void frmTargets::syncTarget(int index) {
    m_matching.readCompanyNames();
    m_matching.syncTargetWithDatabase(targetList, index);
}

void frmTargets::removeTarget() {
    if (targetIsCurrent()) {
        targetList.removeAt(currentTargetIndex - 1);
        // No target is current afterwards, so nothing addresses a place beyond the list.
        currentTargetIndex = 0;
        currentTargetName.clear();
        fillTargetList();
    }
    txtCompany->clear();
    const QSignalBlocker quiet(fsbar);
    fsbar->setMaximum(int(targetList.size()));
}

void frmTargets::saveAndClose() {
    // Stores what is still in the fields. With a blank name nothing is stored, but the window
    // closes all the same.
    updateTarget();
    close();
}

// Swaps two places and does not shift those between: moving 1 to 3 turns A, B, C into C, B, A.
// Afterwards all ranks are renumbered by place, which overwrites typed ones.
void frmTargets::moveTargetRank(int from, int to) {
    const int count = int(targetList.size());
    if (from < 1 || from > count || to < 1 || to > count) return;
    if (from != to) targetList.swapItemsAt(from - 1, to - 1);
    for (int i = 0; i < count; ++i)
        targetList[i]->Rank = i + 1;
}

void frmTargets::fsbar_Change(int value) {
    if (!targetIsCurrent()) return;
    if (value == targetList.at(currentTargetIndex - 1)->Rank) return;
    moveTargetRank(currentTargetIndex, value);
    // The index follows the moved target before the redraw, so the same target stays selected.
    currentTargetIndex = value;
    fillTargetList();
    txtRank->setText(QString::number(value));
}

void frmTargets::lvwTargets_OLEDragDrop(QTreeWidgetItem* row) {
    if (!row || !targetIsCurrent()) return;
    const int count = int(targetList.size());
    // The place is read before the loop, because each move redraws the list and deletes this row;
    // row must not be used after that.
    int d = lvwTargets->indexOfTopLevelItem(row) + 1;
    if (d > count) d = count; // the "<New>" row: the last place
    if (d == currentTargetIndex) return;
    // One place per step, each a change of the scroll bar, from the current place to the drop's.
    const int step = d > currentTargetIndex ? 1 : -1;
    // Single steps turn the swaps into a shift. Dragging A to the third place of A, B, C, D gives
    // B, A, C, D and then B, C, A, D, while one direct swap would give C, B, A, D. The first pass
    // sets the bar to the target's own place, where it may not have been if the stored rank
    // differed.
    for (int v = currentTargetIndex;; v += step) {
        fsbar->setValue(v);
        if (v == d) break;
    }
}
