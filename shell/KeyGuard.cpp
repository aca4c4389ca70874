#include "shell/KeyGuard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <algorithm>

namespace {

QList<QKeySequence>& menuKeys() {
    static QList<QKeySequence> keys;
    return keys;
}

bool isMenuKey(const QKeySequence& key) {
    return !key.isEmpty() && menuKeys().contains(key);
}

bool isTextBox(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

// The keys with which the platform's text boxes remove text and a Windows text box does not.
QList<QKeyCombination> removingKeys() {
    const QKeySequence::StandardKey removing[] = {
        QKeySequence::Delete,
        QKeySequence::Backspace,
        QKeySequence::Cut,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
    };
    // What those keys are on Windows.
    const QKeyCombination windows[] = {
        QKeyCombination(Qt::Key_Delete),
        QKeyCombination(Qt::Key_Backspace),
        Qt::SHIFT | Qt::Key_Delete,
        Qt::SHIFT | Qt::Key_Backspace,
        Qt::CTRL | Qt::Key_X,
        Qt::CTRL | Qt::Key_Backspace,
        Qt::CTRL | Qt::Key_Delete,
    };
    QList<QKeyCombination> keys;
    for (const QKeySequence::StandardKey k : removing)
        for (const QKeySequence& binding : QKeySequence::keyBindings(k))
            if (binding.count() == 1 &&
                std::find(std::begin(windows), std::end(windows), binding[0]) == std::end(windows))
                keys << binding[0];
    // A one-line box takes Backspace with Alt as a Backspace, unless the platform makes it Undo as
    // Windows does.
    const QKeySequence altBackspace(Qt::ALT | Qt::Key_Backspace);
    if (!QKeySequence::keyBindings(QKeySequence::Undo).contains(altBackspace)) keys << altBackspace[0];
    return keys;
}

// A key with at least the modifiers of the binding held.
bool covers(const QKeyEvent* key, QKeyCombination binding) {
    const Qt::KeyboardModifiers held = key->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return key->key() == binding.key() && (held & binding.keyboardModifiers()) == binding.keyboardModifiers();
}

// A text box's own context menu (a date box's is made by its line edit).
bool isBoxMenu(const QMenu* menu) {
    for (const QWidget* w = menu->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (isTextBox(w)) return true;
    return false;
}

// Takes the menus' keys off the entries: a box's Select All names Ctrl+A, by its text or its shortcut.
void unnameMenuKeys(QMenu* menu) {
    for (QAction* entry : menu->actions()) {
        if (isMenuKey(entry->shortcut())) entry->setShortcut(QKeySequence());
        const QString text = entry->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0 && isMenuKey(QKeySequence::fromString(text.mid(tab + 1), QKeySequence::NativeText)))
            entry->setText(text.left(tab));
    }
}

class Guard : public QObject {
public:
    explicit Guard(QObject* parent) : QObject(parent), m_removing(removingKeys()) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && isBoxMenu(menu)) unnameMenuKeys(menu);
            return false;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool removes = std::any_of(m_removing.begin(), m_removing.end(),
                                         [key](QKeyCombination b) { return covers(key, b); });
        // A menu's key the main window's key preview left: no entry runs it here.
        const bool dropDown = w->window()->windowType() == Qt::Popup;
        const bool menuKey = !dropDown && isMenuKey(QKeySequence(QKeyCombination(
                                              key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()))));
        if (!removes && !menuKey) return false;
        // Taken as a key press, so that no shortcut runs either, and then dropped.
        event->accept();
        return true;
    }

private:
    const QList<QKeyCombination> m_removing;
};

} // namespace

namespace KeyGuard {

void install() {
    static QPointer<Guard> guard;
    if (guard || !qApp) return;
    guard = new Guard(qApp);
    qApp->installEventFilter(guard);
}

void setMenuKeys(const QList<QKeySequence>& keys) {
    menuKeys() = keys;
}

} // namespace KeyGuard
