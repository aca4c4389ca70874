// The install window on its own: its controls, the progress bar, the pause, Cancel, the report file
// and outside programs.
#include "setup/basCommon.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/ModalAnswerer.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using zqsetup::frmUpgradeInstall;

TEST(InstallWindow, ControlsStartAsTheWindowDescribesThem) {
    SetupFixture s;
    frmUpgradeInstall& w = *s.window;
    EXPECT_EQ(w.windowTitle(), "Upgrade Install");
    struct Control {
        const char* name;
        QString text;
        bool enabled, visible;
        QString toolTip;
    };
    // Install and Cancel are on from the start, while Complete and the launch box wait for the end
    // of an install. The long-install group and its date box stay hidden until the picture is
    // pressed.
    const Control controls[] = {
        {"Label1", "Zarqen v.1.9.5 Install Program", true, true, ""},
        {"cmdInstall", "Install", true, true, ""},
        {"cmdCancelInstall", "Cancel", true, true, "Cancel Install and Exit"},
        {"cmdClose", "Complete", false, true, "Complete, Exit and Launch"},
        {"chkLaunch", "Launch Zarqen", false, true, "Select to Launch Zarqen when install is complete."},
        {"frmeLong", "Long Install", true, false, ""},
        {"chkLibraryDate", "Valid Dates", true, false, ""},
        {"lblCurrent", "", true, false, ""},
        {"lblDDE", "", true, false, ""},
    };
    // isVisible is false for the children of a window that is not shown, so the window has to be
    // shown before the table is checked.
    w.show();
    for (const Control& c : controls) {
        QWidget* widget = w.findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(widget)) text = l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(widget)) text = b->text();
        if (auto* g = qobject_cast<QGroupBox*>(widget)) text = g->title();
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(widget->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(widget->isVisible(), c.visible) << c.name;
        EXPECT_EQ(widget->toolTip(), c.toolTip) << c.name;
    }
    EXPECT_FALSE(w.chkLaunch->isChecked());
    EXPECT_FALSE(w.chkLibraryDate->isChecked());
    EXPECT_TRUE(w.txtReport->isReadOnly());
    EXPECT_TRUE(w.txtReport->toPlainText().isEmpty());
    EXPECT_TRUE(w.txtCurrent->text().isEmpty());
    // The track is 585 pixels wide, which at 15 twips a pixel is the 8775 twips of a full bar. The
    // bar lies at the same corner and starts one pixel wide.
    EXPECT_EQ(w.shpBack->geometry(), QRect(8, 192, 585, 17));
    EXPECT_EQ(w.shpProgress->geometry(), QRect(8, 192, 1, 17));
    EXPECT_TRUE(w.findChild<QLabel*>("Image1") != nullptr);

    // A right press on the picture does nothing; a left press shows the long install choices.
    QTest::mousePress(w.Image1, Qt::RightButton);
    EXPECT_FALSE(w.frmeLong->isVisible());
    QTest::mousePress(w.Image1, Qt::LeftButton);
    EXPECT_TRUE(w.frmeLong->isVisible());
    EXPECT_TRUE(w.chkLibraryDate->isVisible());
}

TEST(InstallWindow, LoadClearsTheAgreementAndShowsTheSplashOwnedByTheWindow) {
    SetupFixture s;
    // The flag is shared by the whole program, so it is set first to show that Form_Load resets it
    // and does not rely on a fresh start.
    zqsetup::basCommon::eulaAccepted = true;
    QWidget* owner = nullptr;
    // Registered ahead of Form_Load, which shows the splash; the click dismisses it. The owner is
    // noted here, while the splash still exists.
    ModalAnswerer::whenShown("frmSplash", [&](QWidget* splash) {
        owner = splash->parentWidget();
        QTest::mouseClick(splash, Qt::LeftButton);
    });
    s.window->Form_Load();
    EXPECT_EQ(owner, s.window.get());
    EXPECT_FALSE(zqsetup::basCommon::eulaAccepted);
}

