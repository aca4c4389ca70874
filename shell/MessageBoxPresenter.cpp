#include "shell/MessageBoxPresenter.h"

#include <QMessageBox>
#include <QPushButton>

int MessageBoxPresenter::showMessage(const QString& text, int buttons, const QString& title) {
    QMessageBox box(m_parent);
    box.setWindowTitle(title);
    box.setText(text);
    box.setObjectName(QStringLiteral("zqMessageBox"));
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
