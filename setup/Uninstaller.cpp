/*
 * Takes an installation back out, guided by the manifest that the install steps wrote. removeAll
 * runs the parts in a fixed order: listed files, their emptied folders, the manifest, menu entries
 * and file types, the contacts folder, registry values, and last the folders left empty. The parts
 * share two lists: m_touchedFolders carries folders from the file removal to the folder removal,
 * and m_failures gathers what could not be removed. A failure does not stop the run, so as much as
 * possible goes, and the caller gets the list at the end.
 */
#include "setup/Uninstaller.h"

#include "platform/DesktopIntegration.h"
#include "platform/FirstStart.h"
#include "platform/OfficeProbe.h"
#include "platform/PimFolder.h"
#include "platform/Registration.h"
#include "platform/Registry.h"
#include "setup/DesktopMenu.h"
#include "setup/InstallManifest.h"
#include "setup/InstallNames.h"
#include "setup/MadeFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace zqsetup {
namespace {

namespace reg = platform::reg;

// The desktop's cache tools, where present, read the folder again.
void refresh(const QString& tool, const QString& folder) {
    // A tool that is not installed gives an empty path and is passed over. Nothing here is
    // recorded as a failure, since the files themselves are already gone.
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty() || !QFileInfo(folder).isDir()) return;
    QProcess process;
    process.setProgram(path);
    process.setArguments({folder});
    // With the null device as its input the tool cannot wait for something to be typed.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // The wait ends after 30 seconds; a tool still running then is killed when the QProcess is
    // destroyed.
    if (process.waitForStarted()) process.waitForFinished(30000);
}

