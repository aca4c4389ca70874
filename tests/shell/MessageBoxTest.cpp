/*
 * Drives the modal message box through msgE and checks its answers, size, place and text size.
 * msgE does not return until the box has closed, so a test first registers a handler with
 * ModalAnswerer. The handler runs while the box is open, notes what it sees in locals or simply
 * acts, and closes the box with a click or a key. Checks on those locals follow the return of
 * msgE.
 */
#include "data/globalZQ.h"
#include "shell/frmMsg.h"
#include "shell/msgE.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
// Waits until the box has finished growing, so that sizes are final and clicks land on labels in
// their place. qWaitFor keeps the event loop running, which lets the growth go on inside the modal
// handler.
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
            // Starting once from false and once from true tells a flag that is restored from one
            // that is merely cleared on closing.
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
                // Press and release are sent apart so the state between them can be read: the box
                // must still be open with the label marked pressed, and the answer comes on the
                // release.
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
    // Starts at the failing value, so the check cannot pass if the handler does not run.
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
        // sendEvent delivers the show event at once, without hiding the box. The 200 ms that
        // follow would give a second growth time to change the size.
        QApplication::sendEvent(box, &again);
        QTest::qWait(200);
        laterSize = box->size();
        QTest::mouseClick(box->msg, Qt::LeftButton);
    });
    EXPECT_EQ(msgE(nullptr, QStringLiteral("Data has been exported."), 0, QStringLiteral("Export")), 0);
    EXPECT_FALSE(buttonsShown);
    // At 1440 twips and 96 pixels to the inch a pixel is 15 twips: 5955 / 15 = 397 and 3450 / 15 =
    // 230.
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

namespace {
// Where the box stood when it was shown, and the corner of its window at every step of its growth.
class PlaceWatch : public QObject {
public:
    QRect atShow;
    QList<QPoint> corners;
    // Set at the first show only. QPointer turns null when the box is destroyed, so a later object
    // at the same address is not taken for it.
    QPointer<frmMsg> box;

protected:
    // Sits on the application and so sees an event before the box does; atShow is therefore the
    // geometry before the box's own show handling. Returning false lets every event continue to
    // its target.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* b = qobject_cast<frmMsg*>(watched);
        if (b && event->type() == QEvent::Show && !box) {
            box = b;
            atShow = b->geometry();
        }
        if (b && b == box && event->type() == QEvent::Resize) {
            corners << b->geometry().topLeft();
            // The native window may not exist yet at an early resize. Once it does, its position
            // is recorded beside the widget's, because the two can differ.
            if (b->windowHandle()) corners << b->windowHandle()->position();
        }
        return false;
    }
};
} // namespace

TEST(MessageBox, OpensAtItsPlaceWhateverWindowAsksAndGrowsFromThatCorner) {
    TestEnvironment env;
    QWidget owner;
    // The owner's centre is 20 + 350, 30 + 250, that is 370, 280. A box centred there, at 0 x 0 or
    // fully grown, would not have its corner at 385, 279.
    owner.setGeometry(20, 30, 700, 500);
    owner.show();
    PlaceWatch watch;
    qApp->installEventFilter(&watch);
    ModalAnswerer::whenShown(QStringLiteral("frmMsg"),
                             [](QWidget* w) { QTest::mouseClick(grownBox(w)->msg, Qt::LeftButton); });
    msgE(&owner, QStringLiteral("Insert new Company?"));
    qApp->removeEventFilter(&watch);

    const QPoint place = frmMsg::designedPlace(); // 5775, 4185 twips
    EXPECT_EQ(place, QPoint(385, 279));
    // Placed and 0 x 0 before the window system was asked to show it: not centred over the owner.
    EXPECT_EQ(watch.atShow, QRect(place, QSize(0, 0)));
    // Without a recorded corner the loop below would pass having compared nothing.
    ASSERT_FALSE(watch.corners.isEmpty());
    for (const QPoint& corner : std::as_const(watch.corners))
        EXPECT_EQ(corner, place);
}

// The message label does not grow: a text it cannot hold at its designed size is drawn smaller, at the
// largest size at which it is whole, down to the windows' own 8.25 pt.
TEST(MessageBox, ALongMessageIsDrawnSmallerAndWhole) {
    TestEnvironment env;
    const QString sentence = QStringLiteral("Some of this month's occurrences may be missing. ");
    const struct {
        QString text;
        qreal points; // 0: below the designed size, above the smallest
        bool whole;
    } cases[] = {
        {QStringLiteral("Import complete."), 14.25, true},
        {sentence.repeated(2), 14.25, true},
        {sentence.repeated(6), 0, true},
        {sentence.repeated(40), 8.25, false},
    };
    for (const auto& c : cases) {
        // -1 fails both the exact comparison and the range check, so a handler that did not run is
        // noticed.
        qreal points = -1;
        bool whole = false;
        ModalAnswerer::whenShown(QStringLiteral("frmMsg"), [&](QWidget* w) {
            frmMsg* box = grownBox(w);
            QLabel* label = box->msg;
            points = label->font().pointSizeF();
            const QRect area = label->contentsRect();
            const QRect used =
                label->fontMetrics().boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, label->text());
            whole = area.contains(used) && box->rect().contains(label->geometry()) && label->isVisible();
            QTest::mouseClick(box->msg, Qt::LeftButton);
        });
        msgE(nullptr, c.text);
        if (c.points > 0)
            EXPECT_EQ(points, c.points) << c.text.size();
        else
            EXPECT_TRUE(points > 8.25 && points < 14.25) << points;
        EXPECT_EQ(whole, c.whole) << c.text.size();
        // drawsWhole judges from the text alone, with no box open, and must agree with what was
        // measured on the real label.
        EXPECT_EQ(frmMsg::drawsWhole(c.text), c.whole) << c.text.size();
    }
}
