#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers a modal window the way a user would: after the window under test opens its modal dialog
// (exec()), the callback runs with QApplication::activeModalWidget() and can check its text and click a
// button. Use it before the call that opens the dialog:
//
//     ModalAnswerer::whenShown([](QWidget* w) { clickButton(w, "&Yes"); });
//     window.someCommand();   // opens a modal box; the answerer clicks Yes
//
// The callback is retried every few milliseconds until a modal widget is active, for up to timeoutMs.
namespace ModalAnswerer {
void whenShown(std::function<void(QWidget*)> answer, int timeoutMs = 5000);
// The same for the modal window with this objectName: other modal windows shown before it are left alone.
void whenShown(const QString& objectName, std::function<void(QWidget*)> answer, int timeoutMs = 5000);
// Finds a push button by text (ignoring '&') or objectName inside w and clicks it; false if none.
bool clickButton(QWidget* w, const QString& textOrName);
// The text of a message box (QMessageBox::text) or, failing that, the window title.
QString messageText(QWidget* w);

// How long a modal window may wait in its own loop with nobody at work in it.
constexpr int kUnansweredMs = 10000;

// The window tests' application (main() makes one). A modal window that no step of the test answers
// would keep the test in its loop for ever: one that has waited in its loop for kUnansweredMs, with no
// step at work inside it, is closed as Escape closes it and the running test fails, naming the window's
// title and text. This holds for every kind: the program's message box, a QMessageBox, a file dialog or
// any QDialog::exec. Still waiting is not idle: an answer at work inside the window (one that waits for
// something before it clicks) keeps it open, and so does a window the test's own code shows and drives
// outside any loop of the window's.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    // Counts how deep events are being delivered, which tells a loop that waits from one at work.
    bool notify(QObject* receiver, QEvent* event) override;
    // Sets the time a modal window may wait (the tests of the watch itself shorten it); the earlier one.
    static int setUnansweredLimit(int ms);

private:
    void look();

    QTimer m_look;
    int m_depth = 0;
    // The modal windows shown and the delivery depth of their show.
    struct Shown {
        QPointer<QWidget> window;
        int depth;
    };
    QList<Shown> m_shown;
    // The modal window on top and the delivery depth of its loop's own events.
    QPointer<QWidget> m_watched;
    int m_loopDepth = 0;
    QElapsedTimer m_idle; // since its loop last waited with nothing at work inside it, or since it was closed
    bool m_closed = false;
};
} // namespace ModalAnswerer
