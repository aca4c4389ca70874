// Opening the shown document with the program for its type: the PDF reader, the desktop's opener, the
// word processor, or a message.
#include "data/SettingNames.h"
#include "data/globalZQ.h"
#include "platform/Environment.h"
#include "platform/ProcessLauncher.h"
#include "shell/ImageButton.h"
#include "tests/pipeline/DocumentScreenFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/FakeOpener.h"

#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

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
// a desktop): its exit within a few seconds is the answer. One still running has started the program and
// waits for it.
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
    s.db.writeStatus(SettingNames::PDFViewer, QString(), true); // PDF files too go to the desktop's opener
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " opener " + std::to_string(static_cast<int>(c.opener)));
        FakeOpener opener(c.opener);
        const QString path = s.makeFile(QString::fromLatin1(c.name));
        s.d->txtFileName->setText(QString::fromLatin1(c.name));
        s.d->txtPath->setText(path);
        EXPECT_EQ(s.press(s.d->cmdViewDoc1), c.message);
        EXPECT_EQ(opener.arguments(), QStringList{path});
    }
}

} // namespace
