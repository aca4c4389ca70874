// The registry environment: the program key, the uninstall entry and the file types.
#include "setup/frmUpgradeInstall.h"

#include "platform/Environment.h"
#include "platform/FirstStart.h"
#include "platform/Registration.h"
#include "platform/Registry.h"
#include "platform/Version.h"

namespace zqsetup {
namespace {

QString valueLabel(const QString& valueName) {
    return valueName.isEmpty() ? QStringLiteral("(Default)") : valueName;
}

} // namespace

void frmUpgradeInstall::regCheck() {
    using namespace platform;
    rept(QStringLiteral("Environment Settings Check"));
    showCurrent(QStringLiteral("Environment"));

    auto write = [this](reg::Handle hive, const QString& key, const QString& name, const QString& text) {
        if (!environment().registry->setValue(hive, key, name, text))
            rept(QStringLiteral("FAILED: could not write %1 %2.").arg(key, valueLabel(name)));
    };

    const QString programKey = programKeyPath();
    const QString current =
        reg::text(reg::HKEY_CURRENT_USER, programKey, QStringLiteral("AppPath")).value_or(QString());
    if (current != m_installPath) rept(QStringLiteral("Inconsistent new path value."));
    write(reg::HKEY_CURRENT_USER, programKey, QStringLiteral("AppPath"), m_installPath);
    write(reg::HKEY_CURRENT_USER, programKey, QStringLiteral("Legal"), versionInfo().legalCopyright);
    rept(QStringLiteral("Primary id variables complete."));

    // Written with its closing backslash; the registry takes it as the key the program writes without.
    const QString uninstallKey =
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zarqen\\");
    write(reg::HKEY_CURRENT_USER, uninstallKey, QStringLiteral("DisplayName"),
          QStringLiteral("Zarqen ") + versionText());
    write(reg::HKEY_CURRENT_USER, uninstallKey, QStringLiteral("UninstallString"),
          QLatin1Char('"') + m_installPath + QStringLiteral("/ZQUninstall") + QLatin1Char('"'));

    rept(QStringLiteral("Resetting icon variables."));
    bool mimeRegistered = true;
    const QList<RefusedWrite> refused = registerFileTypes(
        m_installPath,
        {QStringLiteral("zarq2.ico"), QStringLiteral("books05.ico"), QStringLiteral("goaltarget.ico")},
        &mimeRegistered);
    for (const RefusedWrite& r : refused)
        rept(QStringLiteral("FAILED: could not write %1 %2.").arg(r.keyPath, valueLabel(r.valueName)));
    if (!mimeRegistered)
        rept(QStringLiteral("FAILED: the file types could not be registered with the desktop."));

    rept(QStringLiteral("--- Environment values completed.") + QStringLiteral("\r\n"));
    hideCurrent();
}

} // namespace zqsetup
