#include "platform/OfficeProbe.h"

#include "platform/FirstStart.h"
#include "platform/ProcessLauncher.h"
#include "platform/Registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace platform {
namespace {

QStringList applicationFolders() {
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share");
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders{home + QStringLiteral("/applications")};
    for (const QString& d : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << d + QStringLiteral("/applications");
    return folders;
}

// The MIME types a desktop entry declares in its main group.
QStringList declaredMimeTypes(const QString& desktopFile) {
    QFile f(desktopFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&f);
    bool mainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            mainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (mainGroup && line.startsWith(QLatin1String("MimeType=")))
            return line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

// Hands documents to the desktop's opener.
class DesktopWord : public WordAutomation {
public:
    DesktopWord(ProcessLauncher& launcher, QString opener)
        : m_launcher(launcher), m_opener(std::move(opener)) {}
    bool openDocument(const QString& path, ProcessLauncher::Failure failed) override {
        return QFileInfo::exists(path) && m_launcher.open(m_opener, {path}, std::move(failed));
    }
    void quit() override {}

private:
    ProcessLauncher& m_launcher;
    QString m_opener;
};

} // namespace

QStringList wordProcessorMimeTypes() {
    return {QStringLiteral("application/msword"),
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
            QStringLiteral("application/vnd.oasis.opendocument.text"), QStringLiteral("application/rtf"),
            QStringLiteral("text/rtf")};
}

bool desktopHandlerExists(const QStringList& mimeTypes) {
    for (const QString& folder : applicationFolders()) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QStringList declared = declaredMimeTypes(it.next());
            for (const QString& type : mimeTypes)
                if (declared.contains(type, Qt::CaseInsensitive)) return true;
        }
    }
    return false;
}

QString pimFolderKeyPath() {
    return programKeyPath() + QStringLiteral("\\PIM");
}
QString pimFolderValueName() {
    return QStringLiteral("Folder");
}

QString pimFolder() {
    return reg::text(reg::HKEY_CURRENT_USER, pimFolderKeyPath(), pimFolderValueName()).value_or(QString());
}

bool DesktopOfficeProbe::wordFound() {
    return desktopHandlerExists(wordProcessorMimeTypes());
}

bool DesktopOfficeProbe::outlookFound() {
    const QString folder = pimFolder().trimmed();
    if (folder.isEmpty()) return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable();
}

std::shared_ptr<WordAutomation> DesktopOfficeProbe::startWord() {
    const QString opener = desktopOpener();
    if (opener.isEmpty()) return nullptr;
    return std::make_shared<DesktopWord>(m_launcher, opener);
}

} // namespace platform