// 90 lines fill the track; a longer report leaves the bar full, inside its box.
TEST(InstallWindow, ProgressBarFollowsTheLineCountToTheEndOfItsTrack) {
    SetupFixture s;
    s.window->pbar(45);
    EXPECT_FLOAT_EQ(s.window->progressTwips(), 4387.5f);
    EXPECT_EQ(s.window->shpProgress->width(), 293); // 292.5 pixels, rounded
    s.window->pbar(90);
    EXPECT_FLOAT_EQ(s.window->progressTwips(), 8775.0f);
    EXPECT_EQ(s.window->shpProgress->geometry(), s.window->shpBack->geometry());
    // At 97.5 twips a line, 100 lines would come to 9750 twips or 650 pixels; the bar is held at
    // the 585 pixels of its track.
    s.window->pbar(100);
    EXPECT_FLOAT_EQ(s.window->progressTwips(), 8775.0f);
    EXPECT_EQ(s.window->shpProgress->geometry(), s.window->shpBack->geometry());
    // Each report line moves the bar on by one line.
    s.window->setLineCount(44);
    s.window->rept("line");
    EXPECT_EQ(s.window->lineCount(), 45);
    EXPECT_FLOAT_EQ(s.window->progressTwips(), 4387.5f);
    EXPECT_EQ(s.window->txtCurrent->text(), "line");
}

namespace {

// Steps that report many lines each, under their captions as the real ones do: the program files alone
// write more lines than fill the track, and the help set starts the count anew.
class LongSteps : public zqsetup::InstallSteps {
public:
    void libraryCheck(zqsetup::InstallContext& ctx) override { lines(ctx, "Library Files", 40); }
    void dbCheck(zqsetup::InstallContext& ctx, bool) override { lines(ctx, "Database", 20); }
    void installCheck(zqsetup::InstallContext& ctx) override { lines(ctx, "Execution Files", 130); }
    void installHelp(zqsetup::InstallContext& ctx) override {
        // The reset lets the bar go back and fill a second time: the 120 help lines take the count
        // from 1 to 121.
        ctx.setLineCount(1);
        lines(ctx, "Help Files", 120);
    }

private:
    static void lines(zqsetup::InstallContext& ctx, const char* caption, int count) {
        // The caption goes up before the first line, because the test's pause step reads
        // lblCurrent to tell which phase a count belongs to. It comes down again after the last
        // line.
        ctx.showCurrent(QString::fromLatin1(caption));
        for (int i = 1; i <= count; ++i)
            ctx.rept(QStringLiteral("%1 line %2").arg(QString::fromLatin1(caption)).arg(i));
        ctx.hideCurrent();
    }
};

} // namespace

TEST(InstallWindow, TheProgressBarStaysInsideItsBoxThroughEveryPhase) {
    SetupFixture s;
    // The fixture's window is replaced so that runInstall drives the one with the long steps. The
    // reference w is taken after that, since one taken before would refer to the destroyed window.
    s.window = std::make_unique<frmUpgradeInstall>(s.toolFolder(), std::make_unique<LongSteps>());
    frmUpgradeInstall& w = *s.window;
    w.show();
    QMap<QString, int> longest; // the highest line count each phase drew, by its caption
    QSet<int> widths;
    w.setPauseStep([&] {
        s.fake.clock.advanceMSecs(500);
        const QString phase = w.lblCurrent->isVisible() ? w.lblCurrent->text() : QStringLiteral("(none)");
        longest[phase] = qMax(longest.value(phase), w.lineCount());
        widths << w.shpProgress->width();
        EXPECT_TRUE(w.shpBack->geometry().contains(w.shpProgress->geometry()))
            << phase.toStdString() << " line " << w.lineCount() << ": bar "
            << w.shpProgress->geometry().right() << " past the box's " << w.shpBack->geometry().right();
    });
    SetupFixture::Answers answers;
    answers.help = true;
    s.runInstall(answers);
    // Every phase ran, the program files past a full track; the bar went from its first line to full.
    for (const char* phase : {"Library Files", "Database", "Execution Files", "Help Files"})
        EXPECT_TRUE(longest.contains(QString::fromLatin1(phase))) << phase;
    EXPECT_GT(longest.value("Execution Files"), 120);
    EXPECT_TRUE(widths.contains(w.shpBack->width()));
    // A line moves the bar 6.5 pixels, so 90 lines give about 90 different widths. More than 80
    // shows that the bar moved line by line and did not jump to the end.
    EXPECT_GT(widths.size(), 80);
    EXPECT_TRUE(w.shpBack->geometry().contains(w.shpProgress->geometry()));
    EXPECT_EQ(w.shpProgress->geometry(), w.shpBack->geometry()); // full at the end
}

