#pragma once

#include "platform/WordAutomation.h"

#include <QString>
#include <QStringList>
#include <memory>

// Finds out which office programs the user has, and starts the word processor.
//  - Word is present when the desktop has a handler for word-processor documents.
//  - Outlook is present when the user's PIM folder (contacts, mail and calendar in standard formats)
//    is configured and readable.
namespace platform {

class ProcessLauncher;

class OfficeProbe {
public:
    virtual ~OfficeProbe() = default;
    virtual bool wordFound() = 0;
    virtual bool outlookFound() = 0;
    // Starts a session with the word processor; null when it cannot be started.
    virtual std::shared_ptr<WordAutomation> startWord() = 0;
};

class DesktopOfficeProbe : public OfficeProbe {
public:
    explicit DesktopOfficeProbe(ProcessLauncher& launcher) : m_launcher(launcher) {}
    bool wordFound() override;
    bool outlookFound() override;
    std::shared_ptr<WordAutomation> startWord() override;

private:
    ProcessLauncher& m_launcher;
};

// Document types a word processor opens.
QStringList wordProcessorMimeTypes();
// True when a desktop entry under the applications folders of $XDG_DATA_HOME and $XDG_DATA_DIRS
// declares one of the given MIME types.
bool desktopHandlerExists(const QStringList& mimeTypes);

// The PIM folder: a text value under the program's registry key.
QString pimFolderKeyPath();   // "Software\Orvelle Software\Zarqen\PIM"
QString pimFolderValueName(); // "Folder"
QString pimFolder();          // the configured folder, or empty text

} // namespace platform
