#include "data/globalZQ.h"
#include "shell/frmMsg.h"
#include "shell/msgE.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QShowEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {
frmMsg* grownBox(QWidget* w) {
    auto* box = qobject_cast<frmMsg*>(w);
    EXPECT_TRUE(box);
    EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
    return box;
}
} // namespace

TEST(MessageBox, QuestionAnswersOnReleaseOverTheLabelsAndRestoresTheBusyFlag) {
    TestEnvironment env;
    for (const bool busyBefore : {false, true}) {
        for (const int answer : {6, 7}) {
            globalZQ::modalBusy = busyBefore;
            bool busyWhileOpen = false, openAfterPictureClick = false, openWhilePressed = false,
                 borderGone = false;
            QString title;
            ModalAnswerer::whenShown(QStringLiteral("frmMsg"), [&](QWidget* w) {
                frmMsg* box = grownBox(w);
                busyWhileOpen = globalZQ::modalBusy;
                title = box->msgHdr->text();
                // A question ignores clicks on its picture and text.
                QTest::mouseClick(box->Image11, Qt::LeftButton);
                QTest::mouseClick(box->msg, Qt::LeftButton);
                openAfterPictureClick = box->isVisible();
                QLabel* label = answer == 6 ? box->respYes : box->respNo;
                QTest::mousePress(label, Qt::LeftButton);
                openWhilePressed = box->isVisible();
                borderGone = label->property("pressed").toBool();
                QTest::mouseRelease(label, Qt::LeftButton);
            });
            EXPECT_EQ(msgE(nullptr, QStringLiteral("Delete this company?"), 4, QString()), answer);
            EXPECT_TRUE(busyWhileOpen);
            EXPECT_EQ(globalZQ::modalBusy, busyBefore);
            EXPECT_TRUE(openAfterPictureClick);
            EXPECT_TRUE(openWhilePressed);
            EXPECT_TRUE(borderGone);
            EXPECT_EQ(title, "Zarqen Message");
        }
    }
}

TEST(MessageBox, NoticeGrowsOnceToItsSizeShowsNoButtonsAndClosesOnAClick) {
    TestEnvironment env;
    bool buttonsShown = true;
    QSize grownSize, laterSize;
    QString title, text;
    ModalAnswerer::whenShown(QStringLiteral("frmMsg"), [&](QWidget* w) {
        frmMsg* box = grownBox(w);
        buttonsShown = box->respYes->isVisible() || box->respNo->isVisible();
        grownSize = box->size();
        title = box->msgHdr->text();
        text = box->msg->text();
        // Coming back to the box later does not grow it again.
        QShowEvent again;
        QApplication::sendEvent(box, &again);
        QTest::qWait(200);
        laterSize = box->size();
        QTest::mouseClick(box->msg, Qt::LeftButton);
    });
    EXPECT_EQ(msgE(nullptr, QStringLiteral("Data has been exported."), 0, QStringLiteral("Export")), 0);
    EXPECT_FALSE(buttonsShown);
    EXPECT_EQ(grownSize, QSize(397, 230)); // 5955 x 3450 twips
    EXPECT_EQ(laterSize, grownSize);
    EXPECT_EQ(title, "Export");
    EXPECT_EQ(text, "Data has been exported.");
}

TEST(MessageBox, QuestionClosedWithoutAnAnswerReturnsZero) {
    TestEnvironment env;
    ModalAnswerer::whenShown(QStringLiteral("frmMsg"), [](QWidget* w) {
        grownBox(w);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(msgE(nullptr, QStringLiteral("Overwrite?"), 4), 0);
}
