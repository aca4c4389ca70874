/*
 * Builds the address dialog and moves its values between the boxes, the contact's Address row and
 * the card parser window. exec loads the row before it shows the dialog, so the caller must have
 * set entryContactName and the global currentContactKey by then. m_boxes reaches the boxes by
 * their CardParser place, and loading, merging and saving loop over those places, while the nation
 * box is handled apart. The global currentAddressKey, set by the load, decides which row a save
 * writes.
 */
#include "history/frmAddressEntry.h"

#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/frmAutoParse.h"
#include "shell/FormBuilder.h"
#include "shell/ImageButton.h"
#include "shell/msgE.h"
#include "shell/openUrl.h"

#include <QEvent>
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
    setFixedSize(352, 504);

    cmdFastParser = pushButton(this, "cmdFastParser", QStringLiteral("Fast Parser"), QRect(12, 8, 328, 28));
    txtEAddress = textArea(this, "txtEAddress", QRect(12, 42, 328, 60),
                           QStringLiteral("Address, Double-click to open Fast Parser"));
    txtEAddress->setTabChangesFocus(true);
    // A text edit receives its mouse events on the viewport, so a filter on txtEAddress itself
    // would not see the double-click.
    txtEAddress->viewport()->installEventFilter(this);
    txtECity = textBox(this, "txtECity", QRect(12, 108, 150, 26));
    caption(this, "lblComma", QStringLiteral(","), QRect(164, 108, 8, 26));
    txtEState = textBox(this, "txtEState", QRect(174, 108, 74, 26));
    txtEZip = textBox(this, "txtEZip", QRect(254, 108, 86, 26));
    // Each row holds the address of a member pointer, and the loop below stores the new box
    // through it. The loop must therefore run before m_boxes and the connections use those
    // members.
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
    // Nine rows 30 apart put the last one at 142 + 8 * 30 = 382; it ends at 408, just above the
    // Merge Company button at 416.
    int top = 142;
    for (const auto& row : rows) {
        const QRect place(12, top, 56, 26);
        if (row.box == &txtEURL1 || row.box == &txtEURL2) {
            // The web address labels are links that open their box's address.
            QLabel* link =
                caption(this, row.box == &txtEURL1 ? "lblURL1C" : "lblURL2C",
                        QStringLiteral("<a href=\"#\">URL</a>"), place, QStringLiteral("Click to Open URL"));
            (row.box == &txtEURL1 ? lblURL1C : lblURL2C) = link;
        } else {
            caption(this, "", QString::fromLatin1(row.label), place);
        }
        *row.box = textBox(this, row.name, QRect(72, top, 268, 26), QString::fromLatin1(row.toolTip));
        top += 30;
    }
    cmdSetCompany =
        pushButton(this, "cmdSetCompany", QStringLiteral("Merge Company"), QRect(12, 416, 328, 28),
                   QStringLiteral("Loads in company address data for individual contact"));
    cmdCancel = pushButton(this, "cmdCancel", QStringLiteral("Cancel"), QRect(12, 458, 90, 36));
    cmdClear1 = imageButton(this, "cmdClear1", QStringLiteral("clear"), QStringLiteral("Clear"),
                            QRect(166, 454, 84, 40), QStringLiteral("Clear Address Entries"));
    cmdSave1 = imageButton(this, "cmdSave1", QStringLiteral("save"), QStringLiteral("Save"),
                           QRect(256, 454, 84, 40), QStringLiteral("Save Address Entries"));
    // The boxes are listed in the order of their places, City to Url2, which is not their order on
    // screen. The loops by place and the column order of the UPDATE in saveAddress rely on it.
    m_boxes = AddressBoxes(txtEAddress, {txtECity, txtEState, txtEZip, txtEP1, txtEP2, txtEP3, txtEFax,
                                         txtEEM1, txtEEM2, txtEURL1, txtEURL2});

    // This also fires when code fills the box, as on loading, so the flag means little while the
    // dialog is open. The way out settles it: saveAddress sets it and reject clears it.
    connect(txtEAddress, &QPlainTextEdit::textChanged, this, [] { globalZQ::addressChanged = true; });
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddressEntry::reject);
    connect(cmdClear1, &ImageButton::released, this, &frmAddressEntry::clearFields);
    connect(cmdSave1, &ImageButton::released, this, &frmAddressEntry::saveAddress);
    connect(cmdFastParser, &QPushButton::clicked, this, &frmAddressEntry::txtEAddress_DblClick);
    connect(cmdSetCompany, &QPushButton::clicked, this, &frmAddressEntry::cmdSetCompany_Click);
    connect(lblURL1C, &QLabel::linkActivated, this, [this] { openUrl(this, txtEURL1->text()); });
    connect(lblURL2C, &QLabel::linkActivated, this, [this] { openUrl(this, txtEURL2->text()); });
}

bool frmAddressEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtEAddress->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        txtEAddress_DblClick();
        // The event stops here, so the text edit does not also select the word under the mouse
        // once the parser window has closed.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Serves both the double-click and the Fast Parser button. The parser window runs modally on the
