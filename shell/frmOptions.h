#pragma once

#include "data/globalZQ.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The options window ("Options"): every setting that has a control, the list of company categories,
// the database reset and the way to the maintenance window. "OK" writes every setting back; categories
// are written to the database as soon as they are added or removed. modalBusy is held while the window
// is open, so no reminder pops up meanwhile.
class frmOptions : public QWidget {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* owner = nullptr);
    ~frmOptions() override;

    // File locations.
    QLineEdit* txtPDFViewer;
    QPushButton* cmdBrowsePDF;
    QLineEdit* txtTextViewer;
    QPushButton* cmdBrowseText;
    QLineEdit* txtWordViewer;
    QPushButton* cmdBrowseWordViewer;
    QLineEdit* txtAlarmFile;
    QPushButton* cmdAlarmfileBrowse;
    QLineEdit* txtDefaultCompany;
    QPushButton* cmdBrowseCompanyTemplate;
    QLineEdit* txtDefaultPosition;
    QPushButton* cmdBrowsePositionTemplate;
    // Text evaluation.
    QCheckBox* chkAction;
    QCheckBox* chkCritical;
    QCheckBox* chkQuant;
    QCheckBox* chkOccupation;
    QCheckBox* chkPosition;
    QLineEdit* txtPosThresh;
    QCheckBox* chkDetailStats;
    QCheckBox* chkStatistics;
    // Categories.
    QListWidget* lstCategories;
    QLineEdit* txtCategory;
    QPushButton* cmdAddCat;
    QPushButton* cmdDeleteCat;
    // Scheduling and mail.
    QLineEdit* txtTimeDelta;
    QLineEdit* txtDateDelta;
    QComboBox* cmbTimeFreq;
    QLineEdit* txtMailImport;
    QLineEdit* txtOLMailImport;
    // Logging, events, general, targets.
    QCheckBox* chkExecLog;
    QCheckBox* chkCompEvents;
    QCheckBox* chkStoreOutlook;
    QPushButton* Command1;
    QCheckBox* chkScrnGraphics;
    QCheckBox* chkAutosave;
    QCheckBox* chkResetData;
    QCheckBox* chkDebugToggle;
    QLabel* Image1;
    QCheckBox* chkTargetMatching;
    QLineEdit* Text1;
    QLineEdit* txtCompanyDataServer; // the web fill's company data server
    QPushButton* cmdAccept;
    QPushButton* cmdCancel;

    bool resetRequested = false;
    int categoryCount = 0;
    QStringList categoryNames; // as loaded or saved

    void cmdAccept_Click();
    void cmdAddCat_Click();
    void cmdDeleteCat_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFileLocations();
    void buildTestOptions();
    void buildCategories();
    void buildScheduling();
    void buildOthers();
    void Form_Load();
    void Form_Unload();
    void chkResetData_Click(bool checked);
    void chkStatistics_Click(bool checked);
    void Command1_Click();
    void browse(QLineEdit* box, const QString& title, const QString& filter);
    // The reset after its second question; false when the window is to stay open.
    bool resetDatabase();

    std::optional<globalZQ::ModalBusyHold> m_busy; // from the end of loading to the unload
    bool m_unloaded = false;
};
