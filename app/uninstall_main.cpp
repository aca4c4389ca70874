// ZQUninstall: removes the Zarqen installed in its own folder, keeping the user's database and backups.
#include "platform/Environment.h"
#include "setup/SetupApplication.h"
#include "setup/UninstallDialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQUninstall"));
    zqsetup::prepareApplication();
    platform::installEnvironment(platform::Environment::system());
    return zqsetup::UninstallDialogs::run(QCoreApplication::applicationDirPath(),
                                          QCoreApplication::applicationFilePath());
}
