/*
 * Turns a table of file types into a shared-mime-info package and installs it for the current
 * user. registerMimeTypes() drives the work: it takes the path from mimePackageFile() and the text
 * from mimePackageText(), replaces the file through DurableFile, then starts update-mime-database
 * on the folder from userMimeFolder().
 */
#include "platform/DesktopIntegration.h"

#include "platform/DurableFile.h"
#include "platform/ProcessLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

const QList<FileType>& fileTypes() {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const QList<FileType> types{
        {QStringLiteral(".zqh"), QStringLiteral("zqhTemplate"), QStringLiteral("Zarqen Help File"),
         QStringLiteral("zarq2.ico"), QStringLiteral("application/x-zarqen-help")},
        {QStringLiteral(".zqd"), QStringLiteral("zqdDictionary"), QStringLiteral("Zarqen Dictionary File"),
         QStringLiteral("books05.ico"), QStringLiteral("application/x-zarqen-dictionary")},
        {QStringLiteral(".zqg"), QStringLiteral("zqGoals"), QStringLiteral("Zarqen Goals File"),
         QStringLiteral("target.bmp"), QStringLiteral("application/x-zarqen-goals")},
    };
    return types;
}

QString userMimeFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // Unset and empty both end up here; with home /home/ann the package file becomes
    // /home/ann/.local/share/mime/packages/zarqen.xml.
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/mime");
}

QString mimePackageFile() {
    return userMimeFolder() + QStringLiteral("/packages/zarqen.xml");
}

QString mimePackageText(const QList<FileType>& types) {
    QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const FileType& t : types) {
        // Escaping covers quotes as well as <, > and &, so a value can stand in an attribute or in
        // element text.
        xml += QStringLiteral("  <mime-type type=\"%1\">\n").arg(t.mimeType.toHtmlEscaped());
        xml += QStringLiteral("    <comment>%1</comment>\n").arg(t.description.toHtmlEscaped());
        xml += QStringLiteral("    <generic-icon name=\"text-x-generic\"/>\n");
        // The extension brings its own dot: ".zqh" gives the pattern "*.zqh".
        xml += QStringLiteral("    <glob pattern=\"*%1\"/>\n").arg(t.extension.toHtmlEscaped());
        xml += QStringLiteral("  </mime-type>\n");
    }
    xml += QStringLiteral("</mime-info>\n");
    return xml;
}

bool FreedesktopIntegration::registerMimeTypes(const QList<FileType>& types) {
    const QString file = mimePackageFile();
    // DurableFile puts its temporary file beside the target, so the packages folder must exist
    // first.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    if (!DurableFile::replace(file, mimePackageText(types).toUtf8())) return false;
    // The desktop reads the compiled database; without the tool the package file waits for the next
    // rebuild that the desktop runs by itself.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    // The tool takes the mime folder, the parent of packages. The result of the start does not
    // change the return value.
    if (!tool.isEmpty()) m_launcher.start(tool, {userMimeFolder()});
    return true;
}

} // namespace platform
