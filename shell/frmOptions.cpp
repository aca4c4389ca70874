/*
 * Shows the program's settings in one window and stores them when OK is clicked. The build methods
 * must run before Form_Load, which fills their widgets from the stored status values;
 * cmdAccept_Click writes settings back under the same SettingNames. Adding or removing a category
 * changes database rows at once, while ticking the reset box only sets resetRequested, which
 * cmdAccept_Click acts on after the settings are written. The close event and the destructor both
 * lead to Form_Unload, which ends the m_busy hold begun at the end of Form_Load.
 */
#include "shell/frmOptions.h"

#include "data/DateText.h"
#include "data/OpLog.h"
#include "data/SettingNames.h"
#include "data/SettingValues.h"
#include "data/dataZQ.h"
#include "platform/ProgramFolder.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"
#include "shell/InputHold.h"
#include "shell/ProgramFileDialog.h"
#include "shell/Twips.h"
#include "shell/frmPreferences.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace FormBuilder;
namespace N = SettingNames;

namespace {
// A check-box setting: 1 checked, 2 greyed, 0 cleared; a missing value, a text that is no number or a
// number a check box does not hold loads as cleared.
void loadCheck(QCheckBox* box, const QString& value) {
    const int n = SettingValues::wholeNumber(value).value_or(0);
    if (n == 2) {
        // With three states on, clicks cycle through grey as well, so a user who changes the box
        // can get back to the stored state.
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    } else {
        box->setCheckState(n == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

// The reverse of loadCheck: a greyed box is saved as 2 and comes back greyed, so saving without a
// change keeps the stored state.
QString checkValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return QStringLiteral("1");
    case Qt::PartiallyChecked:
        return QStringLiteral("2");
    default:
        return QStringLiteral("0");
    }
}

// Builds the name of the pseudo-company that stands for a category: "Banks" becomes "~ Banks ~".
// Adding stores this name and removing looks the company up by it, so a change of format would
// leave companies already stored out of reach.
QString categoryCompany(const QString& name) {
    return QStringLiteral("~ ") + name + QStringLiteral(" ~");
}

// Style 4 makes the box a question; callers compare the answer with 6 for yes and 7 for no.
int ask(const QString& text, const QString& title) {
    return globalZQ::showMsg(text, 4, title);
}

// Style 0 makes a plain notice, so there is no answer to return.
void notice(const QString& text) {
    globalZQ::showMsg(text, 0);
}
} // namespace

frmOptions::frmOptions(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setFixedSize(Twips::px(11055), Twips::px(8460));
    buildFileLocations();
    buildTestOptions();
    buildCategories();
    buildScheduling();
    buildOthers();
    Form_Load();
    // The frame is held in no member, so it is found by its object name; the text must match the
    // one given in buildCategories.
    HelpContext::setAll(findChild<QWidget*>(QStringLiteral("frmeCategories")), HelpTopics::Categories);
    HelpContext::setAll(Command1, HelpTopics::Maintenance);
    HelpContext::setAll(this, HelpTopics::Options);
}

// Covers a window destroyed without a close event. The check boxes that Form_Unload reads still
// exist here, because Qt deletes child widgets later, in the base class destructor.
frmOptions::~frmOptions() {
    Form_Unload();
}

void frmOptions::buildFileLocations() {
    QGroupBox* f =
        frame(this, "frmeFileLocations", QStringLiteral("File Locations"), Twips::rect(120, 120, 5535, 3375));
    // One line of the frame: its caption, the object names of the box and the button, and the
    // members that will hold them.
    struct Row {
        const char* label;
        const char* box;
        const char* browse;
        QLineEdit* frmOptions::*boxMember;
        QPushButton* frmOptions::*browseMember;
    };
    const Row rows[] = {
        {"PDF Viewer", "txtPDFViewer", "cmdBrowsePDF", &frmOptions::txtPDFViewer, &frmOptions::cmdBrowsePDF},
        {"Text Viewer", "txtTextViewer", "cmdBrowseText", &frmOptions::txtTextViewer,
         &frmOptions::cmdBrowseText},
        {"Word Viewer", "txtWordViewer", "cmdBrowseWordViewer", &frmOptions::txtWordViewer,
         &frmOptions::cmdBrowseWordViewer},
        {"Alarm Sound File (.WAV)", "txtAlarmFile", "cmdAlarmfileBrowse", &frmOptions::txtAlarmFile,
         &frmOptions::cmdAlarmfileBrowse},
        {"Company Template (Default)", "txtDefaultCompany", "cmdBrowseCompanyTemplate",
         &frmOptions::txtDefaultCompany, &frmOptions::cmdBrowseCompanyTemplate},
        {"Position Template (Default)", "txtDefaultPosition", "cmdBrowsePositionTemplate",
         &frmOptions::txtDefaultPosition, &frmOptions::cmdBrowsePositionTemplate},
    };
    // Each line moves down by 33 pixels, so the six start at 24, 57, 90, 123, 156 and 189, and the
    // last one, 24 high, ends at 213.
    int y = 24;
    for (const Row& r : rows) {
        caption(f, "", QString::fromLatin1(r.label), QRect(8, y, 180, 24));
        // The connections below use these members, so the loop has to finish first.
        this->*r.boxMember = textBox(f, r.box, QRect(188, y, 148, 24));
        this->*r.browseMember = pushButton(f, r.browse, QStringLiteral("..."), QRect(340, y, 24, 24));
        y += 33;
    }
    // Connects a button to the browse method for its box. Title and filter are kept as bare
    // pointers and converted only on a click, so callers must pass string literals or other text
    // that lives as long as the window.
    const auto browser = [this](QPushButton* b, QLineEdit* box, const char* title, const char* filter) {
        connect(b, &QPushButton::clicked, this, [this, box, title, filter] {
            browse(box, QString::fromLatin1(title), QString::fromLatin1(filter));
        });
    };
    // The viewers are programs: on this system they need no file name ending.
    browser(cmdBrowsePDF, txtPDFViewer, "Zarqen PDF Viewer Location", "Programs (*)");
    browser(cmdBrowseText, txtTextViewer, "Zarqen Text Viewer Location", "Programs (*)");
    browser(cmdBrowseWordViewer, txtWordViewer, "Zarqen Word Viewer Location", "Programs (*)");
    browser(cmdAlarmfileBrowse, txtAlarmFile, "Alarm File Location", "Sound Files (*.wav *.WAV)");
    // The template rows are kept for later use; nothing reads them.
    for (QPushButton* b : {cmdBrowseCompanyTemplate, cmdBrowsePositionTemplate})
        connect(b, &QPushButton::clicked, this, [] { globalZQ::ModalBusyHold busy; });
}

void frmOptions::buildTestOptions() {
    QGroupBox* f = frame(this, "frmePARTestOptions", QStringLiteral("PAR Test Options"),
                         Twips::rect(5880, 120, 2415, 3375));
    chkAction = checkBox(f, "chkAction", QStringLiteral("Action Word Test"), QRect(8, 22, 150, 22));
    chkCritical = checkBox(f, "chkCritical", QStringLiteral("Criticality Word Test"), QRect(8, 46, 150, 22));
    chkQuant = checkBox(f, "chkQuant", QStringLiteral("Quantification Test"), QRect(8, 70, 150, 22));
    chkOccupation =
        checkBox(f, "chkOccupation", QStringLiteral("Occupation Analysis"), QRect(8, 94, 150, 22));
    chkPosition = checkBox(f, "chkPosition", QStringLiteral("Position Correlation"), QRect(8, 118, 150, 22));
    caption(f, "lblPosThresh", QStringLiteral("Position Threshold"), QRect(8, 144, 114, 22));
    txtPosThresh = textBox(f, "txtPosThresh", QRect(122, 143, 34, 24),
                           QStringLiteral("Share of a position's words a profile must match, e.g. 0.05"));
    chkDetailStats =
        checkBox(f, "chkDetailStats", QStringLiteral("Detailed Statistics"), QRect(8, 172, 150, 22));
    chkStatistics = checkBox(f, "chkStatistics", QStringLiteral("Complete Analysis"), QRect(8, 196, 150, 22),
                             QStringLiteral("Sets or clears all five tests"));
    // Connected to clicked rather than to a state signal, so only a click by the user sets the
    // five tests; setChecked in code does not.
    connect(chkStatistics, &QCheckBox::clicked, this, &frmOptions::chkStatistics_Click);
}

void frmOptions::buildCategories() {
    QGroupBox* f =
        frame(this, "frmeCategories", QStringLiteral("Categories"), Twips::rect(8400, 120, 2535, 3375));
    // While the window is open this list is the working copy of the categories: the duplicate
    // check and the limit look at its rows, and OK saves from them.
    lstCategories = new QListWidget(f);
    lstCategories->setObjectName(QStringLiteral("lstCategories"));
    lstCategories->setGeometry(8, 20, 152, 134);
    txtCategory = textBox(f, "txtCategory", QRect(8, 160, 152, 24), QStringLiteral("Name of a new category"));
    cmdAddCat = pushButton(f, "cmdAddCat", QStringLiteral("Add"), QRect(8, 190, 72, 26));
    cmdDeleteCat = pushButton(f, "cmdDeleteCat", QStringLiteral("Remove"), QRect(88, 190, 72, 26));
    connect(cmdAddCat, &QPushButton::clicked, this, &frmOptions::cmdAddCat_Click);
    connect(cmdDeleteCat, &QPushButton::clicked, this, &frmOptions::cmdDeleteCat_Click);
}

void frmOptions::buildScheduling() {
    QGroupBox* f = frame(this, "frmeScheduling", QStringLiteral("Scheduling && Mail"),
                         Twips::rect(120, 3600, 5655, 1575));
    // Five captions share a narrow frame: a smaller type keeps them whole.
    QFont small = f->font();
    // Scales the frame's own size instead of fixing one, so it follows the system font: 10 points
    // become 8.5.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    caption(f, "lblTimeDelta", QStringLiteral("Reminder Intervals (min)"), QRect(8, 22, 144, 24));
    txtTimeDelta = textBox(f, "txtTimeDelta", QRect(152, 22, 32, 24));
    caption(f, "lblDateDelta", QStringLiteral("Next Call Interval (days)"), QRect(8, 48, 144, 24));
    txtDateDelta = textBox(f, "txtDateDelta", QRect(152, 48, 32, 24));
    caption(f, "lblOLMailImport", QStringLiteral("Outlook Import Folder"), QRect(8, 74, 144, 24));
    txtOLMailImport = textBox(f, "txtOLMailImport", QRect(152, 74, 150, 24));
    caption(f, "lblMailImport", QStringLiteral("Mail Import Interval"), QRect(192, 22, 114, 24));
    txtMailImport = textBox(f, "txtMailImport", QRect(306, 22, 64, 24));
    caption(f, "lblTimeFreq", QStringLiteral("HT/RT Ratio Interval"), QRect(192, 48, 114, 24));
    cmbTimeFreq = comboBox(f, "cmbTimeFreq", QRect(306, 48, 66, 24));
    // Applies to the labels that exist at this moment, so a caption added to the frame must be
    // created above this loop.
    for (QLabel* l : f->findChildren<QLabel*>())
        l->setFont(small);
    txtOLMailImport->setText(QStringLiteral("Inbox"));
}

void frmOptions::buildOthers() {
    QGroupBox* logging =
        frame(this, "frmeLogging", QStringLiteral("Logging"), Twips::rect(5880, 3600, 5055, 1575));
    chkExecLog = checkBox(logging, "chkExecLog", QStringLiteral("Execution Log"), QRect(8, 24, 150, 22));

    QGroupBox* events =
        frame(this, "frmeEvents", QStringLiteral("Events"), Twips::rect(120, 5280, 5655, 1575));
    chkCompEvents =
        checkBox(events, "chkCompEvents", QStringLiteral("Show Completed Events"), QRect(8, 24, 180, 22));
    chkStoreOutlook =
        checkBox(events, "chkStoreOutlook", QStringLiteral("Write Events to Outlook"), QRect(8, 48, 180, 22));
    Command1 = pushButton(events, "Command1", QStringLiteral("Preferences"), QRect(262, 62, 100, 26),
                          QStringLiteral("Error log and unused addresses"));
    connect(Command1, &QPushButton::clicked, this, &frmOptions::Command1_Click);

    QGroupBox* general =
        frame(this, "frmeGeneral", QStringLiteral("General"), Twips::rect(5880, 5280, 5055, 1575));
    chkScrnGraphics =
        checkBox(general, "chkScrnGraphics", QStringLiteral("Screen Graphics"), QRect(8, 22, 150, 22));
    chkAutosave = checkBox(
        general, "chkAutosave", QStringLiteral("Autosave"), QRect(8, 46, 150, 22),
        QStringLiteral(
            "Automatically saves content after assigning information to a contact/company/position"));
    chkResetData = checkBox(general, "chkResetData", QStringLiteral("Reset Data"), QRect(8, 70, 150, 22),
                            QStringLiteral("Empties the database after writing backup.xml"));
    chkDebugToggle = checkBox(general, "chkDebugToggle", QStringLiteral("Debug Mode"),
                              QRect(170, 22, 120, 22), QStringLiteral("Toggle to set up Debug Mode"));
    Image1 = picture(general, "Image1", QStringLiteral("options"), QRect(290, 40, 40, 40));
    // Uses clicked, so that chkResetData_Click can untick the box itself without being called
    // again.
    connect(chkResetData, &QCheckBox::clicked, this, &frmOptions::chkResetData_Click);

    QGroupBox* targets =
        frame(this, "frmeTargets", QStringLiteral("Targets"), Twips::rect(120, 6840, 3495, 855));
    chkTargetMatching =
        checkBox(targets, "chkTargetMatching", QStringLiteral("Target Matching"), QRect(8, 22, 120, 22));
    caption(targets, "lblThreshold", QStringLiteral("Threshold"), QRect(132, 22, 60, 22));
    Text1 = textBox(targets, "Text1", QRect(192, 21, 40, 24));
    caption(this, "lblCompanyDataServer", QStringLiteral("Company Data Server"),
            Twips::rect(3720, 6990, 2100, 315));
    txtCompanyDataServer = textBox(this, "txtCompanyDataServer", Twips::rect(5880, 6960, 5055, 315),
                                   QStringLiteral("Web address of the server the targets' Web Fill asks"));

    cmdAccept = pushButton(this, "cmdAccept", QStringLiteral("OK"), Twips::rect(360, 7920, 855, 375));
    cmdAccept->setDefault(true);
    cmdCancel = pushButton(this, "cmdCancel", QStringLiteral("Cancel"), Twips::rect(2880, 7920, 1095, 375));
    connect(cmdAccept, &QPushButton::clicked, this, &frmOptions::cmdAccept_Click);
    // Cancel only closes the window. The settings are written nowhere but in cmdAccept_Click, so
    // edits in the boxes are dropped, but category rows already added to or removed from the
    // database stay that way.
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

// Fills the widgets from the stored status values. A setting added here needs its counterpart in
// cmdAccept_Click, or a change to it is lost on OK.
void frmOptions::Form_Load() {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(QStringLiteral("frmOptions - Form_Load"));
    dataZQ& db = globalZQ::data();
    const auto value = [&db](const QString& name, bool quiet = false) {
        return db.getStatusValue(name, quiet);
    };

    loadCheck(chkAction, value(N::ActionWordTest));
    loadCheck(chkCritical, value(N::CriticalityWordTest));
    loadCheck(chkQuant, value(N::QuantificationTest));
    loadCheck(chkOccupation, value(N::OccupationTest));
    loadCheck(chkPosition, value(N::PositionCorrelation));
    txtPosThresh->setText(value(N::PositionThreshold));
    loadCheck(chkDetailStats, value(N::DetailStats));

    txtPDFViewer->setText(value(N::PDFViewer));
    txtWordViewer->setText(value(N::WordViewer));
    txtTextViewer->setText(value(N::TextViewer));
    txtCompanyDataServer->setText(value(N::CompanyDataServer, true));
    txtTimeDelta->setText(value(N::TimeDelta));
    txtDateDelta->setText(value(N::DateDelta));
    txtOLMailImport->setText(value(N::OutlookIncoming));
    txtMailImport->setText(value(N::MailImportInterval));
    // An empty stored folder name would also wipe out the text set in buildScheduling, so the
    // default is put back here.
    if (txtOLMailImport->text().isEmpty()) txtOLMailImport->setText(QStringLiteral("Inbox"));

    txtAlarmFile->setText(value(N::AlarmFile));
    loadCheck(chkStoreOutlook, value(N::WriteEvents2Outlook));
    loadCheck(chkExecLog, value(N::ExecutionLog));

    loadCheck(chkAutosave, value(N::Autosave));
    loadCheck(chkScrnGraphics, value(N::ScreenGraphics));
    loadCheck(chkCompEvents, value(N::ShowComplete));

    cmbTimeFreq->clear();
    cmbTimeFreq->addItems({QStringLiteral("days"), QStringLiteral("weeks"), QStringLiteral("months")});
    cmbTimeFreq->setEditText(value(N::TimeFreq, true));

    // Categories: empty names are skipped, and no more than the stored format holds are listed.
    categoryCount = SettingValues::wholeNumber(value(N::CategoryCount, true)).value_or(0);
    categoryNames.clear();
    lstCategories->clear();
    // The settings are numbered from 1. The index runs over stored positions while the limit
    // applies to names accepted: with a count of 3 and an empty second name, categories 1 and 3
    // are listed, and the next OK stores them as 1 and 2 with a count of 2.
    for (int i = 1; i <= categoryCount && categoryNames.size() < N::kMaxCategories; ++i) {
        const QString name = value(N::category(i), true);
        if (name.isEmpty()) continue;
        categoryNames << name;
        lstCategories->addItem(name);
    }

    // Taken last and kept until Form_Unload resets it, so the hold spans the time the window is in
    // use.
    m_busy.emplace();
}

// Stores the settings, updates the globals that depend on them, and then carries out a requested
// reset. The window closes only when no reset was asked for or the reset succeeded.
void frmOptions::cmdAccept_Click() {
    dataZQ& db = globalZQ::data();
    const auto write = [&db](const QString& name, const QString& text) { db.writeStatus(name, text, true); };

    // These four are deleted first and then written with a last argument of false, unlike the
    // rest, which go through the write helper with true. Keep each deletion ahead of its write, or
    // the new value would be removed.
    for (const QString& name : {N::PDFViewer, N::TextViewer, N::WordViewer, N::CompanyDataServer})
        db.delStatus(name);
    db.writeStatus(N::PDFViewer, txtPDFViewer->text(), false);
    db.writeStatus(N::TextViewer, txtTextViewer->text(), false);
    db.writeStatus(N::WordViewer, txtWordViewer->text(), false);
    db.writeStatus(N::CompanyDataServer, txtCompanyDataServer->text(), false);

    write(N::ActionWordTest, checkValue(chkAction));
    write(N::CriticalityWordTest, checkValue(chkCritical));
    write(N::QuantificationTest, checkValue(chkQuant));
    write(N::OccupationTest, checkValue(chkOccupation));
    write(N::PositionCorrelation, checkValue(chkPosition));
    // The typed text is turned into a number and back before it is stored, unlike the other text
    // boxes, whose contents are written as they stand.
    write(N::PositionThreshold,
          SettingValues::numberText(SettingValues::leadingNumber(txtPosThresh->text())));
    write(N::TimeDelta, txtTimeDelta->text());
    write(N::DateDelta, txtDateDelta->text());
    write(N::ExecutionLog, checkValue(chkExecLog));
    write(N::TimeFreq, cmbTimeFreq->currentText());
    write(N::MailImportInterval, txtMailImport->text());
    write(N::DetailStats, checkValue(chkDetailStats));
    write(N::WriteEvents2Outlook, checkValue(chkStoreOutlook));
    write(N::Autosave, checkValue(chkAutosave));
    write(N::ShowComplete, checkValue(chkCompEvents));
    write(N::OutlookIncoming, txtOLMailImport->text());
    write(N::ScreenGraphics, checkValue(chkScrnGraphics));
    write(N::AlarmFile, txtAlarmFile->text());
    // Sound has no switch of its own here: it is on exactly when an alarm file is named. The
    // global serves the running program and the Yes or No below is the stored form.
    globalZQ::multimediaOn = !txtAlarmFile->text().isEmpty();
    write(N::Multimedia, globalZQ::multimediaOn ? QStringLiteral("Yes") : QStringLiteral("No"));

    // Rebuilt from the list widget, since adding and removing change only its rows and not
    // categoryNames.
    categoryNames.clear();
    for (int i = 0; i < lstCategories->count(); ++i)
        categoryNames << lstCategories->item(i)->text();
    categoryCount = int(categoryNames.size());
    // The count is what limits reading. When five categories shrink to four, this method does not
    // delete the fifth setting, but Form_Load stops at 4 and never reads it.
    write(N::CategoryCount, QString::number(categoryCount));
    // Settings count from 1 and the list from 0, hence the i - 1.
    for (int i = 1; i <= categoryCount; ++i)
        write(N::category(i), categoryNames.at(i - 1));

    // The function is handed only the database and can see no unsaved text, so it must come after
    // the writes above.
    globalZQ::reminderInterval = SettingValues::reminderInterval(db);

    // The settings are already written at this point, so a refused or failed reset does not undo
    // them. The window stays open and resetRequested stays set, so the next OK asks again.
    if (resetRequested && !resetDatabase()) return;
    close();
}

// Empties the data tables after a second confirmation and a checked backup. Returns true only once
// the deletions are committed; each false tells cmdAccept_Click to keep the window open.
bool frmOptions::resetDatabase() {
    if (ask(QStringLiteral("You are resetting/deleting all Data in your database.  Proceed?"),
            QStringLiteral("Delete/Reset Database")) == 7)
        return false;
    // A click made while the backup is written and the tables emptied is no command once they are.
    const InputHold input;
    dataZQ& db = globalZQ::data();
    // The backup comes first; without it nothing is deleted.
    if (!db.createXML(QStringLiteral("backup.xml"), true)) {
        notice(
            QStringLiteral("The backup file backup.xml could not be written.  The database was not reset."));
        return false;
    }
    // Read back before anything goes: a backup cut short by a full disk must not be all that is left.
    if (const auto shortfall = db.backupShortfall(QStringLiteral("backup.xml"))) {
        // A value in shortfall describes what the backup lacks and is quoted in the notice; an
        // empty one lets the reset go on.
        notice(QStringLiteral("The backup file backup.xml is not complete (%1).  The database was not reset.")
                   .arg(*shortfall));
        return false;
    }
    try {
        // All tables are emptied in one transaction. A query that returns false is turned into an
        // exception, which leaves the block before commit: if Position fails, the deletions from
        // Address, Company, Contact and History are not committed either.
        dataZQ::Transaction tx(db);
        for (const char* table :
             {"Address", "Company", "Contact", "History", "Position", "Document", "Event"})
            if (!db.execQuery(QStringLiteral("Delete from ") + QString::fromLatin1(table)))
                throw DbError(
                    QStringLiteral("The table %1 could not be emptied.").arg(QString::fromLatin1(table)), 0,
                    QStringLiteral("Options"));
        tx.commit();
    } catch (const DbError&) {
        notice(QStringLiteral(
            "The database could not be reset; nothing was deleted.  The backup is in backup.xml."));
        return false;
    }
    return true;
}

// Asks when the box is ticked and only notes the wish; nothing is deleted until OK, where
// resetDatabase asks once more.
void frmOptions::chkResetData_Click(bool checked) {
    if (!checked) return; // clearing the box by hand leaves the request as it was
    // Only an explicit yes counts. Any other result, including a box closed without an answer,
    // clears the request.
    resetRequested =
        ask(QStringLiteral("Are you certain you want to delete your entire database and reset it to "
                           "an empty one?"),
            QStringLiteral("RESET DATABASE")) == 6;
    // Unticks the box so that it agrees with the refused request.
    if (!resetRequested) chkResetData->setChecked(false);
}

// Copies its own state to the five test boxes. The detailed statistics box is not among them and
// keeps its state.
void frmOptions::chkStatistics_Click(bool checked) {
    for (QCheckBox* box : {chkPosition, chkAction, chkCritical, chkOccupation, chkQuant})
        box->setChecked(checked);
}

// Checks the name, writes the category's two rows and only then lists it. The name itself becomes
// a setting when OK saves the list.
void frmOptions::cmdAddCat_Click() {
    // Trimmed before the checks, so a name of blanks counts as empty and " Banks" is recognised as
    // the listed "Banks".
    const QString name = txtCategory->text().trimmed();
    if (name.isEmpty()) {
        notice(QStringLiteral("Please type the name of the category first."));
        return;
    }
    for (int i = 0; i < lstCategories->count(); ++i) {
        // Letter case is ignored: "banks" is refused when "Banks" is listed.
        if (lstCategories->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
            notice(QStringLiteral("Category is already in list."));
            txtCategory->clear();
            return;
        }
    }
    // Tested before adding, so a list one short of the limit may still grow to it. The number in
    // the message is fixed text and has to be changed along with kMaxCategories.
    if (lstCategories->count() >= N::kMaxCategories) {
        notice(QStringLiteral(
            "The list holds at most 20 categories.  Please remove one before adding another."));
        return;
    }
    // The category's address and its pseudo-company are written together.
    dataZQ& db = globalZQ::data();
    // Taken once, so both rows carry the same date even if midnight passes between them.
    const QString today = DateText::shortDateYY(QDate::currentDate());
    try {
        // If either insert fails, the exception skips commit, so no address is left behind without
        // its company. The exceptions thrown here carry no text because the handler does not use
        // any.
        dataZQ::Transaction tx(db);
        if (!db.execQuery(QStringLiteral("Insert into Address (Country,EntryDate) VALUES (?,?)"),
                          {QStringLiteral("USA"), today}))
            throw DbError(QString(), 0, QString());
        // Fetched after the insert and inside the same transaction, because the company row below
        // stores this key as its link to the new address.
        const int addressKey =
            db.getCount(QStringLiteral("Address"), false, QStringLiteral("AddressKey"), 0, QString());
        if (!db.execQuery(QStringLiteral("Insert into Company (Name,AddressKey,EntryDate) VALUES (?,?,?)"),
                          {categoryCompany(name), addressKey, today}))
            throw DbError(QString(), 0, QString());
        tx.commit();
    } catch (const DbError&) {
        return; // reported by the gateway; nothing was written
    }
    // Reached only after the commit, so a failed write leaves the list as it was.
    lstCategories->addItem(name);
}

void frmOptions::cmdDeleteCat_Click() {
    QListWidgetItem* selected = lstCategories->currentItem();
    // In a Qt list an item can be current, holding the keyboard focus, without being selected, so
    // both are checked before anything is removed.
    if (!selected || !selected->isSelected()) {
        notice(QStringLiteral("Please select a category to delete."));
        return;
    }
    if (ask(QStringLiteral(
                "Are you sure you want to delete this entire category and all contacts in this category?"),
            QStringLiteral("Delete Category")) == 7)
        return;
    // Copied now, because the item is deleted on the next line and the name is still needed for
    // the company lookup.
    const QString name = selected->text();
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete lstCategories->takeItem(lstCategories->row(selected));
    dataZQ& db = globalZQ::data();
    // The category's company is found by its decorated name, for example "~ Banks ~", and then
    // deleted by key.
    const int key = db.getCompanyKey(categoryCompany(name), true);
    db.execQuery(QStringLiteral("Delete from Company where CompanyKey=?"), {key});
}

void frmOptions::Command1_Click() {
    // The dialog can live on the stack because exec returns only after it has been closed.
    frmPreferences maintenance(this);
    maintenance.exec();
}

// Shared by the file rows. The dialog starts in the program folder, whatever path the box holds,
// and accepts only an existing file.
void frmOptions::browse(QLineEdit* box, const QString& title, const QString& filter) {
    // Held until the method returns, and so for the whole time the dialog is open.
    globalZQ::ModalBusyHold busy;
    ProgramFileDialog dialog(this, title, platform::programFolder(), filter);
    dialog.setObjectName(QStringLiteral("cdlgOptions"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A cancelled dialog leaves the box as it was.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        box->setText(dialog.selectedFiles().constFirst());
}

void frmOptions::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

// Runs its steps once only: a window that is closed and later destroyed gets here twice, and
// m_unloaded stops the second call.
void frmOptions::Form_Unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    // Ends the hold begun in Form_Load. It must not wait for the destructor, since a closed window
    // may live on as a hidden object.
    m_busy.reset();
    globalZQ::currentScreen = QStringLiteral("Options");
    if (chkAutosave->isChecked()) globalZQ::autosaveOn = true;
}
