#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zqsetup {

// Asks for the install folder, preset to the default one. "Submit" hands the text back in installDir;
// an empty or relative folder is refused and the dialog stays. Closed otherwise, installDir stays empty.
class frmInstallDirectory : public QDialog {
    Q_OBJECT
public:
    explicit frmInstallDirectory(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* txtInstallDir;
    QPushButton* cmdSubmit;

    QString installDir;

    void cmdSubmit_Click();

    // The default install folder: Zarqen in the user's data folder ($XDG_DATA_HOME, absolute, or
    // ~/.local/share).
    static QString defaultFolder();

private:
    void Form_Load();
};

} // namespace zqsetup
