#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A file's bytes, read whole (empty when it cannot be read), and written whole with its folders made.
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
// Every file, folder and link below a folder, relative to it, sorted.
QStringList treeOf(const QString& folder);
