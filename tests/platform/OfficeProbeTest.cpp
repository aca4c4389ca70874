#include "platform/OfficeProbe.h"
#include "platform/ProcessLauncher.h"
#include "platform/Registry.h"
#include "tests/support/EventLoop.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <gtest/gtest.h>
#include <memory>

namespace {
void writeDesktopEntry(const QString& folder, const QString& name, const QString& mimeTypes) {
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nType=Application\nName=Writer\nExec=writer %f\nMimeType=" + mimeTypes.toUtf8() +
            "\n\n[Desktop Action New]\nMimeType=application/msword;\n");
}

// Points the system data folders at an empty folder of the test for its lifetime.
struct DataDirs {
    explicit DataDirs(const TestEnvironment& env)
        : saved(qgetenv("XDG_DATA_DIRS")), had(qEnvironmentVariableIsSet("XDG_DATA_DIRS")) {
        system = env.root() + QStringLiteral("/system-share");
        QDir().mkpath(system);
        qputenv("XDG_DATA_DIRS", system.toUtf8());
    }
    ~DataDirs() {
        if (had)
            qputenv("XDG_DATA_DIRS", saved);
        else
            qunsetenv("XDG_DATA_DIRS");
    }
    QString system;
    QByteArray saved;
    bool had;
};
} // namespace

TEST(OfficeProbe, WordIsPresentWhenADesktopEntryOpensWordProcessorFiles) {
    TestEnvironment env;
    DataDirs dirs(env);
    platform::SystemProcessLauncher launcher;
    platform::DesktopOfficeProbe probe(launcher);
    EXPECT_FALSE(probe.wordFound());
    // A MIME type declared outside the main group does not count.
    writeDesktopEntry(dirs.system + QStringLiteral("/applications"), QStringLiteral("viewer.desktop"),
                      QStringLiteral("image/png;"));
    EXPECT_FALSE(probe.wordFound());
    writeDesktopEntry(env.root() + QStringLiteral("/share/applications/office"),
                      QStringLiteral("writer.desktop"),
                      QStringLiteral("text/plain;application/vnd.oasis.opendocument.text;"));
    EXPECT_TRUE(probe.wordFound());
}

TEST(OfficeProbe, OutlookIsPresentWhenThePimFolderIsConfiguredAndReadable) {
    TestEnvironment env;
    platform::SystemProcessLauncher launcher;
    platform::DesktopOfficeProbe probe(launcher);
    EXPECT_FALSE(probe.outlookFound());
    namespace reg = platform::reg;
    reg::setText(reg::HKEY_CURRENT_USER, platform::pimFolderKeyPath(), platform::pimFolderValueName(),
                 env.root() + QStringLiteral("/pim"));
    EXPECT_FALSE(probe.outlookFound()); // configured, but not there
    QDir().mkpath(env.root() + QStringLiteral("/pim"));
    EXPECT_TRUE(probe.outlookFound());
    reg::setText(reg::HKEY_CURRENT_USER, platform::pimFolderKeyPath(), platform::pimFolderValueName(),
                 QString());
    EXPECT_FALSE(probe.outlookFound());
}

// The word processor is the desktop's handler: a document is handed to the desktop's opener at once, and
// the caller is told when the opener fails on it after it started. A missing file is not handed over.
// Each case waits for its own answer (a failure told, or the opener's exit seen) and counts into a
// counter of its own that outlives it; the opener's window is one only a hang outlasts.
TEST(OfficeProbe, ADocumentIsHandedToTheDesktopsOpenerAndAFailureAfterwardsIsTold) {
    EventLoop::ensure();
    TestEnvironment env;
    const QString document = env.file(QStringLiteral("letter.odt"));
    QFile(document).open(QIODevice::WriteOnly);
    platform::SystemProcessLauncher launcher(EventLoop::kOnlyAHangMs);
    platform::DesktopOfficeProbe probe(launcher);
    using B = FakeOpener::Behaviour;
    const struct {
        B behaviour;
        int failures;
    } cases[] = {{B::Succeeds, 0}, {B::Fails, 1}, {B::FailsLater, 1}};
    QList<std::shared_ptr<int>> told;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        FakeOpener opener(c.behaviour);
        const auto word = probe.startWord();
        ASSERT_TRUE(word);
        const auto mine = std::make_shared<int>(0);
        told << mine;
        EXPECT_TRUE(word->openDocument(document, [mine] { ++*mine; }));
        if (c.failures > 0) {
            EXPECT_TRUE(EventLoop::runUntil([&mine] { return *mine > 0; }, EventLoop::kOnlyAHangMs));
        } else {
            EXPECT_TRUE(
                EventLoop::runUntil([&opener] { return !opener.isRunning(); }, EventLoop::kOnlyAHangMs));
            EventLoop::runFor(100); // the program sees its exit
        }
        EXPECT_EQ(*mine, c.failures);
        EXPECT_EQ(opener.arguments(), QStringList{document});
        EXPECT_FALSE(word->openDocument(env.file(QStringLiteral("missing.odt")), [mine] { ++*mine; }));
    }
    for (qsizetype k = 0; k < told.size(); ++k)
        EXPECT_EQ(*told[k], cases[k].failures) << k;
}
