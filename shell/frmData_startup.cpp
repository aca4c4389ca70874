// The main window's start-up, activation and shutdown.
#include "calendar/frmReminder.h"
#include "data/DateText.h"
#include "data/ErrorText.h"
#include "data/OpLog.h"
#include "data/SettingNames.h"
#include "data/SettingValues.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmeDocument.h"
#include "platform/Environment.h"
#include "platform/FirstStart.h"
#include "platform/PimFolder.h"
#include "platform/ProcessLauncher.h"
#include "platform/ProgramFolder.h"
#include "platform/Registration.h"
#include "platform/Registry.h"
#include "platform/Version.h"
#include "records/frmeCompany.h"
#include "records/frmePosition.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/MessageBoxPresenter.h"
#include "shell/TabStrip.h"
#include "shell/TreeKeys.h"
#include "shell/frmData.h"
#include "shell/frmEULA.h"
#include "shell/frmSplash.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <stdexcept>

namespace {
void log(const QString& line) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(line);
}

// The PDF reader: the "PDFViewer" setting when it names a program that can run, else the desktop's
// opener for the file's type.
QString pdfReader(dataZQ& db) {
    return platform::pdfReader(db.getStatusValue(SettingNames::PDFViewer, true));
}

const QString kUsageRow =
    QStringLiteral("INSERT INTO Status(StatusDescription,StatusDate,StatusValue) VALUES (?,?,?);");
} // namespace

bool frmData::Form_Load() {
    using namespace globalZQ;
    // 1-2. The splash probes the office programs and decides by itself when to close. A user who has no
    // PIM folder yet gets an empty one in the program folder first, so the probe finds it.
    opLogging = false;
    const platform::PimFolderSetup pim = platform::preparePimFolder(platform::programFolder());
    if (pim.outcome == platform::PimFolderSetup::Outcome::Failed)
        ErrLogger().AddLog(
            ErrorText::message(QString(), 0, QString(),
                               QStringLiteral("The PIM folder could not be laid out: ") + pim.error),
            1);
    {
        frmSplash splash(this);
        splash.exec();
    }
    while (!splashDone)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);

    // 3. The shared gateway, then the reminder window, whose initialisation reads settings. A database
    // that cannot be opened ends the start-up here, with one message that says how to go on, rather
    // than at a later step after a box for every query on the closed connection.
    if (!sharedData) sharedData = std::make_shared<dataZQ>(1); // its failure is reported just below
    if (!sharedData->isOpen()) {
        endWithoutDatabase(*sharedData);
        return false;
    }
    if (!reminderForm) reminderForm = new frmReminder(this, this);
    reminderForm->show();
    reminderForm->Timer1->setInterval(64000);
    reminderForm->Timer1->start();
    reminderForm->hide();

    // 4-9. Paths, start of the run, status bar.
    manualPath = QStringLiteral("/ZQHelp/Zarqen-Dox.pdf");
    log(QStringLiteral("Acro File Check"));
    pdfViewerPath = pdfReader(globalZQ::data());
    sessionStart = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    visualPageSize = 10;
    statusPanel(1)->setText(QStringLiteral("Zarqen v.") + platform::versionText() + QLatin1Char(' '));

    // 10-12. The company screen with its selector, and the document tree's root.
    TabStrip1->selectKey(QStringLiteral("Company"));
    showScreen(companyScreen());
    loadCompanyNames();
    documentScreen()->tvwDocs->clearNodes();
    documentScreen()->tvwDocs->addNode(QString(), TreeKeys::documentRoot(), QStringLiteral("Documents"));

    // 13. The first start: the licence agreement, then the registration.
    if (platform::isFirstStart()) {
        {
            frmEULA eula(this);
            eula.exec();
        }
        if (eulaAccepted == 0) {
            close();
            Form_Terminate();
            return false;
        }
        const QString folder = platform::programFolder();
        platform::registerProgramKey(folder);
        platform::registerUninstallEntry(folder);
        operationLog().AddLog(QStringLiteral("Zarqen Software Setup complete"));
        platform::registerFileTypes(folder);
    }

    // 14-18. Settings and caption; an error here ends the program.
    try {
        dataZQ& db = globalZQ::data();
        reminderInterval = SettingValues::reminderInterval(db);
        // A missing or non-numeric "Autosave" means off.
        autosaveOn =
            SettingValues::wholeNumber(db.getStatusValue(SettingNames::Autosave, true)).value_or(0) == 1;
        setWindowTitle(QStringLiteral("Zarqen - Data Entry"));
        eulaAccepted = 1;
    } catch (const std::exception& e) {
        globalZQ::data().logError(QStringLiteral("Error onload.\r\n") + QString::fromUtf8(e.what()), 0);
        m_unloaded = m_terminated = true; // the program ends at once, without its unload
        m_startupFailed = true;
        return false;
    }
    m_loaded = true;
    return true;
}

