// Opening the shown document with the program for its type: the PDF reader, the desktop's opener, the
// word processor, or a message.
#include "data/SettingNames.h"
#include "data/globalZQ.h"
#include "platform/Environment.h"
#include "platform/ProcessLauncher.h"
#include "shell/ImageButton.h"
#include "shell/TabStrip.h"
#include "tests/pipeline/DocumentScreenFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/FakeOpener.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QString kCannotOpen =
    "ERROR - 2nd Format - Cannot Open Application, file may be corrupt or application may "
    "be unavailable - see Manual/Troubleshooting";

enum class Word { Absent, Present, FailsOnce };

struct Case {
    QString name;
    Word word;
    QString program; // "reader", "opener", "word", or empty when a message comes
    QString message;
};

TEST(DocumentView, EachTypeOpensWithItsProgramOrSaysWhyNot) {
    if (platform::desktopOpener().isEmpty()) GTEST_SKIP() << "no desktop opener on this machine";
    const QString notRecognized = "Document format not recognized.";
    const Case cases[] = {
        {"cv.PDF", Word::Absent, "reader", ""},           {"my.resume.pdf", Word::Absent, "reader", ""},
        {"notes.txt", Word::Absent, "opener", ""},        {"page.html", Word::Absent, "opener", ""},
        {"old.HTM", Word::Absent, "opener", ""},          {"letter.doc", Word::Present, "word", ""},
        {"letter.doc", Word::Absent, "", kCannotOpen},    {"letter.doc", Word::FailsOnce, "word", ""},
        {"letter.second.doc", Word::Present, "word", ""}, {"notes.rtf", Word::Present, "word", ""},
        {"cv.docx", Word::Present, "word", ""},           {"letter.odt", Word::Present, "word", ""},
        {"README", Word::Present, "", kCannotOpen},       {"photo.png", Word::Present, "", notRecognized},
        {"missing.pdf", Word::Absent, "", kCannotOpen},   {"missing.odt", Word::Present, "", kCannotOpen},
    };
    DocumentScreen s;
    // A PDF reader of the user's: an executable file.
    const QString reader = s.makeFile("bin/reader");
    QFile(reader).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    s.db.writeStatus(SettingNames::PDFViewer, reader, true);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " word " + std::to_string(static_cast<int>(c.word)));
        const QString path =
            c.name.startsWith("missing") ? s.env.root() + "/nowhere/" + c.name : s.makeFile(c.name);
        s.fake.launches.clear();
        s.fake.wordOpened.clear();
        s.fake.wordStartCount = 0;
        globalZQ::wordPresent = c.word != Word::Absent;
        globalZQ::wordApp = c.word == Word::Absent ? nullptr : platform::environment().office->startWord();
        s.fake.wordOpenFailures = c.word == Word::FailsOnce ? 1 : 0;
        s.d->txtFileName->setText(c.name);
        s.d->txtPath->setText(path);

        EXPECT_EQ(s.press(s.d->cmdViewDoc1), c.message);
        if (c.program == "word") {
            EXPECT_EQ(s.fake.wordOpened, QStringList{path});
            EXPECT_EQ(s.fake.wordStartCount, c.word == Word::FailsOnce ? 2 : 1);
        } else {
            EXPECT_TRUE(s.fake.wordOpened.isEmpty());
        }
        if (c.program == "reader" || c.program == "opener") {
            ASSERT_EQ(s.fake.launches.size(), 1);
            EXPECT_EQ(s.fake.launches[0].program, c.program == "reader" ? reader : platform::desktopOpener());
            EXPECT_EQ(s.fake.launches[0].arguments, QStringList{path});
        } else {
            EXPECT_TRUE(s.fake.launches.isEmpty());
        }
    }
}

TEST(DocumentView, APdfReaderSettingThatIsNoProgramFallsBackToTheDesktop) {
    if (platform::desktopOpener().isEmpty()) GTEST_SKIP() << "no desktop opener on this machine";
    DocumentScreen s;
    const QString path = s.makeFile("cv.pdf");
    s.d->txtFileName->setText("cv.pdf");
    s.d->txtPath->setText(path);
    for (const QString& setting : {QString(), QString("/no/such/reader"), s.makeFile("not-executable")}) {
        SCOPED_TRACE(setting.toStdString());
        s.fake.launches.clear();
        s.db.writeStatus(SettingNames::PDFViewer, setting, true);
        EXPECT_EQ(s.press(s.d->cmdViewDoc1), "");
        ASSERT_EQ(s.fake.launches.size(), 1);
        EXPECT_EQ(s.fake.launches[0].program, platform::desktopOpener());
        EXPECT_EQ(globalZQ::pdfViewerPath, platform::desktopOpener());
    }
    // A program that cannot be started.
    s.fake.launchSucceeds = false;
    EXPECT_EQ(s.press(s.d->cmdViewDoc1), kCannotOpen);
}

