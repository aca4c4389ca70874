// The registry environment: the program key, the uninstall entry and the file types.
#include "setup/frmUpgradeInstall.h"

#include "platform/Environment.h"
#include "platform/FirstStart.h"
#include "platform/PimFolder.h"
#include "platform/Registration.h"
#include "platform/Registry.h"
#include "platform/Version.h"

namespace zqsetup {
namespace {

// The registry's default value has an empty name, which would leave a gap in a report line; the
// label gives "FAILED: could not write <key> (Default)." instead.
QString valueLabel(const QString& valueName) {
    return valueName.isEmpty() ? QStringLiteral("(Default)") : valueName;
}

} // namespace

// Needs m_installPath, which validateInstallDir sets earlier in the run. A failed write or
// registration is reported and the remaining entries are still tried, so there is no early return
// and showCurrent is matched by hideCurrent at the end.
void frmUpgradeInstall::regCheck() {
    using namespace platform;
    rept(QStringLiteral("Environment Settings Check"));
    showCurrent(QStringLiteral("Environment"));

    // The text must begin with "FAILED: ", since rept counts failures by that prefix and
    // cmdInstall_Click reports the total.
    auto write = [this](reg::Handle hive, const QString& key, const QString& name, const QString& text) {
        if (!environment().registry->setValue(hive, key, name, text))
            rept(QStringLiteral("FAILED: could not write %1 %2.").arg(key, valueLabel(name)));
    };

    // Read before the write below replaces it. A missing value becomes empty and so differs too.
    // validateInstallDir cleans the path it reads: a stored "/opt/zarqen/" becomes "/opt/zarqen",
    // which is reported as inconsistent and then stored in the clean form.
    const QString programKey = programKeyPath();
    const QString current =
        reg::text(reg::HKEY_CURRENT_USER, programKey, QStringLiteral("AppPath")).value_or(QString());
    if (current != m_installPath) rept(QStringLiteral("Inconsistent new path value."));
    // Written even when unchanged; the next run's validateInstallDir finds the install through
    // this value.
    write(reg::HKEY_CURRENT_USER, programKey, QStringLiteral("AppPath"), m_installPath);
    write(reg::HKEY_CURRENT_USER, programKey, QStringLiteral("Legal"), versionInfo().legalCopyright);
    rept(QStringLiteral("Primary id variables complete."));

    // The PIM folder: an empty one in the install folder when the user has none yet.
    const PimFolderSetup pim = preparePimFolder(m_installPath);
    switch (pim.outcome) {
    case PimFolderSetup::Outcome::AlreadySet:
        rept(QStringLiteral("PIM folder kept: %1").arg(pim.folder));
        break;
    case PimFolderSetup::Outcome::Made:
        rept(QStringLiteral("PIM folder set: %1").arg(pim.folder));
        break;
    case PimFolderSetup::Outcome::Failed:
        rept(QStringLiteral("FAILED: the PIM folder could not be laid out: %1.").arg(pim.error));
        break;
    }

    // Written with its closing backslash; the registry takes it as the key the program writes without.
    const QString uninstallKey =
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zarqen\\");
    write(reg::HKEY_CURRENT_USER, uninstallKey, QStringLiteral("DisplayName"),
          QStringLiteral("Zarqen ") + versionText());
    // The quotes keep an install path with spaces together as one program name.
    write(reg::HKEY_CURRENT_USER, uninstallKey, QStringLiteral("UninstallString"),
          QLatin1Char('"') + m_installPath + QStringLiteral("/ZQUninstall") + QLatin1Char('"'));

    rept(QStringLiteral("Resetting icon variables."));
    // Starts true, so the desktop failure below is reported only when registerFileTypes clears it.
    // Refused registry writes come back separately, one line each.
    bool mimeRegistered = true;
    const QList<RefusedWrite> refused = registerFileTypes(
        m_installPath,
        {QStringLiteral("zarq2.ico"), QStringLiteral("books05.ico"), QStringLiteral("goaltarget.ico")},
        &mimeRegistered);
    for (const RefusedWrite& r : refused)
        rept(QStringLiteral("FAILED: could not write %1 %2.").arg(r.keyPath, valueLabel(r.valueName)));
    if (!mimeRegistered)
        rept(QStringLiteral("FAILED: the file types could not be registered with the desktop."));

    // rept adds its own line end, so the extra one leaves an empty line after this section of the
    // report.
    rept(QStringLiteral("--- Environment values completed.") + QStringLiteral("\r\n"));
    hideCurrent();
}

} // namespace zqsetup
