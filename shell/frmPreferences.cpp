/*
 * Builds the maintenance window and runs its three actions: showing the error log, deleting it,
 * and removing Address rows that nothing refers to. The constructor creates the widgets, connects
 * three buttons to their handlers and calls Form_Load; from then on each handler runs from start
 * to finish on its own click. The two log handlers share the path from errorLogFile, while the
 * garbage collection works on the database inside one transaction. Failures are reported through
 * msgE.
 */
#include "shell/frmPreferences.h"

#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"
#include "shell/Twips.h"
#include "shell/msgE.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
QString errorLogFile() {
    return QDir(platform::programFolder()).filePath(QStringLiteral("ErrorLog.txt"));
}

} // namespace

frmPreferences::frmPreferences(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmPreferences"));
    setWindowTitle(QStringLiteral("Maintenance"));
    setFixedSize(Twips::px(6240), Twips::px(5340));

    using namespace FormBuilder;
    ClearLog =
        pushButton(this, "ClearLog", QStringLiteral("Clear Error Log"), Twips::rect(120, 240, 1500, 375));
    cmdViewLog =
        pushButton(this, "cmdViewLog", QStringLiteral("View Error Log"), Twips::rect(120, 720, 1500, 375));
    cmdDelStatus =
        pushButton(this, "cmdDelStatus", QStringLiteral("Delete Status"), Twips::rect(1800, 240, 1500, 375));
    chkClearAddress = checkBox(this, "chkClearAddress", QStringLiteral("Clear Unused Addresses"),
                               Twips::rect(3480, 240, 2640, 255));
    chkClearPosition = checkBox(this, "chkClearPosition", QStringLiteral("Clear Position before:"),
                                Twips::rect(3480, 600, 2640, 255));
    dtpClearPosition = datePicker(this, "dtpClearPosition", Twips::rect(3720, 960, 1400, 285));
    dtpClearPosition->setDate(QDate::currentDate());
    cmdGarbage = pushButton(this, "cmdGarbage", QStringLiteral("Garbage Collection"),
                            Twips::rect(3900, 1920, 2175, 375));
    Label2 = caption(this, "Label2",
                     QStringLiteral("Addresses Garbage Collection: Select Clear Unused Addressses and click "
                                    "Garbage Collection"),
                     Twips::rect(120, 1320, 5955, 510));
    Label2->setWordWrap(true);
    txtErrCount = readOnlyBox(this, "txtErrCount", Twips::rect(120, 2040, 855, 285),
                              QStringLiteral("Number of entries in the error log"));
    caption(this, "Label1", QStringLiteral("Errors"), Twips::rect(1080, 2040, 735, 255));
    txtLog = textArea(this, "txtLog", Twips::rect(120, 2400, 5955, 2775));
    txtLog->setReadOnly(true);
    // Long log lines stay on one row and scroll sideways, so rows in the box match lines in the
    // file.
    txtLog->setLineWrapMode(QPlainTextEdit::NoWrap);

    connect(cmdViewLog, &QPushButton::clicked, this, &frmPreferences::cmdViewLog_Click);
    connect(ClearLog, &QPushButton::clicked, this, &frmPreferences::ClearLog_Click);
    connect(cmdGarbage, &QPushButton::clicked, this, &frmPreferences::cmdGarbage_Click);

    Form_Load();
    // It is handed the whole window, so it stays after the code that creates the widgets.
    HelpContext::setAll(this, HelpTopics::Maintenance);
}

void frmPreferences::Form_Load() {
    // opLogging is a global switch, turned on by a click on Image1 in the splash; while it is off
    // this line adds nothing.
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(QStringLiteral("frmPreferences - Form_Load"));
}

// The member hides the free function of the same name, so the :: is needed to reach that one. This
// window goes along as the first argument.
int frmPreferences::msgE(const QString& text) {
    return ::msgE(this, text, 0);
}

