#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextBrowser;

// The licence agreement: shows eula.dat from the program folder and asks the user to accept it.
// "I Agree" sets eulaAccepted to 1, "Cancel" to 0; closing the window otherwise leaves it as it was.
class frmEULA : public QDialog {
    Q_OBJECT
public:
    explicit frmEULA(QWidget* owner = nullptr);

    QTextBrowser* rtfEula;
    QPushButton* cmdCancel;
    QLabel* Label1;
    QPushButton* cmdIread;

    // Loads eula.dat (Qt rich text) into a text browser; false, with a notice in the browser, when the
    // file cannot be read. The About box shows the same file.
    static bool loadAgreement(QTextBrowser* browser);

private:
    void cmdIread_Click();
    void cmdCancel_Click();
};
