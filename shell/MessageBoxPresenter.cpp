/*
 * Runs a modal box over the presenter's parent and returns the answer as a number; MessageBoxOwner
 * swaps that parent while it lives.
 */
#include "shell/MessageBoxPresenter.h"

#include <QMessageBox>
#include <QPushButton>

int MessageBoxPresenter::showMessage(const QString& text, int buttons, const QString& title) {
    QMessageBox box(m_parent);
    box.setWindowTitle(title);
    box.setText(text);
    box.setObjectName(QStringLiteral("zqMessageBox"));
    // 0x104 has 4 in its low four bits and 0x100 set: Yes and No, with No the default.
    if ((buttons & 0xF) == 4) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton((buttons & 0x100) ? QMessageBox::No : QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? 6 : 7;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return 1;
}

MessageBoxOwner::MessageBoxOwner(QWidget* owner)
    : m_presenter(dynamic_cast<MessageBoxPresenter*>(messagePresenter())) {
    if (!m_presenter) return;
    m_previous = m_presenter->parent();
    m_presenter->setParent(owner);
}

MessageBoxOwner::~MessageBoxOwner() {
    // Nested owners must end in reverse order.
    if (m_presenter) m_presenter->setParent(m_previous);
}
