#include "platform/PathHelpers.h"

#include "platform/SystemFolders.h"

namespace platform {

void AddDirSep(QString& path) {
    const QString trimmed = path.trimmed();
    if (trimmed.endsWith(QLatin1Char('/')) || trimmed.endsWith(QLatin1Char('\\'))) return;
    while (path.endsWith(QLatin1Char(' ')))
        path.chop(1);
    path += QLatin1Char('/');
}

QString StripTerminator(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString GetWindowsDir() {
    const QString folder = windowsFolder();
    if (folder.isEmpty()) return {};
    QString path = StripTerminator(folder);
    AddDirSep(path);
    return path;
}

} // namespace platform
