#pragma once

#include <QString>

class QWidget;

// A window whose contents are still to be built shows what it will hold, so its command already leads
// somewhere meaningful.
namespace WindowOutline {

// Names and titles the window, gives every control in it the help topic, and fills it with its title as
// a heading and a text that says what the window is for.
void describe(QWidget* window, const char* objectName, const QString& title, int helpTopic,
              const QString& text);

} // namespace WindowOutline
