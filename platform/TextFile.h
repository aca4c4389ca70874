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
// Bytes in the Windows-1252 code page.
QString decodeCp1252(QByteArrayView bytes);
// The whole file as text; empty text, with *ok false, when it cannot be read.
QString readTextFile(const QString& path, bool* ok = nullptr);

} // namespace platform
