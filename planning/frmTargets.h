#pragma once

#include "planning/CompanyData.h"
#include "planning/TargetMatching.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

class ImageButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QScrollBar;
class QTreeWidget;
class QTreeWidgetItem;
class Target;
class TargetListView;

// The target companies window ("Target Companies"): the seeker's ranked list of companies to work for,
// each with its corporate data, executives, business units and four markers, matched against the
// companies of the database. The list is read when the window opens, edited in memory, and written back
// whole when the window closes.
class frmTargets : public QWidget {
    Q_OBJECT
public:
    explicit frmTargets(QWidget* owner = nullptr);
    ~frmTargets() override;

    // The name comparison of the matching: 1 equal, 2 the same company by the look of it, 0 different.
    int compNames(const QString& a, const QString& b) const;
    QString setInternals(const QVariant& x) const;
    // A click on a row of the list: shows that row's target.
    void lvwTargets_ItemClick(QTreeWidgetItem* item);
    // Shows the target of a row: its text and its number 1 .. (the "<New>" row is the number of targets
    // + 1). A number past the list does nothing.
    void itmSelect(const QString& name, int index);
    int msgE(const QString& text, int style = 0, const QString& title = QString());

    // The commands.
    void updateTarget();
    void removeTarget();
    void saveAndClose();
    void cmdWebFill_Click();
    // How long a web fill may take, in milliseconds.
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }

    const QList<std::shared_ptr<Target>>& targets() const { return targetList; }
    QString currentTargetName;
    int currentTargetIndex = 0;
    // The data of the last web fill, kept until the window closes.
    std::optional<CompanyData> companyDataDoc;

    TargetListView* lvwTargets;
    QLineEdit* txtCompany;
    QLineEdit* txtBusiness;
    QComboBox* cmbIndustry;
    QComboBox* cmbSector;
    QComboBox* cmbType;
    QLineEdit* txtEmployees;
    QLineEdit* txtSales;
    QCheckBox* chkPublic;
    QLineEdit* txtTargetURL;
    QLabel* lblURL;
    QLineEdit* txtRank;
    QScrollBar* fsbar;
    QLabel* imgNewData;
    QLabel* imgFindContact;
    QLabel* imgFollowUp;
    QLabel* imgPriority;
    QTreeWidget* lvwExecs;
    ImageButton* cmdExecAdd;
    ImageButton* cmdExecDel;
    QTreeWidget* lvwUnits;
    ImageButton* cmdUnitAdd;
    ImageButton* cmdUnitDel;
    QPushButton* cmdWebFill;
    ImageButton* cmdModifyTarget1;
    ImageButton* cmdRemove1;
    ImageButton* cmdSavenClose1;

signals:
    // A web fill has ended, with the fields filled and stored or with a message.
    void webFillDone(bool filled);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildList();
    void buildFields();
    void buildPeople();
    void buildCommands();
    void fillCombos();
    void Form_Load();

    void fillTargetList();
    void clearTargetFields();
    void moveTargetRank(int from, int to);
    void fsbar_Change(int value);
    void lvwTargets_OLEDragDrop(QTreeWidgetItem* row);
    bool targetIsCurrent() const;
    // The four markers as stored: "1" for a bordered image, "0" else.
    QString flagsText() const;
    void showFlags(const QString& flags);
    QList<QLabel*> flagImages() const;
    void addExecutive(const QString& text);
    void cmdExecAdd_Click();
    void cmdUnitAdd_Click();
    void syncTarget(int index);

    void webFillFinished(const QString& company);
    void fillFromCompanyData(const CompanyData& data);

    QList<std::shared_ptr<Target>> targetList;
    TargetMatching m_matching;
    // The list could not be read: the window writes nothing when it closes.
    bool m_readFailed = false;
    QNetworkAccessManager* m_net = nullptr;
    QNetworkReply* m_reply = nullptr;
    QByteArray m_replyBody;
    bool m_replyTooLarge = false;
    int m_transferTimeoutMs = 15000;
};