// The tenths are divided by ten and rounded, and the pause ends once more second boundaries than
// that have passed. From 9:00:00.300, 15 tenths is 1.5, rounds to 2 and ends at the third
// boundary, 9:00:03; 25 is 2.5, also rounds to 2 and ends there too; 5 is 0.5, rounds to 0 and
// ends at 9:00:01.
TEST(InstallWindow, PauseWaitsForMoreSecondBoundariesThanTenthsOverTenHalvesToEven) {
    const struct {
        int tenths;
        QTime endsAt;
    } cases[] = {
        {5, QTime(9, 0, 1)},  {2, QTime(9, 0, 1)},  {10, QTime(9, 0, 2)}, {30, QTime(9, 0, 4)},
        {15, QTime(9, 0, 3)}, {25, QTime(9, 0, 3)}, {0, QTime(9, 0, 1)},
    };
    for (const auto& c : cases) {
        SetupFixture s;
        const QDate day(2024, 3, 1);
        s.fake.clock.set(QDateTime(day, QTime(9, 0, 0, 300)));
        int steps = 0;
        s.window->setPauseStep([&] {
            ++steps;
            s.fake.clock.advanceMSecs(100);
        });
        s.window->waitTenths(c.tenths);
        // An exact match is possible because the clock moves just by the steps: seven of 100 ms
        // take it from .300 to the first boundary.
        EXPECT_EQ(s.fake.clock.now(), QDateTime(day, c.endsAt)) << c.tenths;
        EXPECT_GT(steps, 0);
    }
    // A report line with delay 2 pauses like one with the default delay.
    SetupFixture s;
    const QDateTime start(QDate(2024, 3, 1), QTime(9, 0, 0, 300));
    s.fake.clock.set(start);
    s.window->setPauseStep([&] { s.fake.clock.advanceMSecs(100); });
    s.window->rept("two", 2);
    const QDateTime afterTwo = s.fake.clock.now();
    s.fake.clock.set(start);
    s.window->rept("default");
    EXPECT_EQ(s.fake.clock.now(), afterTwo);
}

TEST(InstallWindow, CancelAnsweredNoLeavesTheWindowAsItWas) {
    SetupFixture s;
    s.window->show();
    s.window->rept("a line");
    const QString report = s.window->reportText();
    QString title, text;
    ModalAnswerer::whenShown([&](QWidget* box) {
        title = box->windowTitle();
        text = ModalAnswerer::messageText(box);
        ModalAnswerer::clickButton(box, "No");
    });
    s.window->cmdCancelInstall->click();
    EXPECT_EQ(title, "ZQSetup");
    EXPECT_EQ(text, "Are you sure you want to cancel this install?");
    EXPECT_TRUE(s.window->isVisible());
    EXPECT_EQ(s.window->reportText(), report);
    EXPECT_TRUE(s.window->cmdInstall->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(s.toolFolder() + "/ZQInstall.dbg"));
}

TEST(InstallWindowDeathTest, CancelAnsweredYesEndsTheToolAtOnce) {
    // The threadsafe style starts the test binary afresh for the child instead of carrying on from
    // a fork, which matters once Qt has threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells the two ends apart: Yes ends the process with 0, while a click that
    // returned would reach exit(3) and fail the test. The fixture is built inside the statement,
    // so the window lives in the child process.
    EXPECT_EXIT(
        {
            SetupFixture s;
            s.window->show();
            ModalAnswerer::whenShown([](QWidget* box) { ModalAnswerer::clickButton(box, "Yes"); });
            s.window->cmdCancelInstall->click();
            std::exit(3);
        },
        testing::ExitedWithCode(0), "");
}

