#include "history/frmAutoParse.h"

#include "shell/FormBuilder.h"

#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace FormBuilder;

frmAutoParse::frmAutoParse(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAutoParse"));
    setWindowTitle(QStringLiteral("Fast Data Parsing"));
    setFixedSize(560, 400);

    caption(this, "Label11", QStringLiteral("Current Data"), QRect(12, 8, 256, 20));
    txtCurrent = textArea(this, "txtCurrent", QRect(12, 30, 256, 310));

    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    txtAddress =
        textArea(this, "txtAddress", QRect(284, 30, 264, 52), QStringLiteral("Address, cut and paste"));
    txtAddress->setFont(courier);
    txtCity = textBox(this, "txtCity", QRect(284, 86, 130, 24));
    txtState = textBox(this, "txtState", QRect(418, 86, 50, 24));
    txtZip = textBox(this, "txtZip", QRect(472, 86, 76, 24));
    const struct {
        const char* label;
        QLineEdit** box;
        const char* name;
        const char* toolTip;
    } rows[] = {
        {"Phone", &txtP1, "txtP1", "Phone number"},
        {"Phone", &txtP2, "txtP2", "Phone number"},
        {"Phone", &txtP3, "txtP3", "Phone number"},
        {"Fax", &txtFax, "txtFax", "Fax number"},
        {"Email", &txtEm1, "txtEm1", "Email Address"},
        {"Email", &txtEm2, "txtEm2", "Second Email Address"},
        {"URL1", &txtURL1, "txtURL1", ""},
        {"URL2", &txtURL2, "txtURL2", ""},
    };
    int top = 114;
    for (const auto& row : rows) {
        caption(this, "", QString::fromLatin1(row.label), QRect(284, top, 44, 24));
        *row.box = textBox(this, row.name, QRect(332, top, 216, 24), QString::fromLatin1(row.toolTip));
        top += 28;
    }
    for (QLineEdit* box :
         {txtCity, txtState, txtZip, txtP1, txtP2, txtP3, txtFax, txtEm1, txtEm2, txtURL1, txtURL2})
        box->setFont(courier);

    cmdSave = pushButton(this, "cmdSave", QStringLiteral("Save"), QRect(284, 356, 84, 30));
    cmdMerge = pushButton(this, "cmdMerge", QStringLiteral("Merge"), QRect(374, 356, 84, 30));
    cmdDiscard = pushButton(this, "cmdDiscard", QStringLiteral("Discard"), QRect(464, 356, 84, 30));
    connect(cmdSave, &QPushButton::clicked, this, [this] { choose(1); });
    connect(cmdMerge, &QPushButton::clicked, this, [this] { choose(2); });
    connect(cmdDiscard, &QPushButton::clicked, this, [this] { choose(3); });
}

void frmAutoParse::choose(int result) {
    parseResult = result;
    accept();
}

void frmAutoParse::done(int result) {
    QString address = txtAddress->toPlainText();
    address.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    parsedAddress = address;
    parsedCity = txtCity->text();
    parsedState = txtState->text();
    parsedZip = txtZip->text();
    parsedPhone1 = txtP1->text();
    parsedPhone2 = txtP2->text();
    parsedPhone3 = txtP3->text();
    parsedFax = txtFax->text();
    parsedEmail1 = txtEm1->text();
    parsedEmail2 = txtEm2->text();
    parsedUrl1 = txtURL1->text();
    parsedUrl2 = txtURL2->text();
    QDialog::done(result);
}
