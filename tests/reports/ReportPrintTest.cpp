// Printing a report to a PDF file and reading the pages back.
#include "data/dataZQ.h"
#include "reports/frmReport.h"
#include "shell/ImageButton.h"
#include "shell/frmData.h"
#include "tests/reports/FontSet.h"
#include "tests/reports/ReportFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/QueuedInput.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QString run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pageCount(const QString& pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of each page, its lines as laid out, blank lines dropped.
QList<QStringList> pageLines(const QString& pdf) {
    QList<QStringList> pages;
    QStringList parts = run("pdftotext", {"-layout", pdf, "-"}).split(QLatin1Char('\f'));
    if (!parts.isEmpty() && parts.last().trimmed().isEmpty()) parts.removeLast();
    for (const QString& part : parts) {
        QStringList lines;
        for (const QString& line : part.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty()) lines << line.trimmed();
        pages << lines;
    }
    return pages;
}

// The fonts the PDF carries, as pdffonts names them (without the subset tag).
QStringList fontsOf(const QString& pdf) {
    QStringList names;
    const QStringList lines = run("pdffonts", {pdf}).split(QLatin1Char('\n'));
    for (const QString& line : lines.mid(2)) {
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        if (!name.isEmpty()) names << name.section(QLatin1Char('+'), -1);
    }
    return names;
}

// Under a font set, the report's body must be drawn in the set's monospace font: a set whose fonts are
// missing would test nothing.
void expectBodyFont(const QString& pdf) {
    const FontSet* set = currentFontSet();
    if (!set) return;
    const QStringList fonts = fontsOf(pdf);
    EXPECT_FALSE(fonts.filter(QRegularExpression("^" + set->bodyFont + "(-Regular)?$")).isEmpty())
        << "the body is not drawn in " << set->bodyFont.toStdString() << " but in one of "
        << fonts.join(", ").toStdString() << "; are its fonts installed (scripts/install-deps.sh)?";
}

// A word of a page and where it stands, in points from the sheet's top left corner: the left edge is
// where its first glyph begins, the top is its line's top.
struct Word {
    QString text;
    double left, top;
};

// The words of each page in reading order.
QList<QList<Word>> pageWords(const QString& pdf) {
    QList<QList<Word>> pages;
    const QStringList parts = run("pdftotext", {"-bbox", pdf, "-"}).split("<page ");
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    for (const QString& part : parts.mid(1)) {
        QList<Word> words;
        for (const QRegularExpressionMatch& m : word.globalMatch(part))
            words.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
        pages << words;
    }
    return pages;
}

// The tops of the lines that hold this word.
QList<double> topsOf(const QList<Word>& words, const QString& text) {
    QList<double> tops;
    for (const Word& w : words)
        if (w.text == text) tops << w.top;
    return tops;
}

// The body's point size on a page of company names "Company 001"...: the number stands 8 characters
// after the word, and the monospace fonts drawn for Courier New all advance 0.6 of the point size a
// character; 0 when the page has no such name.
double bodyPoints(const QList<Word>& words) {
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        if (words[i].text == "Company" && words[i + 1].top == words[i].top &&
            QRegularExpression("^\\d{3}$").match(words[i + 1].text).hasMatch())
            return (words[i + 1].left - words[i].left) / 8 / 0.6;
    return 0;
}

// The sheet at its full size on Letter paper, and at a printer's resolution, so that the glyphs stand
// at their true places.
void printAtTrueSize(QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setFullPage(true);
    printer.setResolution(1200);
}

// Courier New's line is 2320/2048 of its point size.
constexpr double kPitchPerPoint = 2320.0 / 2048.0;

// The foot line of a page: the version text and, when asked for, the page number; empty when missing.
QString footOf(const QStringList& page) {
    return page.isEmpty() ? QString() : page.last().simplified();
}
} // namespace

