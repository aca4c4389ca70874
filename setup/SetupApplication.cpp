/*
 * Sets style, font, locale and key handling for the whole process in one call to
 * prepareApplication.
 */
#include "setup/SetupApplication.h"

#include "platform/ProgramLocale.h"
#include "shell/FontStandIns.h"
#include "shell/KeyGuard.h"

#include <QApplication>

namespace zqsetup {

void prepareApplication() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    FontStandIns::install();
    platform::ProgramLocale::install();
    KeyGuard::install();
}

} // namespace zqsetup
