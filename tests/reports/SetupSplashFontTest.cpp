// ZQSetup's splash shows its whole notice whatever fonts the machine has: it comes before the library
// step that installs the window font's stand-in.
#include "setup/SetupApplication.h"
#include "setup/frmSplash.h"

#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

TEST(SetupSplash, TheNoticeIsWholeAboveTheWindowsEdge) {
    zqsetup::prepareApplication();
    zqsetup::frmSplash splash;
    const QLabel* notice = splash.Label1;
    ASSERT_TRUE(notice->text().endsWith(QStringLiteral("see the licence for details.")));
    const QRect needed =
        QFontMetrics(notice->font()).boundingRect(notice->contentsRect(), Qt::TextWordWrap, notice->text());
    EXPECT_LE(needed.height(), notice->contentsRect().height()) << notice->font().toString().toStdString();
    EXPECT_LE(notice->geometry().bottom(), splash.height() - 1);
    // Where the stand-in draws it, the window keeps its size.
    if (QFontInfo(notice->font()).family() == QStringLiteral("Liberation Sans"))
        EXPECT_EQ(splash.size(), QSize(480, 300));
}
