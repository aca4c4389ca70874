#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zqsetup {

// The licence agreement of the setup tool: Eula.txt from the tool's folder, shown whole. "I Agree" sets
// basCommon::eulaAccepted, "Cancel" clears it; closing the window otherwise leaves it as the caller set
// it (cleared). Without a readable, non-empty Eula.txt there is nothing to agree to: "I Agree" stays
// disabled.
class frmEULA : public QDialog {
    Q_OBJECT
public:
    frmEULA(const QString& toolFolder, QWidget* owner = nullptr);

    QLabel* Label2;
    QLabel* Label1;
    QPlainTextEdit* txtEULA;
    QPushButton* cmdIread;
    QPushButton* cmdCancel;

    void cmdIread_Click();
    void cmdCancel_Click();

private:
    void Form_Load();

    QString m_toolFolder;
};

} // namespace zqsetup
