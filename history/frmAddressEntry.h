#pragma once

#include "history/AddressBoxes.h"

#include <QDialog>
#include <QString>

class ImageButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Recordset;

// The address entry dialog: edits the Address row of the contact shown on the contact screen. The
// caller sets the entry values, shows the dialog modally and reads the saved values afterwards. Save
// writes the row (for a contact without one there is nothing to write: the values go back to the
// caller only), sets addressChanged and closes; Cancel and the close box clear addressChanged.
class frmAddressEntry : public QDialog {
    Q_OBJECT
public:
    explicit frmAddressEntry(QWidget* owner);

    // In: the contact selector's text ("" or "<New>": no stored contact) and the name boxes.
    QString entryContactName;
    QString entryFirstName;
    QString entryLastName;
    // Out, after Save: currentAddressKey at the save, and the twelve address boxes as typed by place
    // (CardParser::Place; the address lines joined by CR LF). Empty until Save.
    int savedAddressKey = 0;
    CardParser::Places saved;

    QPlainTextEdit* txtEAddress;
    QLineEdit* txtECity;
    QLineEdit* txtEState;
    QLineEdit* txtEZip;
    QLineEdit* txtCountry;
    QLineEdit* txtEEM1;
    QLineEdit* txtEEM2;
    QLineEdit* txtEURL1;
    QLineEdit* txtEURL2;
    QLineEdit* txtEP1;
    QLineEdit* txtEP2;
    QLineEdit* txtEP3;
    QLineEdit* txtEFax;
    QPushButton* cmdFastParser;
    QPushButton* cmdSetCompany;
    QLabel* lblURL1C;
    QLabel* lblURL2C;
    QPushButton* cmdCancel;
    ImageButton* cmdClear1;
    ImageButton* cmdSave1;

    int exec() override;

    // Empties the twelve address boxes (the nation box keeps its text).
    void clearFields();
    // Writes the row and closes; a statement the database refuses is reported and the dialog stays open.
    void saveAddress();
    // Sends the boxes through the parser window and takes back what its Save or Merge hands over.
    void txtEAddress_DblClick();
    // After a Yes, sets the boxes to the address of the company named on the contact screen.
    void cmdSetCompany_Click();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    // Shows an Address row: the address box from Address1 and Address2, each line box from its column;
    // with keepWhereEmpty a line box whose column is empty keeps its text.
    void showAddressRow(const Recordset& row, bool keepWhereEmpty);

    AddressBoxes m_boxes; // the twelve address boxes (the nation box is not one of them)
};
