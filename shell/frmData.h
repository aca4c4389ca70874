#pragma once

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

class frmeCompany;
class frmeContact;
class frmeDocument;
class frmePipeline;
class frmePosition;
class frmKeySearch;
class frmReminder;
class QAction;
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
// and the start-up and shutdown of the program. The screens are classes of their own; the procedures
// that the rest of the program calls on the main window keep their names here and hand on to the screen
// that owns the controls.
class frmData : public QMainWindow {
    Q_OBJECT
public:
    explicit frmData(QWidget* parent = nullptr);
    ~frmData() override;

    // ---- Start-up and shutdown --------------------------------------------------------------------
    // The start-up. False when the program ends during it (agreement declined, start-up error); the
    // window is then not to be shown.
    bool Form_Load();
    // The last clean-up; also run when the agreement is declined.
    void Form_Terminate();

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
    QString hireNodeText;

    // ---- Screen switching -------------------------------------------------------------------------
    void TabStrip1_Click();
    // Empties the status bar's simple text and hides the five screens.
    void clearStrip();
    void loadCompanyFrame();
    void loadPositionFrame();
    void loadContactFrame();

    // ---- Status bar -------------------------------------------------------------------------------
    void setSbar(const QString& screen);
    void sbarVis();
    void savedSbar();
    QLabel* statusPanel(int place) const; // 1 to 4; panel 2 is "proc"
    QString simpleText() const;
    void setSimpleText(const QString& text);

    // ---- Message box ------------------------------------------------------------------------------
    int msgE(const QString& text, int style = 0, const QString& title = QString(),
             const QVariant& spare = QVariant());
    void svmsg();

    // ---- Record screens ---------------------------------------------------------------------------
    void loadCompanyNames();
    void loadCompanySelection(const QString& name);
    void loadPositionNames();
    void loadContactNames();
    void clearPositionForm();
    void clearContactForm();
    void SelectCategory();
    void computeJptr();
    void cmbSelection_Click();
    void cmbPosSelection_Click();
    void cmbContacts_Click();

    // ---- Contact screen ---------------------------------------------------------------------------
    // Shows one Contact row and makes it the current contact (the selector and currentContactName are
    // the caller's); empties the pending address strings.
    void fillContactForm(const Recordset& row);
    // A full name split into first, middle and last name: always three texts.
    static QStringList getFname(const QString& fullName);
    // The whole-record save of the contact screen (its Update command).
    void updateContact();
    // Re-points every reference to the contact oldKey (position and contact key lists, events, history)
    // to newKey.
    void updateContactLinks(int newKey, int oldKey);
    // Deletes the Address rows that no company and no contact refers to.
    void purgeOrphanAddresses();
    // The address command: edits the contact's address in the address entry dialog and keeps what the
    // dialog saved for the next contact save.
    void toggleAddress();
    void clearContactStrings();

    // Value helpers of the record screens.
    // The non-empty pieces of a key list, in order, untrimmed; every piece is kept.
    static QStringList csvParse(const QString& list);
    static QString nzString(const QVariant& value);
    // 1/1/2001 for Null; an invalid date for a text that is no date.
    static QDate nullToDate(const QVariant& value);
    static bool isTrue(const QVariant& value);

    // The address texts last handed back by the address entry dialog, in the order the Address row
    // keeps them; the next contact save writes them into a new Address row when the contact has none.
    struct PendingAddress {
        QString pendingAddress, pendingCity, pendingState, pendingZip, pendingPhone1, pendingPhone2,
            pendingPhone3, pendingFax, pendingEmail1, pendingEmail2, pendingUrl1, pendingUrl2;
    };
    const PendingAddress& pendingAddress() const { return m_pending; }

    // ---- Pipeline screen --------------------------------------------------------------------------
    void clearPipeBoxes();
    void displayVisual(int start, int pageEnd);
    void tvwHire_Click();

    // ---- Menu and toolbar commands -----------------------------------------------------------------
    QPointer<frmKeySearch> keySearchForm; // the one keyword search window, created on first use
    // The printer of "Print Form" and of the reports, as "Print Setup" leaves it; the system's default
    // printer at first.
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
    void loadDocumentFrame();
    void loadPipelineFrame();
    void rebuildHireTree();
    void selectCurrentPosition();
    void showScreen(QWidget* screen);
    void setNewButton(const QString& toolTip, const QString& image);
    // The company, position or contact screen: its log line, its frame, the "new" button's look, its loader.
    void openRecordScreen(const QString& key);
    // Selects a tab from code and runs the switch.
    void gotoTab(const QString& key);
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
    // After the user profile, performance and keyword search commands: the company screen again.
    void returnToCompanyScreen();
    // The company screen after a restore, whatever screen was shown.
    void showCompanyScreen();

    // The windows the commands open, each created in one place.
    void openImport();
    void openReports();
    void openUserProfile(bool maximized);
    void openGoals();
    void openTargets();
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
    // Whether a window belongs to the main window (is it, or is owned by it).
    bool ownsWindow(const QWidget* window) const;
    void checkReminders();
    frmReminder& reminders();
    void quitWord();
    // The contact save's database work, in one transaction; false when a step failed (all undone).
    bool storeContact(int oldKey, QHash<QString, QVariant>& values, int& newKey);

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
    bool m_restoring = false; // a restore is reading its file; the window takes no command
    std::unique_ptr<QPrinter> m_printer;
    PendingAddress m_pending;
    int contactLevel = 0; // the level last computed from the contact screen's sliders
};
