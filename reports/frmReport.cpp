/*
 * Builds the report window, fills its text box by running one ReportWriter method, and prints what
 * the box holds at that moment. The four report buttons go through runReport, which is handed a
 * ReportWriter member function and sets title, header, text and page count. printReport reads the
 * box, the header line and the check box, not m_reportText, so the user's edits reach the paper.
 * Both paths hold input while they work.
 */
#include "reports/frmReport.h"

#include "data/DateText.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/Environment.h"
#include "reports/ReportWriter.h"
#include "reports/frmPrintout.h"
#include "shell/FormBuilder.h"
#include "shell/FreshPrinter.h"
#include "shell/HelpContext.h"
#include "shell/ImageButton.h"
#include "shell/InputHold.h"
#include "shell/Twips.h"
#include "shell/msgE.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QResizeEvent>

namespace {
// In twips, 1440 to the inch: 8.5 inches give 12240. Twips::px turns it into pixels where a widget
// is sized.
constexpr int kBoxWidth = 12240; // the width of a Letter sheet

// A busy cursor for as long as it lives.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the
    // restore to the destructor covers every way out of the scope.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore a second time for a single set and take away a cursor that someone else
    // had put there.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QFont verdana(double points) {
    QFont f(QStringLiteral("Verdana"));
    // Where Verdana is not installed, the hint makes Qt look for another sans serif font.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    return f;
}
} // namespace

// Qt::Window gives the form a window of its own although it has a parent; the parent still deletes
// it. The printer is only pointed to, not owned.
frmReport::frmReport(QWidget* owner, QPrinter* printer) : QWidget(owner, Qt::Window), m_printer(printer) {
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("Report"));
    resize(Twips::px(12480), Twips::px(9375));
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(183, 187, 198));
    setPalette(back);

    using namespace FormBuilder;
    Label1 = caption(this, "Label1", QString(), Twips::rect(120, 60, 5460, 285));
    Label1->setStyleSheet(QStringLiteral("background: white; padding-left: 3px;"));
    imgCompany1 = imageButton(this, "imgCompany1", QStringLiteral("corporate"), QStringLiteral("Company"),
                              Twips::rect(120, 420, 1320, 600), QStringLiteral("Company Report"), true);
    imgPosition1 = imageButton(this, "imgPosition1", QStringLiteral("position"), QStringLiteral("Position"),
                               Twips::rect(1500, 420, 1320, 600), QStringLiteral("Position Report"), true);
    imgContact1 = imageButton(this, "imgContact1", QStringLiteral("contact"), QStringLiteral("Contacts"),
                              Twips::rect(2880, 420, 1320, 600), QStringLiteral("Contacts Report"), true);
    imgTarget1 = imageButton(this, "imgTarget1", QStringLiteral("target"), QStringLiteral("Targets"),
                             Twips::rect(4260, 420, 1320, 600), QStringLiteral("Targets Report"), false);
    Image5 = picture(this, "Image5", QStringLiteral("data"), Twips::rect(5700, 420, 600, 600));
    Image6 = picture(this, "Image6", QStringLiteral("zarqen"), Twips::rect(6360, 420, 600, 600));
    Label2 = caption(this, "Label2", QStringLiteral("Header:"), Twips::rect(7080, 450, 720, 285));
    txtHeader = textBox(this, "txtHeader", Twips::rect(7800, 420, 3120, 315));
    chkPage = checkBox(this, "chkPage", QStringLiteral("Page Numbers"), Twips::rect(7800, 780, 1800, 285),
                       QStringLiteral("Check to include Page Numbers"));
    chkPage->setChecked(false);
    lblPages = caption(this, "lblPages", QStringLiteral("Pages:"), Twips::rect(9720, 780, 1200, 285));
    cmdPrint1 = imageButton(this, "cmdPrint1", QStringLiteral("printer"), QStringLiteral("Print"),
                            Twips::rect(11040, 420, 1200, 600), QString(), false);

    // The report is plain text that the user may edit before printing; "|" in it ends a printed page.
    rtfReport = textArea(this, "rtfReport", Twips::rect(120, 1200, kBoxWidth, 8055),
                         QStringLiteral("Report outline"));
    rtfReport->setFont(verdana(8.25));
    rtfReport->setPlainText(QStringLiteral("Report"));

    HelpContext::setAll(this, HelpTopics::Reports);

    // Passing this as the context object ends each connection when the window is destroyed, so no
    // lambda runs on a dead form.
    connect(imgCompany1, &ImageButton::released, this, [this] { companyReport(); });
    connect(imgPosition1, &ImageButton::released, this, [this] { positionReport(); });
    connect(imgContact1, &ImageButton::released, this, [this] { contactReport(); });
    connect(imgTarget1, &ImageButton::released, this, [this] { targetReport(); });
    connect(cmdPrint1, &ImageButton::released, this, [this] { printReport(); });
}

// The box keeps the sheet's width however wide the window becomes, and its height stays as it is.
// The resize in the constructor comes before rtfReport exists, but Qt holds back the event of a
// hidden widget until it is shown, so the pointer is set by the time this runs.
void frmReport::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    rtfReport->resize(Twips::px(kBoxWidth), rtfReport->height());
}