void frmData::endWithoutDatabase(dataZQ& db) {
    const QString file = dataZQ::dataSourceFile();
    const QString registry =
        QFileInfo(QFileInfo(platform::reg::hiveFile(platform::reg::HKEY_CURRENT_USER)).absolutePath())
            .absolutePath();
    const QString crlf = QStringLiteral("\r\n");
    const QString help =
        QStringLiteral("The database of the data source \"Plenwick\" cannot be opened: ") +
        (file.isEmpty() ? QStringLiteral("the data source names no database file.") : file) + crlf +
        QStringLiteral("To go on with your data, put the database file back in that place (for example "
                       "from a copy) and start Zarqen again.") +
        crlf +
        QStringLiteral("To start with a new blank database instead, remove Zarqen's registry, the folder ") +
        registry +
        QStringLiteral(", and start Zarqen again: it then sets up its data source afresh and makes a blank "
                       "database in its program folder when none is there.");
    // The error log keeps the raw error (its description, number and source); the user is told first
    // what happened and how to go on, then the reason in plain words.
    db.logOpenError(QStringLiteral("Error onload.") + crlf + help, 1);
    QString shown = help;
    if (db.openError() && !db.openError()->description.isEmpty())
        shown += crlf + QStringLiteral("The reason given: ") + db.openError()->description;
    shown += crlf + QStringLiteral("The details are in ") + LogFiles::errorLogPath() + QLatin1Char('.');
    globalZQ::showMsg(shown);
    // The program ends at once, as after any error of the start-up: no unload, no terminate.
    m_unloaded = m_terminated = true;
    m_startupFailed = true;
}

int frmData::run(MessageBoxPresenter* presenter) {
    frmData window;
    if (presenter) presenter->setParent(&window);
    int rc = 0;
    if (window.Form_Load()) {
        window.show();
        rc = QApplication::exec();
    } else if (window.startupFailed()) {
        rc = 1;
    }
    if (presenter) presenter->setParent(nullptr);
    return rc;
}

void frmData::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_loaded && !m_unloaded)
        Form_Activate();
}

void frmData::Form_Activate() {
    using namespace globalZQ;
    try {
        loadCompanyNames();
        if (m_refreshed && currentScreen != QLatin1String("Options")) return;
        const bool graphics =
            globalZQ::data().getStatusValue(SettingNames::ScreenGraphics, false) == QLatin1String("1");
        companyScreen()->applyScreenGraphics(graphics);
        for (const char* name :
             {"Uprofile", "Goals", "Keysearch", "FileImport", "FileExport", "targets", "ActionPlan"})
            menuEntry(QString::fromLatin1(name))->setEnabled(true);
        toolButton(QStringLiteral("uprofile"))->setEnabled(true);
        toolButton(QStringLiteral("goals"))->setEnabled(true);
        toolButton(QStringLiteral("target"))->setEnabled(true);
        toolButton(QStringLiteral("plan"))->setVisible(true);
        toolButton(QStringLiteral("import"))->setEnabled(true);
        toolButton(QStringLiteral("editor"))->setEnabled(false);
        toolButton(QStringLiteral("reminder"))->setEnabled(true);
        frmeCompany* company = companyScreen();
        frmePosition* position = positionScreen();
        for (QWidget* w : std::initializer_list<QWidget*>{
                 company->shpPtr, company->shpBlkStart, company->shpBlkEnd, company->Line1, company->Image2,
                 position->shpJPtr, position->txtLabel1, position->txtLabel2})
            w->show();
        position->cmdJProfile1->setEnabled(true);
        company->cmdProfile1->setEnabled(true);
        m_refreshed = true;
    } catch (const std::exception&) {
        // The activation ends quietly; what was done stays done.
    }
}

void frmData::closeEvent(QCloseEvent* event) {
    // While a restore reads its file the window stays; the program can end once it is done.
    if (m_restoring) {
        event->ignore();
        return;
    }
    // The windows the main window owns close first, each through its own close, so that what they store
    // on closing reaches the database while it is still open. One that refuses keeps the program open.
    if (!closeOwnedWindows()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

bool frmData::closeOwnedWindows() {
    // Children come after their parents in the list: walking it backwards closes a window owned by an
    // owned window before its owner.
    QList<QPointer<QWidget>> open;
    for (QWidget* w : findChildren<QWidget*>())
        if (w->isWindow() && w->isVisible()) open.prepend(w);
    for (const QPointer<QWidget>& w : std::as_const(open))
        if (w && w->isVisible() && !w->close()) return false;
    return true;
}

void frmData::Form_Unload() {
    using namespace globalZQ;
    if (m_unloaded) return;
    m_unloaded = true;
    if (eulaAccepted == 0) return;

    // The usage rows: start and end of the run as times of day, and the minutes used, counted over the
    // full date and time so that a run past midnight counts right.
    sessionEnd = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    const QString today = DateText::today();
    dataZQ& db = globalZQ::data();
    db.execQuery(kUsageRow, {SettingNames::TimeLog, today, DateText::longTime(sessionStart.time())});
    db.execQuery(kUsageRow, {SettingNames::TimeLog, today, DateText::longTime(sessionEnd.time())});
    const qint64 minutes = qAbs(sessionEnd.toSecsSinceEpoch() / 60 - sessionStart.toSecsSinceEpoch() / 60);
    db.execQuery(kUsageRow, {SettingNames::MinLog, today, QString::number(minutes)});

    // The reminder window, owned by the main window, closes with it; its unload stores the interval,
    // so it goes before the gateway is released and nothing opens a connection afterwards.
    QPointer<frmReminder> reminder = reminderForm;
    reminderForm = nullptr;
    if (reminder) reminder->close();
    sharedData.reset();
    quitWord();
    log(QStringLiteral("frmData - Terminate"));
}

void frmData::Form_Terminate() {
    using namespace globalZQ;
    if (m_terminated) return;
    m_terminated = true;
    sharedData.reset();
    quitWord();
    log(QStringLiteral("frmData - Terminate"));
}

void frmData::quitWord() {
    using namespace globalZQ;
    if (!wordPresent) return;
    if (wordApp) wordApp->quit();
    wordApp.reset();
    wordPresent = false;
}

frmReminder& frmData::reminders() {
    if (!reminderForm) reminderForm = new frmReminder(this, this);
    return *reminderForm;
}
