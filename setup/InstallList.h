#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace zqsetup {

// One line of an install list file (upgrade.txt, help.txt, library.txt).
struct InstallLine {
    QString asRead; // the line as it stands in the file, double quotes kept
    QString name;   // the line without its double quotes and without blanks at its ends
};

// An install list file: one file name per line, CR LF or LF ended, a name possibly in double quotes.
// Blank lines are skipped. Text is UTF-8, or Windows-1252 when it is not valid UTF-8.
class InstallList {
public:
    // A list file larger than this is not read: the lists name a few hundred files at most.
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

    static QList<InstallLine> parse(const QByteArray& bytes);
    // The lines of the file; nothing when it is missing, unreadable or too large.
    static std::optional<QList<InstallLine>> read(const QString& path);
    // The list text for these names, each line ended by CR LF.
    static QByteArray write(const QStringList& names);
};

} // namespace zqsetup
