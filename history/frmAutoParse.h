#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The address and business-card parser: sorts text into twelve address fields. The caller puts its
// current data into txtCurrent, shows the window modally and, when it returns, reads the user's choice
// (parseResult) and the twelve result boxes as they were at closing. The window changes no record.
class frmAutoParse : public QDialog {
    Q_OBJECT
public:
    explicit frmAutoParse(QWidget* owner);

    // 1 Save (replace every field), 2 Merge (fill the empty fields), 3 Discard; 0 when the window was
    // closed without one of these.
    int parseResult = 0;
    // The result boxes at closing; the address's lines joined by CR LF.
    QString parsedAddress, parsedCity, parsedState, parsedZip, parsedPhone1, parsedPhone2, parsedPhone3,
        parsedFax, parsedEmail1, parsedEmail2, parsedUrl1, parsedUrl2;

    QPlainTextEdit* txtCurrent;
    QPlainTextEdit* txtAddress;
    QLineEdit* txtCity;
    QLineEdit* txtState;
    QLineEdit* txtZip;
    QLineEdit* txtP1;
    QLineEdit* txtP2;
    QLineEdit* txtP3;
    QLineEdit* txtFax;
    QLineEdit* txtEm1;
    QLineEdit* txtEm2;
    QLineEdit* txtURL1;
    QLineEdit* txtURL2;
    QPushButton* cmdSave;
    QPushButton* cmdMerge;
    QPushButton* cmdDiscard;

    void done(int result) override;

private:
    void choose(int result);
};