// The desktop's opener may start and then fail (no program for the type, under a window manager without
// a desktop): its exit within a few seconds is told when it comes. One still running has started the
// program and waits for it. A failure is awaited however long a busy machine takes to tell it, within a
// window as long; where none comes, a second shows that none did.
TEST(DocumentView, AnOpenerThatFailsAfterItStartedIsAFailureToOpen) {
    using B = FakeOpener::Behaviour;
    const struct {
        const char* name;
        B opener;
        QString message;
    } cases[] = {
        {"resume.txt", B::Fails, kCannotOpen}, {"page.html", B::FailsLater, kCannotOpen},
        {"cv.pdf", B::Fails, kCannotOpen},     {"resume.txt", B::Succeeds, ""},
        {"notes.htm", B::KeepsRunning, ""},
    };
    DocumentScreen s;
    s.fake.launchesRun = true;
    s.fake.openerAnswerMs = EventLoop::kOnlyAHangMs;
    s.db.writeStatus(SettingNames::PDFViewer, QString(), true); // PDF files too go to the desktop's opener
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", " << c.opener);
        FakeOpener opener(c.opener);
        const QString path = s.makeFile(QString::fromLatin1(c.name));
        s.d->txtFileName->setText(QString::fromLatin1(c.name));
        s.d->txtPath->setText(path);
        EXPECT_EQ(runAndAwaitAnswer([&] { QTest::mouseClick(s.d->cmdViewDoc1, Qt::LeftButton); },
                                    c.message.isEmpty() ? 1000 : EventLoop::kOnlyAHangMs),
                  c.message);
        EXPECT_EQ(opener.arguments(), QStringList{path});
    }
}

// The word processor too is not waited for: its failure on the document after it started is told then.
TEST(DocumentView, TheWordProcessorsFailureAfterItStartedIsTold) {
    DocumentScreen s;
    const QString path = s.makeFile("letter.odt");
    globalZQ::wordPresent = true;
    globalZQ::wordApp = platform::environment().office->startWord();
    s.d->txtFileName->setText("letter.odt");
    s.d->txtPath->setText(path);
    EXPECT_EQ(s.press(s.d->cmdViewDoc1), "");
    ASSERT_EQ(s.fake.wordFailLater.size(), 1);
    EXPECT_EQ(runAndAnswer(s.fake.wordFailLater[0]), kCannotOpen);
}

// The program does not wait for the opener. The user's next click, made while the opener is still
// starting, comes from the event loop as real input does: it is answered at once, on the screen it was
// aimed at, not held and delivered later on whatever screen is shown then. A second click on View
// Document meanwhile starts no second opener, and the opener's failure after it started is still
// reported, once, when its exit comes. The opener runs until the test releases it, so each click is
// known to come while it runs, however busy the machine, and its window is one only a hang outlasts, so
// its failure is within it. All the while it runs the window's event loop turns at a steady beat: a
// program that waited for the opener, even for a second only, would leave a pause that long between two
// beats, where a busy machine leaves a few tenths at most.
TEST(DocumentView, WhileAnOpenerStartsTheProgramAnswersAtOnce) {
    // The longest pause between two beats that is not the window standing still.
    constexpr qint64 kLongestPauseMs = 800;
    DocumentScreen s;
    s.fake.launchesRun = true;
    s.fake.openerAnswerMs = EventLoop::kOnlyAHangMs;
    FakeOpener opener(FakeOpener::Behaviour::FailsWhenReleased);
    const QString path = s.makeFile("notes.txt");
    s.d->txtFileName->setText("notes.txt");
    s.d->txtPath->setText(path);
    ASSERT_EQ(s.window.TabStrip1->selectedKey(), "Document");

    // The beat, from before the first click until the opener is released.
    QElapsedTimer sinceBeat;
    qint64 longestPause = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout,
                     [&] { longestPause = std::max(longestPause, sinceBeat.restart()); });
    beat.start(50);
    sinceBeat.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return longestPause > 0; }, EventLoop::kOnlyAHangMs));
    longestPause = 0;

    // Whether the opener ran when each click had been answered.
    std::optional<bool> againWhileRunning, tabWhileRunning;
    QTimer::singleShot(100, &s.window, [&] {
        QTest::mouseClick(s.d->cmdViewDoc1, Qt::LeftButton);
        againWhileRunning = opener.isRunning();
    });
    QTimer::singleShot(200, &s.window, [&] {
        s.clickTab("Company");
        tabWhileRunning = opener.isRunning();
    });
    QTest::mouseClick(s.d->cmdViewDoc1, Qt::LeftButton);
    EXPECT_TRUE(opener.isRunning()); // returned while the opener still runs
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabWhileRunning.has_value(); }, EventLoop::kOnlyAHangMs));
    EXPECT_EQ(againWhileRunning, true);
    EXPECT_EQ(tabWhileRunning, true);
    EXPECT_EQ(s.window.TabStrip1->selectedKey(), "Company");
    // A while more with the opener running, answering nothing.
    QTest::qWait(500);
    beat.stop();
    longestPause = std::max(longestPause, sinceBeat.elapsed());
    EXPECT_LT(longestPause, kLongestPauseMs) << "the window stood still while the opener ran";
    EXPECT_TRUE(opener.isRunning());
    EXPECT_EQ(opener.startCount(), 1);

    // The opener fails now: its message comes over the screen the user went to, and nothing else changes.
    EXPECT_EQ(runAndAwaitAnswer([&] { opener.release(); }, EventLoop::kOnlyAHangMs), kCannotOpen);
    EXPECT_EQ(runAndAnswer([] {}), ""); // and no second one
    EXPECT_EQ(s.window.TabStrip1->selectedKey(), "Company");
    EXPECT_EQ(opener.startCount(), 1);
    EXPECT_EQ(s.shownErrors(), "");
}

} // namespace
