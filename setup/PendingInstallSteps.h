#pragma once

#include "setup/InstallSteps.h"

namespace zqsetup {

// The payload steps until the cabinets and their steps exist: each writes its first report line and a
// FAILED line, so that no run of the tool looks like an install.
class PendingInstallSteps : public InstallSteps {
public:
    void libraryCheck(InstallContext& ctx) override;
    void dbCheck(InstallContext& ctx, bool samples) override;
    void installCheck(InstallContext& ctx) override;
    void installHelp(InstallContext& ctx) override;
};

} // namespace zqsetup
