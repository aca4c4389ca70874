/*
 * Builds the import window in code, resets it when the program shows it, and sends the Import
 * command to the loader of the chosen source. The text of cmbInputSource steers both steps: it
 * selects the frame on view and, later, the branch taken in cmdLoadImport_Click. Choosing a source
 * or a file loads nothing; that waits for the Import button.
 */
#include "import/frmImport.h"

#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "import/StagingList.h"
#include "platform/ProgramFolder.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"
#include "shell/InputHold.h"
#include "shell/ProgramFileDialog.h"
#include "shell/Twips.h"
#include "shell/msgE.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>

using namespace FormBuilder;

namespace {
// These texts are both the entries of the combo box and the values the handlers compare with its
// current text, so a changed wording must come from here.
const QString kOutlook = QStringLiteral("MS Outlook");
const QString kExcel = QStringLiteral("MS Excel");
const QString kText = QStringLiteral("Text-CSV");
const QString kXml = QStringLiteral("ZQN-XML");
} // namespace

// The order of the build calls matters: buildSource makes frmeMSOutlook, the frame that holds the
// staging lists, so it runs before buildStagingLists. The help topic is set last, when the
// controls exist.
frmImport::frmImport(QWidget* owner, ScreenHost* host) : QWidget(owner, Qt::Window), m_host(host) {
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import"));
    setFixedSize(Twips::px(5985), Twips::px(6075));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(183, 187, 198));
    setPalette(p);
    buildSource();
    buildParseFrame();
    buildStagingLists();
    HelpContext::setAll(this, HelpTopics::Import);
}

// Defined here and not in the header, where dataZQ is only declared: the unique_ptr importData
// needs the complete type to delete it.
frmImport::~frmImport() = default;

void frmImport::buildSource() {
    Label1 = caption(this, "Label1", QStringLiteral("Source:"), Twips::rect(120, 120, 615, 255));
    cmbInputSource = comboBox(this, "cmbInputSource", Twips::rect(840, 120, 1935, 315),
                              QStringLiteral("Select Import Type"));
    cmbInputSource->setEditable(true);
    // Enter in the editable box would otherwise add the typed text to the list of sources.
    cmbInputSource->setInsertPolicy(QComboBox::NoInsert);
    // activated comes only from a choice by the user, so Form_Load can refill the box without
    // switching frames.
    connect(cmbInputSource, &QComboBox::activated, this, [this] { cmbInputSource_Click(); });
    cmdLoadImport =
        pushButton(this, "cmdLoadImport", QStringLiteral("Import"), Twips::rect(2880, 120, 1335, 255),
                   QStringLiteral("Import data into database"));
    connect(cmdLoadImport, &QPushButton::clicked, this, [this] { cmdLoadImport_Click(); });
    txtFile = textBox(this, "txtFile", Twips::rect(120, 600, 4095, 285), QStringLiteral("Import File Path"));
    cmdDialog = pushButton(this, "cmdDialog", QStringLiteral("..."), Twips::rect(4320, 600, 375, 255),
                           QStringLiteral("Browse/Select Import file"));
    connect(cmdDialog, &QPushButton::clicked, this, [this] { cmdDialog_Click(); });

    // The PIM staging lists live in this frame.
    frmeMSOutlook =
        frame(this, "frmeMSOutlook", QStringLiteral("MSOutlook"), Twips::rect(120, 960, 5775, 4815));
    // The two frames overlap, and a child widget does not paint its background by default; without
    // the fill, the frame beneath could show through.
    frmeMSOutlook->setAutoFillBackground(true);
    frmeMSOutlook->setStyleSheet(QStringLiteral("QGroupBox#frmeMSOutlook { background: black; color: white; }"
                                                "QGroupBox#frmeMSOutlook::title { color: white; }"));

    // A child of the window and not of a frame, so it can show whichever frame is hidden. Its top
    // at 5790 clears the bottom of both frames: 960 + 4815 and 1080 + 4695 each give 5775.
    pbImport = new QProgressBar(this);
    pbImport->setObjectName(QStringLiteral("pbImport"));
    pbImport->setGeometry(Twips::rect(120, 5790, 5175, 255));
    pbImport->hide();
}

