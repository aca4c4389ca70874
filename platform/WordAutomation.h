#pragma once

#include <QString>

// The word processor the program drives. On this platform documents are handed to the desktop's
// handler for their type, so there is no server process to keep alive or end.
namespace platform {

class WordAutomation {
public:
    virtual ~WordAutomation() = default;
    // Opens a document with the word processor; false when it could not be handed over.
    virtual bool openDocument(const QString& path) = 0;
    // Ends the session with the word processor. Ending one that has already ended is harmless.
    virtual void quit() = 0;
};

} // namespace platform
