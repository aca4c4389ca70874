// The main window's menu and toolbar commands that open other windows, and the toolbar's own commands.
#include "calendar/frmEvCal.h"
#include "calendar/frmReminder.h"
#include "data/ErrorText.h"
#include "data/OpLog.h"
#include "data/globalZQ.h"
#include "import/frmImport.h"
#include "planning/frmActionPlan.h"
#include "planning/frmGoals.h"
#include "planning/frmTargets.h"
#include "platform/Environment.h"
#include "profile/frmEditor.h"
#include "profile/frmUProfile.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "reports/frmKeySearch.h"
#include "reports/frmReport.h"
#include "shell/HelpIndex.h"
#include "shell/TabStrip.h"
#include "shell/frmAbout.h"
#include "shell/frmData.h"
#include "shell/frmHelpBox.h"
#include "shell/frmLaunchGuide.h"
#include "shell/frmMsg.h"
#include "shell/frmOptions.h"
#include "shell/frmPreferences.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>

namespace {
void log(const QString& line) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(line);
}
} // namespace

void frmData::connectCommands() {
    const struct {
        const char* entry;
        void (frmData::*command)();
    } commands[] = {
        {"FileImport", &frmData::FileImport_Click},
        {"FileExport", &frmData::FileExport_Click},
        {"RestoreData", &frmData::RestoreData_Click},
        {"FilePrint", &frmData::FilePrint_Click},
        {"PrintReport", &frmData::PrintReport_Click},
        {"Setup", &frmData::Setup_Click},
        {"Uprofile", &frmData::Uprofile_Click},
        {"Goals", &frmData::Goals_Click},
        {"targets", &frmData::targets_Click},
        {"Events", &frmData::Events_Click},
        {"ActionPlan", &frmData::ActionPlan_Click},
        {"Reminder", &frmData::Reminder_Click},
        {"ToolsPreferences", &frmData::ToolsPreferences_Click},
        {"ToolsOptions", &frmData::ToolsOptions_Click},
        {"Keysearch", &frmData::Keysearch_Click},
        {"HelpAll", &frmData::HelpAll_Click},
        {"Documentation", &frmData::Documentation_Click},
        {"HelpAbout", &frmData::HelpAbout_Click},
    };
    for (const auto& c : commands) {
        const auto command = c.command;
        connect(menuEntry(QString::fromLatin1(c.entry)), &QAction::triggered, this, [this, command] {
            if (!m_restoring) (this->*command)();
        });
    }
}

void frmData::tbar_ButtonClick(const QString& key) {
    if (m_restoring) return;
    if (key == QLatin1String("reminder")) {
        globalZQ::modalBusy = false;
        reminders().checkEvents();
    } else if (key == QLatin1String("new")) {
        newRecord();
    } else if (key == QLatin1String("uprofile")) {
        log(QStringLiteral("Open Profile Screen - from Toolbar"));
        openUserProfile(true);
        returnToCompanyScreen();
    } else if (key == QLatin1String("goals")) {
        log(QStringLiteral("Open Goals Screen"));
        openGoals();
        returnToCompanyScreen();
    } else if (key == QLatin1String("target")) {
        openTargets();
    } else if (key == QLatin1String("plan")) {
        openActionPlan();
    } else if (key == QLatin1String("events")) {
        log(QStringLiteral("Open Calendar Screen"));
        openCalendar();
    } else if (key == QLatin1String("report")) {
        openReports();
    } else if (key == QLatin1String("import")) {
        openImport();
    } else if (key == QLatin1String("editor")) {
        openTemplateEditor();
    } else if (key == QLatin1String("options")) {
        openOptions();
    } else if (key == QLatin1String("keysearch")) {
        log(QStringLiteral("Open/Set Focus on KeySearch Screen"));
        openKeySearch();
        returnToCompanyScreen();
    } else if (key == QLatin1String("help")) {
        openHelp(0);
    } else if (key == QLatin1String("launch")) {
        openLaunchGuide();
    }
}

void frmData::tbar_ButtonMenuClick(const QString& key) {
    if (m_restoring) return;
    static const QHash<QString, QString> tabs{{QStringLiteral("company"), QStringLiteral("Company")},
                                              {QStringLiteral("position"), QStringLiteral("Position")},
                                              {QStringLiteral("contact"), QStringLiteral("Contact")},
                                              {QStringLiteral("document"), QStringLiteral("Document")},
                                              {QStringLiteral("pipeline"), QStringLiteral("Pipeline")}};
    if (tabs.contains(key)) gotoTab(tabs.value(key));
}

namespace {
// The place of "<New>" in a selector. Sorted selectors can hold names that sort before it ("1st Bank"),
// so it is looked up rather than assumed at the top.
int newEntry(const QComboBox* selector) {
    return std::max(0, selector->findText(QStringLiteral("<New>")));
}
} // namespace

void frmData::newRecord() {
    // Three independent tests; choosing "<New>" runs the selector's own handling.
    if (m_company->isVisible()) {
        cmbSelection->setCurrentIndex(newEntry(cmbSelection));
        cmbSelection_Click();
        m_company->txtTitle->setFocus();
    }
    if (m_position->isVisible()) {
        m_position->cmbPosSelection->setCurrentIndex(newEntry(m_position->cmbPosSelection));
        m_position->cmbPosSelection_Click();
        m_position->txtPosTitle->setFocus();
    }
    if (m_contact->isVisible()) {
        m_contact->cmbContacts->setCurrentIndex(newEntry(m_contact->cmbContacts));
        m_contact->cmbContacts_Click();
        m_contact->txtFirst->setFocus();
    }
}

