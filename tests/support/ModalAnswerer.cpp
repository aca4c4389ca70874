#include "tests/support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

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

namespace {

constexpr int kLookMs = 100;
// A window that does not go when it is asked to is closed without asking after this long.
constexpr int kForceMs = 1000;
int unansweredLimit = kUnansweredMs;

// What a user would read on the window: for a message box its text, for any other window the texts of
// its labels in order (the program's own box draws its title and message in labels).
QString describe(QWidget* w) {
    QStringList texts;
    if (auto* box = qobject_cast<QMessageBox*>(w))
        texts << box->text() << box->informativeText();
    else
        for (const QLabel* label : w->findChildren<QLabel*>())
            if (label->isVisibleTo(w)) texts << label->text();
    texts.removeAll(QString());
    for (QString& t : texts)
        t = QLatin1Char('"') + t + QLatin1Char('"');
    return QStringLiteral("%1 \"%2\" titled \"%3\" saying %4")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->windowTitle(),
             texts.isEmpty() ? QStringLiteral("nothing") : texts.join(QStringLiteral(", ")));
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    m_look.setInterval(kLookMs);
    QObject::connect(&m_look, &QTimer::timeout, [this] { look(); });
    m_look.start();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    struct Deeper {
        int& depth;
        explicit Deeper(int& d) : depth(++d) {}
        ~Deeper() { --depth; }
    } deeper(m_depth);
    // A modal window is shown from where its loop then runs (QDialog::exec): the loop's own events come
    // at the depth its show came.
    if (event->type() == QEvent::Show && !event->spontaneous() && receiver->isWidgetType()) {
        auto* window = static_cast<QWidget*>(receiver);
        if (window->isWindow() && window->isModal()) {
            m_shown.removeIf([window](const Shown& s) { return !s.window || s.window == window; });
            m_shown.append({window, m_depth});
        }
    }
    return QApplication::notify(receiver, event);
}

int Application::setUnansweredLimit(int ms) {
    return std::exchange(unansweredLimit, ms);
}

void Application::look() {
    QWidget* modal = activeModalWidget();
    if (!modal || !modal->isVisible()) {
        m_watched = nullptr;
        return;
    }
    if (modal != m_watched) {
        m_watched = modal;
        m_loopDepth = m_depth;
        for (const Shown& s : std::as_const(m_shown))
            if (s.window == modal) m_loopDepth = s.depth;
        m_closed = false;
        m_idle.start();
        return;
    }
    // Outside any event loop the test's own code runs and drives the window; deeper than the window's
    // own loop a step is at work inside it (its answer waiting for something). Neither is waiting.
    if (QThread::currentThread()->loopLevel() == 0 || m_depth != m_loopDepth) {
        // (Its loop's own events seen shallower than its show: that depth is the loop's.)
        m_loopDepth = qMin(m_loopDepth, m_depth);
        if (!m_closed) m_idle.restart();
        return;
    }
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (m_closed) {
        // Still there: a window that refuses to close (it waits for work of its own) leaves its loop all
        // the same.
        if (m_idle.elapsed() < kForceMs) return;
        if (dialog)
            dialog->QDialog::done(QDialog::Rejected);
        else
            modal->hide();
        m_watched = nullptr;
        return;
    }
    if (m_idle.elapsed() + kLookMs <= unansweredLimit) return;
    ADD_FAILURE() << "A modal window no step of the test answered was closed after "
                  << QString::number(unansweredLimit / 1000.0).toStdString()
                  << " s: " << describe(modal).toStdString();
    m_closed = true;
    m_idle.restart();
    if (dialog)
        dialog->reject();
    else
        modal->close();
}

} // namespace ModalAnswerer
