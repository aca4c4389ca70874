#include "setup/InstallManifest.h"

#include "platform/DurableFile.h"
#include "setup/InstallList.h"

#include <QFileInfo>
#include <QSet>

namespace zqsetup {

QString InstallManifest::file(const QString& installFolder) {
    return installFolder + QStringLiteral("/ZQInstall.lst");
}

std::optional<QStringList> InstallManifest::read(const QString& installFolder) {
    const std::optional<QList<InstallLine>> lines = InstallList::read(file(installFolder));
    if (!lines) return std::nullopt;
    QStringList paths;
    for (const InstallLine& line : *lines)
        paths << line.asRead;
    return paths;
}

bool InstallManifest::add(const QString& installFolder, const QStringList& relatives, QString* error) {
    QStringList paths;
    if (QFileInfo::exists(file(installFolder))) {
        const std::optional<QStringList> earlier = read(installFolder);
        if (!earlier) {
            // Writing over a manifest that cannot be read would lose what an earlier install listed.
            if (error) *error = QStringLiteral("the earlier manifest could not be read");
            return false;
        }
        paths = *earlier;
    }
    // Looked up in a set: an earlier manifest and an install of many names would otherwise cost the
    // product of their lengths.
    QSet<QString> listed(paths.cbegin(), paths.cend());
    for (const QString& relative : relatives)
        if (!listed.contains(relative)) {
            listed.insert(relative);
            paths << relative;
        }
    return platform::DurableFile::replace(file(installFolder), InstallList::write(paths), error);
}

} // namespace zqsetup
