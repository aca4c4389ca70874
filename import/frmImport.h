#pragma once

#include "data/CsvFile.h"

#include <QStringList>
#include <QWidget>
#include <memory>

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

// The contact import window: contacts and companies come in from the PIM folder, from comma-separated
// text files whose fields the user maps to the database's columns, and from the program's own XML files.
// The program keeps one instance for the whole run (globalZQ::importForm); closing it only hides it, so
// its gateway, the loaded records and the maps survive, and every showing runs Form_Load again.
class frmImport : public QWidget {
    Q_OBJECT
public:
    explicit frmImport(QWidget* owner = nullptr);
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
    // The direct import of the PIM folder's contacts; true when it stored them.
    bool importOutlookDirect();

    // ---- Member data (kept while the window is closed) ----------------------------------------------
    std::unique_ptr<dataZQ> importData;
    CsvFile::Records textRecords;
    CsvFile::Record currentRecord;
    int currentRecordIndex = 0;
    QStringList addressMap, contactMap, companyMap;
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

    static inline const QString kLoading = QStringLiteral("Loading, Please Wait");

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildSource();
    void buildParseFrame();
    QStringList* mapOf(const QString& table);
    int msg(const QString& text, int style = 0);
};
