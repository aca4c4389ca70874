#pragma once

#include "data/globalZQ.h"
#include "history/AddressBoxes.h"
#include "history/CardParser.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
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

    static constexpr const char* kAreaCodeFile = "areacodes.zqd";

    // 1 Save (replace every field), 2 Merge (fill the empty fields), 3 Discard; 0 when the window was
    // closed without one of these.
    int parseResult = 0;
    // The result boxes at closing by place (CardParser::Place); the address's lines joined by CR LF.
    CardParser::Places parsed;

    QLabel* Label1;
    QPlainTextEdit* txtBizCard;
    QPushButton* cmdVerify;
    QLabel* Label11;
    QPlainTextEdit* txtCurrent;
    QLabel* Label2;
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

    // The current data a caller sends: address, CR LF, city ", " state "  " zip, CR LF, then the phones,
    // fax, e-mail and web addresses (rest: city, state, zip and these eight), each followed by CR LF.
    static QString currentData(const QString& address, const QStringList& rest);

    QString getAreaCode(const QString& phone) const { return CardParser::getAreaCode(phone); }
    QString getAreaCodeState(const QString& code) const { return m_parser.getAreaCodeState(code); }
    QString getAreaCodefromState(const QString& state) const { return m_parser.getAreaCodefromState(state); }
    bool chkAreaCode(const QString& phone1, const QString& phone2) const {
        return CardParser::chkAreaCode(phone1, phone2);
    }

    void cmdVerify_Click();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildResultFrame();
    void choose(int result);

    CardParser m_parser;
    AddressBoxes m_boxes; // the twelve result boxes
    bool m_tableRead = false;
    bool m_told = false;
    std::optional<globalZQ::ModalBusyHold> m_busy;
};
