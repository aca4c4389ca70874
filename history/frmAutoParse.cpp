/*
 * Runs a window that splits business-card text into address boxes, lets the user correct them and
 * hands them back. Verify sends the text through m_parser, fills the boxes and enables the choice
 * buttons. Each of those ends in choose, which notes the choice in parseResult and closes the
 * window, and done then reads the boxes into parsed. Nothing is merged here: the caller applies
 * parsed according to parseResult.
 */
#include "history/frmAutoParse.h"

#include "platform/ProgramFolder.h"
#include "shell/FormBuilder.h"
#include "shell/msgE.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace FormBuilder;

frmAutoParse::frmAutoParse(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAutoParse"));
    setWindowTitle(QStringLiteral("Fast Data Parsing"));
    setFixedSize(580, 470);

    Label1 =
        caption(this, "Label1",
                QStringLiteral("Enter Business Card data below - line by line, click Verify and verify "
                               "data was parsed correctly.  Click Save to overwrite, Merge to merge data, "
                               "Discard to discard the new address."),
                QRect(12, 8, 556, 36));
    Label1->setWordWrap(true);
    txtBizCard = textArea(this, "txtBizCard", QRect(12, 50, 256, 200));
    cmdVerify = pushButton(this, "cmdVerify", QStringLiteral("Verify"), QRect(12, 256, 84, 30));
    Label11 = caption(this, "Label11", QStringLiteral("Current Data"), QRect(12, 292, 256, 20));
    txtCurrent = textArea(this, "txtCurrent", QRect(12, 314, 256, 144));
    Label2 = caption(this, "Label2", QString(), QRect(104, 256, 164, 30));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);

    // This creates the result boxes and m_boxes, which the tab order below needs.
    buildResultFrame();

    cmdSave = pushButton(this, "cmdSave", QStringLiteral("Save"), QRect(304, 428, 84, 30));
    cmdMerge = pushButton(this, "cmdMerge", QStringLiteral("Merge"), QRect(394, 428, 84, 30));
    cmdDiscard = pushButton(this, "cmdDiscard", QStringLiteral("Discard"), QRect(484, 428, 84, 30));
    // The choices stay off until Verify has filled the boxes, so empty results cannot be saved
    // over an address by mistake.
    for (QPushButton* b : {cmdSave, cmdMerge, cmdDiscard})
        b->setEnabled(false);
    connect(cmdVerify, &QPushButton::clicked, this, &frmAutoParse::cmdVerify_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] { choose(1); });
    connect(cmdMerge, &QPushButton::clicked, this, [this] { choose(2); });
    connect(cmdDiscard, &QPushButton::clicked, this, [this] { choose(3); });

    QList<QWidget*> order{txtBizCard, cmdVerify, cmdSave, cmdMerge, cmdDiscard, txtAddress};
    for (QLineEdit* box : m_boxes.lines())
        order << box;
    order << txtCurrent;
    // setTabOrder links two widgets at a time, so the chain is built from neighbouring pairs and
    // ends one short of the list's size.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    txtBizCard->setFocus();

    // A failed load is only remembered here, because the window is not visible yet; showEvent
    // reports it.
    m_tableRead =
        m_parser.loadAreaCodes(platform::programFolder() + QLatin1Char('/') + QLatin1String(kAreaCodeFile));
    // Held from the end of construction until done resets it, whichever way the window is closed.
    m_busy.emplace();
}

void frmAutoParse::buildResultFrame() {
    QGroupBox* box = frame(this, "Frame1", QStringLiteral("Address"), QRect(284, 50, 284, 372));
    QFont courier(QStringLiteral("Courier New"));
    // The hint makes Qt choose another fixed-width font where Courier New is not installed.
    courier.setStyleHint(QFont::Monospace);
    txtAddress = textArea(box, "txtAddress", QRect(8, 22, 268, 60), QStringLiteral("Address, cut and paste"));
    txtCity = textBox(box, "txtCity", QRect(8, 88, 134, 24));
    txtState = textBox(box, "txtState", QRect(146, 88, 50, 24));
    txtZip = textBox(box, "txtZip", QRect(200, 88, 76, 24));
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
    int top = 118;
    for (const auto& row : rows) {
        caption(box, "", QString::fromLatin1(row.label), QRect(8, top, 44, 24));
        *row.box = textBox(box, row.name, QRect(56, top, 220, 24), QString::fromLatin1(row.toolTip));
        top += 30;
    }
    // The list must follow the places from City to Url2, since cmdVerify_Click and the caller
    // address the boxes by place.
    m_boxes = AddressBoxes(txtAddress, {txtCity, txtState, txtZip, txtP1, txtP2, txtP3, txtFax, txtEm1,
                                        txtEm2, txtURL1, txtURL2});
    txtAddress->setFont(courier);
    for (QLineEdit* b : m_boxes.lines())
        b->setFont(courier);
}

void frmAutoParse::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can be shown more than once, for example when restored; m_told keeps the message to
    // one time.
    if (m_tableRead || m_told) return;
    m_told = true;
    // The zero timer lets the show event finish first, so the message opens over a visible window.
    // With this as context the call is dropped if the window is destroyed before.
    QTimer::singleShot(0, this, [this] {
        msgE(this, QStringLiteral("The area-code table areacodes.zqd could not be read; telephone numbers "
                                  "will not be recognised."));
    });
}

// Every run overwrites all the result boxes, including corrections typed since the last one.
void frmAutoParse::cmdVerify_Click() {
    const CardParser::Places p = m_parser.verify(AddressBoxes::withCrLf(txtBizCard->toPlainText()));
    for (int place = CardParser::Address; place <= CardParser::Url2; ++place)
        m_boxes.setText(place, p[place]);
    Label2->setText(m_parser.phoneLabel);
    cmdSave->setEnabled(true);
    cmdDiscard->setEnabled(true);
    // An empty record sends 24 separator characters; merging needs more. Line breaks count as CR LF.
    if (AddressBoxes::withCrLf(txtCurrent->toPlainText()).size() > 25) cmdMerge->setEnabled(true);
}

// With all values empty the text is 2 + 2 + 2 + 2 characters for the first two lines and 8 * 2 for
// the eight after them, the 24 that cmdVerify_Click counts on. A lone State of "MA" makes 26 and
// allows merging. A change of separators here must change that limit too. value() reads a missing
// item as empty, so a short list is allowed.
QString frmAutoParse::currentData(const QString& address, const QStringList& rest) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = address + crlf + rest.value(0) + QStringLiteral(", ") + rest.value(1) +
                   QStringLiteral("  ") + rest.value(2) + crlf;
    for (qsizetype i = 3; i < rest.size(); ++i)
        text += rest.at(i) + crlf;
    return text;
}

// Discard closes through accept as well, so the result of exec does not tell the choices apart;
// only parseResult does.
void frmAutoParse::choose(int result) {
    parseResult = result;
    accept();
}

// accept and reject both pass through here, so parsed holds the boxes with their hand corrections
// after any way of closing.
void frmAutoParse::done(int result) {
    parsed = m_boxes.texts();
    m_busy.reset();
    QDialog::done(result);
}
