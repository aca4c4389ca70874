// Build tool: makes the shipped files that are derived from the project's own sources.
//
//   zq_mkfiles icon <picture.svg> <out.ico|out.bmp> <size>   the picture as an icon or a bitmap
//   zq_mkfiles text <page.dat> <out.txt>                      the plain text of a rich-text page
#include "platform/TextFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextDocument>
#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "zq_mkfiles: %s\n", qPrintable(message));
    return 1;
}

int makeIcon(const QString& svg, const QString& out, int size) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return fail(QStringLiteral("%1 is no picture").arg(svg));
    const bool bitmap = out.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
    // A bitmap has no transparency: the picture stands on white.
    QImage image(size, size, bitmap ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    image.fill(bitmap ? Qt::white : Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    QImageWriter writer(out, bitmap ? "bmp" : "ico");
    if (!writer.write(image)) return fail(QStringLiteral("%1: %2").arg(out, writer.errorString()));
    return 0;
}

int makeText(const QString& page, const QString& out) {
    bool ok = false;
    const QString html = platform::readTextFile(page, &ok);
    if (!ok) return fail(QStringLiteral("%1 could not be read").arg(page));
    QTextDocument document;
    document.setHtml(html);
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(document.toPlainText().toUtf8() + "\n") < 0)
        return fail(QStringLiteral("%1 could not be written").arg(out));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 4 && args[0] == QLatin1String("icon"))
        return makeIcon(args[1], args[2], args[3].toInt());
    if (args.size() == 3 && args[0] == QLatin1String("text")) return makeText(args[1], args[2]);
    return fail(QStringLiteral("usage: zq_mkfiles icon <svg> <out> <size> | text <page> <out>"));
}
