// The document screen opening the shown file with the program for its type.
#include "data/OpLog.h"
#include "data/SettingNames.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmeDocument.h"
#include "platform/Environment.h"
#include "records/ScreenHost.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>

namespace {
const QString kCannotOpen =
    QStringLiteral("ERROR - 2nd Format - Cannot Open Application, file may be corrupt or "
                   "application may be unavailable - see Manual/Troubleshooting");

// The word processor's documents: its own formats open like the older ones.
bool isWordDocument(const QString& extension) {
    for (const char* e : {".doc", ".rtf", ".docx", ".odt"})
        if (extension == QLatin1String(e)) return true;
    return false;
}

// Hands the document to the word processor. A session that is gone (or was never started) is started
// anew once and tried again.
bool openInWord(const QString& path, const platform::ProcessLauncher::Failure& failed) {
    using namespace globalZQ;
    if (!wordPresent) return false;
    if (wordApp && wordApp->openDocument(path, failed)) return true;
    wordApp = platform::environment().office->startWord();
    return wordApp && wordApp->openDocument(path, failed);
}
} // namespace

void frmeDocument::viewDocument() {
    using namespace globalZQ;
    if (opLogging) operationLog().AddLog(QStringLiteral("View Document"));

    // The extension is what follows the last dot: "my.resume.pdf" is a PDF.
    const QString name = txtFileName->text();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        m_host.msgE(kCannotOpen);
        return;
    }
    const QString extension = name.mid(dot).toLower();
    const QString path = txtPath->text();
    pdfViewerPath = platform::pdfReader(globalZQ::data().getStatusValue(SettingNames::PDFViewer, true));

    const bool word = isWordDocument(extension);
    QString program;
    if (extension == QLatin1String(".pdf")) {
        program = pdfViewerPath;
    } else if (extension == QLatin1String(".txt") || extension == QLatin1String(".htm") ||
               extension == QLatin1String(".html")) {
        program = platform::desktopOpener();
    } else if (!word) {
        m_host.msgE(QStringLiteral("Document format not recognized."), 0,
                    QStringLiteral("File Access Error"));
        return;
    }

    // The program is not waited for; when it fails after it started, the user is told then.
    const platform::ProcessLauncher::Failure failedLater = [screen = QPointer<frmeDocument>(this)] {
        if (screen) screen->m_host.msgE(kCannotOpen);
    };
    bool opened = false;
    if (QFileInfo(path).isFile())
        opened =
            word ? openInWord(path, failedLater)
                 : !program.isEmpty() && platform::environment().launcher->open(program, {path}, failedLater);
    if (!opened) m_host.msgE(kCannotOpen);
}
