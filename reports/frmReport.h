#pragma once

#include <QString>
#include <QWidget>

class ImageButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class ReportWriter;
struct ReportRun;

// The report window: four fixed-width text reports of the database (companies, positions, contacts and
// target companies), shown in an editable box with an editable header line and a page count, and printed
// page by page. "|" in the box marks where a printed page ends. Nothing runs when the window opens.
class frmReport : public QWidget {
    Q_OBJECT
public:
    // printer: where the pages go (the main window's printer, as "Printer Setup" leaves it); it must
    // outlive the window. Each print draws on a fresh copy of it, so a failed print leaves it as it was.
    frmReport(QWidget* owner, QPrinter* printer);

    ImageButton* imgCompany1;
    ImageButton* imgPosition1;
    ImageButton* imgContact1;
    ImageButton* imgTarget1;
    QLabel* Image5;
    QLabel* Image6;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* txtHeader;
    QCheckBox* chkPage;
    QLabel* lblPages;
    ImageButton* cmdPrint1;
    QPlainTextEdit* rtfReport;

    // The one-line text of an Address row.
    QString addressString(int addressKey);
    // One fixed-width column (see ReportWriter::addText).
    static QString addText(const QString& text, int width);
    int msgE(const QString& text, int style = 0, const QString& title = QString());

    // The text the last report run wrote, lines ending in CR LF.
    const QString& reportText() const { return m_reportText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void companyReport();
    void contactReport();
    void positionReport();
    void targetReport();
    void printReport();
    // Runs one report: title and header first, then the records; the box receives the whole text once.
    void runReport(const QString& title, ReportRun (ReportWriter::*write)());
    void printerError();

    QPrinter* m_printer;
    QString m_reportText;
};
