#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the install steps see of the install window: its report, its step caption, its folders, the
// "Valid Dates" choice, the pause, the line counter, the report file, outside programs and the menu
// entries. The install window is the one implementation; the steps get it from the sequence.
namespace zqsetup {

class InstallContext {
public:
    virtual ~InstallContext() = default;

    // Writes one report line (a line beginning "FAILED: " counts as a failure) and pauses delayx tenths
    // of a second, or 5 when delayx is below 1. Returns the report so far.
    virtual QString rept(const QString& inval, int delayx = 0) = 0;
    // Shows the name of the running step (lblCurrent), or hides it.
    virtual void showCurrent(const QString& caption) = 0;
    virtual void hideCurrent() = 0;

    // The install folder, absolute, without a closing "/".
    virtual QString installPath() const = 0;
    // The work folder; the library step sets it, the sequence removes it with its content at the end. Only
    // a folder whose name begins with "ZQUpTemp" is removed; another gives a FAILED line and stays.
    virtual QString tempPath() const = 0;
    virtual void setTempPath(const QString& path) = 0;
    // The folder of the running setup tool: the cabinets and Eula.txt lie there.
    virtual QString toolFolder() const = 0;
    // "Valid Dates" (chkLibraryDate) ticked.
    virtual bool libraryDateChecked() const = 0;

    // Pauses until more second boundaries have passed than tenths / 10 rounded half to even.
    virtual void waitTenths(int tenths) = 0;
    // The report line counter that drives the progress bar.
    virtual int lineCount() const = 0;
    virtual void setLineCount(int n) = 0;
    // Writes the report so far to ZQInstall.dbg in the tool's folder.
    virtual void dumpRpt() = 0;
    // Runs a program with an argument vector and waits for it; see frmUpgradeInstall::ExecCmd.
    virtual int ExecCmd(const QString& program, const QStringList& arguments,
                        QByteArray* output = nullptr) = 0;
    // Lets the window process pending events once.
    virtual void processEventsOnce() = 0;
    // Makes the menu entry strLinkName in the group for a file, with its arguments.
    virtual void CreateOSLink(const QString& strGroupName, const QString& strLinkPath,
                              const QStringList& strLinkArguments, const QString& strLinkName) = 0;
};

} // namespace zqsetup
