#pragma once

#include <QString>

namespace ErrorText {
// The message of a trapped error as the error log holds it: description, number, source, the
// procedure's own text and a closing "-------", joined by CR LF.
inline QString message(const QString& description, int number, const QString& source, const QString& text) {
    const QString crlf = QStringLiteral("\r\n");
    return description + crlf + QString::number(number) + crlf + source + crlf + text + crlf +
           QStringLiteral("-------");
}

// How much of a value from a file or a statement a message or log entry quotes.
constexpr qsizetype kQuotedLength = 200;

// A value as messages and log entries quote it: at most its first 200 characters, then "…", so that a
// huge value in a hostile file cannot flood a message box or the log.
inline QString clipped(const QString& value) {
    if (value.size() <= kQuotedLength) return value;
    qsizetype n = kQuotedLength;
    if (value.at(n - 1).isHighSurrogate()) --n; // never half a character
    return value.left(n) + QChar(0x2026);
}
} // namespace ErrorText