// Through the main window, as the user does: its printer, set to write a PDF file, prints the report.
TEST(ReportPrint, EveryPageCarriesItsNumberTheVersionAndTheEditedHeader) {
    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder messages;
    dataZQ& db = env.openDatabase();
    installPictures(env.programFolder());
    addCompanies(db, 30 + 23 * 31 + 1); // 25 pages
    frmData main;
    ASSERT_TRUE(startMainWindow(main));
    const QString pdf = env.file("companies.pdf");
    main.printer()->setOutputFormat(QPrinter::PdfFormat);
    main.printer()->setOutputFileName(pdf);
    main.menuEntry("PrintReport")->trigger();
    const QList<frmReport*> opened = main.findChildren<frmReport*>();
    ASSERT_EQ(opened.size(), 1);
    frmReport& w = *opened.first();

    ReportWindow::press(w.imgCompany1);
    ASSERT_EQ(w.lblPages->text(), "Pages: 25");
    w.txtHeader->setText("Companies, as edited");
    w.chkPage->setChecked(true);
    ReportWindow::press(w.cmdPrint1);

    expectBodyFont(pdf);
    EXPECT_EQ(pageCount(pdf), 25);
    const QList<QStringList> pages = pageLines(pdf);
    ASSERT_EQ(pages.size(), 25);
    for (int n = 1; n <= 25; ++n) {
        SCOPED_TRACE(n);
        const QStringList& page = pages[n - 1];
        ASSERT_FALSE(page.isEmpty());
        EXPECT_EQ(page.first(), "Companies, as edited");
        EXPECT_EQ(footOf(page), QString("ZARQEN v1.9.5 %1").arg(n));
    }
    // 30 records on the first page, 31 on the others, one on the last; none cut off.
    EXPECT_EQ(pages[0].filter("Contacts:0").size(), 30);
    EXPECT_EQ(pages[1].filter("Contacts:0").size(), 31);
    EXPECT_EQ(pages[24].filter("Contacts:0").size(), 1);
    EXPECT_TRUE(pages[24].join('\n').contains("Company 744"));
    main.close();
}

// A print that failed leaves nothing behind: the next one goes where Print Setup sent it. On a machine
// without a print system the printer writes a PDF file that has no name yet, so the first print fails;
// a file that cannot be written fails as well.
TEST(ReportPrint, AfterAFailedPrintThePrinterSetUpLastPrints) {
    const QString printerError =
        "A printer error has occurred.  Please verify that the printer is connected and setup properly.";
    for (const bool unwritable : {false, true}) {
        SCOPED_TRACE(unwritable ? "an unwritable file" : "no file name");
        TestEnvironment env;
        FakePlatform fake;
        MessageRecorder messages;
        dataZQ& db = env.openDatabase();
        installPictures(env.programFolder());
        addCompanies(db, 40); // 2 pages
        frmData main;
        ASSERT_TRUE(startMainWindow(main));
        main.printer()->setOutputFormat(QPrinter::PdfFormat);
        if (unwritable) main.printer()->setOutputFileName(env.root() + "/no such folder/companies.pdf");
        main.menuEntry("PrintReport")->trigger();
        frmReport& w = *main.findChild<frmReport*>();
        ReportWindow::press(w.imgCompany1);
        ASSERT_EQ(w.lblPages->text(), "Pages: 2");
        EXPECT_EQ(clickAndAnswer(w.cmdPrint1), printerError);

        const QString pdf = env.file("companies.pdf");
        answerPrintSetupToFile(pdf);
        main.menuEntry("Setup")->trigger();
        EXPECT_EQ(clickAndAnswer(w.cmdPrint1), "");
        EXPECT_EQ(pageCount(pdf), 2);
        EXPECT_EQ(main.printer()->outputFileName(), pdf);
        main.close();
    }
}

