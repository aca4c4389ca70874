/*
 * Keeps one process-wide slot of service objects, which environment() fills on demand,
 * installEnvironment() swaps and now() reads for its clock.
 */
#include "platform/Environment.h"

namespace platform {
namespace {
std::unique_ptr<Environment>& current() {
    static std::unique_ptr<Environment> env;
    return env;
}
} // namespace

std::unique_ptr<Environment> Environment::system() {
    auto env = std::make_unique<Environment>();
    // Made first because the office probe and the desktop integration are constructed with a
    // reference to it.
    env->launcher = std::make_unique<SystemProcessLauncher>();
    env->office = std::make_unique<DesktopOfficeProbe>(*env->launcher);
    env->registry = std::make_unique<FileRegistryComponent>();
    env->desktop = std::make_unique<FreedesktopIntegration>(*env->launcher);
    env->sound = std::make_unique<SilentAlarmSound>();
    env->clock = std::make_unique<SystemClock>();
    return env;
}

Environment& environment() {
    if (!current()) current() = Environment::system();
    return *current();
}

std::unique_ptr<Environment> installEnvironment(std::unique_ptr<Environment> env) {
    std::unique_ptr<Environment> previous = std::move(current());
    // A null env empties the slot, so the next environment() call builds the system's set again.
    current() = std::move(env);
    return previous;
}

QDateTime now() {
    const Environment& env = environment();
    return env.clock ? env.clock->now() : QDateTime::currentDateTime();
}

QDate today() {
    return now().date();
}

} // namespace platform