void frmImport::buildParseFrame() {
    frmeParse =
        frame(this, "frmeParse", QStringLiteral("CSV/MSExcel Mapping"), Twips::rect(120, 1080, 5535, 4695));
    frmeParse->setAutoFillBackground(true);
    QWidget* f = frmeParse;
    txtRecordSet = textBox(f, "txtRecordSet", Twips::rect(240, 240, 1095, 285));
    Label5 = caption(f, "Label5", kLoading, Twips::rect(1440, 240, 2655, 255));
    cmdMap = pushButton(f, "cmdMap", QStringLiteral("Store Records"), Twips::rect(4080, 240, 1335, 255));
    connect(cmdMap, &QPushButton::clicked, this, [this] { cmdMap_Click(); });
    // Radio buttons with the same parent exclude each other, so optRow and optCol form one choice
    // without a button group.
    optRow = new QRadioButton(QStringLiteral("Records per Row"), f);
    optRow->setObjectName(QStringLiteral("optRow"));
    optRow->setGeometry(Twips::rect(240, 600, 1815, 255));
    optCol = new QRadioButton(QStringLiteral("Records per Column"), f);
    optCol->setObjectName(QStringLiteral("optCol"));
    optCol->setGeometry(Twips::rect(240, 840, 1935, 255));
    Label6 = caption(f, "Label6", QStringLiteral("Total Count:"), Twips::rect(2160, 600, 1215, 255));
    txtTotalNum = textBox(f, "txtTotalNum", Twips::rect(2160, 840, 1335, 285));
    Label2 = caption(f, "Label2", QStringLiteral("Table"), Twips::rect(240, 1200, 495, 255));
    // Table and column come only from the field list: a typed name could map a column that is not there.
    txtTable = readOnlyBox(f, "txtTable", Twips::rect(840, 1200, 1695, 285));
    Label3 = caption(f, "Label3", QStringLiteral("Field"), Twips::rect(240, 1560, 495, 375));
    txtField = readOnlyBox(f, "txtField", Twips::rect(840, 1560, 1695, 285));
    Label4 = caption(f, "Label4", QStringLiteral("Mapped To:"), Twips::rect(2760, 1200, 975, 255));
    txtCount = textBox(f, "txtCount", Twips::rect(3840, 1200, 615, 285));

    lstFld = new QListWidget(f);
    lstFld->setObjectName(QStringLiteral("lstFld"));
    lstFld->setGeometry(Twips::rect(240, 1920, 2055, 2205));
    connect(lstFld, &QListWidget::itemClicked, this, [this] { lstFld_Click(); });
    // Arrow keys move the row without a click, and a click on the current row does not change it,
    // so both signals are needed. A click on another row raises both, so lstFld_Click must bear
    // being run twice. Row -1, sent when the list is emptied, is ignored.
    connect(lstFld, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) lstFld_Click();
    });
    lstImport = new QListWidget(f);
    lstImport->setObjectName(QStringLiteral("lstImport"));
    lstImport->setGeometry(Twips::rect(2400, 1920, 3015, 2205));
    txtRec = textBox(f, "txtRec", Twips::rect(2400, 4200, 615, 375));
    HScroll1 = new QScrollBar(Qt::Horizontal, f);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(Twips::rect(3240, 4200, 2175, 255));
    HScroll1->setRange(0, 0);
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    cmdMapField =
        pushButton(f, "cmdMapField", QStringLiteral("Map Field"), Twips::rect(600, 4320, 1455, 255));
    connect(cmdMapField, &QPushButton::clicked, this, [this] { cmdMapField_Click(); });
}

void frmImport::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window restored from the task bar is not opened anew.
    if (!event->spontaneous()) Form_Load();
}

int frmImport::msg(const QString& text, int style) {
    return msgE(this, text, style);
}

// ---- Loading the window ----------------------------------------------------------------------------------

