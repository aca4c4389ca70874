// The install sequence, its report and pause, the check of the install folder and outside programs.
#include "setup/frmUpgradeInstall.h"

#include "platform/DurableFile.h"
#include "platform/Environment.h"
#include "platform/FirstStart.h"
#include "platform/Registry.h"
#include "setup/InstallSteps.h"
#include "setup/MadeFolders.h"
#include "setup/SetupSteps.h"
#include "setup/basCommon.h"
#include "setup/frmEULA.h"
#include "setup/frmInstallDirectory.h"
#include "setup/frmOptions.h"
#include "shell/InputHold.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <cmath>
#include <optional>

namespace zqsetup {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// tenths / 10 rounded to a whole number, halves to the even one.
qint64 halfEvenSeconds(int tenths) {
    const double x = tenths / 10.0;
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff > 0.5) return static_cast<qint64>(lower) + 1;
    if (diff < 0.5) return static_cast<qint64>(lower);
    return std::fmod(lower, 2.0) == 0.0 ? static_cast<qint64>(lower) : static_cast<qint64>(lower) + 1;
}

// A folder as the steps use it: without a closing "/".
QString folderPath(const QString& folder) {
    return QDir::cleanPath(folder);
}

} // namespace

void frmUpgradeInstall::cmdInstall_Click() {
    // A second run must not start while this one pauses between its lines.
    cmdInstall->setEnabled(false);
    // The install yields to the event loop at every line of its report: the window takes no click or key
    // meanwhile but those of Cancel, which ends the install when the user confirms. The dialogs the
    // install opens take theirs.
    std::optional<InputHold> input(std::in_place, QList<QWidget*>{cmdCancelInstall});
    txtReport->clear();
    m_reportText.clear();
    m_failures = 0;
    m_lineCount = 1;

    libraryCheck();
    const bool folderValid = validateInstallDir();
    if (m_folderChosen) {
        basCommon::eulaAccepted = false;
        {
            frmEULA eula(m_toolFolder, this);
            eula.exec();
        }
        if (basCommon::eulaAccepted) {
            rept(QStringLiteral("Eula Accepted"));
            // The desktop's shared folders there before the install, so the uninstaller knows which it made.
            const QStringList sharedBefore = MadeFolders::existing();
            bool optHelp = false, optSamples = false;
            {
                frmOptions options(this);
                options.exec();
                optHelp = options.optHelp;
                optSamples = options.optSamples;
            }
            dbCheck(optSamples);
            regCheck();
            installCheck();
            if (optHelp || !folderValid) installHelp();
            QString error;
            if (!MadeFolders::record(m_installPath, sharedBefore, &error))
                rept(QStringLiteral("FAILED: %1 could not be written: %2")
                         .arg(MadeFolders::file(m_installPath), error));
        }
    }

    rept(QStringLiteral("INSTALL COMPLETE"));
    cmdInstall->setEnabled(false);
    rept(QStringLiteral("Deleting temporary data"));
    removeWorkFolder();
    rept(QStringLiteral("Install Complete."));
    if (m_failures > 0)
        rept(QStringLiteral("The install had %1 failures; see the lines beginning with FAILED.")
                 .arg(m_failures));
    setProgressTwips(8775);
    // Complete and Launch come on once the window takes their clicks again, not while the last lines are
    // still written: a click on them then would be dropped.
    input.reset();
    cmdClose->setEnabled(true);
    chkLaunch->setEnabled(true);
}

void frmUpgradeInstall::removeWorkFolder() {
    if (m_tempPath.isEmpty()) return;
    const QFileInfo info(m_tempPath);
    if (!info.exists() && !info.isSymLink()) return;
    // The work folder is the setup's own; anything else named here is left alone.
    if (!info.fileName().startsWith(QStringLiteral("ZQUpTemp")) || info.isSymLink() || !info.isDir() ||
        !QDir(m_tempPath).removeRecursively())
        rept(QStringLiteral("FAILED: the work folder %1 could not be removed.").arg(m_tempPath));
}

