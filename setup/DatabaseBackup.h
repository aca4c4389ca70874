#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace zqsetup {

// A failure as the database step reports it: description, source and number.
struct StepFailure {
    QString description;
    QString source;
    int number = 0;
    // "<description> <source> <number>" behind "FAILED: ".
    QString line() const;
};

// The backup of the user's database made before an upgrade: SQLite's online backup, so the copy is whole
// even while the program has the file open, checked with an integrity check. The database itself is only
// read.
class DatabaseBackup {
public:
    // "PlenwickBKUP.db" in the folder, or "PlenwickBKUP-<yyyyMMdd-HHmmss>.db" (with "-2", "-3" … after it
    // when that is taken too) when it exists: an earlier backup is never overwritten.
    static QString freeName(const QString& folder, const QDateTime& now);
    // Copies source into target (which must not exist). A database another program holds locked is
    // waited for up to busyMs milliseconds. On failure the unfinished copy is removed.
    static std::optional<StepFailure> copy(const QString& source, const QString& target, int busyMs = 3000);
};

} // namespace zqsetup