// stack, so its parseResult and parsed are read before this method ends. Result 1 overwrites every
// box, 2 fills only empty ones, and any other result leaves the boxes alone.
void frmAddressEntry::txtEAddress_DblClick() {
    frmAutoParse parser(this);
    parser.txtCurrent->setPlainText(frmAutoParse::currentData(m_boxes.addressText(), m_boxes.lineTexts()));
    parser.exec();
    const int result = parser.parseResult;
    if (result != 1 && result != 2) return;
    // Merge fills the boxes the record leaves empty; the address box counts as empty up to a bare
    // line break.
    if (result == 1 || m_boxes.addressText().size() < 2)
        m_boxes.setText(CardParser::Address, parser.parsed[CardParser::Address]);
    // On a merge a City box holding "Boston" stays as it is, while an empty Zip box takes the
    // parsed value, even if that is empty too.
    for (int place = CardParser::City; place <= CardParser::Url2; ++place)
        if (result == 1 || m_boxes.line(place)->text().isEmpty())
            m_boxes.setText(place, parser.parsed[place]);
}

// Only the boxes change here. currentAddressKey still names the contact's own row, so a later Save
// copies the company's values into that row and leaves the company's address untouched.
void frmAddressEntry::cmdSetCompany_Click() {
    if (msgE(this, QStringLiteral("Reset Address to company data?"), 4) != 6) return;
    dataZQ& db = globalZQ::data();
    // The company named on the contact screen; without a stored company or address nothing changes.
    if (db.getCompanyKey(globalZQ::currentCompany, true) == 0) return;
    RecordsetPtr company = db.getCompany(globalZQ::currentCompany);
    if (!company || company->isEmpty()) return;
    company->moveFirst();
    const int addressKey = company->nzInt(QStringLiteral("AddressKey"));
    // A key of 0 means that the company's row names no address.
    if (addressKey == 0) return;
    RecordsetPtr row = db.getAddress(addressKey);
    if (!row || row->isEmpty()) return;
    row->moveFirst();
    showAddressRow(*row, true);
}

void frmAddressEntry::showAddressRow(const Recordset& row, bool keepWhereEmpty) {
    // The address box is replaced whatever keepWhereEmpty says. With both columns empty it
    // receives a single line break, not an empty text.
    txtEAddress->setPlainText(row.nzText(QStringLiteral("Address1")) + QLatin1Char('\n') +
                              row.nzText(QStringLiteral("Address2")));
    for (int place = CardParser::City; place <= CardParser::Url2; ++place)
        if (const QString value = row.nzText(AddressBoxes::column(place));
            !keepWhereEmpty || !value.isEmpty())
            m_boxes.line(place)->setText(value);
}

// Loading hangs on this override, so opening the dialog with show() or open() would leave the
// boxes unfilled.
int frmAddressEntry::exec() {
    Form_Load();
    return QDialog::exec();
}

void frmAddressEntry::Form_Load() {
    using namespace globalZQ;
    // Clearing comes first because each early return below leaves the boxes as they are; otherwise
    // the address of the contact shown before would remain.
    clearFields();
    dataZQ& db = globalZQ::data();
    // The contact's address is the row its own Contact row names; a namesake's is never taken.
    currentAddressKey = 0;
    // The key was set to 0 just above and stays so for a new contact, a failed lookup or a contact
    // without an address. A later Save then cannot write to the row of the contact loaded before.
    if (!entryContactName.isEmpty() && entryContactName != QLatin1String("<New>") && currentContactKey != 0)
        if (RecordsetPtr contact = db.getContactDataByKey(currentContactKey); contact && !contact->eof())
            currentAddressKey = contact->nzInt(QStringLiteral("AddressKey"));
    if (currentAddressKey == 0) return;
    RecordsetPtr row = db.getAddress(currentAddressKey);
    if (!row || row->isEmpty()) return;
    row->moveFirst();
    showAddressRow(*row, false);
    // The nation box is not among m_boxes, so showAddressRow does not reach it.
    txtCountry->setText(row->nzText(QStringLiteral("Country")));
}

void frmAddressEntry::clearFields() {
    m_boxes.clear();
}

void frmAddressEntry::saveAddress() {
    using namespace globalZQ;
    // The box's lines are kept with CR LF between them; the first line is Address1, the rest Address2.
    const CardParser::Places boxes = m_boxes.texts();
    const QString& address = boxes[CardParser::Address];
    // For "Suite 5\r\n12 Main St\r\nRear", line1 is "Suite 5" and line2 is "12 Main St\r\nRear";
    // the 2 skips the CR LF itself. Without a line break everything goes to line1.
    const qsizetype lineBreak = address.indexOf(kCrLf);
    const QString line1 = lineBreak < 0 ? address : address.left(lineBreak);
    const QString line2 = lineBreak < 0 ? QString() : address.mid(lineBreak + 2);
    QVariantList values{line1, line2};
    for (int place = CardParser::City; place <= CardParser::Url2; ++place)
        values << boxes[place];
    // The values must follow the placeholders one by one: two address lines, eleven places, the
    // nation and last the key, 15 in all.
    values << txtCountry->text() << currentAddressKey;
    if (!globalZQ::data().execQuery(
            QStringLiteral("Update Address  set Address1=?, Address2=?, City=?, State=?, Zip=?, Phone1=?, "
                           "Phone2=?, Phone3=?, Fax=?, Email1=?, Email2=?, URL1=?, URL2=?, Country=? "
                           "WHERE AddressKey=?"),
            values))
        return;
    // The out values are set only after the statement went through, from the same snapshot of the
    // boxes that was written.
    saved = boxes;
    addressChanged = true;
    // The caller gets a copy, since the next Form_Load resets the global key.
    savedAddressKey = currentAddressKey;
    accept();
}

// Cancel, Escape and the close box all arrive here. Save leaves through accept instead, so the
// flag it set survives.
void frmAddressEntry::reject() {
    globalZQ::addressChanged = false;
    QDialog::reject();
}
