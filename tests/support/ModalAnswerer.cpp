#include "tests/support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <memory>

namespace ModalAnswerer {

void whenShown(std::function<void(QWidget*)> answer, int timeoutMs) {
    whenShown(QString(), std::move(answer), timeoutMs);
}

void whenShown(const QString& objectName, std::function<void(QWidget*)> answer, int timeoutMs) {
    auto remaining = std::make_shared<int>(timeoutMs);
    auto tick = std::make_shared<std::function<void()>>();
    *tick = [answer, remaining, tick, objectName]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && (objectName.isEmpty() || modal->objectName() == objectName)) {
            answer(modal);
            *tick = nullptr; // break the cycle
            return;
        }
        *remaining -= 10;
        if (*remaining <= 0) {
            *tick = nullptr;
            return;
        }
        QTimer::singleShot(10, [tick]() {
            if (*tick) (*tick)();
        });
    };
    QTimer::singleShot(0, [tick]() {
        if (*tick) (*tick)();
    });
}

bool clickButton(QWidget* w, const QString& textOrName) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        QString t = b->text();
        t.remove(QLatin1Char('&'));
        if (t == textOrName || b->objectName() == textOrName) {
            b->click();
            return true;
        }
    }
    return false;
}

QString messageText(QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) return box->text();
    return w->windowTitle();
}

} // namespace ModalAnswerer
