#pragma once

#include "data/globalZQ.h"
#include "history/History.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

class KeyedTree;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidgetItem;
class ScreenHost;

// The contact history window: a summary of how to reach the current contact (currentContactKey) and
// every conversation held with that contact, one entry at a time in the entry frame. Entries are edited
// in memory only; closing the window after an entry was added, updated or removed writes the contact's
// whole history back (HistoryStore). Loading runs when the window is created, so the opener's labels set
// afterwards stand. The window holds modalBusy from the end of its load until it closes. The contact and
// its company are the ones current at the load: a calendar opened from here may show another contact on
// the main window, and the history stays with its own. The main window is handed in as host, so that such
// a calendar can show its linked contact there.
class frmHistory : public QDialog {
    Q_OBJECT
public:
    explicit frmHistory(QWidget* owner = nullptr, ScreenHost* host = nullptr);
    ~frmHistory() override;

    // ---- Controls: the contact ----------------------------------------------------------------------
    QLabel* lblContactName;
    QLabel* lblContactCompany;
    QLabel* lblTitle;
    QGroupBox* frmeContactInfo;
    QPlainTextEdit* txtAddress;
    QLabel* lblPhone1;
    QLabel* lblPhone2;
    QLabel* lblFax;
    QLabel* lblEmail;
    QLabel* lblURL;
    QGroupBox* frmeContactSummary;
    QLabel* lblLastContact;
    QLabel* lblContactCount;
    QLabel* lblCompanyContacts;
    QLabel* lblBestTime;
    QLabel* lblBestMedium;
    QLabel* Image2; // bell, decoration only
    QLabel* Image1; // red flag: the follow-up marker

    // ---- Controls: the entries ----------------------------------------------------------------------
    KeyedTree* lvwHistory; // one row per entry (key "Hist" & HistKey), then "<New>"
    QGroupBox* frmeHistoryEntry;
    QLineEdit* txtTopic;
    QDateEdit* DTPContact;
    QPlainTextEdit* txtDetails;
    QLineEdit* txtLocation;
    QComboBox* cmbMedium;
    QComboBox* cmbLength;
    QCheckBox* chkDoxGiven;
    QPushButton* cmdAddHistory;
    QPushButton* cmdRemoveHistory;
    QComboBox* cmbReturn;
    QDateEdit* dtpNextCall;
    QComboBox* cmbEventType;
    QPushButton* cmdAddEvent;

    // ---- Controls: mail capture ---------------------------------------------------------------------
    QPushButton* cmdUpdateOutlook; // enabled exactly when outlookPresent
    QPlainTextEdit* txtOLC;
    QProgressBar* pbarImport;
    QLabel* lblWait;

    // ---- Window state -------------------------------------------------------------------------------
    // Slots 1..entryCount hold the entries in list order; slot 0 is never an entry.
    QList<History> historyEntries{History()};
    int entryCount = 0;
    // The chosen list row: 0 none since the window opened, 1..entryCount an entry, entryCount + 1 "<New>".
    int currentEntry = 0;
    bool historyChanged = false; // an entry was added, updated or removed: closing saves
    QString contactEmail1;
    QString contactEmail2;

    // With count 0 loads the contact's entries from the database (one query, in order of contact date and
    // running number); any other count keeps slots 1..count as they are held. Then rebuilds the list.
    void fillHistoryList(int contactKey, int count);
    // Shows the entry of the clicked row in the entry frame; the "<New>" row empties the frame.
    void lvwHistory_ItemClick(QTreeWidgetItem* item);
    // Empties the entry frame for a new entry: contact date today, next call tomorrow.
    void clearEntry();
    // The next-call date follows the contact date.
    void DTPContact_Change();

    // "Update": the entry fields into the chosen entry, or into a new one for the "<New>" row.
    void cmdAddHistory_Click();
    // "Remove": the chosen entry, after a question; never the first entry.
    void cmdRemoveHistory_Click();
    // "Add Event": the calendar, modal, with a new event pre-filled from the entry fields.
    void cmdAddEvent_Click();

    // "Mail Import": the contact's mail of the last days, sent and received, from the PIM mail folders into
    // new entries (nothing is written before the close). The window cannot close while it runs.
    void cmdUpdateOutlook_Click();

    // The entry in slot i, made when first touched.
    History& entry(int i);

public slots:
    // Closing runs the save; a save that failed and is not given up keeps the window open.
    void done(int result) override;

private:
    void buildContactArea();
    void buildEntryArea();
    void Form_Load();
    // The save on close; false when the window must stay open.
    bool Form_Unload();
    // The box shows the text as given, whether or not its list holds it.
    static void showText(QComboBox* box, const QString& text);
    // Adds a line to the mail import report, after what it holds.
    void appendReport(const QString& line);

    ScreenHost* m_host = nullptr;
    int m_contactKey = 0; // the contact whose history this is
    QString m_company;    // and its company
    std::optional<globalZQ::ModalBusyHold> m_busy;
    bool m_capturing = false; // the mail capture runs: closing is refused
};
