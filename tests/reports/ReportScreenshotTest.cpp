// Pictures of the report window and of a printed page, taken on the offscreen platform and saved under
// the build folder (screenshots/), so they can be looked at without a display or a printer.
#include "reports/frmKeySearch.h"
#include "reports/frmPrintout.h"
#include "reports/frmReport.h"
#include "tests/reports/KeySearchFixture.h"
#include "tests/reports/ReportFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(Screenshots, ReportWindowAndPrintedPage) {
    ReportWindow r;
    fillReportFixture(r.db);
    ReportWindow::press(r.window->imgContact1);
    QDir().mkpath(QStringLiteral(ZQ_SCREENSHOT_DIR));
    QTest::qWait(50);
    EXPECT_TRUE(r.window->grab().save(QStringLiteral(ZQ_SCREENSHOT_DIR "/report-window.png")));

    // A Letter sheet at 100 dots per inch.
    QImage page(850, 1100, QImage::Format_RGB32);
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    page.fill(Qt::white);
    const frmPrintout sheet(&page, r.window->txtHeader->text(), QStringLiteral("1"),
                            QStringLiteral("\r\n\r\n\r\n") + r.window->rtfReport->toPlainText());
    EXPECT_EQ(sheet.sheetCount(), 1);
    EXPECT_NEAR(sheet.sheetSize().width(), 850, 1);
    QPainter painter(&page);
    sheet.drawSheet(painter, 0);
    painter.end();
    EXPECT_TRUE(page.save(QStringLiteral(ZQ_SCREENSHOT_DIR "/report-page.png")));
}

TEST(Screenshots, KeySearchWindow) {
    KeySearchWindow s;
    ASSERT_TRUE(s.started && s.w);
    const int company = s.company(QStringLiteral("Acme Corp"), QStringLiteral("Acme's second office"));
    s.contact(company, QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("Acme liaison"));
    s.search(QStringLiteral("Company"), QStringLiteral("acme"));
    QDir().mkpath(QStringLiteral(ZQ_SCREENSHOT_DIR));
    QTest::qWait(50);
    EXPECT_TRUE(s.w->grab().save(QStringLiteral(ZQ_SCREENSHOT_DIR "/keysearch-window.png")));
}
