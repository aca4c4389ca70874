// ZQSetup: installs or upgrades Zarqen from the files that lie beside it.
#include "platform/Environment.h"
#include "setup/SetupApplication.h"
#include "setup/frmUpgradeInstall.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQSetup"));
    zqsetup::prepareApplication();
    platform::installEnvironment(platform::Environment::system());

    // The cabinets and the agreement text are taken from the tool's own folder.
    zqsetup::frmUpgradeInstall window(QCoreApplication::applicationDirPath());
    window.Form_Load();
    window.show();
    return app.exec();
}
