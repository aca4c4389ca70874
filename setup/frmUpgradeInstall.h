#pragma once

#include "setup/DesktopMenu.h"
#include "setup/InstallContext.h"
#include "setup/InstallSteps.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zqsetup {

// The setup tool's window. Install runs the whole install as one fixed sequence: the library step, the
// check of the install folder, the licence agreement, then (accepted) the options, the database, the
// registry environment, the program files with their menu entries and, when chosen or when the earlier
// install was broken, the help set; in every case it ends with the clean-up of the work folder. Every
// step reports its lines in txtReport, with a progress bar and a short pause per line; Complete saves the
// report as ZQInstall.dbg in the tool's folder and can start the program.
class frmUpgradeInstall : public QWidget, public InstallContext {
    Q_OBJECT
public:
    // toolFolder: the folder of the running tool, where the cabinets and Eula.txt lie. The payload steps
    // are ZQSetup's own (SetupSteps) unless others are given.
    explicit frmUpgradeInstall(const QString& toolFolder, std::unique_ptr<InstallSteps> steps = nullptr,
                               QWidget* parent = nullptr);
    ~frmUpgradeInstall() override;

    QLabel* Label1;
    QLabel* Image1;
    QPlainTextEdit* txtReport;
    QLineEdit* txtCurrent;
    QLabel* lblCurrent;
    QFrame* shpBack;
    QFrame* shpProgress;
    QPushButton* cmdInstall;
    QPushButton* cmdCancelInstall;
    QPushButton* cmdClose;
    QCheckBox* chkLaunch;
    QGroupBox* frmeLong;
    QCheckBox* chkLibraryDate;
    QLabel* lblDDE;

    // Clears the agreement flag and shows the splash; the window shows after it has closed.
    void Form_Load();
    void cmdInstall_Click();
    // Asks whether to cancel; Yes ends the tool at once (no report saved, no clean-up).
    void cmdCancelInstall_Click();
    // Saves the report, starts the program when "Launch Zarqen" is ticked, and closes the window.
    void cmdClose_Click();
    void Image1_MouseDown(Qt::MouseButton button);

    // --- The operations the steps use (InstallContext) ---
    QString rept(const QString& inval, int delayx = 0) override;
    void showCurrent(const QString& caption) override;
    void hideCurrent() override;
    QString installPath() const override { return m_installPath; }
    QString tempPath() const override { return m_tempPath; }
    void setTempPath(const QString& path) override { m_tempPath = path; }
    QString toolFolder() const override { return m_toolFolder; }
    bool libraryDateChecked() const override;
    void waitTenths(int tenths) override;
    int lineCount() const override { return m_lineCount; }
    void setLineCount(int n) override { m_lineCount = n; }
    // Writes the report to ZQInstall.dbg in the tool's folder (UTF-8, CR LF) as a durable replacement (an
    // earlier report stays whole until the new one is complete); a failure is shown to the user.
    void dumpRpt() override;
    // Runs a program and waits for it; returns its exit code, or -1 when it could not be started or did
    // not end normally. A program given by name is looked up on PATH only, one with a "/" is run as
    // named; the arguments go to it as they are (no shell). With output given, its standard output is
    // collected there. Afterwards the window processes pending events once.
    int ExecCmd(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) override;
    void processEventsOnce() override;
    void CreateOSLink(const QString& strGroupName, const QString& strLinkPath,
                      const QStringList& strLinkArguments, const QString& strLinkName) override;

    // --- Public operations of the window ---
    // The progress bar for line count n: n / 90 of the 8775-twip track, full from 90 lines on.
    void pbar(int n);
    void libraryCheck();
    void dbCheck(bool smp = false);
    // The registry environment: the program key, the uninstall entry and the file types.
    void regCheck();
    void installHelp();
    void installCheck();
    // The text after the last "." of a file name (see SetupSteps::Extension).
    static QString Extension(const QString& strFilename);
    // Menu entries: an item for a file (a program, or a document opened by the desktop's opener), an item
    // for a command, and the writing of the group and the item.
    void CreateOSLink(frmUpgradeInstall& frm, const QString& strGroupName, const QString& strLinkPath,
                      const QStringList& strLinkArguments, const QString& strLinkName);
    void CreateProgManItem(frmUpgradeInstall& frm, const QString& strGroupName,
                           const DesktopMenu::Command& strCmdLine, const QString& strIconTitle);
    void PerformDDE(frmUpgradeInstall& frm, const QString& strGroup, const DesktopMenu::Command& strCmd,
                    const QString& strTitle);

    // The report so far, every line ended by CR LF.
    QString reportText() const { return m_reportText; }
    // The width of shpProgress in twips.
    float progressTwips() const { return m_progressTwips; }
    // FAILED lines written by the current run.
    int failures() const { return m_failures; }
    QString reportFile() const;

    // What the pause does between two looks at the clock. By default it lets the window paint and react
    // for a moment; tests make it move their clock instead.
    void setPauseStep(std::function<void()> step) { m_pauseStep = std::move(step); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The check of the install folder: false when an earlier install has no program (the help set is then
    // installed whatever was chosen), or when no folder was chosen.
    bool validateInstallDir();
    void setProgressTwips(float twips);
    void removeWorkFolder();
    void buildControls();

    QString m_toolFolder;
    std::unique_ptr<InstallSteps> m_steps;
    std::function<void()> m_pauseStep;
    QString m_installPath;
    QString m_tempPath;
    QString m_reportText;
    int m_lineCount = 0;
    int m_failures = 0;
    float m_progressTwips = 15;
    bool m_folderChosen = true;
};

} // namespace zqsetup
