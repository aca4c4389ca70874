// The main window's commands that work on files: export, restore, printing and the manual.
#include "data/OpLog.h"
#include "data/SettingNames.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "import/frmImportProg.h"
#include "platform/Environment.h"
#include "platform/ProgramFolder.h"
#include "records/frmeCompany.h"
#include "shell/FreshPrinter.h"
#include "shell/InputHold.h"
#include "shell/frmData.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <optional>

namespace {
void log(const QString& line) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(line);
}

QString inProgramFolder(const QString& name) {
    return QDir(platform::programFolder()).filePath(name);
}

// The file name of the "ExportFile" setting; a folder in front of it, of either kind of separator, is
// not used, so the export always lands in the program folder.
QString exportFileName(const QString& setting) {
    const qsizetype cut = qMax(setting.lastIndexOf(QLatin1Char('/')), setting.lastIndexOf(QLatin1Char('\\')));
    const QString name = setting.mid(cut + 1).trimmed();
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
               ? QStringLiteral("Export.xml")
               : name;
}
} // namespace

void frmData::FileExport_Click() {
    dataZQ& db = globalZQ::data();
    const QString name = exportFileName(db.getStatusValue(SettingNames::ExportFile, true));
    {
        // A click made while the file is written is no command once it is.
        const InputHold input;
        // A failed export is reported by the gateway; the notice is for a written file only.
        if (!db.createXML(name, false)) return;
    }
    msgE(QStringLiteral("Data has been exported to ") + QDir::toNativeSeparators(inProgramFolder(name)), 0);
}

void frmData::RestoreData_Click() {
    dataZQ& db = globalZQ::data();
    const QString restoreFile = inProgramFolder(QStringLiteral("restore.xml"));
    // Held from the start of the file's work until the company screen is back: a click made meanwhile was
    // aimed at a screen that is about to change.
    std::optional<InputHold> input;
    QString leftOut; // the restore's end message when it left records of the file out
    if (QFileInfo::exists(restoreFile)) {
        const int answer =
            globalZQ::showMsg(QStringLiteral("A restore file was found.  Would you like to restore "
                                             "your database now? This will DELETE your current "
                                             "database."),
                              260, QStringLiteral("Restore Database."));
        if (answer == 6) {
            // The pop-up blocks the main window and the windows it owns until the file is read; the window
            // takes no command meanwhile, not even its own closing. What the user does while the restore
            // still works once the pop-up is gone (the company screen loaded again) is no command either.
            input.emplace();
            QPointer<frmImportProg> popup = new frmImportProg(this);
            popup->setAttribute(Qt::WA_DeleteOnClose);
            popup->unloadOnDeactivate = false;
            popup->setWindowModality(Qt::WindowModal);
            popup->show();
            m_restoring = true;
            const bool restored = db.importXML(restoreFile); // reports its own failure
            m_restoring = false;
            if (popup) popup->close();
            if (restored && globalZQ::xmlImportStatus != dataZQ::kXmlImportComplete)
                leftOut = globalZQ::xmlImportStatus;
        } else if (globalZQ::showMsg(
                       QStringLiteral("Would you like to overwrite your restore file with an updated "
                                      "version?"),
                       260, QStringLiteral("Overwrite Restore File?")) == 6) {
            input.emplace();
            db.createXML(QStringLiteral("restore.xml"), true);
        }
    } else {
        msgE(QStringLiteral("Could not locate restore file in ") +
                 QDir::toNativeSeparators(platform::programFolder()) +
                 QStringLiteral(" directory. Creating restore file."),
             0);
        input.emplace();
        db.createXML(QStringLiteral("restore.xml"), true);
    }
    showCompanyScreen();
    input.reset();
    // Rows of the user's last copy that did not come back are no silent loss: the end message says how
    // many, over the screen it restored.
    if (!leftOut.isEmpty()) msgE(leftOut, 0);
}

void frmData::showCompanyScreen() {
    clearStrip();
    log(QStringLiteral("Open Company Screen"));
    m_company->show();
    setNewButton(QStringLiteral("New Company"), QStringLiteral("newco"));
    loadCompanyFrame();
}

QPrinter* frmData::printer() {
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
}

void frmData::FilePrint_Click() {
    // A click made while the page prints is not a second print.
    const InputHold input;
    const QPixmap image = grab();
    const std::unique_ptr<QPrinter> target = freshPrinter(*printer());
    QPainter painter;
    if (!painter.begin(target.get())) {
        globalZQ::data().logError(QStringLiteral("Print Error."), 0);
        msgE(QStringLiteral(
                 "A printer error has occurred.  Please verify that the printer is connected and setup "
                 "properly."),
             0);
        return;
    }
    // The window at its size on the screen, made smaller only when it does not fit the page.
    const QRect page = painter.viewport();
    const double scale = target->resolution() / double(logicalDpiX());
    QSize size = image.size() * scale;
    if (size.width() > page.width() || size.height() > page.height())
        size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint(0, 0), size), image);
    painter.end();
}

void frmData::Setup_Click() {
    QPrintDialog dialog(printer(), this);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    globalZQ::ModalBusyHold busy;
    dialog.exec();
}

QString frmData::manualFile() {
    using globalZQ::manualPath;
    if (manualPath.isEmpty()) return {};
    return platform::shippedFile(manualPath.mid(manualPath.startsWith(QLatin1Char('/')) ? 1 : 0));
}

void frmData::Documentation_Click() {
    using namespace globalZQ;
    const QString noReader =
        QStringLiteral("Acrobat Reader cannot be found.  Use Manual browse in Options screen to find file.");
    const QString manual = manualFile();
    if (pdfViewerPath.isEmpty() || !QFileInfo::exists(pdfViewerPath)) {
        msgE(noReader, 0);
        return;
    }
    // The reader is often the desktop's opener, which fails after it started when the desktop has no
    // program for PDF files: the user is sent to choose a reader all the same, when that comes.
    const auto failedLater = [window = QPointer<frmData>(this), noReader] {
        if (window) window->msgE(noReader, 0);
    };
    if (QFileInfo::exists(manual) &&
        !platform::environment().launcher->open(pdfViewerPath, {manual}, failedLater))
        msgE(noReader, 0);
}
