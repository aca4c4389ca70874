#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's pictures, drawn for it and shipped in the program folder's images/ folder as SVG or PNG.
// Names are the image keys the windows use ("newco", "Company", "resume"); they compare ignoring case.
namespace Pictures {

// The picture's file, or empty text when the program has no such picture.
QString file(const QString& name);
// The picture drawn at the given size (its own size when none is given); null when missing.
QPixmap pixmap(const QString& name, const QSize& size = QSize());
// The picture as an icon; null when missing.
QIcon icon(const QString& name);

} // namespace Pictures
