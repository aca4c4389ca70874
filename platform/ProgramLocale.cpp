/*
 * Sets the locale that QLocale objects made without arguments take afterwards.
 */
#include "platform/ProgramLocale.h"

#include <QLocale>

namespace platform::ProgramLocale {

void install() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace platform::ProgramLocale