// ---- Menu entries that open a window ---------------------------------------------------------------

void frmData::FileImport_Click() {
    openImport();
}

void frmData::PrintReport_Click() {
    openReports();
}

void frmData::Uprofile_Click() {
    log(QStringLiteral("Open Profile Screen - from Menu"));
    openUserProfile(false);
    returnToCompanyScreen();
}

void frmData::Goals_Click() {
    log(QStringLiteral("Open Goals Screen from Menu"));
    openGoals();
    returnToCompanyScreen();
}

void frmData::targets_Click() {
    openTargets();
}

void frmData::Events_Click() {
    log(QStringLiteral("Open Calendar Screen"));
    openCalendar();
}

void frmData::ActionPlan_Click() {
    openActionPlan();
}

void frmData::Reminder_Click() {
    globalZQ::lastReminderCheck = QDateTime::fromSecsSinceEpoch(platform::now().toSecsSinceEpoch());
    reminders().checkEvents();
}

void frmData::ToolsPreferences_Click() {
    openMaintenance();
}

void frmData::ToolsOptions_Click() {
    openOptions();
}

void frmData::Keysearch_Click() {
    log(QStringLiteral("Open/Set Focus on KeySearch Screen from Menu"));
    openKeySearch();
    returnToCompanyScreen();
}

void frmData::HelpAll_Click() {
    openHelp(0);
}

void frmData::HelpAbout_Click() {
    openAbout();
}

void frmData::openProfileEditor() {
    log(QStringLiteral("Open Profile Editor from Menu"));
    openTemplateEditor();
}

void frmData::returnToCompanyScreen() {
    clearStrip();
    gotoTab(QStringLiteral("Company"));
}

// ---- The windows -----------------------------------------------------------------------------------

void frmData::showOwned(QWidget* window) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    bringUp(window);
}

void frmData::bringUp(QWidget* window) {
    // A window shown again after it was hidden is not always put on top by the window manager, and the
    // command that opens it may also change the main window's screen: it is raised and made the active
    // window explicitly.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

bool frmData::ownsWindow(const QWidget* window) const {
    for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w == this) return true;
    return false;
}

void frmData::openImport() {
    // One import window for the whole run; closing it only hides it.
    if (!globalZQ::importForm) globalZQ::importForm = new frmImport(this, this);
    if (auto* w = qobject_cast<QWidget*>(globalZQ::importForm.data())) bringUp(w);
}

void frmData::openReports() {
    showOwned(new frmReport(this, printer()));
}

frmUProfile* frmData::newUserProfile() {
    auto* profile = new frmUProfile(this, *this);
    connect(profile, &frmUProfile::matchedPositionChosen, this, &frmData::openMatchedPosition);
    return profile;
}

void frmData::openUserProfile(bool maximized) {
    frmUProfile* profile = newUserProfile();
    if (maximized) profile->setWindowState(Qt::WindowMaximized);
    showOwned(profile);
}

void frmData::openGoals() {
    showOwned(new frmGoals(this));
}

void frmData::openTargets() {
    showOwned(new frmTargets(this));
}

void frmData::openCalendar() {
    frmEvCal calendar(this, this);
    calendar.exec();
}

void frmData::openActionPlan() {
    showOwned(new frmActionPlan(this));
}

void frmData::openMaintenance() {
    showOwned(new frmPreferences(this));
}

void frmData::openOptions() {
    showOwned(new frmOptions(this));
}

void frmData::openKeySearch() {
    // One search window for the whole run: brought forward when it is up, else shown.
    if (!keySearchForm) keySearchForm = new frmKeySearch(*this, this);
    if (keySearchForm->isVisible()) {
        keySearchForm->setWindowState(keySearchForm->windowState() &
                                      ~(Qt::WindowMinimized | Qt::WindowMaximized));
        bringUp(keySearchForm);
        keySearchForm->setFocus();
    } else {
        bringUp(keySearchForm);
    }
}

void frmData::openHelp(int helpCode) {
    // The help set is an option of the installer: without it, one plain message says so and where it
    // comes from, instead of a missing-file error over an empty help window. The log keeps the path.
    const QString index = HelpIndex::indexFile();
    if (!QFileInfo(index).isFile()) {
        ErrLogger().AddLog(
            ErrorText::message(QString(), 0, QString(), QStringLiteral("File Not Found:  ") + index), 1);
        QString text = QStringLiteral(
            "The help files are not installed: run ZQSetup again and tick \"Install Help Files\".");
        // The manual's path may be longer than a line of the card: it is shortened to what fits, always
        // with the file's name.
        const QString manual = manualFile();
        if (QFileInfo(manual).isFile())
            text = frmMsg::withPathFitted(text + QStringLiteral("  The manual is installed: "), manual,
                                          QStringLiteral(" (Help menu, Dox)."));
        msgE(text, 0);
        return;
    }
    auto* help = new frmHelpBox(this);
    if (helpCode > 0) help->curHelpCode = helpCode;
    showOwned(help);
}

void frmData::openAbout() {
    showOwned(new frmAbout(this));
}

void frmData::openTemplateEditor() {
    globalZQ::ModalBusyHold busy; // the one who set modalBusy releases it
    frmEditor editor(this);
    editor.exec();
}

void frmData::openLaunchGuide() {
    showOwned(new frmLaunchGuide(this));
}
