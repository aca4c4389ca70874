#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <optional>

// Text that other programs wrote (address books, spreadsheets): UTF-16, recognised by its byte-order
// mark or by the zero bytes of its ASCII characters; UTF-8; or else a legacy code page, the one ICU's
// charset detector names. Shift_JIS, Windows-1250 and their kin are read as what they are instead of as
// Windows-1252.
namespace platform {

struct Utf16Form {
    QStringConverter::Encoding encoding; // Utf16LE or Utf16BE
    qsizetype markSize = 0;              // 2 with a byte-order mark, else 0
};
// UTF-16 by its mark, or without one by its first characters: ASCII text written as UTF-16 has a zero
// byte on the same side of nearly every character. None for anything else.
std::optional<Utf16Form> utf16Form(QByteArrayView bytes);

// The code page of text that is not UTF-8, from a sample of it (the pieces of a file that are not UTF-8):
// what ICU's detector names with a confidence of at least 50, when Qt can decode it; else
// "windows-1252". ISO-8859-1 is read as Windows-1252, which holds it.
QByteArray detectCodePage(QByteArrayView sample);
// Bytes in a code page by name; Windows-1252 through the program's own table.
QString decodeCodePage(QByteArrayView bytes, const QByteArray& name);

// A whole file of another program as text: UTF-16 or UTF-8 (a byte-order mark dropped), else the code
// page detected over its lines that are not UTF-8.
QString decodeForeignText(const QByteArray& bytes);

} // namespace platform
