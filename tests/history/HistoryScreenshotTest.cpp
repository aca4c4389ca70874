// A picture of the history window with a few entries, saved under the build folder (screenshots/).
#include "tests/history/HistoryFixture.h"

#include <QDir>
#include <QLabel>
#include <QTest>

TEST_F(HistoryTest, Screenshot) {
    addEntry(1, 1, "2/20/2004", "Introduction at the job fair", "2/27/2004", "Follow-up", "1");
    addEntry(1, 2, "3/1/2004", "Phone screen", "3/8/2004", "Will Contact Me");
    addEntry(1, 3, "3/5/2004", "Sent portfolio", "3/9/2004", "Other", "1");
    frmHistory& h = open(1);
    h.lblContactCompany->setText(QStringLiteral("Brightwater Systems"));
    click(2);
    QTest::qWait(50);
    EXPECT_TRUE(h.Image1->isVisible());
    QDir().mkpath(QStringLiteral(ZQ_SCREENSHOT_DIR));
    const QPixmap shot = h.grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral(ZQ_SCREENSHOT_DIR "/13-history.png")));
}