// Copies the log line by line into shown and counts an entry at each line that starts with "---".
// Lines before the first such mark are shown too but leave the count at 0.
void frmPreferences::cmdViewLog_Click() {
    // Cleared before the checks, so a missing or unreadable log does not leave the text and count
    // of an earlier view standing.
    txtErrCount->clear();
    txtLog->clear();
    const QString file = errorLogFile();
    if (!QFileInfo(file).isFile()) {
        msgE(QStringLiteral("No Error log exists at ") + QDir::toNativeSeparators(platform::programFolder()));
        return;
    }
    bool ok = false;
    const QString text = platform::readTextFile(file, &ok);
    if (!ok) {
        msgE(QStringLiteral("The error log ") + file + QStringLiteral(" could not be read."));
        return;
    }
    QStringList lines = text.split(QStringLiteral("\n"));
    // Two lines that each end in a newline split into three pieces, the last one empty; dropping
    // it avoids a blank row. An empty file is left with no lines at all, so the count box stays
    // blank instead of showing 0.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QString shown;
    int count = 0;
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // The short circuit makes ++count run only for a line that starts an entry. The 101st such
        // line ends the loop: shown then holds the first 100 entries, and txtErrCount still reads
        // 100 because the update below is not reached.
        if (line.startsWith(QLatin1String("---")) && ++count > kMaxErrors) {
            txtLog->setPlainText(shown);
            msgE(QStringLiteral("There are more than 100 errors.  Please clear the log before executing."));
            return;
        }
        shown += line + QLatin1Char('\n');
        txtErrCount->setText(QString::number(count));
    }
    txtLog->setPlainText(shown);
}

void frmPreferences::ClearLog_Click() {
    const QString file = errorLogFile();
    if (!QFileInfo::exists(file)) {
        msgE(QStringLiteral("Error Log file not found."));
        return;
    }
    // A read-only log is left alone, as is one the system refuses to delete; both are said.
    if (!QFileInfo(file).isWritable() || !QFile::remove(file)) {
        // The write check is needed besides remove: on Linux deleting a file depends on the rights
        // to its folder, so remove alone could delete a read-only log.
        msgE(QStringLiteral("The error log could not be deleted."));
        return;
    }
    msgE(QStringLiteral("Error Log Deleted."));
}

// Deletes each Address row whose key neither a Contact nor a Company row uses. With ten addresses,
// three of them unused, it reports 3 of 10; an empty table gives 0 of 0. Trouble on the way is
// thrown as DbError, so one catch deals with it.
void frmPreferences::cmdGarbage_Click() {
    // Label2 gives up its instruction text and becomes a progress row, with one dot for each
    // address examined.
    Label2->clear();
    if (!chkClearAddress->isChecked()) return;
    dataZQ& db = globalZQ::data();
    int examined = 0;
    int deleted = 0;
    try {
        // All deletions or none: a failed one undoes those before it.
        dataZQ::Transaction tx(db);
        const RecordsetPtr addresses = db.getAddressAll(); // none after a reported error
        if (!addresses)
            throw DbError(QStringLiteral("The addresses could not be read."), 0,
                          QStringLiteral("Maintenance"));
        if (!addresses->isEmpty()) {
            for (addresses->moveFirst(); !addresses->eof(); addresses->moveNext()) {
                const int key = addresses->nzInt(QStringLiteral("AddressKey"));
                // Taken afresh for each address, so the comparison below sees only errors raised
                // by these two checks and not older ones.
                const int errorsBefore = db.trappedErrorCount();
                const bool usedByContact =
                    db.keyVerification(key, QStringLiteral("AddressKey"), QStringLiteral("Contact"), false);
                const bool usedByCompany =
                    db.keyVerification(key, QStringLiteral("AddressKey"), QStringLiteral("Company"), false);
                // A check that failed answers "not used": the address may well be in use, so nothing is
                // deleted rather than a live address.
                if (db.trappedErrorCount() != errorsBefore)
                    throw DbError(QStringLiteral("Address %1 could not be checked.").arg(key), 0,
                                  QStringLiteral("Maintenance"));
                ++examined;
                if (!usedByContact && !usedByCompany) {
                    // A true result from delRecord means failure, so deleted counts only the rows
                    // that really went.
                    if (db.delRecord(key, QStringLiteral("Address")))
                        throw DbError(QStringLiteral("Address %1 could not be deleted.").arg(key), 0,
                                      QStringLiteral("Maintenance"));
                    ++deleted;
                }
                Label2->setText(Label2->text() + QLatin1Char('.'));
            }
        }
        // tx lives inside the try block: on a DbError it is destroyed before the catch body runs,
        // so the message there appears after the deletions have been undone.
        tx.commit();
    } catch (const DbError&) {
        msgE(QStringLiteral("The unused addresses could not be deleted; no address was deleted."));
        return;
    }
    msgE(QStringLiteral("%1 Address Records of %2 were deleted.").arg(deleted).arg(examined));
}
