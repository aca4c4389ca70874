#pragma once

#include <QString>
#include <cstdint>

// The operation log OpLog.txt and the error log ErrorLog.txt in the program folder. Each entry is one
// checked append: it is in the file whole or not at all. A file that cannot be written never stops the
// caller: the failure is reported once on standard error and the program goes on.
class OpLog {
public:
    OpLog();
    // One line: message, " : ", date and time, CR LF. Nothing while opLogOff is 1.
    void AddLog(const QString& msg);
    std::int32_t ClassDebugID() const { return m_id; }

private:
    std::int32_t m_id;
};

class ErrLogger {
public:
    ErrLogger();
    // Level 1 writes the entry marked "Suppressed " and shows nothing; any other level writes it and
    // shows "Error Occurred :" followed by the message.
    void AddLog(const QString& msg, int level);
    std::int32_t ClassDebugID() const { return m_id; }

private:
    std::int32_t m_id;
};

namespace LogFiles {
QString opLogPath();
QString errorLogPath();
// Appends text to a file as UTF-8, whole or not at all; false (reported once per file on standard error,
// with the system's reason, the entry following it there) when it cannot be written.
bool append(const QString& path, const QString& text);
} // namespace LogFiles
