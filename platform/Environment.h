#pragma once

#include "platform/AlarmSound.h"
#include "platform/Clock.h"
#include "platform/DesktopIntegration.h"
#include "platform/FileSystem.h"
#include "platform/OfficeProbe.h"
#include "platform/ProcessLauncher.h"
#include "platform/RegistryComponent.h"

#include <memory>

// The program's stand-ins for the services of the desktop, chosen in one place. The program installs
// the system's implementations at start-up; tests install fakes.
namespace platform {

struct Environment {
    std::unique_ptr<ProcessLauncher> launcher;
    std::unique_ptr<OfficeProbe> office;
    std::unique_ptr<RegistryComponent> registry;
    std::unique_ptr<DesktopIntegration> desktop;
    std::unique_ptr<AlarmSound> sound;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<FileSystem> files; // the system's when null

    // This system's implementations (the alarm sound silent; the program gives it a player).
    static std::unique_ptr<Environment> system();
};

// The environment in use; the system's, created on first use, until another is installed.
Environment& environment();
// Installs an environment and returns the previous one (null when none was installed yet).
std::unique_ptr<Environment> installEnvironment(std::unique_ptr<Environment> env);

// The current date and time of the environment's clock; every "now" of the program reads it.
QDateTime now();
QDate today();

} // namespace platform
