/*
 * Checks how the splash window ends, which of its widgets react to a click and what it records
 * about the office programs. Each test prepares a callback under the name frmSplash and then calls
 * exec, which blocks until something in the callback ends the window, so the callback must be
 * registered first. What can only be seen while the window is open is copied to locals and checked
 * after exec. Results are also read from the globalZQ flags, the fake platform's counters and
 * OpLog.txt.
 */
#include "data/globalZQ.h"
#include "shell/frmSplash.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Splash, ClosesAfterTheHundredAndFirstTick) {
    TestEnvironment env;
    FakePlatform fake;
    frmSplash splash;
    EXPECT_FALSE(globalZQ::splashDone);
    EXPECT_EQ(splash.Timer1->interval(), 100);
    EXPECT_TRUE(splash.Timer1->isActive());
    bool openAfter100 = false;
    QString version;
    ModalAnswerer::whenShown(QStringLiteral("frmSplash"), [&](QWidget*) {
        splash.Timer1->stop(); // the test counts the ticks itself
        // After 100 calls timeindex is 100 and the window must still be open; the next call makes
        // it 101 and closes it. With the 100 ms interval that is about 10.1 seconds of real time.
        for (int i = 0; i < 100; ++i)
            splash.Timer1_Timer();
        openAfter100 = splash.isVisible();
        version = splash.Label4->text();
        splash.Timer1_Timer();
    });
    splash.exec();
    EXPECT_TRUE(openAfter100);
    EXPECT_EQ(splash.timeindex, 101);
    EXPECT_TRUE(globalZQ::splashDone);
    EXPECT_EQ(version, "Version: Release  1.9.7");
    EXPECT_TRUE(
        env.readFile(QStringLiteral("OpLog.txt")).startsWith(QStringLiteral("frmSplash - Timer_Unload : ")));
}

TEST(Splash, APictureClickSwitchesLoggingOnDecorationsIgnoreClicksAndALabelClickCloses) {
    TestEnvironment env;
    FakePlatform fake;
    frmSplash splash;
    bool loggingOn = false, stillOpen = false;
    ModalAnswerer::whenShown(QStringLiteral("frmSplash"), [&](QWidget*) {
        QTest::mouseClick(splash.Image1, Qt::LeftButton);
        loggingOn = globalZQ::opLogging;
        // The decorations have no click, the sponsor's name inside its frame neither.
        for (QWidget* w :
             std::initializer_list<QWidget*>{splash.Label7, splash.Label8, splash.Label9, splash.frmeSponsor,
                                             splash.Label10, splash.lblAction})
            QTest::mouseClick(w, Qt::LeftButton);
        // A click that closes the splash sets timeindex to 101, so a value below that, with the
        // timer still running, shows that no decoration started the closing.
        stillOpen = splash.isVisible() && splash.Timer1->isActive() && splash.timeindex < 101;
        QTest::mouseClick(splash.Label3, Qt::LeftButton);
    });
    splash.exec();
    EXPECT_TRUE(loggingOn);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(splash.timeindex, 101);
    const QString log = env.readFile(QStringLiteral("OpLog.txt"));
    const qsizetype unload = log.indexOf(QStringLiteral("frmSplash - Form_Unload"));
    const qsizetype label = log.indexOf(QStringLiteral("frmSplash - Form_Load"));
    const qsizetype timer = log.indexOf(QStringLiteral("frmSplash - Timer_Unload"));
    // indexOf gives -1 for a missing entry. Requiring the first to be at least 0 and each next one
    // to be larger thus proves that all three entries exist and stand in this order.
    EXPECT_TRUE(unload >= 0 && unload < label && label < timer) << log.toStdString();
}

TEST(Splash, ProbesTheOfficeProgramsAndAWordProcessorThatFailsCountsAsAbsent) {
    const struct {
        bool word, starts, outlook;
        bool wordPresent;
    } cases[] = {
        {false, true, false, false},
        {true, true, true, true},
        {true, false, false, false},
    };
    for (const auto& c : cases) {
        TestEnvironment env;
        FakePlatform fake;
        fake.wordFound = c.word;
        fake.wordStarts = c.starts;
        fake.outlookFound = c.outlook;
        {
            // The probing is done by the constructor, so its results can be checked before exec.
            // In the third case the program is found but does not start: one start is counted, yet
            // it is marked absent.
            frmSplash splash;
            EXPECT_EQ(globalZQ::wordPresent, c.wordPresent);
            EXPECT_EQ(globalZQ::outlookPresent, c.outlook);
            EXPECT_EQ(fake.wordStartCount, c.word ? 1 : 0);
            ModalAnswerer::whenShown(QStringLiteral("frmSplash"),
                                     [](QWidget* w) { QTest::keyClick(w, Qt::Key_A); });
            splash.exec();
        }
        // The word processor is told to quit when the splash closes, and stays marked present.
        EXPECT_EQ(fake.wordQuitCount, c.wordPresent ? 1 : 0);
        EXPECT_EQ(globalZQ::wordPresent, c.wordPresent);
    }
}