// A page whose lines run wider than the sheet, and wrap, is printed smaller until it fits its sheet: a
// company record with an address takes three lines, so 30 records and the opening lines do not fit at
// 8.25 pt. The font and the line pitch shrink together, and every record stays whole on its sheet. A
// contact report's page fits as it is and keeps 8.25 pt.
TEST(ReportPrint, EveryPageOfAReportFitsOneSheet) {
    const QString rule(110, '_');
    struct Case {
        const char* name;
        bool companies;
        QList<int> records; // on each page
        QList<bool> shrunk; // each page drawn smaller than 8.25 pt
    };
    for (const Case& c : {Case{"68 companies with addresses", true, {30, 31, 7}, {true, true, false}},
                          Case{"13 contacts with addresses", false, {13, 0}, {false, false}}}) {
        SCOPED_TRACE(c.name);
        ReportWindow r;
        addCompanies(r.db, c.companies ? 68 : 1, true);
        for (int i = 0; !c.companies && i < 13; ++i)
            insertRow(r.db,
                      "INSERT INTO Contact (FirstName, LastName, Title, AddressKey, ReportsTo, Department, "
                      "LastContact, Notes, CompanyKey) VALUES ('Al', ?, 'Purchasing Buyer', 1, 'Bob Boss', "
                      "'Purchasing', '5/6/2023', 'call back', 1)",
                      {QString("Person%1").arg(i)});
        ReportWindow::press(c.companies ? r.window->imgCompany1 : r.window->imgContact1);
        ASSERT_EQ(r.window->lblPages->text(), QString("Pages: %1").arg(c.records.size()));
        r.window->chkPage->setChecked(true);
        printAtTrueSize(r.printer);
        ReportWindow::press(r.window->cmdPrint1);

        const QString pdf = r.printer.outputFileName();
        expectBodyFont(pdf);
        const QList<QStringList> pages = pageLines(pdf);
        ASSERT_EQ(pages.size(), c.records.size());
        const QList<QList<Word>> words = pageWords(pdf);
        ASSERT_EQ(words.size(), c.records.size());
        int first = 1;
        for (int n = 0; n < pages.size(); ++n) {
            SCOPED_TRACE(n + 1);
            EXPECT_EQ(footOf(pages[n]), QString("ZARQEN v1.9.5 %1").arg(n + 1));
            const QString text = pages[n].join('\n');
            const int records = c.records[n];
            // Each record whole on its page: its name, its last column and its rule.
            const QString key = c.companies ? "Contacts:0" : "Histories:0";
            EXPECT_EQ(text.count(key), records);
            const QList<double> rules = topsOf(words[n], rule);
            EXPECT_EQ(rules.size(), records);
            if (c.companies) {
                for (int i = first; i < first + records; ++i)
                    EXPECT_EQ(text.count(QString("Company %1").arg(i, 3, 10, QChar('0'))), 1) << i;
            }
            first += records;
            if (rules.size() < 2) continue;
            // The line pitch as the rules stand apart, and the font as its characters advance.
            const double points = (rules[1] - rules[0]) / (c.companies ? 3 : 5) / kPitchPerPoint;
            EXPECT_NEAR(bodyPoints(words[n]), points, 0.1) << "the font follows the pitch";
            if (c.shrunk[n]) {
                EXPECT_GE(points, 6 - 0.01);
                EXPECT_LT(points, 8.25 - 0.01);
            } else {
                EXPECT_NEAR(points, 8.25, 0.01);
            }
        }
    }
}

TEST(ReportPrint, TheOpeningTextPrintsOnePageWithAnEmptyTitleAndNoNumber) {
    ReportWindow r;
    ReportWindow::press(r.window->cmdPrint1);
    const QString pdf = r.printer.outputFileName();
    EXPECT_EQ(pageCount(pdf), 1);
    const QList<QStringList> pages = pageLines(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0], (QStringList{"Report", "ZARQEN v1.9.5"}));
}

TEST(ReportPrint, AReportEndingInAMarkPrintsALastPageWithOnlyItsTitle) {
    ReportWindow r;
    addCompanies(r.db, 1);
    for (int i = 0; i < 13; ++i)
        insertRow(r.db, "INSERT INTO Contact (FirstName, LastName, CompanyKey) VALUES ('Al', ?, 1)",
                  {QString("Person%1").arg(i)});
    ReportWindow::press(r.window->imgContact1);
    ASSERT_TRUE(r.window->reportText().endsWith('|'));
    r.window->chkPage->setChecked(true);
    ReportWindow::press(r.window->cmdPrint1);
    const QList<QStringList> pages = pageLines(r.printer.outputFileName());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].filter("Person").size(), 13);
    ASSERT_EQ(pages[1].size(), 2);
    EXPECT_EQ(pages[1].first(), "Contact Report 7/4/2024");
    EXPECT_EQ(footOf(pages[1]), "ZARQEN v1.9.5 2");
}

TEST(ReportPrint, ALongTextGoesOnOverFurtherSheetsInsteadOfBeingCut) {
    ReportWindow r;
    addCompanies(r.db, 1);
    QStringList notes;
    for (int i = 1; i <= 150; ++i)
        notes << QString("note line %1").arg(i);
    insertRow(r.db,
              "INSERT INTO Contact (FirstName, LastName, Notes, CompanyKey) VALUES ('Al', 'Long', ?, 1)",
              {notes.join("\r\n")});
    ReportWindow::press(r.window->imgContact1);
    r.window->chkPage->setChecked(true);
    ReportWindow::press(r.window->cmdPrint1);
    const QList<QStringList> pages = pageLines(r.printer.outputFileName());
    ASSERT_GE(pages.size(), 2);
    QStringList body;
    for (const QStringList& page : pages) {
        EXPECT_EQ(page.first(), "Contact Report 7/4/2024");
        EXPECT_EQ(footOf(page), "ZARQEN v1.9.5 1"); // one page of the report, over several sheets
        body << page.mid(1, page.size() - 2);
    }
    // Every line of the notes printed once, in order; the first stands behind "Notes:".
    EXPECT_EQ(body.filter("Notes:note line 1").size(), 1);
    EXPECT_EQ(body.filter(QRegularExpression("^note line \\d+$")), notes.mid(1));
}

