#pragma once

#include <QString>

namespace ErrorText {
// The message of a trapped error as the error log holds it: description, number, source, the
// procedure's own text and a closing "-------", joined by CR LF.
inline QString message(const QString& description, int number, const QString& source, const QString& text) {
    const QString crlf = QStringLiteral("\r\n");
    return description + crlf + QString::number(number) + crlf + source + crlf + text + crlf + QStringLiteral("-------");
}
} // namespace ErrorText
