#include "setup/SetupApplication.h"

#include <QApplication>

namespace zqsetup {

void prepareApplication() {
    QApplication::setStyle(QStringLiteral("Fusion"));
}

} // namespace zqsetup
