#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text files the program reads (logs, help pages, lists) are taken as UTF-8; bytes that are not valid
// UTF-8 are read as Windows-1252, the code page older files of the program were written in.
namespace platform {

QString decodeText(const QByteArray& bytes);
// Whether every byte is below 0x80: text any 8-bit page and UTF-8 read alike.
bool isAscii(QByteArrayView bytes);

// Text read from other programs' files is stored without the C0 control characters other than tab, line
// feed and carriage return: none of them is text anyone typed (a Ctrl-Z that a DOS program left, a form
// feed, an escape), a name holding one draws a box, sorts first and equals no name typed, and XML 1.0
// cannot hold them. Every reader of such files keeps to this one rule.
constexpr bool isStrayControl(char32_t c) {
    return c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
}
bool hasStrayControl(QStringView text);
// Bytes of UTF-8 or of a legacy code page, in which a byte below 0x20 is always that control character
// (no multi-byte character has one among its bytes).
bool hasStrayControl(QByteArrayView bytes);
// The text, or the bytes, without those characters; the same text when it holds none.
QString withoutStrayControls(QString text);
QByteArray withoutStrayControls(QByteArray bytes);
// Text read from another program's file as the program stores it: without stray control characters, and
// composed (NFC) through the program's one composer, so that it equals the same name typed or read from
// any other file.
QString importedText(QString text);
// Bytes in the Windows-1252 code page.
QString decodeCp1252(QByteArrayView bytes);
// The whole file as text; empty text, with *ok false, when it cannot be read.
QString readTextFile(const QString& path, bool* ok = nullptr);

} // namespace platform
