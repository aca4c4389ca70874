#pragma once

#include <QByteArray>
#include <QString>

// A test's files read and written whole.
namespace testfiles {

// The file's bytes; "(missing)" when it cannot be opened.
QByteArray read(const QString& path);
// Replaces the file's bytes; false when it cannot be written.
bool write(const QString& path, const QByteArray& bytes);

} // namespace testfiles
