#pragma once

#include "setup/InstallSteps.h"

#include <QString>
#include <QStringList>

namespace zqsetup {

class InstallList;

// The payload steps of ZQSetup: the work folder and the shared libraries, the database and its data
// source, the program files with their menu entries, and the help set, all from the three cabinets in
// the tool's folder (Zarqen.CAB, ZQNLibrary.CAB, ZQNHelp.CAB).
class SetupSteps : public InstallSteps {
public:
    void libraryCheck(InstallContext& ctx) override;
    void dbCheck(InstallContext& ctx, bool samples) override;
    void installCheck(InstallContext& ctx) override;
    void installHelp(InstallContext& ctx) override;

    // The text after the last "." of a file name; empty when there is none or a "\" or "/" follows it.
    static QString Extension(const QString& strFilename);

    // Where the library step looks for a library besides the dynamic loader's cache.
    static QStringList libraryFolders();
    // Where the library step looks for a font file of the list, with their subfolders: the fonts folders
    // of the XDG data folders (the user's first) and ~/.fonts.
    static QStringList fontFolders();
    // The dynamic loader's cache tool, by its full path; empty when there is none.
    static QString loaderCacheTool();

private:
    // The data source registration and its test, the database step's second half.
    void registerDataSource(InstallContext& ctx);
};

} // namespace zqsetup
