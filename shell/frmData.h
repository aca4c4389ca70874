#pragma once

#include "records/ScreenHost.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>

class QDate;
class dataZQ;
class frmeCompany;
class frmeContact;
class frmeDocument;
class frmePipeline;
class frmePosition;
class frmKeySearch;
class frmReminder;
class MessageBoxPresenter;
class frmUProfile;
class QAction;
class QKeyEvent;
class QPrinter;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;
class QStatusBar;
class Recordset;
class TabStrip;

// The program's main window: its menus, toolbar, tab strip with the five record screens, status bar,
// and the start-up and shutdown of the program. The screens are classes of their own that own their
// procedures; they reach the main window through ScreenHost. The procedures that the rest of the
// program calls on the main window by name keep their names here, in one section, as forwards to the
// screen that owns them.
class frmData : public QMainWindow, public ScreenHost {
    Q_OBJECT
public:
    explicit frmData(QWidget* parent = nullptr);
    ~frmData() override;

    // ---- Start-up and shutdown --------------------------------------------------------------------
    // The start-up. False when the program ends during it (agreement declined, start-up error); the
    // window is then not to be shown.
    bool Form_Load();
    // True when the start-up ended through an error (the database cannot be opened, a setting cannot be
    // read); a declined agreement is no failure.
    bool startupFailed() const { return m_startupFailed; }
    // The last clean-up; also run when the agreement is declined.
    void Form_Terminate();
    // The program's run: the start-up, then the event loop until the window closes. Returns the exit
    // code: the event loop's after a run, 0 when the agreement was declined, 1 when the start-up failed.
    // A presenter given takes the window as its parent for the run, so the boxes it shows are owned.
    static int run(MessageBoxPresenter* presenter = nullptr);

    // ---- Frame ------------------------------------------------------------------------------------
    frmeCompany* companyScreen() const { return m_company; }
    frmePosition* positionScreen() const { return m_position; }
    frmeContact* contactScreen() const { return m_contact; }
    frmeDocument* documentScreen() const { return m_document; }
    frmePipeline* pipelineScreen() const { return m_pipeline; }

    TabStrip* TabStrip1;
    QToolBar* tbar;
    QStatusBar* sbar;
    QComboBox* cmbSelection;
    QProgressBar* pbarLoad;
    // The toolbar button with this key ("new", "reminder", ...), null for an unknown key.
    QAction* toolButton(const QString& key) const { return m_buttons.value(key); }
    // The menu entry with this name ("FileExit", "Reminder", ...).
    QAction* menuEntry(const QString& name) const { return m_entries.value(name); }

    QPointer<frmReminder> reminderForm; // the one reminder window of the run

    QString simpleText() const; // the status bar's text
    void setSimpleText(const QString& text) override;

    // ---- The main window's public face --------------------------------------------------------------
    // Everything the screens and the other windows call on the main window. The calls of ScreenHost
    // (override) are how windows outside shell/ reach it; the rest are the frame's own procedures and
    // one-line forwards to the screen that owns the procedure (named beside it).
    // Status bar and message box.
    void setSbar(const QString& screen) override;
    void sbarVis() override;
    void savedSbar() override;
    QLabel* statusPanel(int place) const override; // 1 to 4; panel 2 is "proc"
    int msgE(const QString& text, int style = 0, const QString& title = QString(),
             const QVariant& spare = QVariant()) override;
    void svmsg() override;
    // Screen switching and the loaders.
    void TabStrip1_Click();
    void clearStrip(); // empties the status bar's text and hides the five screens
    void loadCompanyFrame() override;
    void loadPositionFrame();
    void loadContactFrame();
    // The company selector.
    QString companySelectorText() const override;
    void showSelectedCompany(const QString& name) override;
    void loadCompanyNames() override;
    void loadCompanySelection(const QString& name); // the chosen company, for every record screen
    void SelectCategory();
    void cmbSelection_Click() override;
    // Forwards.
    void clearPositionForm() override;               // frmePosition
    void fillPosForm(const Recordset& row) override; // frmePosition
    void loadPositionNames() override;               // frmePosition
    void computeJptr();                              // frmePosition
    void clearPipeBoxes() override;                  // frmePipeline
    void displayVisual(int start, int pageEnd);      // frmePipeline
    int getIndexMedium(int step) const;              // frmePipeline
    static QString getIndexTitle(int step);          // frmePipeline
    void loadContactNames();                         // frmeContact
    void clearContactForm();                         // frmeContact
    void fillContactForm(const Recordset& row);      // frmeContact
    void toggleAddress();                            // frmeContact
    void openHistory();                              // frmeContact
    void fillForm(const Recordset& company);         // frmeCompany
    QString companySummary(int positionCount, int contactCount, int profileRank, const QDate& entryDate,
                           const QDate& lastContact, int historyTotal, int historyMax, int expiredCount,
                           int contactedCount) const; // frmeCompany
    void adjustProfile();                             // frmeCompany
    // The position row writer and the pipeline screen's filling, which the pipeline screen and the
    // windows that open a position call, and the pipeline screen's loader.
    bool upPosx(const QList<PipelineStep>& steps, const QString& offerStatus) override; // frmePosition
    void fillProgForm(const Recordset& row) override;                                   // frmePipeline
    void loadPipelineFrame() override;
    // The document screen made current, showing one document (the contact screen's document tree).
    void reviewDocument(int docKey, const QString& name) override; // frmeDocument
    // The pipeline screen's openers and refresh.
    void gotoTab(const QString& key) override; // selects a tab from code and runs the switch
    void showPositionFrame() override;
    void showCompanyTitle(const QString& name) override; // frmeCompany
    QProgressBar* progressBar() const override { return pbarLoad; }
    // Opening a record from another screen or window, and the target companies window.
    bool openContactByKey(int key) override;
    void openContactByName(const QString& name, const QString& company) override;
    void openPositionByTitle(const QString& title) override;
    void openTargets() override;
    // The company screen again: after the staged contact import, the user profile, performance and
    // keyword search commands.
    void returnToCompanyScreen() override;
    // Records found by the keyword search, opened where they are edited (shell/frmData_found.cpp).
    void openCompanyByKey(int companyKey) override;
    void openPositionByKey(int positionKey) override;
    void openEventInCalendar(int eventKey) override;
    void openProfileEntry(int uprofileKey) override;
    void openTargetAt(int place) override;

