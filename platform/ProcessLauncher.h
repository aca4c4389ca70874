#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starts outside programs (PDF reader, browser, text viewer, the desktop's opener, desktop database
// tools) with an argument vector, never through a shell, so no name or path can change the command.
namespace platform {

class ProcessLauncher {
public:
    // Told to the caller of open() when the opener fails after it started.
    using Failure = std::function<void()>;

    virtual ~ProcessLauncher() = default;
    // Starts the program on its own; false when it could not be started.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
    // Hands a file or a web address to the program that opens it (the desktop's opener, a PDF reader) and
    // returns as soon as it runs, without waiting for it: false when it could not be started. The
    // desktop's opener starts whatever the desktop has and fails only afterwards when nothing opens the
    // file: when it ends in failure within a few seconds, failed is called then, from the event loop.
    // One still running after that has opened the file (it may wait for the program it started) and goes
    // on on its own. The same file handed to the same program again before the first has answered starts
    // no second one.
    virtual bool open(const QString& program, const QStringList& arguments, Failure failed = {}) = 0;
};

class SystemProcessLauncher : public ProcessLauncher {
public:
    // How long an opener's failure exit counts as its answer, in milliseconds.
    static constexpr int kAnswerMs = 3000;

    explicit SystemProcessLauncher(int answerMs = kAnswerMs) : m_answerMs(answerMs) {}
    bool start(const QString& program, const QStringList& arguments) override;
    bool open(const QString& program, const QStringList& arguments, Failure failed = {}) override;

private:
    int m_answerMs;
};

// The desktop's default opener for files and web addresses (xdg-open) as a full path; empty text when
// this system has none.
QString desktopOpener();

// The program that opens PDF files: the PDF-reader setting when it names an executable file, else the
// desktop's opener (empty text when there is neither).
QString pdfReader(const QString& setting);

} // namespace platform