QString frmReport::addressString(int addressKey) {
    return ReportWriter(globalZQ::data()).addressString(addressKey);
}

QString frmReport::addText(const QString& text, int width) {
    return ReportWriter::addText(text, width);
}

int frmReport::msgE(const QString& text, int style, const QString& title) {
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function.
    return ::msgE(this, text, style, title);
}

void frmReport::companyReport() {
    runReport(QStringLiteral("Company Report"), &ReportWriter::companyReport);
}

void frmReport::contactReport() {
    runReport(QStringLiteral("Contact Report"), &ReportWriter::contactReport);
}

void frmReport::positionReport() {
    runReport(QStringLiteral("Position Report"), &ReportWriter::positionReport);
}

void frmReport::targetReport() {
    runReport(QStringLiteral("Target Report"), &ReportWriter::targetReport);
}

// All four reports share this path and differ only in the title and the member function. A header
// the user typed is replaced by title, space and today's date. Both texts change before the writer
// runs, so they also change when the run finds no companies.
void frmReport::runReport(const QString& title, ReportRun (ReportWriter::*write)()) {
    Label1->setText(title);
    txtHeader->setText(title + QLatin1Char(' ') + DateText::shortDate(platform::today()));
    // Declared outside the block because it is read after it. The block's end lets go of the input
    // hold and the busy cursor before a message box can open, which the user must be able to
    // answer.
    ReportRun run;
    {
        // A click made while the report is written (on Print, or on its own button again) is no command
        // once it is.
        const InputHold input;
        BusyCursor busy;
        ReportWriter writer(globalZQ::data());
        run = (writer.*write)();
        // Stored for every run, even one without records, while the box changes only when records
        // were written; the two texts can therefore differ.
        m_reportText = run.text;
        if (!run.noCompanies) {
            rtfReport->setFont(verdana(8));
            // The box receives the text once, at the end; a run that wrote nothing leaves it as it was.
            // It takes CR LF as one line end.
            if (run.records > 0) rtfReport->setPlainText(run.text);
        }
    }
    // Returns before the page count is set, so lblPages keeps what it showed before.
    if (run.noCompanies) {
        msgE(QStringLiteral("You have no companies in your database."));
        return;
    }
    lblPages->setText(QStringLiteral("Pages: ") + QString::number(run.pages));
}

// Shared by the three places where printing can fail: starting the job, opening a further page and
// ending the job.
void frmReport::printerError() {
    globalZQ::data().logError(QStringLiteral("frmReport-printReport: Print Error."), 1);
    msgE(
        QStringLiteral("A printer error has occurred.  Please verify that the printer is connected and setup "
                       "properly."));
}

// All parts go into one print job. Each part is laid out by its own frmPrintout and may fill
// several sheets: with "A|B", where A needs two sheets and B one, three sheets are printed. "A||B"
// has three parts, the middle one empty.
void frmReport::printReport() {
    const QString text = rtfReport->toPlainText();
    if (text.isEmpty()) return;
    // Every "|" ends a page; two marks in a row, or a mark at the end, give a page without text.
    const QStringList parts = text.split(QLatin1Char('|'));
    // A click made while the pages print is not a second print.
    const InputHold input;
    const std::unique_ptr<QPrinter> printer = freshPrinter(*m_printer);
    // Declared after the printer so that it is destroyed first; a painter must not outlive the
    // device it paints on.
    QPainter painter;
    if (!painter.begin(printer.get())) {
        printerError();
        return;
    }
    // Measured in device pixels at the printer's resolution, the units the painter uses before it
    // is scaled.
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    // Starting the painter already opens the first page, so newPage is called only from the second
    // sheet on; otherwise the job would begin with a blank page. The flag runs across all parts,
    // not per part.
    bool firstSheet = true;
    for (qsizetype n = 0; n < parts.size(); ++n) {
        // The number passed counts parts, not sheets: the second part gets "2" even if the first
        // filled three sheets. It is empty when the box is not checked.
        const frmPrintout sheets(printer.get(), txtHeader->text(),
                                 chkPage->isChecked() ? QString::number(n + 1) : QString(),
                                 QStringLiteral("\r\n\r\n\r\n") + parts[n]);
        // The Letter sheet as it is on Letter paper; made smaller only where the printer's page is not
        // large enough to hold it.
        const QSizeF sheet = sheets.sheetSize();
        // One factor for both directions keeps the proportions. A sheet of 1000 by 1300 on a page
        // of 900 by 1300 gives 0.9; on a page of 1200 by 1600 it stays 1.0.
        const double scale = qMin(1.0, qMin(page.width() / sheet.width(), page.height() / sheet.height()));
        for (int s = 0; s < sheets.sheetCount(); ++s) {
            if (!firstSheet && !printer->newPage()) {
                // The job is closed before the message is shown.
                painter.end();
                printerError();
                return;
            }
            firstSheet = false;
            // Without save and restore the factors would multiply from sheet to sheet: 0.9, then
            // 0.81.
            painter.save();
            painter.scale(scale, scale);
            sheets.drawSheet(painter, s);
            painter.restore();
        }
    }
    // Some errors show only when the job is closed, so end is called first and the printer's state
    // is asked after it.
    if (!painter.end() || printer->printerState() == QPrinter::Error) printerError();
}
