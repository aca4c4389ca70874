#pragma once

#include <QString>

class QWidget;

// A window whose contents are still to be built shows what it will hold, so its command already leads
// somewhere meaningful.
namespace WindowOutline {

// Sizes the window and fills it with a heading and a text that says what the window is for.
void describe(QWidget* window, const QString& heading, const QString& text, int widthPx = 520,
              int heightPx = 300);

} // namespace WindowOutline
