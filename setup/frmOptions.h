#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace zqsetup {

// The install options. Only "Install Help Files" changes the install; "Install Database Samples" is
// handed to the database step, which does not use it. Closed without Continue, both choices stay false.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* owner = nullptr);

    QGroupBox* frmeOptions;
    QCheckBox* chkInstallAll;
    QCheckBox* chkZQN;
    QCheckBox* chkHelp;
    QCheckBox* chkDatabase;
    QCheckBox* chkDocumentation;
    QCheckBox* chkSamples;
    QCheckBox* chkDictionaries;
    QCheckBox* chkOtherSamples;
    QPushButton* cmdAccept;

    bool optHelp = false;
    bool optSamples = false;

    // "Full Install" ticked ticks the seven others, disabled ones too; unticked it changes nothing.
    void chkInstallAll_Click();
    void cmdAccept_Click();

private:
    void Form_Load();
};

} // namespace zqsetup
