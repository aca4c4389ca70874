#pragma once

#include "data/CsvFile.h"
#include "data/OutAddress.h"
#include "data/OutCompany.h"
#include "data/OutContact.h"

#include <QHash>
#include <QIcon>

#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class dataZQ;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTreeWidgetItem;
class ScreenHost;
class StagingList;
namespace platform {
struct PimContact;
}

// The contact import window: contacts and companies come in from the PIM folder, from comma-separated
// text files whose fields the user maps to the database's columns, and from the program's own XML files.
// The program keeps one instance for the whole run (globalZQ::importForm); closing it only hides it, so
// its gateway, the loaded records and the maps survive, and every showing runs Form_Load again.
class frmImport : public QWidget {
    Q_OBJECT
public:
    // host: the main window, which shows its company screen after a staged import.
    explicit frmImport(QWidget* owner = nullptr, ScreenHost* host = nullptr);
    ~frmImport() override;

    // ---- Window and source choice -------------------------------------------------------------------
    void Form_Load();
    void cmbInputSource_Click();
    void cmdDialog_Click();
    void cmdLoadImport_Click();

    // ---- Comma-separated files and the field mapping ------------------------------------------------
    // Reads the file into textRecords and sets the scroll range; false (with a message, nothing changed)
    // when the file cannot be read or holds no line.
    bool loadTextFile(const QString& path);
    void fillRecordFields();
    // The record list's entry of a field (numbered from 1) of the record on show.
    QString fieldEntry(int field) const;
    void HScroll1_Change();
    void lstFld_Click();
    // The field number mapped to the column of the table, 0 when none.
    int showMapping(const QString& table, const QString& column);
    void cmdMapField_Click();
    void cmdMap_Click();
    // Stores records first to last (both inside the loaded records) and shows the closing message.
    void importMappedRecords(int first, int last);

    // ---- Other sources ------------------------------------------------------------------------------
    // Merges the XML file of txtFile behind the progress pop-up; true when the import succeeded.
    bool importXmlFile();
    // The direct import of the PIM folder's contacts: a question per contact, and the accepted ones
    // stored; true when every accepted contact was stored.
    bool importOutlookDirect();

    // ---- Staging lists of the PIM folder's contacts -------------------------------------------------
    // Reads the folder and lists the contacts and companies the database does not hold yet.
    void cmdLoadOut_Click();
    // Inverts every mark in both lists.
    void cmdSelectAll_Click();
    // Toggle the mark of the list's selected row.
    void lvwContacts_Click();
    void lvwCompanies_Click();
    // Stores the marked contact rows, then closes and shows the main window's company screen.
    void cmdImportList_Click();

    // ---- Member data (kept while the window is closed) ----------------------------------------------
    std::unique_ptr<dataZQ> importData;
    CsvFile::Records textRecords;
    CsvFile::Record currentRecord;
    int currentRecordIndex = 0;
    QStringList addressMap, contactMap, companyMap;
    // The staging records of the latest load; element n belongs to its n-th entry (0 is never used).
    std::vector<OutAddress> outCompanyAddresses;
    std::vector<OutCompany> outCompanies;
    std::vector<OutAddress> outContactAddresses;
    std::vector<OutContact> outContacts;
    // The pictures of the staging lists: "chk", "unsel", "select".
    QHash<QString, QIcon> ImageList1;
    // One step of the XML import's progress bar pauses this long.
    int stepPauseMs = 10;

    // ---- Controls -----------------------------------------------------------------------------------
    QLabel* Label1;
    QComboBox* cmbInputSource;
    QPushButton* cmdLoadImport;
    QLineEdit* txtFile;
    QPushButton* cmdDialog;
    QProgressBar* pbImport;
    QGroupBox* frmeMSOutlook; // holds the PIM staging lists
    QGroupBox* frmeParse;
    QLineEdit* txtRecordSet;
    QLabel* Label5;
    QPushButton* cmdMap;
    QRadioButton* optRow;
    QRadioButton* optCol;
    QLabel* Label6;
    QLineEdit* txtTotalNum;
    QLabel* Label2;
    QLineEdit* txtTable;
    QLabel* Label3;
    QLineEdit* txtField;
    QLabel* Label4;
    QLineEdit* txtCount;
    QListWidget* lstFld;
    QListWidget* lstImport;
    QLineEdit* txtRec;
    QScrollBar* HScroll1;
    QPushButton* cmdMapField;
    StagingList* lvwContacts;
    StagingList* lvwCompanies;
    QPushButton* cmdLoadOut;
    QPushButton* cmdSelectAll;
    QLabel* Label7;
    QPushButton* cmdImportList;

    static inline const QString kLoading = QStringLiteral("Loading, Please Wait");

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildSource();
    void buildParseFrame();
    void buildStagingLists();
    // Stages entry n of a load and lists what is new; sets *problem when its row cannot be listed.
    struct Seen;
    void stageEntry(const platform::PimContact& entry, int n, Seen& seen, QString* problem);
    static void toggleMark(StagingList* list);
    void log(const QString& line);
    QStringList* mapOf(const QString& table);
    int msg(const QString& text, int style = 0);

    ScreenHost* m_host = nullptr;
};
