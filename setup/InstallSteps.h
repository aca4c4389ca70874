#pragma once

namespace zqsetup {

class InstallContext;

// The payload steps of the install sequence: run-time libraries and the work folder, the database and
// its data source, the program files (ending with the menu entries) and the help set. The install window
// calls them in its fixed order and each reports through the context it is given.
class InstallSteps {
public:
    virtual ~InstallSteps() = default;
    virtual void libraryCheck(InstallContext& ctx) = 0;
    // samples: the "Install Database Samples" choice; the step does not use it.
    virtual void dbCheck(InstallContext& ctx, bool samples) = 0;
    virtual void installCheck(InstallContext& ctx) = 0;
    virtual void installHelp(InstallContext& ctx) = 0;
};

} // namespace zqsetup
