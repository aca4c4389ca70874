#pragma once

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The maintenance window ("Maintenance"): shows and counts the error log, deletes it, and removes the
// Address rows that no company and no contact uses.
class frmPreferences : public QDialog {
    Q_OBJECT
public:
    explicit frmPreferences(QWidget* owner = nullptr);

    QPushButton* ClearLog;
    QPushButton* cmdViewLog;
    QPushButton* cmdDelStatus;
    QCheckBox* chkClearAddress;
    QCheckBox* chkClearPosition;
    QDateEdit* dtpClearPosition;
    QPushButton* cmdGarbage;
    QLabel* Label2;
    QLineEdit* txtErrCount;
    QPlainTextEdit* txtLog;

    // The most error entries the view shows.
    static constexpr int kMaxErrors = 100;

    void cmdViewLog_Click();
    void ClearLog_Click();
    void cmdGarbage_Click();

private:
    void Form_Load();
    int msgE(const QString& text);
};