void frmImport::Form_Load() {
    // Runs at each showing that the program asks for, so whatever it does not reset here, such as
    // textRecords and the maps, carries over from the previous one.
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(QStringLiteral("Open Import Screen"));

    // The controls come back as laid out.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{Label5, optRow, optCol, Label6, txtTotalNum, pbImport})
        hidden->hide();
    Label5->setText(kLoading);
    for (QLineEdit* box : {txtFile, txtRecordSet, txtTotalNum, txtTable, txtField, txtCount, txtRec})
        box->clear();
    lstImport->clear();
    // The staging lists come back empty, as after a close.
    lvwContacts->clearRows();
    lvwCompanies->clearRows();
    Label7->hide();
    frmeMSOutlook->show();
    frmeParse->show();
    // Both frames are visible until a source is chosen. The mapping frame lies within the bounds
    // of the other one and must be on top to be usable.
    frmeParse->raise();

    cmbInputSource->clear();
    // Without Outlook the list offers just the text and XML sources; Excel depends on the same
    // flag.
    if (globalZQ::outlookPresent) cmbInputSource->addItems({kOutlook, kExcel});
    cmbInputSource->addItems({kText, kXml});
    // Adding items to an empty combo box selects the first one. Undoing that leaves the text
    // empty, so Import asks for a source instead of taking the first by default.
    cmbInputSource->setCurrentIndex(-1);
    cmbInputSource->setEditText(QString());

    // Created at the first showing and then reused; the field list below needs it.
    if (!importData) importData = std::make_unique<dataZQ>();
    lstFld->clear();
    for (const char* table : {"Address", "Contact", "Company"}) {
        const QString name = QLatin1String(table);
        // Entries read as table, dot, column, for example "Contact." followed by a column name. A
        // table whose fields cannot be had adds no entries, and the others are still listed.
        for (const QString& column : importData->getFields(name).value_or(QStringList()))
            lstFld->addItem(name + QLatin1Char('.') + column);
    }
}

// ---- Source and file -------------------------------------------------------------------------------------

void frmImport::cmbInputSource_Click() {
    // The XML source, or a text that matches no source, leaves the frames as they are.
    const QString source = cmbInputSource->currentText();
    if (source == kExcel) {
        for (QWidget* w : std::initializer_list<QWidget*>{optRow, optCol, txtTotalNum, Label6, frmeParse})
            w->show();
        frmeMSOutlook->hide();
    } else if (source == kOutlook) {
        frmeMSOutlook->show();
        frmeMSOutlook->raise();
        frmeParse->hide();
    } else if (source == kText) {
        frmeParse->show();
        frmeMSOutlook->hide();
    }
}

void frmImport::cmdDialog_Click() {
    globalZQ::ModalBusyHold busy;
    ProgramFileDialog cdlg(this, QStringLiteral("Zarqen - IMPORT"), platform::programFolder());
    cdlg.setObjectName(QStringLiteral("cdlg"));
    cdlg.setFileMode(QFileDialog::ExistingFile);
    cdlg.setAcceptMode(QFileDialog::AcceptOpen);
    // A cancelled dialog leaves the path as it was.
    if (cdlg.exec() != QDialog::Accepted || cdlg.selectedFiles().isEmpty()) return;
    // Only the path is filled in, and the user can still edit it before pressing Import.
    txtFile->setText(cdlg.selectedFiles().constFirst());
}

// ---- The Import command ----------------------------------------------------------------------------------

void frmImport::cmdLoadImport_Click() {
    const QString source = cmbInputSource->currentText();
    // Checked before the input hold and the label, so this early return has nothing to undo.
    if (source.isEmpty()) {
        msg(QStringLiteral("Please select import type in dropdown box."));
        return;
    }
    // Loading a file, merging one and asking for the PIM folder's contacts run on the window's thread: a
    // click made meanwhile is not a second load or merge.
    const InputHold input;
    Label5->show();
    // The work below keeps the event loop from painting, so the label is drawn at once. It sits in
    // frmeParse and is therefore seen only while that frame is shown.
    Label5->repaint();
    // Tested ahead of the file path, because this source reads a folder and needs no file.
    if (source == kOutlook) {
        if (importOutlookDirect())
            msg(QStringLiteral("Your Outlook contact data has been loaded into Zarqen"));
    } else if (txtFile->text().isEmpty()) {
        msg(QStringLiteral("Please select a file to import."));
    } else if (source == kXml) {
        // The closing message depends on the result; a false return shows none from here.
        if (importXmlFile())
            msg(QStringLiteral("The export XML file data specifics have been loaded into Zarqen"));
    } else if (loadTextFile(txtFile->text())) {
        // Reached only after a successful load, since a failed one leaves the earlier records in
        // place. This last branch takes every source other than Outlook and XML, so Excel and
        // typed names are read as text files too.
        fillRecordFields();
    }
    // All branches past the first check end here, failed ones included, so the label never stays
    // up. Its text is put back for the next run.
    Label5->hide();
    Label5->setText(kLoading);
}