TEST(InstallWindow, CompleteWithoutLaunchSavesTheReportAndStartsNothing) {
    SetupFixture s;
    s.window->show();
    s.window->rept("Ünïcode line");
    // The handler is called directly: before an install Complete is still disabled, and click on a
    // disabled button does nothing.
    s.window->cmdClose_Click();
    EXPECT_TRUE(s.fake.launches.isEmpty());
    EXPECT_FALSE(s.window->isVisible());
    QFile f(s.toolFolder() + "/ZQInstall.dbg");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QString("Ünïcode line\r\n").toUtf8());
}

TEST(InstallWindow, AReportFileThatCannotBeWrittenIsShownAndTheEarlierOneKept) {
    const struct {
        bool fullDisk; // else a folder stands where the file should go
        QString reason;
    } cases[] = {{true, "No space left on device"}, {false, ""}};
    for (const auto& c : cases) {
        SetupFixture s;
        const QString file = s.toolFolder() + "/ZQInstall.dbg";
        std::unique_ptr<FailingFileSystem> disk;
        if (c.fullDisk) {
            QFile earlier(file);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier report\r\n");
            earlier.close();
            // Switched on after the earlier report is written, so the failure hits dumpRpt and not
            // the preparation.
            disk = std::make_unique<FailingFileSystem>();
            disk->fullAtWrite = 1;
        } else {
            QDir().mkpath(file);
        }
        s.window->rept("a line");
        QString title, text;
        ModalAnswerer::whenShown([&](QWidget* box) {
            title = box->windowTitle();
            text = ModalAnswerer::messageText(box);
            ModalAnswerer::clickButton(box, "OK");
        });
        s.window->dumpRpt();
        EXPECT_EQ(title, "ZQSetup");
        EXPECT_TRUE(text.startsWith("The install report could not be written to " + file + ": "))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(c.reason)) << text.toStdString();
        disk.reset();
        if (c.fullDisk) {
            QFile kept(file);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            // The old bytes are still whole, so dumpRpt must not empty the existing file before
            // the new report is fully written.
            EXPECT_EQ(kept.readAll(), "earlier report\r\n");
        } else {
            EXPECT_TRUE(QFileInfo(file).isDir());
        }
    }
}

TEST(InstallWindow, OutsideProgramsRunWithTheirArgumentsAsGivenAndNamesOnlyFromPath) {
    SetupFixture s;
    const QString probe = s.toolFolder() + "/probe";
    // The script writes its arguments one to a line into args.txt beside itself, whatever the
    // current folder is. It ends with 7 so that its exit code can be told from 0 and from the -1
    // of a program that did not start.
    writeProgram(probe, "#!/bin/sh\n"
                        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n"
                        "exit 7\n");
    const QString previous = QDir::currentPath();
    // The folder with the probe becomes the current one, so a lookup that also tried the current
    // folder would find it and fail the next check.
    QDir::setCurrent(s.toolFolder());

    // By name: only PATH is searched, so the program beside the tool is not run.
    EXPECT_EQ(s.window->ExecCmd("probe", {}), -1);
    EXPECT_FALSE(QFileInfo::exists(s.toolFolder() + "/args.txt"));

    // By full path, with arguments that a shell would have changed.
    const QStringList args{"two words", "$HOME;rm -rf x", "'quoted'", "a\"b", ""};
    EXPECT_EQ(s.window->ExecCmd(probe, args), 7);
    QFile out(s.toolFolder() + "/args.txt");
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(out.readAll()), args.join('\n') + '\n');

    // A name found on PATH runs, and its output can be collected.
    QByteArray output;
    EXPECT_EQ(s.window->ExecCmd("printf", {"%s-%s", "a b", "c"}, &output), 0);
    EXPECT_EQ(output, "a b-c");
    EXPECT_EQ(s.window->ExecCmd(s.toolFolder() + "/missing", {}), -1);
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(previous);
}
