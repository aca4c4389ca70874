/*
 * Finds a picture's file by name, then draws or loads it. Both pixmap and icon go through file, so
 * a missing picture gives a null result from each.
 */
#include "shell/Pictures.h"

#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace Pictures {

QString file(const QString& name) {
    if (name.isEmpty()) return {};
    // An SVG wins over a PNG of the same name. Company is looked for as images/company.svg, so
    // shipped files need lower-case names.
    for (const char* ext : {".svg", ".png"}) {
        const QString path =
            platform::shippedFile(QStringLiteral("images/") + name.toLower() + QString::fromLatin1(ext));
        if (QFileInfo::exists(path)) return path;
    }
    return {};
}

QPixmap pixmap(const QString& name, const QSize& size) {
    const QString path = file(name);
    if (path.isEmpty()) return {};
    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid()) return {};
        const QSize target = size.isValid() ? size : renderer.defaultSize();
        QPixmap pm(target);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(target)));
        return pm;
    }
    QPixmap pm(path);
    // Stretches to the exact size: a 32x16 picture asked for at 16x16 loses its proportions.
    if (!pm.isNull() && size.isValid() && pm.size() != size)
        pm = pm.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return pm;
}

QIcon icon(const QString& name) {
    const QString path = file(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

} // namespace Pictures
