/*
 * Leads the user through the removal: it checks that there is an installation, asks for consent,
 * lets Uninstaller do the work and shows either success or the list of what remained, with an exit
 * code to match.
 */
#include "setup/UninstallDialogs.h"

#include "setup/Uninstaller.h"
#include "setup/basCommon.h"

namespace zqsetup::UninstallDialogs {

int run(const QString& installFolder, const QString& selfPath) {
    const QString title = QStringLiteral("ZQUninstall");
    Uninstaller uninstaller(installFolder);
    if (!uninstaller.hasManifest()) {
        basCommon::showMsg(
            QStringLiteral("No Zarqen installation was found in %1.").arg(uninstaller.folder()), 48, title);
        return 1;
    }
    // Only the answer 6 goes on to the removal; any other answer returns 0 before anything has
    // been touched.
    if (basCommon::showMsg(
            QStringLiteral("Remove Zarqen from this computer?  Your database and backups will be kept."),
            4 + 32, title) != 6)
        return 0;
    const QStringList failed = uninstaller.removeAll(selfPath);
    if (failed.isEmpty()) {
        basCommon::showMsg(QStringLiteral("Zarqen was removed.  Your database and backups are kept in %1.")
                               .arg(uninstaller.folder()),
                           64, title);
        return 0;
    }
    basCommon::showMsg(
        QStringLiteral("Zarqen was removed, but these could not be removed:\n%1\n\nYour database "
                       "and backups are kept in %2.")
            .arg(failed.join(QLatin1Char('\n')), uninstaller.folder()),
        48, title);
    return 1;
}

} // namespace zqsetup::UninstallDialogs
