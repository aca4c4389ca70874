/*
 * Stands in for the payload steps: each passes its heading to notBuilt, which reports it and then
 * a FAILED line, and installs nothing.
 */
#include "setup/PendingInstallSteps.h"

#include "setup/InstallContext.h"

namespace zqsetup {
namespace {
void notBuilt(InstallContext& ctx, const QString& firstLine) {
    ctx.rept(firstLine);
    ctx.rept(QStringLiteral("FAILED: not built yet."));
}
} // namespace

void PendingInstallSteps::libraryCheck(InstallContext& ctx) {
    notBuilt(ctx, QStringLiteral("Library File Check"));
}

void PendingInstallSteps::dbCheck(InstallContext& ctx, bool) {
    notBuilt(ctx, QStringLiteral("DATABASE Upgrade Installation"));
}

void PendingInstallSteps::installCheck(InstallContext& ctx) {
    notBuilt(ctx, QStringLiteral("--- Install Executables"));
}

void PendingInstallSteps::installHelp(InstallContext& ctx) {
    // Sets the progress counter before the first report line; the other three steps leave it
    // alone.
    ctx.setLineCount(1);
    notBuilt(ctx, QStringLiteral("Help folders creating, extracting files"));
}

} // namespace zqsetup
