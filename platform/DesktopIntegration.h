#pragma once

#include <QList>
#include <QString>

// The program's file types and their registration with the desktop as freedesktop MIME types.
namespace platform {

class ProcessLauncher;

struct FileType {
    QString extension;   // ".zqh"
    QString className;   // "zqhTemplate"
    QString description; // "Zarqen Help File"
    QString iconFile;    // "zarq2.ico"
    QString mimeType;    // "application/x-zarqen-help"
};

// The three file types, in the order they are registered.
const QList<FileType>& fileTypes();

class DesktopIntegration {
public:
    virtual ~DesktopIntegration() = default;
    // Makes the types known to the desktop for this user; false when that failed.
    virtual bool registerMimeTypes(const QList<FileType>& types) = 0;
};

// Writes the types into $XDG_DATA_HOME/mime/packages/zarqen.xml and has the desktop's MIME database
// rebuilt.
class FreedesktopIntegration : public DesktopIntegration {
public:
    explicit FreedesktopIntegration(ProcessLauncher& launcher) : m_launcher(launcher) {}
    bool registerMimeTypes(const QList<FileType>& types) override;

private:
    ProcessLauncher& m_launcher;
};

// The user's MIME folder ($XDG_DATA_HOME/mime) and the package file written into it.
QString userMimeFolder();
QString mimePackageFile();
// The shared-mime-info package text for the types.
QString mimePackageText(const QList<FileType>& types);

} // namespace platform
