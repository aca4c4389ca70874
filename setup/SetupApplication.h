#pragma once

// The application-wide settings of the setup tools' windows (ZQSetup and ZQUninstall), made once the
// application object exists and before the first window is made.
namespace zqsetup {

void prepareApplication();

} // namespace zqsetup
