/*
 * Puts rich text into a browser and pictures into a label. showFile reads the file and hands its
 * text to show, with the file's own folder for the pictures; a failed read returns before the
 * widget is touched.
 */
#include "shell/RichText.h"

#include "platform/TextFile.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTextBrowser>

namespace RichText {

void show(QTextBrowser* browser, const QString& html, const QString& resourceFolder) {
    // Set before the text, since relative picture names are resolved against these paths.
    browser->setSearchPaths({resourceFolder});
    browser->setHtml(html);
}

bool showFile(QTextBrowser* browser, const QString& path) {
    bool ok = false;
    const QString html = platform::readTextFile(path, &ok);
    if (!ok) return false;
    show(browser, html, QFileInfo(path).absolutePath());
    return true;
}

bool showPicture(QLabel* label, const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    const QSize box = label->contentsRect().size();
    QPixmap picture;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid()) return false;
        // A 200x100 drawing in a 100x100 label becomes 100x50; a smaller one grows to fit.
        const QSize size = renderer.defaultSize().scaled(box, Qt::KeepAspectRatio);
        picture = QPixmap(size.isEmpty() ? box : size);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        renderer.render(&p);
    } else {
        if (!picture.load(path)) return false;
        // Only shrinks: a smaller picture keeps its size.
        if (picture.width() > box.width() || picture.height() > box.height())
            picture = picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    label->setPixmap(picture);
    return true;
}

} // namespace RichText