// The body's lines stand at the pitch of Courier New whatever monospace font draws them: a Letter sheet
// holds 77 of them at 8.25 pt, the three blank lines above a page's text among them. A longer page is
// drawn smaller until it fits, down to 6 pt, where a sheet holds 106 lines; the next line begins a second
// sheet.
TEST(ReportPrint, ASheetHoldsAsManyLinesAsInCourierNewWhateverFontDrawsThem) {
    struct Case {
        int lines;
        int sheets;
        double points; // 0: between 6 and 8.25
    };
    for (const Case& c : {Case{74, 1, 8.25}, Case{75, 1, 0}, Case{103, 1, 6}, Case{104, 2, 6}}) {
        SCOPED_TRACE(c.lines);
        ReportWindow r;
        printAtTrueSize(r.printer);
        QStringList text;
        for (int i = 1; i <= c.lines; ++i)
            text << QString("line %1").arg(i);
        r.window->rtfReport->setPlainText(text.join("\r\n"));
        ReportWindow::press(r.window->cmdPrint1);
        const QString pdf = r.printer.outputFileName();
        expectBodyFont(pdf);
        const QList<QStringList> pages = pageLines(pdf);
        ASSERT_EQ(pages.size(), c.sheets);
        QStringList body;
        for (const QStringList& page : pages) {
            EXPECT_EQ(footOf(page), "ZARQEN v1.9.5");
            body << page.mid(0, page.size() - 1);
        }
        EXPECT_EQ(body, text);
        EXPECT_EQ(pages.last().first(), c.sheets == 1 ? "line 1" : "line 104");
        const QList<double> tops = topsOf(pageWords(pdf).first(), "line");
        ASSERT_GE(tops.size(), 2);
        const double points = (tops[1] - tops[0]) / kPitchPerPoint;
        if (c.points > 0) {
            EXPECT_NEAR(points, c.points, 0.01);
        } else {
            EXPECT_GT(points, 6.01);
            EXPECT_LT(points, 8.24);
        }
    }
}

TEST(ReportPrint, ANonLetterPageHoldsTheWholeSheet) {
    ReportWindow r;
    fillReportFixture(r.db);
    ReportWindow::press(r.window->imgCompany1);
    r.printer.setPageSize(QPageSize(QPageSize::A5));
    ReportWindow::press(r.window->cmdPrint1);
    const QList<QStringList> pages = pageLines(r.printer.outputFileName());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].first(), "Company Report 7/4/2024");
    EXPECT_EQ(footOf(pages[0]), "ZARQEN v1.9.5");
    EXPECT_EQ(pages[0].filter("Contacts:").size(), 4);
}

TEST(ReportPrint, AFailedPrinterSaysSoAndAnEmptyBoxPrintsNothing) {
    ReportWindow r;
    r.printer.setOutputFileName(r.env.root() + "/no such folder/report.pdf");
    QString shown;
    answerNextMessage(&shown);
    ReportWindow::press(r.window->cmdPrint1);
    EXPECT_EQ(
        shown,
        "A printer error has occurred.  Please verify that the printer is connected and setup properly.");
    EXPECT_TRUE(r.env.readFile("ErrorLog.txt").contains("Print Error."));

    r.printer.setOutputFileName(r.env.file("empty.pdf"));
    r.window->rtfReport->clear();
    ReportWindow::press(r.window->cmdPrint1);
    EXPECT_FALSE(QFile::exists(r.env.file("empty.pdf")));
}

// Printing runs without yielding: a click on Print made meanwhile waits in the window system's queue
// (queued here before the click that prints, served only once the event loop runs again). It prints no
// second time; a click after the print prints.
TEST(ReportPrint, AClickWhileThePagesPrintIsNoSecondPrint) {
    ReportWindow r;
    const QString pdf = r.printer.outputFileName();
    QueuedInput::click(r.window->cmdPrint1);
    ReportWindow::press(r.window->cmdPrint1);
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_TRUE(QFile::remove(pdf));
    QTest::qWait(100);
    EXPECT_FALSE(QFile::exists(pdf));

    QueuedInput::click(r.window->cmdPrint1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(pdf); }, EventLoop::kOnlyAHangMs));
    EXPECT_TRUE(r.errors.shown.isEmpty());
}
