#pragma once

#include "platform/ProcessLauncher.h"

#include <QString>

// The word processor the program drives. On this platform documents are handed to the desktop's
// handler for their type, so there is no server process to keep alive or end.
namespace platform {

class WordAutomation {
public:
    virtual ~WordAutomation() = default;
    // Hands a document to the word processor and returns at once: false when it could not be handed
    // over. When the word processor fails on it afterwards, failed is called then (ProcessLauncher::open).
    virtual bool openDocument(const QString& path, ProcessLauncher::Failure failed = {}) = 0;
    // Ends the session with the word processor. Ending one that has already ended is harmless.
    virtual void quit() = 0;
};

} // namespace platform