bool sameFile(const QString& a, const QString& b) {
    // Relative paths are completed from the current folder. Links are not resolved, so both
    // arguments must reach the file by the same path.
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

// The cleaned path has no trailing slash, so the methods can append "/" and a relative path.
Uninstaller::Uninstaller(const QString& installFolder) : m_folder(QDir::cleanPath(installFolder)) {}

bool Uninstaller::hasManifest() const {
    return QFileInfo(InstallManifest::file(m_folder)).isFile();
}

void Uninstaller::removeFile(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links and is false for a link whose target is gone, so the second test is
    // needed to remove such a link. A file that is already missing is no failure.
    if (!info.exists() && !info.isSymLink()) return;
    QFile f(path);
    if (!f.remove()) m_failures << QStringLiteral("%1 (%2)").arg(path, f.errorString());
}

// Sets *selfListed to true when it meets the running uninstaller and never sets it to false, so
// the caller must do that first.
void Uninstaller::removeListedFiles(const QString& selfPath, bool* selfListed) {
    // A manifest that cannot be read counts as an empty list, and no file is removed on its
    // account.
    const QStringList listed = InstallManifest::read(m_folder).value_or(QStringList());
    QSet<QString> touched; // the folders of m_touchedFolders
    for (const QString& entry : listed) {
        const std::optional<QString> rel = InstallNames::relative(entry);
        // What would leave the folder, or is the user's, is not the setup's to remove.
        if (!rel || InstallNames::isUserData(*rel) || InstallNames::confined(m_folder, *rel).isEmpty())
            continue;
        const qsizetype slash = rel->lastIndexOf(QLatin1Char('/'));
        // For "ZQHelp/ZQHelpContent/a.zqh" the parent is "ZQHelp/ZQHelpContent", and the walk
        // gives "ZQHelp" and "ZQHelp/ZQHelpContent". A file directly in the install folder has an
        // empty parent and adds no folder.
        const QString parent = slash < 0 ? QString() : rel->left(slash);
        bool link = false;
        const QStringList folders = existingFolders(parent, &link);
        // A parent folder that is a link may lead out of the install folder, so the file behind it
        // is left.
        if (link) continue;
        const QString path = m_folder + QLatin1Char('/') + *rel;
        const QFileInfo info(path);
        // A listed name that is now a real folder is left alone; a link to a folder is removed as
        // a link.
        if (info.isDir() && !info.isSymLink()) continue;
        if (sameFile(path, selfPath)) {
            *selfListed = true;
            // The running uninstaller is left for removeAll to delete at the very end.
            continue;
        }
        removeFile(path);
        for (const QString& folder : folders)
            if (!touched.contains(folder)) {
                // The set only keeps a folder from being listed twice when several files share it.
                touched.insert(folder);
                m_touchedFolders << folder;
            }
    }
}

QStringList Uninstaller::existingFolders(const QString& parent, bool* link) const {
    // Walked from the top and only as far as the folders exist: a folder that is not there has nothing to
    // remove, and a damaged line of a great many parts costs no more than its length.
    QStringList folders;
    QString rel;
    for (const QString& part : parent.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        rel = rel.isEmpty() ? part : rel + QLatin1Char('/') + part;
        const QFileInfo info(m_folder + QLatin1Char('/') + rel);
        *link = info.isSymLink();
        // A link ends the walk before it is added, so it is never taken for a folder to remove.
        // With an empty parent the loop does not run and *link keeps the caller's value.
        if (*link || !info.exists()) break;
        folders << rel;
    }
    return folders;
}

void Uninstaller::removeEmptyFolders() {
    // Deepest first, so a folder whose only content was an emptied folder goes too.
    std::sort(m_touchedFolders.begin(), m_touchedFolders.end(), [](const QString& a, const QString& b) {
        // More slashes means deeper: "ZQHelp/ZQHelpContent" has one and comes before "ZQHelp" with
        // none.
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    for (const QString& rel : m_touchedFolders) {
        const QString path = m_folder + QLatin1Char('/') + rel;
        // rmdir removes only an empty folder, so one that still holds the user's files stays, and
        // that is no failure. The install folder itself is not in the list.
        if (QDir(path).isEmpty()) QDir().rmdir(path);
    }
}

void Uninstaller::removeMenuAndTypes() {
    const QString group = QStringLiteral("Zarqen");
    // These must match the titles that installCheck passes to CreateOSLink, or a menu entry stays
    // behind.
    for (const QString& title :
         {QStringLiteral("Zarqen v.1.9.5"), QStringLiteral("EULA"), QStringLiteral("ZQUninstall")})
        removeFile(DesktopMenu::itemFile(title));
    removeFile(DesktopMenu::directoryFile(group));
    removeFile(DesktopMenu::menuFile(group));
    // Runs after the removals, so the tool reads the folder without the removed entries.
    refresh(QStringLiteral("update-desktop-database"), DesktopMenu::applicationsFolder());

    removeFile(platform::mimePackageFile());
    refresh(QStringLiteral("update-mime-database"), platform::userMimeFolder());
}

void Uninstaller::removeRegistryValues() {
    auto check = [this](long rc, const QString& what) {
        // A value or key that is already missing counts as removed; any other error is recorded.
        if (rc != reg::SUCCESS && rc != reg::FILE_NOT_FOUND) m_failures << what;
    };
    auto removeValues = [&](reg::Handle root, const QString& key, const QStringList& names) {
        reg::Handle handle = 0;
        // A key that cannot be opened is passed over without a failure.
        if (reg::openKey(root, key, reg::KEY_SET_VALUE, &handle) != reg::SUCCESS) return;
        for (const QString& name : names)
            check(reg::deleteValue(handle, name), QStringLiteral("the registry value %1\\%2").arg(key, name));
        reg::closeKey(handle);
    };
    auto removeKey = [&](reg::Handle root, const QString& key) {
        check(reg::deleteKeyTree(root, key), QStringLiteral("the registry key %1").arg(key));
    };

    // Without "Version" the next install starts as a first start and finds the database kept here.
    removeValues(reg::HKEY_CURRENT_USER, platform::programKeyPath(),
                 {QStringLiteral("AppPath"), QStringLiteral("Legal"), QStringLiteral("Version")});
    removeKey(reg::HKEY_CURRENT_USER, platform::uninstallKeyPath());
    for (const platform::FileType& type : platform::fileTypes()) {
        removeKey(reg::HKEY_CLASSES_ROOT, type.className);
        // An extension another program has taken over since is left to it.
        if (reg::text(reg::HKEY_CLASSES_ROOT, type.extension, QString()).value_or(QString()) ==
            type.className)
            removeKey(reg::HKEY_CLASSES_ROOT, type.extension);
        check(reg::pruneEmptyKeys(reg::HKEY_CLASSES_ROOT, type.extension),
              QStringLiteral("the registry key %1").arg(type.extension));
    }
    // Removing the whole tree takes the Engines and Engines\Jet keys with it.
    removeKey(reg::HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\Plenwick"));
    // Only our own value is removed here, because the list can name other data sources too.
    removeValues(reg::HKEY_CURRENT_USER, QStringLiteral("Software\\ODBC\\ODBC.INI\\ODBC Data Sources"),
                 {QStringLiteral("Plenwick")});

    // The keys these removals left without a value or key, up to the hive.
    for (const QString& key : {platform::programKeyPath(), platform::uninstallKeyPath(),
                               QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\Plenwick"),
                               QStringLiteral("Software\\ODBC\\ODBC.INI\\ODBC Data Sources")})
        check(reg::pruneEmptyKeys(reg::HKEY_CURRENT_USER, key),
              QStringLiteral("the registry key %1").arg(key));
}

void Uninstaller::removeEmptyPimFolder() {
    const QString pim = platform::defaultPimFolder(m_folder);
    if (!platform::isUntouchedPimLayout(pim)) return; // the user's contacts, calendar or mail: kept
    // When the folder cannot be removed completely, the method returns early and the setting that
    // names it stays.
    if (!QDir(pim).removeRecursively()) {
        m_failures << pim;
        return;
    }
    // The setting goes with the folder it names, so a new install lays one out again.
    if (QDir::cleanPath(platform::pimFolder().trimmed()) != QDir::cleanPath(pim)) return;
    reg::Handle handle = 0;
    if (reg::openKey(reg::HKEY_CURRENT_USER, platform::pimFolderKeyPath(), reg::KEY_SET_VALUE, &handle) !=
        reg::SUCCESS)
        return;
    const long rc = reg::deleteValue(handle, platform::pimFolderValueName());
    reg::closeKey(handle);
    if (rc != reg::SUCCESS)
        m_failures << QStringLiteral("the registry value %1\\%2")
                          .arg(platform::pimFolderKeyPath(), platform::pimFolderValueName());
    reg::pruneEmptyKeys(reg::HKEY_CURRENT_USER, platform::pimFolderKeyPath());
}

void Uninstaller::removeLeftEmptyFolders() {
    for (const QString& folder : MadeFolders::recorded(m_folder))
        MadeFolders::removeIfLeftEmpty(folder);
    // Goes only after the loop, which gets its folders from this record.
    removeFile(MadeFolders::file(m_folder));
    // The program's own folders: the system-folder stand-in and the registry, once nothing is in them.
    const QString data = DesktopMenu::dataHome() + QStringLiteral("/zarqen");
    const QString config = DesktopMenu::configHome() + QStringLiteral("/zarqen");
    // Inner folders come before the ones that hold them, so an outer folder can be empty by its
    // turn. The registry values must be removed before this.
    for (const QString& own : {data + QStringLiteral("/system/system32"), data + QStringLiteral("/system"),
                               data, config + QStringLiteral("/registry"), config}) {
        const QFileInfo info(own);
        // Hidden and system entries count as content here, and a link is left alone.
        if (info.isDir() && !info.isSymLink() &&
            QDir(own).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            QDir().rmdir(own);
    }
}

QStringList Uninstaller::removeAll(const QString& selfPath) {
    // Both lists start empty, so a second call does not repeat the failures of the first.
    m_failures.clear();
    m_touchedFolders.clear();
    bool selfListed = false;
    removeListedFiles(selfPath, &selfListed);
    removeEmptyFolders();
    // The manifest goes only after its entries were read; from here on hasManifest() finds no
    // installation unless this removal failed.
    removeFile(InstallManifest::file(m_folder));
    removeMenuAndTypes();
    removeEmptyPimFolder();
    removeRegistryValues();
    removeLeftEmptyFolders();
    // Last, and only when the manifest lists it: an uninstaller run from another place is left
    // there. Linux lets a running program's file be removed.
    if (selfListed) removeFile(selfPath);
    return m_failures;
}

} // namespace zqsetup
