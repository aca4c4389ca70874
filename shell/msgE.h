#pragma once

#include <QString>
#include <QVariant>

class QWidget;

// Shows the program's message box frmMsg modally over owner and returns the answer: 0 for a notice
// (style 0); for a Yes/No question (style 4) 6 or 7, or 0 when the box was closed otherwise. An empty
// title stands for "Zarqen Message". modalBusy is held while the box is open and gets its earlier
// value back. The fourth argument has no effect.
int msgE(QWidget* owner, const QString& text, int style = 0, const QString& title = QString(),
         const QVariant& spare = QVariant());
