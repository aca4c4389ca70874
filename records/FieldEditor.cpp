/*
 * Turns the focus and key events of watched boxes into the steps of their rules. watch stores a
 * rule and makes the editor the box's event filter; eventFilter picks the entering, key or leaving
 * steps, and run carries them out in list order, handing a Save to the rule's own function or to
 * writeColumn. The record's key is asked for at each column write and not kept here.
 */
#include "records/FieldEditor.h"

#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "records/ScreenHost.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Focus that moves to a popup (a box's context menu), to the menu bar or to another window (a message
// box) comes back to the box afterwards: neither its leaving nor its return is an edit step.
bool isEditFocusChange(const QEvent* event) {
    // The cast holds only for FocusIn and FocusOut, so eventFilter must check the type before it
    // calls this.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
           reason != Qt::MenuBarFocusReason;
}
} // namespace

FieldEditor::FieldEditor(ScreenHost& host, const QString& screen, const QString& table,
                         const QString& keyColumn, CurrentKey currentKey, QObject* parent)
    : QObject(parent), m_host(host), m_screen(screen), m_table(table), m_keyColumn(keyColumn),
      m_currentKey(std::move(currentKey)) {}

void FieldEditor::watch(QWidget* box, const Rule& rule) {
    m_rules.insert(box, rule);
    box->installEventFilter(this);
}

QString FieldEditor::boxText(const QWidget* box) {
    if (auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
    if (auto* area = qobject_cast<const QPlainTextEdit*>(box)) return area->toPlainText();
    if (auto* check = qobject_cast<const QCheckBox*>(box))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* slider = qobject_cast<const QAbstractSlider*>(box)) return QString::number(slider->value());
    if (auto* combo = qobject_cast<const QComboBox*>(box)) return combo->currentText();
    return {};
}

bool FieldEditor::eventFilter(QObject* watched, QEvent* event) {
    const auto found = m_rules.constFind(watched);
    if (found == m_rules.constEnd()) return false;
    auto* box = static_cast<QWidget*>(watched);
    // The reference points into m_rules, so nothing that a step calls may add a rule while the
    // steps run.
    const Rule& rule = *found;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (isEditFocusChange(event)) run(box, rule, rule.gotFocus);
        break;
    case QEvent::FocusOut:
        if (isEditFocusChange(event) && (!rule.leaveGuard || rule.leaveGuard()))
            run(box, rule, rule.lostFocus);
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (rule.keyUp && rule.onKeyPress == (event->type() == QEvent::KeyPress))
            run(box, rule, {*rule.keyUp});
        break;
    default:
        break;
    }
    // False lets the box handle the event itself, after the steps: on a key press its text does
    // not yet hold the new character.
    return false;
}

void FieldEditor::run(QWidget* box, const Rule& rule, const QList<Step>& steps) {
    // Starts true, so that a Hide with no Save before it still hides the panel.
    bool written = true;
    for (Step step : steps) {
        switch (step) {
        case Step::Show:
            m_host.sbarVis();
            break;
        case Step::Mark:
            m_host.setSbar(m_screen);
            break;
        case Step::Panel:
            m_host.statusPanel(2)->show();
            break;
        case Step::Save:
            written = rule.save ? rule.save() : writeColumn(box, rule);
            break;
        case Step::Hide:
            if (written)
                m_host.savedSbar();
            else
                m_host.sbarVis();
            break;
        }
    }
}

bool FieldEditor::writeColumn(QWidget* box, const Rule& rule) {
    const std::optional<int> key = m_currentKey();
    if (!key || *key == 0) return false;
    dataZQ& db = globalZQ::data();
    // Table and column names cannot be bound, so they are joined into the text and must come from
    // code, while the value and the key are bound. An empty column would give "set =?", so a box
    // without a column must not use this Save.
    const QString sql = QStringLiteral("Update ") + m_table + QStringLiteral(" set ") + rule.column +
                        QStringLiteral("=? where ") + m_keyColumn + QStringLiteral("=?");
    return db.execQuery(sql, {boxText(box), *key}) && db.changes() > 0;
}
