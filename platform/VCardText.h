#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

// The value encodings of vCard text, apart from the reading of lines and cards.
namespace platform {

// "=XX" becomes the byte XX; a broken "=" sequence stays as written.
QByteArray decodeQuotedPrintable(QByteArrayView bytes);
// Value bytes in the named character set: UTF-8, US-ASCII, ISO-8859-1, Windows-1252, other names
// through Qt's converters where it has them; without a (known) name UTF-8. None when the bytes are not
// valid UTF-8 and no known character set is named: their code page is the file's.
std::optional<QString> decodeKnownBytes(QByteArrayView bytes, const QByteArray& charset = {});
// The same, with Windows-1252 for bytes of no known character set.
QString decodeValueBytes(QByteArrayView bytes, const QByteArray& charset = {});
// A parameter value: outer quotes removed, "^n", "^^" and "^'" read as a line break, "^" and '"'.
QString decodeParameterValue(QByteArrayView bytes);
// "\n" and "\N" become a line break; any other "\x" is read as x.
QString unescapeText(const QString& text);
// The text split at ";" that is not escaped, each part unescaped.
QStringList splitComponents(QStringView text);

} // namespace platform
