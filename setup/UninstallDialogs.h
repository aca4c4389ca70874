#pragma once

#include <QString>

// ZQUninstall's conversation with the user: the question, then what was done.
namespace zqsetup::UninstallDialogs {

// Uninstalls the Zarqen in installFolder after the user agreed; selfPath is the running uninstaller.
// Returns the exit code: 0 removed or declined, 1 nothing found or something could not be removed.
int run(const QString& installFolder, const QString& selfPath);

} // namespace zqsetup::UninstallDialogs
