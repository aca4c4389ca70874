// The four reports written as a user runs them: the real window, a real database file.
#include "data/dataZQ.h"
#include "reports/ReportWriter.h"
#include "reports/frmReport.h"
#include "shell/ImageButton.h"
#include "tests/reports/ReportFixture.h"
#include "tests/shell/MainWindowFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {
// Length matters here: QString::count also finds overlapping matches, so a run of 111 underscores
// would count as two records.
const QString kRule = QString(110, QLatin1Char('_'));

// How many records each page of a report text holds.
QList<int> recordsPerPage(const QString& text) {
    // Splitting keeps empty parts, so a text with n marks gives n + 1 entries. An empty text gives
    // {0}, and a mark with nothing after it adds a final 0.
    QList<int> pages;
    for (const QString& part : text.split(QLatin1Char('|')))
        pages << static_cast<int>(part.count(kRule));
    return pages;
}
} // namespace

// A width of 0 or less means no limit, so "abc" comes back unchanged for 0 and for -5. Above 0 the
// result has exactly that width, cut or filled with blanks on the right, except that an empty text
// stays empty: "" at width 10 gives "", while " " at width 3 gives three blanks.
TEST(ReportText, AddTextCutsPadsAndLeavesEmptyTextEmpty) {
    const struct {
        const char* text;
        int width;
        const char* result;
    } cases[] = {
        {"", 10, ""},         {"", 0, ""},        {"abc", 0, "abc"}, {"abc", -5, "abc"},
        {"abcdef", 3, "abc"}, {"ab", 5, "ab   "}, {"abc", 3, "abc"}, {" ", 3, "   "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmReport::addText(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.result))
            << c.text << " / " << c.width;
}

// The box's "Report", the empty title label and the bare "Pages:" are the state before a first
// run. Later tests rely on it to tell that a run left something alone.
TEST(ReportText, NothingRunsWhenTheWindowOpens) {
    ReportWindow r;
    frmReport& w = *r.window;
    EXPECT_EQ(w.windowTitle(), "Report");
    EXPECT_EQ(w.rtfReport->toPlainText(), "Report");
    EXPECT_EQ(w.rtfReport->toolTip(), "Report outline");
    EXPECT_FALSE(w.rtfReport->isReadOnly());
    EXPECT_EQ(w.Label1->text(), "");
    EXPECT_EQ(w.lblPages->text(), "Pages:");
    EXPECT_FALSE(w.chkPage->isChecked());
    EXPECT_EQ(w.chkPage->toolTip(), "Check to include Page Numbers");
    EXPECT_EQ(w.imgCompany1->toolTip(), "Company Report");
    EXPECT_EQ(w.imgTarget1->toolTip(), "Targets Report");
    for (ImageButton* b : {w.imgCompany1, w.imgPosition1, w.imgContact1, w.imgTarget1, w.cmdPrint1})
        EXPECT_TRUE(b->hasPicturePair()) << b->objectName().toStdString();
    // The first three buttons let the released picture be painted before their report runs.
    EXPECT_TRUE(w.imgCompany1->yields() && w.imgPosition1->yields() && w.imgContact1->yields());
    EXPECT_FALSE(w.imgTarget1->yields() || w.cmdPrint1->yields());

    // The box keeps the width of a Letter sheet whatever the window's size.
    w.resize(500, 400);
    // Events posted by the resize have to be delivered before the width is read. The expected 816
    // is 8.5 inches at 96 pixels per inch.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.rtfReport->width(), 816);
}

// The four reports run one after the other in the same window, so each case also shows that its
// run replaces the text, title, header and page count of the one before.
TEST(ReportText, EachReportMatchesItsExpectedText) {
    ReportWindow r;
    fillReportFixture(r.db);
    frmReport& w = *r.window;
    // Expected texts are looked up by the short name in the third column, which also labels a
    // failing case.
    const struct {
        ImageButton* button;
        const char* title;
        const char* expected;
        int gatewayMessages; // the position report meets a contact key whose contact is gone
    } cases[] = {
        {w.imgCompany1, "Company Report", "company", 0},
        {w.imgContact1, "Contact Report", "contact", 0},
        {w.imgPosition1, "Position Report", "position", 1},
        {w.imgTarget1, "Target Report", "target", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Messages pile up in the fixture across runs. Without this the one from the position
        // report would be counted again for the target report, which expects none.
        r.errors.shown.clear();
        ReportWindow::press(c.button);
        // The report text uses CR LF, while the box gives its plain text back with LF alone. Both
        // comparisons below need the converted form.
        const QString text = withLf(w.reportText());
        EXPECT_EQ(text, expectedText(QString::fromLatin1(c.expected)));
        EXPECT_EQ(w.rtfReport->toPlainText(), text);
        EXPECT_EQ(w.Label1->text(), c.title);
        EXPECT_EQ(w.txtHeader->text(), QString::fromLatin1(c.title) + " 7/4/2024");
        EXPECT_EQ(w.lblPages->text(), "Pages: 1");
        EXPECT_EQ(w.rtfReport->font().family(), "Verdana");
        EXPECT_EQ(w.rtfReport->font().pointSizeF(), 8.0);
        // This has to stop the test when it fails, because the next step reads the first message
        // by index.
        ASSERT_EQ(r.errors.shown.size(), c.gatewayMessages);
        if (c.gatewayMessages) {
            EXPECT_TRUE(r.errors.shown[0].text.contains("DataZQ-GetContactByKey"));
        }
    }
    // The message that was shown must also have reached the log file.
    EXPECT_TRUE(r.env.readFile("ErrorLog.txt").contains("DataZQ-GetContactByKey"));

    // A run writes the report anew from what the database holds now.
    insertRow(r.db, "INSERT INTO Company (Name) VALUES ('Zeta')");
    // The last report in the window was the target report. Five records on one page and a start at
    // Acme Tools show that nothing of it was kept and that the new company was read.
    ReportWindow::press(w.imgCompany1);
    EXPECT_EQ(recordsPerPage(w.reportText()), QList<int>{5});
    EXPECT_TRUE(w.reportText().startsWith("\r\nAcme Tools"));
}

// Each case sits at or next to a page's limit, so a layout change of a single line per record or
// per page is likely to move a mark and fail here. The first page holds 30 companies and a
// following one 31, hence 62 gives 30, 31 and 1.
TEST(ReportText, PageMarksFallWhereTheLinesOfAPageRunOut) {
    // The table is built before any window exists, so it names each button by a pointer to member,
    // applied later to the window of that case.
    const struct {
        const char* name;
        void (*fill)(dataZQ&);
        ImageButton* frmReport::*button;
        QList<int> pages; // records on each page, the pages split at the marks
    } cases[] = {
        {"30 companies", [](dataZQ& db) { addCompanies(db, 30); }, &frmReport::imgCompany1, {30}},
        {"31 companies", [](dataZQ& db) { addCompanies(db, 31); }, &frmReport::imgCompany1, {30, 1}},
        {"62 companies", [](dataZQ& db) { addCompanies(db, 62); }, &frmReport::imgCompany1, {30, 31, 1}},
        {"13 contacts",
         [](dataZQ& db) {
             // The contacts refer to company key 1. Without a company in the database, the contact
             // report would stop at a message and write nothing. Thirteen contacts fill the page,
             // and the mark then comes with no record after it, which gives the closing 0.
             addCompanies(db, 1);
             for (int i = 0; i < 13; ++i)
                 insertRow(db, "INSERT INTO Contact (FirstName, LastName, CompanyKey) VALUES ('A', ?, 1)",
                           {QString::number(i)});
         },
         &frmReport::imgContact1,
         {13, 0}},
        {"16 positions",
         [](dataZQ& db) {
             // As with the contacts, one company must exist before the report will run. The
             // sixteenth position is the first on the second page.
             addCompanies(db, 1);
             for (int i = 0; i < 16; ++i)
                 insertRow(db, "INSERT INTO Position (Title, CompanyKey) VALUES (?, 1)",
                           {QString("Job %1").arg(i, 2, 10, QLatin1Char('0'))});
         },
         &frmReport::imgPosition1,
         {15, 1}},
        {"no targets", [](dataZQ&) {}, &frmReport::imgTarget1, {0}},
    };
    // A new window and database for each case keep the records of one from adding to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportWindow r;
        c.fill(r.db);
        ReportWindow::press(r.window->*c.button);
        EXPECT_EQ(recordsPerPage(r.window->reportText()), c.pages);
        // The label counts pages as the split does, so a report without targets still reads
        // "Pages: 1".
        EXPECT_EQ(r.window->lblPages->text(), QString("Pages: %1").arg(c.pages.size()));
    }
    // A run that writes no record leaves the box as it was.
    ReportWindow r;
    // Unlike the other three reports, this one runs on an empty database without a message: the
    // title changes but the box is not written.
    ReportWindow::press(r.window->imgTarget1);
    EXPECT_EQ(r.window->rtfReport->toPlainText(), "Report");
    EXPECT_EQ(r.window->Label1->text(), "Target Report");
}

TEST(ReportText, WithoutCompaniesTheReportsSaySoAndChangeNothingElse) {
    ReportWindow r;
    frmReport& w = *r.window;
    // Text of the user's own in the box makes it visible if a refused run clears or overwrites it.
    w.rtfReport->setPlainText("my own notes");
    const struct {
        ImageButton* button;
        const char* title;
    } cases[] = {{w.imgCompany1, "Company Report"},
                 {w.imgContact1, "Contact Report"},
                 {w.imgPosition1, "Position Report"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QString shown;
        // The answer must be arranged before the press, since the message comes up while the press
        // is being handled.
        answerNextMessage(&shown);
        ReportWindow::press(c.button);
        EXPECT_EQ(shown, "You have no companies in your database.");
        // Title and header are already set when the run stops, so they change even though no
        // report is written.
        EXPECT_EQ(w.Label1->text(), c.title);
        EXPECT_EQ(w.txtHeader->text(), QString::fromLatin1(c.title) + " 7/4/2024");
        EXPECT_EQ(w.rtfReport->toPlainText(), "my own notes");
        EXPECT_EQ(w.lblPages->text(), "Pages:");
        // The report text is separate from what the box shows: it is empty here although the box
        // holds the notes.
        EXPECT_TRUE(w.reportText().isEmpty());
    }
}
