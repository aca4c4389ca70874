// The main window's key handler (F1 context help, Ctrl+S) and the help topics of its controls.
#include "pipeline/frmeDocument.h"
#include "pipeline/frmePipeline.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "shell/HelpContext.h"
#include "shell/frmData.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

namespace {
constexpr int kF1 = 112;
constexpr int kCtrl = 2;

int keyCodeOf(const QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) return kF1;
    if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return e->key();
    return 0;
}

int shiftOf(const QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

bool isCtrlS(const QKeyEvent* e) {
    return e->key() == Qt::Key_S && shiftOf(e) == kCtrl;
}
} // namespace

void frmData::assignHelpContexts() {
    // Controls with a topic of their own, found by name, so each screen keeps its own code; then every
    // other control of a screen gets the screen's topic, and the rest of the window the main window's.
    const struct {
        const char* control;
        int topic;
    } topics[] = {
        {"TabStrip1", HelpTopics::MainWindow},           {"cmbSelection", HelpTopics::CompanyScreen},
        {"txtTitle", HelpTopics::AddingCompany},         {"frmeSummary", HelpTopics::CompanySummary},
        {"cmbPosSelection", HelpTopics::AddingPosition}, {"txtPosTitle", HelpTopics::AddingPosition},
        {"cmbContacts", HelpTopics::AddingContact},      {"txtFirst", HelpTopics::AddingContact},
        {"txtLast", HelpTopics::AddingContact},          {"frmeHiringMgr", HelpTopics::ContactFlags},
        {"frmeBestMedium", HelpTopics::ContactFlags},    {"tvwDocument", HelpTopics::ContactLinks},
        {"tvwOtherContact", HelpTopics::ContactLinks},
    };
    for (const auto& t : topics)
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(t.control))) HelpContext::setAll(w, t.topic);
    for (const auto& screen : {std::pair<QWidget*, int>{m_company, HelpTopics::CompanyScreen},
                               {m_position, HelpTopics::PositionScreen},
                               {m_contact, HelpTopics::ContactScreen},
                               {m_document, HelpTopics::DocumentScreen},
                               {m_pipeline, HelpTopics::PipelineScreen}})
        HelpContext::setAll(screen.first, screen.second);
    HelpContext::setAll(this, HelpTopics::MainWindow);
}

bool frmData::eventFilter(QObject* watched, QEvent* event) {
    // The key preview: F1 in this window or a window it owns, Ctrl+S in this window, before the focused
    // control and before any menu shortcut. The keys that the menus show come before the focused
    // control too, in this window and in the windows it owns: a text box would otherwise take them as
    // its own editing keys (on X11 Ctrl+U deletes to the line's start, Ctrl+A goes to it, Ctrl+E to its
    // end, Ctrl+K deletes to it), so that the key would open nothing and change the text instead. A key
    // left here (a modal window is open, its entry is not yet enabled) is dropped by the key guard.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!w || !m_loaded || m_unloaded || m_restoring) return QMainWindow::eventFilter(watched, event);
    // A dropped-down list or calendar takes its keys.
    const bool owned = ownsWindow(w->window()) && !QApplication::activeModalWidget() &&
                       w->window()->windowType() != Qt::Popup;
    const bool f1 = key->key() == Qt::Key_F1 && owned;
    const bool ctrlS = isCtrlS(key) && w->window() == this;
    QAction* entry = owned && !f1 ? menuEntryOfKey(key) : nullptr;
    if (!f1 && !ctrlS && !entry) return QMainWindow::eventFilter(watched, event);
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        if (entry)
            entry->trigger();
        else
            Form_KeyDown(keyCodeOf(key), shiftOf(key), w);
    }
    return true;
}

QAction* frmData::menuEntryOfKey(const QKeyEvent* key) const {
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (QAction* entry : m_entries)
        if (entry->isEnabled() && !entry->shortcut().isEmpty() && entry->shortcut() == pressed) return entry;
    return nullptr;
}

void frmData::Form_KeyDown(int keyCode, int shift) {
    QWidget* control = QApplication::focusWidget();
    Form_KeyDown(keyCode, shift, control ? control : QApplication::activeWindow());
}

void frmData::Form_KeyDown(int keyCode, int shift, QWidget* control) {
    if (keyCode == kF1) {
        openHelp(HelpContext::of(control));
    } else if ((keyCode == 'S' || keyCode == 's') && shift == kCtrl) {
        msgE(QStringLiteral("CTRL-S"), 0);
    }
}
