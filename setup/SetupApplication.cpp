#include "setup/SetupApplication.h"

#include "shell/FontStandIns.h"

#include <QApplication>
#include <QLocale>

namespace zqsetup {

void prepareApplication() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    FontStandIns::install();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace zqsetup
