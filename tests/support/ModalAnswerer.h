#pragma once

#include <QString>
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
} // namespace ModalAnswerer
