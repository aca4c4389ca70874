// Zarqen: the job seeker's campaign and network manager.
#include "calendar/QtAlarmSound.h"
#include "data/MessagePresenter.h"
#include "data/globalZQ.h"
#include "platform/Environment.h"
#include "platform/ProgramLocale.h"
#include "shell/FontStandIns.h"
#include "shell/MessageBoxPresenter.h"
#include "shell/frmData.h"

#include <QApplication>

// Sets up the application, installs the process-wide services, then hands control to frmData::run,
// whose result becomes the exit code.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarqen"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    platform::ProgramLocale::install();
    FontStandIns::install();

    // The desktop's services, chosen here once for the whole run.
    std::unique_ptr<platform::Environment> env = platform::Environment::system();
    // Must come before the next line, which moves env away and leaves it null.
    env->sound = std::make_unique<QtAlarmSound>();
    platform::installEnvironment(std::move(env));

    MessageBoxPresenter presenter;
    setMessagePresenter(&presenter);
    const int rc = frmData::run(&presenter);
    // The presenter is a local of main, so the global pointer to it is cleared before it goes out
    // of scope.
    setMessagePresenter(nullptr);
    globalZQ::sharedData.reset();
    return rc;
}