    // ---- Menu and toolbar commands -----------------------------------------------------------------
    QPointer<frmKeySearch> keySearchForm; // the one keyword search window, created on first use
    // The printer of "Print Form" and of the reports, as "Print Setup" leaves it; the system's default
    // printer at first. Each print draws on a fresh copy of it (freshPrinter).
    QPrinter* printer();
    // The key handler; it sees keys before the focused control. keyCode as the key's character or
    // function code (F1 112), shift 1 Shift, 2 Ctrl, 4 Alt.
    void Form_KeyDown(int keyCode, int shift);
    // The same for a key pressed in a given control (the focused control of the window it was pressed in).
    void Form_KeyDown(int keyCode, int shift, QWidget* control);

    // ---- Frame utilities --------------------------------------------------------------------------
    template <class T> static bool isNothing(const T& value) { return !value; }
    void createSubForm(QWidget* parent, QWidget* child);
    bool fileSearcher(const QString& name);
    void delaySub(const QVariant& ignored);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildScreens();

    void Form_Activate();
    void Form_Unload();
    // Closes the shown windows the main window owns through their own close; false when one stays open.
    bool closeOwnedWindows();
    void loadDocumentFrame();
    void rebuildHireTree();
    void selectCurrentPosition();
    void showScreen(QWidget* screen);
    // The contact screen showing one Contact row: the tab "Contact" and its loader, the row, its name in
    // the selector.
    void showContact(const Recordset& row);
    // The current company switched to another one: the company screen is loaded for it.
    void switchCompany(const QString& company);
    void setNewButton(const QString& toolTip, const QString& image);
    // The company, position or contact screen: its log line, its frame, the "new" button's look, its loader.
    void openRecordScreen(const QString& key);
    void tbar_ButtonClick(const QString& key);
    void tbar_ButtonMenuClick(const QString& key);
    void newRecord();
    void connectCommands();
    void assignHelpContexts();

    // The commands of the menus and the toolbar.
    void FileImport_Click();
    void FileExport_Click();
    void RestoreData_Click();
    void FilePrint_Click();
    void PrintReport_Click();
    void Setup_Click();
    void Uprofile_Click();
    void Goals_Click();
    void targets_Click();
    void Events_Click();
    void ActionPlan_Click();
    void Reminder_Click();
    void ToolsPreferences_Click();
    void ToolsOptions_Click();
    void Keysearch_Click();
    void HelpAll_Click();
    void Documentation_Click();
    void HelpAbout_Click();
    void openProfileEditor();
    // The company screen after a restore, whatever screen was shown.
    void showCompanyScreen();

    // The windows the commands open, each created in one place.
    void openImport();
    void openReports();
    void openUserProfile(bool maximized);
    // A new self-profile editor, owned by the main window, whose matched positions open here.
    frmUProfile* newUserProfile();
    // A position matched by the profile evaluation, opened by its key on the position and pipeline
    // screens.
    void openMatchedPosition(int positionKey);
    void openGoals();
    void openCalendar();
    void openActionPlan();
    void openMaintenance();
    void openOptions();
    void openKeySearch();
    void openHelp(int helpCode);
    void openAbout();
    void openTemplateEditor();
    void openLaunchGuide();
    // Shows a window of the program owned by the main window, modeless; it is destroyed when closed.
    void showOwned(QWidget* window);
    // Shows a window, restored when it was minimized, raised above the others and active.
    void bringUp(QWidget* window);
    // Whether a window belongs to the main window (is it, or is owned by it).
    bool ownsWindow(const QWidget* window) const;
    // The enabled menu entry whose shortcut is the pressed key, or null.
    QAction* menuEntryOfKey(const QKeyEvent* key) const;
    void checkReminders();
    frmReminder& reminders();
    void quitWord();
    // The installed manual (manualPath in the program folder); empty text while no path is set.
    static QString manualFile();
    // Ends the start-up when the database cannot be opened: one message naming the file and the way on.
    void endWithoutDatabase(dataZQ& db);

    frmeCompany* m_company = nullptr;
    frmePosition* m_position = nullptr;
    frmeContact* m_contact = nullptr;
    frmeDocument* m_document = nullptr;
    frmePipeline* m_pipeline = nullptr;
    QHash<QString, QAction*> m_buttons;
    QHash<QString, QAction*> m_entries;
    QList<QLabel*> m_panels;
    QLabel* m_simpleText = nullptr;
    bool m_refreshed = false; // the activation's refresh has run in this run
    bool m_loaded = false;    // the start-up has completed
    bool m_unloaded = false;
    bool m_terminated = false;
    bool m_startupFailed = false;
    bool m_restoring = false; // a restore is reading its file; the window takes no command
    std::unique_ptr<QPrinter> m_printer;
    // The company names the selector was last filled with, and the mark of the database they were read
    // under: an activation that finds the database unchanged fills the selector without reading them.
    struct CompanyNames {
        std::int32_t gateway = 0;
        qint64 dataVersion = 0;
        qint64 ownChanges = 0;
        QStringList names;
    };
    std::optional<CompanyNames> m_companyNames;
};
