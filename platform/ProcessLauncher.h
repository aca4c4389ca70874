#pragma once

#include <QString>
#include <QStringList>

// Starts outside programs (PDF reader, browser, text viewer, the desktop's opener, desktop database
// tools) with an argument vector, never through a shell, so no name or path can change the command.
namespace platform {

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts the program on its own; false when it could not be started.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
    // Hands a file or a web address to the program that opens it (the desktop's opener, a PDF reader) and
    // waits a few seconds for its answer. False when it could not be started or ended in failure within
    // that time: the desktop's opener starts whatever the desktop has and fails only afterwards when
    // nothing opens the file. True when it ended well or is still running (it may wait for the program it
    // started); it then goes on on its own.
    virtual bool open(const QString& program, const QStringList& arguments) = 0;
};

class SystemProcessLauncher : public ProcessLauncher {
public:
    // How long open() waits for the program's exit, in milliseconds.
    static constexpr int kOpenWaitMs = 3000;

    explicit SystemProcessLauncher(int openWaitMs = kOpenWaitMs) : m_openWaitMs(openWaitMs) {}
    bool start(const QString& program, const QStringList& arguments) override;
    bool open(const QString& program, const QStringList& arguments) override;

private:
    int m_openWaitMs;
};

// The desktop's default opener for files and web addresses (xdg-open) as a full path; empty text when
// this system has none.
QString desktopOpener();

// The program that opens PDF files: the PDF-reader setting when it names an executable file, else the
// desktop's opener (empty text when there is neither).
QString pdfReader(const QString& setting);

} // namespace platform
