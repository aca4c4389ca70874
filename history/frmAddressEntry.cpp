#include "history/frmAddressEntry.h"

#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "shell/FormBuilder.h"
#include "shell/ImageButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace FormBuilder;

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

frmAddressEntry::frmAddressEntry(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAddressEntry"));
    setWindowTitle(QStringLiteral("Contact Address Entry"));
    setFixedSize(352, 440);

    txtEAddress = textArea(this, "txtEAddress", QRect(12, 12, 328, 60),
                           QStringLiteral("Address, Double-click to open Fast Parser"));
    txtEAddress->setTabChangesFocus(true);
    txtECity = textBox(this, "txtECity", QRect(12, 80, 150, 26));
    caption(this, "lblComma", QStringLiteral(","), QRect(164, 80, 8, 26));
    txtEState = textBox(this, "txtEState", QRect(174, 80, 74, 26));
    txtEZip = textBox(this, "txtEZip", QRect(254, 80, 86, 26));
    const struct {
        const char* label;
        QLineEdit** box;
        const char* name;
        const char* toolTip;
    } rows[] = {
        {"Nation", &txtCountry, "txtCountry", ""}, {"EMail", &txtEEM1, "txtEEM1", ""},
        {"EMail", &txtEEM2, "txtEEM2", ""},        {"URL", &txtEURL1, "txtEURL1", "Individual URL page"},
        {"URL", &txtEURL2, "txtEURL2", ""},        {"Phone", &txtEP1, "txtEP1", ""},
        {"Phone", &txtEP2, "txtEP2", ""},          {"Phone", &txtEP3, "txtEP3", ""},
        {"Fax", &txtEFax, "txtEFax", ""},
    };
    int top = 114;
    for (const auto& row : rows) {
        caption(this, "", QString::fromLatin1(row.label), QRect(12, top, 56, 26));
        *row.box = textBox(this, row.name, QRect(72, top, 268, 26), QString::fromLatin1(row.toolTip));
        top += 30;
    }
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(QRect(12, 394, 90, 36));
    cmdClear1 = imageButton(this, "cmdClear1", QStringLiteral("clear"), QStringLiteral("Clear"),
                            QRect(166, 390, 84, 40), QStringLiteral("Clear Address Entries"));
    cmdSave1 = imageButton(this, "cmdSave1", QStringLiteral("save"), QStringLiteral("Save"),
                           QRect(256, 390, 84, 40), QStringLiteral("Save Address Entries"));

    connect(txtEAddress, &QPlainTextEdit::textChanged, this, [] { globalZQ::addressChanged = true; });
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddressEntry::reject);
    connect(cmdClear1, &ImageButton::released, this, &frmAddressEntry::clearFields);
    connect(cmdSave1, &ImageButton::released, this, &frmAddressEntry::saveAddress);
}

int frmAddressEntry::exec() {
    Form_Load();
    return QDialog::exec();
}

void frmAddressEntry::Form_Load() {
    using namespace globalZQ;
    clearFields();
    dataZQ& db = globalZQ::data();
    // The contact's address is the row its own Contact row names; a namesake's is never taken.
    currentAddressKey = 0;
    if (!entryContactName.isEmpty() && entryContactName != QLatin1String("<New>") && currentContactKey != 0)
        if (RecordsetPtr contact = db.getContactDataByKey(currentContactKey); contact && !contact->eof())
            currentAddressKey = contact->nzInt(QStringLiteral("AddressKey"));
    if (currentAddressKey == 0) return;
    RecordsetPtr row = db.getAddress(currentAddressKey);
    if (!row || row->isEmpty()) return;
    row->moveFirst();
    const auto field = [&row](const char* name) { return row->nzText(QString::fromLatin1(name)); };
    txtEAddress->setPlainText(field("Address1") + QLatin1Char('\n') + field("Address2"));
    const QPair<QLineEdit*, const char*> boxes[] = {
        {txtECity, "City"},  {txtEState, "State"}, {txtEZip, "Zip"},   {txtCountry, "Country"},
        {txtEP1, "Phone1"},  {txtEP2, "Phone2"},   {txtEP3, "Phone3"}, {txtEFax, "Fax"},
        {txtEEM1, "Email1"}, {txtEEM2, "Email2"},  {txtEURL1, "URL1"}, {txtEURL2, "URL2"},
    };
    for (const auto& [box, column] : boxes)
        box->setText(field(column));
}

void frmAddressEntry::clearFields() {
    txtEAddress->clear();
    for (QLineEdit* box : {txtECity, txtEState, txtEZip, txtEP1, txtEP2, txtEP3, txtEFax, txtEEM1, txtEEM2,
                           txtEURL1, txtEURL2})
        box->clear();
}

void frmAddressEntry::saveAddress() {
    using namespace globalZQ;
    // The box's lines are kept with CR LF between them; the first line is Address1, the rest Address2.
    const QString address = txtEAddress->toPlainText().replace(QLatin1Char('\n'), kCrLf);
    const qsizetype lineBreak = address.indexOf(kCrLf);
    const QString line1 = lineBreak < 0 ? address : address.left(lineBreak);
    const QString line2 = lineBreak < 0 ? QString() : address.mid(lineBreak + 2);
    if (!globalZQ::data().execQuery(
            QStringLiteral("Update Address  set Address1=?, Address2=?, City=?, State=?, Zip=?, Country=?, "
                           "Phone1=?, Phone2=?, Phone3=?, Fax=?, Email1=?, Email2=?, URL1=?, URL2=? "
                           "WHERE AddressKey=?"),
            {line1, line2, txtECity->text(), txtEState->text(), txtEZip->text(), txtCountry->text(),
             txtEP1->text(), txtEP2->text(), txtEP3->text(), txtEFax->text(), txtEEM1->text(),
             txtEEM2->text(), txtEURL1->text(), txtEURL2->text(), currentAddressKey}))
        return;
    savedAddress = address;
    savedCity = txtECity->text();
    savedState = txtEState->text();
    savedZip = txtEZip->text();
    savedPhone1 = txtEP1->text();
    savedPhone2 = txtEP2->text();
    savedPhone3 = txtEP3->text();
    savedFax = txtEFax->text();
    savedEmail1 = txtEEM1->text();
    savedEmail2 = txtEEM2->text();
    savedUrl1 = txtEURL1->text();
    savedUrl2 = txtEURL2->text();
    addressChanged = true;
    savedAddressKey = currentAddressKey;
    accept();
}

void frmAddressEntry::reject() {
    globalZQ::addressChanged = false;
    QDialog::reject();
}
