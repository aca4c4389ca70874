/*
 * Composes log entries and appends them to two files in the program folder; both loggers write
 * through LogFiles::append, which turns to standard error when a file cannot be written. The error
 * logger may also show its message, after the entry has been written.
 */
#include "data/OpLog.h"

#include "data/DateText.h"
#include "data/globalZQ.h"
#include "data/modClassIDGenerator.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QSet>
#include <cstdio>

namespace LogFiles {

QString opLogPath() {
    return QDir(platform::programFolder()).filePath(QStringLiteral("OpLog.txt"));
}
QString errorLogPath() {
    return QDir(platform::programFolder()).filePath(QStringLiteral("ErrorLog.txt"));
}

bool append(const QString& path, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QString reason;
    if (platform::appendWhole(path, bytes, &reason)) return true;
    // Kept for the whole run of the program: the first failure for a path prints the reason, later
    // ones print just the entry.
    static QSet<QString> reported;
    if (!reported.contains(path)) {
        reported.insert(path);
        std::fprintf(stderr, "Zarqen: cannot write %s (%s); entries go to standard error.\n",
                     qPrintable(path), qPrintable(reason));
    }
    std::fprintf(stderr, "%s", bytes.constData());
    return false;
}

} // namespace LogFiles

OpLog::OpLog() : m_id(modClassIDGenerator::nextClassId()) {}

void OpLog::AddLog(const QString& msg) {
    if (globalZQ::opLogOff == 1) return;
    LogFiles::append(LogFiles::opLogPath(),
                     msg + QStringLiteral(" : ") + DateText::now() + QStringLiteral("\r\n"));
}

ErrLogger::ErrLogger() : m_id(modClassIDGenerator::nextClassId()) {}

void ErrLogger::AddLog(const QString& msg, int level) {
    QString entry = QStringLiteral("\r\n>>> ERROR:");
    if (level == 1) entry += QStringLiteral("\r\nSuppressed ");
    entry += msg + DateText::now() + QStringLiteral("\r\n");
    LogFiles::append(LogFiles::errorLogPath(), entry);
    if (level != 1) {
        // Lives to the end of this block, so it covers the whole showMsg call; suppressed entries
        // do not need it.
        globalZQ::ModalBusyHold hold;
        globalZQ::showMsg(QStringLiteral("Error Occurred :") + msg, 0, QString());
    }
}
