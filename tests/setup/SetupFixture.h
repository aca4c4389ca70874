#pragma once

#include "setup/InstallSteps.h"
#include "setup/frmUpgradeInstall.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TestEnvironment.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

// Answers the modal dialogs named in it, each once, while the test runs a window that opens them. Unlike
// scheduled answers it stops with its owner, so a dialog that never opened leaves nothing behind for the
// next test.
class DialogScript {
public:
    DialogScript();
    void on(const QString& objectName, std::function<void(QWidget*)> answer);
    void clear() { m_answers.clear(); }

private:
    void look();
    QTimer m_timer;
    QHash<QString, std::function<void(QWidget*)>> m_answers;
};

// Payload steps that record their calls and write one report line each, as the real ones begin. The
// library step makes the work folder with a file in it; the program files step makes the three menu
// entries the real one makes.
class RecordingSteps : public zqsetup::InstallSteps {
public:
    explicit RecordingSteps(QStringList& calls) : m_calls(calls) {}
    void libraryCheck(zqsetup::InstallContext& ctx) override;
    void dbCheck(zqsetup::InstallContext& ctx, bool samples) override;
    void installCheck(zqsetup::InstallContext& ctx) override;
    void installHelp(zqsetup::InstallContext& ctx) override;

private:
    QStringList& m_calls;
};

// One run of the setup tool inside the test's temporary folder: the tool's folder, the registry and the
// XDG folders are there, the environment is fake, the clock stands still and every pause moves it on
// (so a pause returns at once).
class SetupFixture {
public:
    SetupFixture();
    ~SetupFixture();

    TestEnvironment env;
    FakePlatform fake;
    QStringList calls;
    std::unique_ptr<zqsetup::frmUpgradeInstall> window;

    QString toolFolder() const;
    // Where a first install goes: Zarqen in the test's XDG data folder.
    QString defaultFolder() const;
    void writeEula(const QByteArray& bytes) const;
    // The report as lines, without their CR LF.
    QStringList reportLines() const;

    // Answers the dialogs of one install run: the folder dialog (when it opens) with Submit, the
    // agreement with "I Agree" or "Cancel", the options with Continue after ticking help when asked.
    struct Answers {
        bool agree = true;
        bool help = false;
        bool closeFolderDialog = false; // close the folder dialog with its close box instead of Submit
        QString folderShown;            // filled with the folder dialog's preset text when it opened
        bool folderDialogOpened = false;
        bool agreementOpened = false;
    };
    void runInstall(Answers& answers);

private:
    DialogScript m_script;
};

// Makes an executable file (a shell script) with the content given.
void writeProgram(const QString& path, const QByteArray& script = "#!/bin/sh\nexit 0\n");
