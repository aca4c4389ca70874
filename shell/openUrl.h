#pragma once

#include <QString>

class QWidget;

// Opens a web address in the desktop's browser, for any window of the program: logs "Open URL", opens
// http and https addresses (a text without a scheme taken as http, an empty one as the home page) and
// tells the user, in the program's message box over owner, why anything else was not opened. True
// when the browser's opener was started; it is not waited for, and when it fails afterwards (no browser
// on this desktop) the user is told then, as long as owner is still there.
bool openUrl(QWidget* owner, const QString& url);
