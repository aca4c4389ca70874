// The other sources of the import window: the program's own XML files, and the PIM folder's contacts.
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "import/frmImport.h"
#include "import/frmImportProg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QThread>

namespace {
// Moves the bar through the steps, each a fixed pause, painting it without yielding.
void runBar(frmImportProg& popup, int from, int to, int pauseMs) {
    for (int step = from; step <= to; ++step) {
        popup.pbar->setValue(step);
        popup.pbar->repaint();
        if (pauseMs > 0) QThread::msleep(static_cast<unsigned long>(pauseMs));
    }
}
} // namespace

bool frmImport::importXmlFile() {
    // While the merge runs nothing else may write: its transaction is open while it yields to the event
    // loop, so the pop-up blocks every window and stays up when it loses the focus.
    QPointer<frmImportProg> popup = new frmImportProg(this);
    popup->unloadOnDeactivate = false;
    popup->setWindowModality(Qt::ApplicationModal);
    popup->lblSet->setText(globalZQ::xmlImportStatus);
    popup->pbar->setRange(1, 100);
    popup->pbar->setValue(1);
    popup->show();
    runBar(*popup, 1, 30, stepPauseMs);

    // A file marked for restore is merged too: emptying the database is the File menu's restore only.
    const bool imported = globalZQ::data().importXML(txtFile->text(), true);
    if (popup) {
        popup->lblSet->setText(globalZQ::xmlImportStatus);
        // After a failure, which the gateway has reported, the bar does not run on as if all were well.
        if (imported) runBar(*popup, 31, 100, stepPauseMs);
        popup->hide();
        delete popup;
    }
    return imported;
}
