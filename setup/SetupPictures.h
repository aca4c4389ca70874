#pragma once

#include <QPixmap>
#include <QString>

// The setup tool's own pictures, drawn for it and carried inside the executable.
namespace zqsetup::SetupPictures {

// The picture of that name drawn at the size; a null pixmap when there is none.
QPixmap pixmap(const QString& name, const QSize& size);

} // namespace zqsetup::SetupPictures
