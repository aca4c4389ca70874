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
};

class SystemProcessLauncher : public ProcessLauncher {
public:
    bool start(const QString& program, const QStringList& arguments) override;
};

// The desktop's default opener for files and web addresses (xdg-open) as a full path; empty text when
// this system has none.
QString desktopOpener();

// The program that opens PDF files: the PDF-reader setting when it names an executable file, else the
// desktop's opener (empty text when there is neither).
QString pdfReader(const QString& setting);

} // namespace platform
