// The plan's blocks: dragging measures onto them, evaluating, deleting, thresholds, and the category
// lists they are taken from.
#include "data/SettingValues.h"
#include "planning/frmActionPlan.h"
#include "shell/Pictures.h"
#include "shell/msgE.h"

#include <QDateEdit>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QtMath>
#include <utility>

bool frmActionPlan::eventFilter(QObject* watched, QEvent* event) {
    for (int k = 0; k < kBlocks; ++k) {
        if (watched != imgTM[k]) continue;
        switch (event->type()) {
        case QEvent::DragEnter: {
            auto* e = static_cast<QDragEnterEvent*>(event);
            dropOnBlock(k, e->mimeData());
            e->ignore(); // the drop is done; the drag has nothing more to deliver here
            return true;
        }
        case QEvent::MouseButtonPress:
            m_afterDoubleClick = false;
            return true;
        case QEvent::MouseButtonDblClick:
            m_afterDoubleClick = true;
            deleteBlock(k);
            return true;
        case QEvent::MouseButtonRelease: {
            // The release that ends a double click is no click of its own.
            auto* e = static_cast<QMouseEvent*>(event);
            if (std::exchange(m_afterDoubleClick, false)) return true;
            if (e->button() == Qt::LeftButton && imgTM[k]->rect().contains(e->position().toPoint()))
                evaluateBlock(k);
            return true;
        }
        default:
            return false;
        }
    }
    for (int c = 0; c < kCategories; ++c) {
        if (event->type() != QEvent::MouseButtonPress) break;
        auto* e = static_cast<QMouseEvent*>(event);
        if (watched == categoryIcon[c]) {
            startDrag(c, categoryIcon[c]);
            return true;
        }
        // A plain left click on a list chooses an item; another button, or Shift alone, drags the list.
        if (watched == categoryList[c]->viewport() &&
            (e->button() != Qt::LeftButton || e->modifiers() == Qt::ShiftModifier)) {
            startDrag(c, categoryList[c]);
            return true;
        }
    }
    for (int p = 0; p < kPhases; ++p)
        if (watched == txtObjective[p] && event->type() == QEvent::KeyRelease) thresholdTyped(p);
    return QWidget::eventFilter(watched, event);
}

void frmActionPlan::startDrag(int category, QWidget* source) {
    auto* data = new QMimeData;
    data->setData(kMeasureMimeType, source->objectName().toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(Pictures::pixmap(ObjectiveLibrary::categories()[category], QSize(32, 32)));
    m_dragging = true;
    drag->exec(Qt::CopyAction);
    m_dragging = false;
}

bool frmActionPlan::dropOnBlock(int block, const QMimeData* data) {
    if (!data || !data->hasFormat(kMeasureMimeType) || m_dropped == data) return false;
    const int category = categoryOfSource(QString::fromUtf8(data->data(kMeasureMimeType)));
    if (category < 0) return false;
    m_dropped = data;
    if (m_dragging) QDrag::cancel();
    const int phase = block / kBlocksPerPhase;
    if (phaseBlockCount[phase] >= kBlocksPerPhase) return false; // a full phase takes no further measure
    // A block takes only a measure the user chose: with none highlighted in the category, a block would
    // show a picture that measures nothing and is saved as an empty block.
    const QList<Objective>& list = m_library.list(category);
    if (categorySelected[category] <= 0 || categorySelected[category] >= list.size()) return false;
    const int target = phase * kBlocksPerPhase + phaseBlockCount[phase]++;
    // The block gets a copy of the category's chosen measure.
    m_blocks[target] = list[categorySelected[category]];
    setBlockPicture(target, ObjectiveLibrary::categories()[category]);
    selectedBlock = target;
    return true;
}

void frmActionPlan::evaluateBlock(int block) {
    if (!blockFilled(block)) return;
    const int phase = block / kBlocksPerPhase;
    const Objective& o = blockObjective(block);
    txtSD[phase]->setText(o.objName());
    const QDate from = dtpStart[phase]->date();
    const QDate to = dtpEnd[phase]->date();
    const QStringList rule = o.objRule().split(QLatin1Char(','));
    const QString type = o.objType().toLower();
    // The operands of a ratio or an average are the library's measures of those names, in the block's
    // category.
    const Objective none;
    auto operand = [&](int field) -> const Objective& {
        const Objective* found = getLibraryObjective(rule.value(field), o.objCategory());
        return found ? *found : none;
    };
    QString result;
    if (o.isCounting())
        result = o.parseCounter(from, to);
    else if (type == QLatin1String("ratio"))
        result = o.parseRatio(operand(0), operand(1), from, to);
    else if (type == QLatin1String("average"))
        result = o.parseAverage(operand(0), from, to);
    txtResult[phase]->setText(result);
    txtObjective[phase]->setText(SettingValues::numberText(o.objThreshold()));
    highlightLVW(o.objCategory(), o.objName());
    selectedBlock = block;
}

void frmActionPlan::deleteBlock(int block) {
    if (!blockFilled(block)) return;
    if (msgE(this, QStringLiteral("Delete objective?"), 4) != 6) return;
    const int phase = block / kBlocksPerPhase;
    const int last = phase * kBlocksPerPhase + kBlocksPerPhase - 1;
    for (int k = block; k < last; ++k) {
        m_blocks[k] = m_blocks[k + 1];
        setBlockPicture(k, m_pictures[k + 1]);
    }
    releaseBlock(last);
    txtObjective[phase]->clear();
    txtSD[phase]->clear();
    phaseBlockCount[phase] = qMax(0, phaseBlockCount[phase] - 1);
}

void frmActionPlan::thresholdTyped(int phase) {
    QLineEdit* box = txtObjective[phase];
    Objective& o = blockObjective(selectedBlock);
    if (box->text().isEmpty()) {
        o.setObjThreshold(0);
        return;
    }
    bool ok = false;
    const double value = box->text().toDouble(&ok); // "." is the decimal point, whatever the locale
    if (!ok || !qIsFinite(value)) {
        box->setText(QStringLiteral("0"));
        o.setObjThreshold(0);
        return;
    }
    o.setObjThreshold(value);
}

void frmActionPlan::categoryListClick(int category, QListWidgetItem* item) {
    if (!item) return;
    // The item's key is the category's letter and the measure's library position ("R12").
    const int position = item->data(Qt::UserRole).toString().mid(1).toInt();
    categorySelected[category] = position;
    categoryMethod[category]->setPlainText(m_library.list(category).value(position).objDescription());
}

void frmActionPlan::highlightLVW(const QString& category, const QString& name) {
    const int position = findObjectiveIndex(name, category.toLower());
    const int c = ObjectiveLibrary::categoryIndex(category);
    if (position == 0 || c < 0) return;
    if (m_library.list(c).value(position).objName() != name) return; // a measure of another category
    QListWidget* list = categoryList[c];
    list->clearSelection();
    QListWidgetItem* item = list->item(position - 1);
    if (!item) return;
    list->setCurrentItem(item);
    item->setSelected(true);
    categoryListClick(c, item);
}
