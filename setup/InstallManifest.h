#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zqsetup {

// The install manifest ZQInstall.lst in the install folder: every file the setup installed there, one
// relative path ("/" between its parts) per line, CR LF ended. An upgrade adds to it, so a file an earlier
// version installed stays listed for the uninstaller.
class InstallManifest {
public:
    static QString file(const QString& installFolder);
    // The listed paths; nothing when there is no manifest or it cannot be read.
    static std::optional<QStringList> read(const QString& installFolder);
    // Adds paths not listed yet and writes the manifest as a durable replacement; false with *error set
    // when it could not be written.
    static bool add(const QString& installFolder, const QStringList& relatives, QString* error);
};

} // namespace zqsetup
