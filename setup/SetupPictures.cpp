#include "setup/SetupPictures.h"

#include <QPainter>
#include <QSvgRenderer>

// The pictures are compiled into the setup's static library, whose resources are registered by hand.
static void registerPictures() {
    static const bool done = [] {
        Q_INIT_RESOURCE(setup);
        return true;
    }();
    (void)done;
}

namespace zqsetup::SetupPictures {

QPixmap pixmap(const QString& name, const QSize& size) {
    registerPictures();
    QSvgRenderer renderer(QStringLiteral(":/zqsetup/images/") + name + QStringLiteral(".svg"));
    if (!renderer.isValid()) return {};
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pm;
}

} // namespace zqsetup::SetupPictures
