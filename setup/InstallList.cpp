/*
 * Splits the text of an install list into lines and joins names back into such a text; read bounds
 * the size and leaves the splitting to parse.
 */
#include "setup/InstallList.h"

#include "platform/TextFile.h"

#include <QFile>
#include <QStringList>

namespace zqsetup {

QList<InstallLine> InstallList::parse(const QByteArray& bytes) {
    QString text = platform::decodeText(bytes);
    // A byte order mark left in place would become part of the first name.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QList<InstallLine> lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        QString name = line;
        name.remove(QLatin1Char('"'));
        lines.append({line, name.trimmed()});
    }
    return lines;
}

std::optional<QList<InstallLine>> InstallList::read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // Asking for one byte more than the limit tells a file of exactly kMaxBytes, which is
    // accepted, from a larger one.
    const QByteArray bytes = f.read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes || f.error() != QFileDevice::NoError) return std::nullopt;
    return parse(bytes);
}

QByteArray InstallList::write(const QStringList& names) {
    QByteArray bytes;
    for (const QString& name : names)
        bytes += name.toUtf8() + "\r\n";
    return bytes;
}

} // namespace zqsetup