bool frmUpgradeInstall::validateInstallDir() {
    m_folderChosen = true;
    ++m_lineCount;
    QString path = platform::reg::text(platform::reg::HKEY_CURRENT_USER, platform::programKeyPath(),
                                       QStringLiteral("AppPath"))
                       .value_or(QString());
    if (path.isEmpty()) path = frmInstallDirectory::defaultFolder();
    m_installPath = folderPath(path);

    if (QFileInfo(m_installPath).isDir()) {
        rept(QStringLiteral("Previous Install at : ") + m_installPath);
        if (!QFileInfo::exists(m_installPath + QStringLiteral("/zarqen"))) {
            rept(QStringLiteral("Executable not found - aborting upgrade."));
            return false;
        }
        rept(QStringLiteral("Previous Executable found."));
        const QString database = m_installPath + QStringLiteral("/Plenwick.db");
        if (QFileInfo::exists(database))
            rept(QStringLiteral("Previous Database found."));
        else
            rept(QStringLiteral("Previous Database NOT found at ") + database);
    } else {
        QString chosen;
        {
            frmInstallDirectory dialog(this);
            dialog.exec();
            chosen = dialog.installDir;
        }
        if (chosen.isEmpty()) {
            // Without a folder there is nothing to install into; the install ends as if declined.
            m_folderChosen = false;
            m_installPath.clear();
            rept(QStringLiteral("No install folder was chosen."));
            return false;
        }
        const QString folder = folderPath(chosen);
        if (!QDir().mkpath(folder)) {
            m_folderChosen = false;
            m_installPath.clear();
            rept(QStringLiteral("FAILED: the install folder %1 could not be created.").arg(folder));
            return false;
        }
        m_installPath = folder;
        rept(QStringLiteral("Folder not found, newly created."));
    }
    rept(QStringLiteral("--- Key & Directory Validation Complete") + kCrLf);
    return true;
}

QString frmUpgradeInstall::rept(const QString& inval, int delayx) {
    QString shown = inval;
    shown.replace(kCrLf, QStringLiteral("\n"));
    txtCurrent->setText(shown.trimmed());
    m_reportText += inval + kCrLf;
    txtReport->appendPlainText(shown);
    if (inval.startsWith(QStringLiteral("FAILED: "))) ++m_failures;
    ++m_lineCount;
    pbar(m_lineCount);
    waitTenths(delayx < 1 ? 5 : delayx);
    return m_reportText;
}

void frmUpgradeInstall::waitTenths(int tenths) {
    const qint64 boundaries = halfEvenSeconds(tenths);
    qint64 start = platform::now().toSecsSinceEpoch();
    for (;;) {
        const qint64 now = platform::now().toSecsSinceEpoch();
        // A clock set back would hold the install for as long; count from the new time instead.
        if (now < start) start = now;
        if (now - start > boundaries) return;
        m_pauseStep();
    }
}

QString frmUpgradeInstall::reportFile() const {
    return m_toolFolder + QStringLiteral("/ZQInstall.dbg");
}

void frmUpgradeInstall::dumpRpt() {
    QString error;
    if (!platform::DurableFile::replace(reportFile(), m_reportText.toUtf8(), &error))
        basCommon::showMsg(
            QStringLiteral("The install report could not be written to %1: %2").arg(reportFile(), error), 48,
            QStringLiteral("ZQSetup"));
}

int frmUpgradeInstall::ExecCmd(const QString& program, const QStringList& arguments, QByteArray* output) {
    // A bare name is found on PATH only, never in the tool's folder or the current one.
    const QString path =
        program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    int code = -1;
    if (!path.isEmpty()) {
        QProcess process;
        process.setProgram(path);
        process.setArguments(arguments);
        process.setProcessChannelMode(output ? QProcess::ForwardedErrorChannel : QProcess::ForwardedChannels);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        if (process.waitForStarted(-1)) {
            process.waitForFinished(-1);
            if (output) *output = process.readAllStandardOutput();
            if (process.exitStatus() == QProcess::NormalExit) code = process.exitCode();
        }
    }
    processEventsOnce();
    return code;
}

void frmUpgradeInstall::processEventsOnce() {
    QCoreApplication::processEvents();
}

void frmUpgradeInstall::libraryCheck() {
    m_steps->libraryCheck(*this);
}

void frmUpgradeInstall::dbCheck(bool smp) {
    m_steps->dbCheck(*this, smp);
}

void frmUpgradeInstall::installCheck() {
    m_steps->installCheck(*this);
}

void frmUpgradeInstall::installHelp() {
    m_steps->installHelp(*this);
}

QString frmUpgradeInstall::Extension(const QString& strFilename) {
    return SetupSteps::Extension(strFilename);
}

} // namespace zqsetup
