#pragma once

#include <QString>
#include <QStringList>

namespace zqsetup {

// What ZQUninstall removes from an install folder and from the user's desktop and registry: the files
// the install manifest lists (never the user's database, backups, XML files or logs, nothing outside the
// folder, nothing not listed), the folders that leaves empty, the manifest, the menu entries, the MIME
// package, and the registry values the setup and the program's first start wrote. Then what is left
// empty of what the install made: the PIM folder of the install folder while it holds nothing but its
// empty layout (with the PIM folder setting when it names that folder), the desktop's shared folders the
// install recorded as made by it, the program's own folders of its system-folder stand-in and of its
// registry, and every registry key left without a value or key. Every other setting of the program
// stays, and so does a PIM folder that holds anything.
class Uninstaller {
public:
    explicit Uninstaller(const QString& installFolder);

    const QString& folder() const { return m_folder; }
    bool hasManifest() const;
    // Removes it all; selfPath, the running uninstaller, goes last. Returns what could not be removed.
    QStringList removeAll(const QString& selfPath);

private:
    void removeListedFiles(const QString& selfPath, bool* selfListed);
    void removeEmptyFolders();
    void removeMenuAndTypes();
    void removeRegistryValues();
    void removeEmptyPimFolder();
    void removeLeftEmptyFolders();
    void removeFile(const QString& path);
    // The folders of a relative path that exist, from the top; link tells whether the walk met a link.
    QStringList existingFolders(const QString& parent, bool* link) const;

    QString m_folder;
    QStringList m_touchedFolders; // parents of removed files, below the install folder
    QStringList m_failures;
};

} // namespace zqsetup
