// Menu entries: the program group and its items as freedesktop menu entries.
#include "setup/frmUpgradeInstall.h"

#include "platform/ProcessLauncher.h"
#include "setup/basCommon.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace zqsetup {
namespace {

// A program is an executable file; a target that is not there yet counts as one when its name has no
// extension.
bool isProgram(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) return info.isFile() && info.isExecutable();
    return !info.fileName().contains(QLatin1Char('.'));
}

} // namespace

void frmUpgradeInstall::CreateOSLink(const QString& strGroupName, const QString& strLinkPath,
                                     const QStringList& strLinkArguments, const QString& strLinkName) {
    CreateOSLink(*this, strGroupName, strLinkPath, strLinkArguments, strLinkName);
}

void frmUpgradeInstall::CreateOSLink(frmUpgradeInstall& frm, const QString& strGroupName,
                                     const QString& strLinkPath, const QStringList& strLinkArguments,
                                     const QString& strLinkName) {
    const QString path = basCommon::GetShortPath(basCommon::UnquoteString(strLinkPath));
    DesktopMenu::Command command{path, strLinkArguments};
    if (!isProgram(path)) {
        // A document opens in the desktop's handler for it.
        QString opener = platform::desktopOpener();
        if (opener.isEmpty()) opener = QStringLiteral("xdg-open");
        command = {opener, QStringList{path} + strLinkArguments};
    }
    CreateProgManItem(frm, strGroupName, command, strLinkName);
}

void frmUpgradeInstall::CreateProgManItem(frmUpgradeInstall& frm, const QString& strGroupName,
                                          const DesktopMenu::Command& strCmdLine,
                                          const QString& strIconTitle) {
    PerformDDE(frm, strGroupName, strCmdLine, strIconTitle);
}

void frmUpgradeInstall::PerformDDE(frmUpgradeInstall& frm, const QString& strGroup,
                                   const DesktopMenu::Command& strCmd, const QString& strTitle) {
    basCommon::SetMousePointer(11);
    const QString icon = frm.installPath() + QStringLiteral("/images/zarqen.svg");
    // The group first, then the item, which replaces an item of the same title.
    const bool written =
        DesktopMenu::writeGroup(strGroup, icon) && DesktopMenu::writeItem(strGroup, strTitle, strCmd, icon);
    if (written) {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
        if (!tool.isEmpty()) frm.ExecCmd(tool, {DesktopMenu::applicationsFolder()});
    }
    basCommon::SetMousePointer(0);
    if (!written) frm.rept(QStringLiteral("FAILED: the menu entry %1 could not be written.").arg(strTitle));
}

} // namespace zqsetup
