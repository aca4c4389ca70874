/*
 * Probes the registry for the program's Version value; a key that does not open and a query that
 * fails both count as a first start.
 */
#include "platform/FirstStart.h"

#include "platform/Registry.h"

namespace platform {

QString programKeyPath() {
    return QStringLiteral("Software\\Orvelle Software\\Zarqen");
}

bool isFirstStart() {
    reg::Handle h = 0;
    if (reg::openKey(reg::HKEY_CURRENT_USER, programKeyPath(), reg::KEY_QUERY_VALUE, &h) != reg::SUCCESS)
        return true;
    std::uint32_t type = 0, size = 0;
    const long rc = reg::queryValue(h, QStringLiteral("Version"), &type, nullptr, &size);
    reg::closeKey(h);
    return rc != reg::SUCCESS;
}

} // namespace platform
