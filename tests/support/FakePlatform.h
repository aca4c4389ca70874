#pragma once

#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/ProcessLauncher.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

// Test stand-ins for the desktop's services. A FakePlatform installs an environment made of them for
// its lifetime and restores the previous one afterwards. The registry component records every write
// and passes it on to the file-backed registry of the test's folder.
class FakePlatform {
public:
    struct Launch {
        QString program;
        QStringList arguments;
        // For an opener (ProcessLauncher::open): what its caller is told when it fails after it started;
        // a test calls it to make the opener fail at that moment. Empty for a plain start.
        platform::ProcessLauncher::Failure failLater;
    };
    struct RegistryWrite {
        platform::reg::Handle hive;
        QString keyPath;
        QString valueName;
        QString text;
    };

    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    // Office probe.
    bool wordFound = false;
    bool outlookFound = false;
    bool wordStarts = true; // false: starting the word processor fails
    int wordStartCount = 0;
    int wordQuitCount = 0;
    QStringList wordOpened;
    int wordOpenFailures = 0; // the next this many documents handed to the word processor fail to open
    // What the callers of the documents handed over are told when the word processor fails on them later;
    // a test calls one to make that happen.
    QList<platform::ProcessLauncher::Failure> wordFailLater;

    // Launcher. Every start is recorded; with launchesRun the program is also really started (a fake
    // program of the test's, see FakeOpener) and the start's result is its, else the result is
    // launchSucceeds. An opener that was started may fail later: Launch::failLater.
    bool launchSucceeds = true;
    bool launchesRun = false;
    // The few seconds within which a really started opener's failure is its answer.
    int openerAnswerMs = platform::SystemProcessLauncher::kAnswerMs;
    QList<Launch> launches;

    // Registry component: writes to key paths listed in failingKeys fail (compared ignoring case).
    QList<RegistryWrite> registryWrites;
    QSet<QString> failingKeys;

    // Desktop integration.
    QList<QList<platform::FileType>> mimeRegistrations;

    // Alarm sound: "open", "play <file>", "close".
    QStringList soundCalls;

    // The environment's clock: the system's time until the test sets it.
    platform::SettableClock clock;

private:
    std::unique_ptr<platform::Environment> m_previous;
};
