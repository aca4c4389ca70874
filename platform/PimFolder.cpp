/*
 * Lays out a first PIM folder for a user who has none, and tells whether a folder is still exactly
 * that layout. The setup makes the root, then its parts, and writes the registry value last, so
 * the value is set only once the earlier steps have succeeded. The helpers accept whatever already
 * stands at a path, and the first failure stops the rest and leaves its reason in one shared text.
 * The check relies on the same name lists and calendar text as the setup, so a change to the
 * layout must reach both.
 */
#include "platform/PimFolder.h"

#include "platform/OfficeProbe.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

// Both lists must stay sorted, as isUntouchedPimLayout compares them with sorted folder entries.
const QStringList kMaildirParts{QStringLiteral("cur"), QStringLiteral("new"), QStringLiteral("tmp")};
const QStringList kMailFolders{QStringLiteral("Inbox"), QStringLiteral("Sent")};

// Something stands at the path: a file, a folder, or a link (a broken link too).
bool taken(const QString& path) {
    // exists follows a link and is false for a broken one, hence the second test.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The error is written only on failure and must not be null. mkpath makes missing parents too.
bool makeFolder(const QString& path, QString* error) {
    if (taken(path)) return true;
    if (QDir().mkpath(path)) return true;
    *error = QStringLiteral("the folder %1 could not be made").arg(path);
    return false;
}

bool makeCalendar(const QString& path, QString* error) {
    if (taken(path)) return true;
    // The flush pushes the buffered bytes out, so that a failed write shows up here and not
    // unnoticed when the file closes.
    QFile f(path);
    // NewOnly: a file that appeared meanwhile is never written over.
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.write(emptyCalendarText()) >= 0 && f.flush())
        return true;
    *error = QStringLiteral("the file %1 could not be written: %2").arg(path, f.errorString());
    return false;
}

// A mailbox that already stands is accepted as a whole, without a look at its parts. For a new
// one, making the first part also makes the box.
bool makeMaildir(const QString& path, QString* error) {
    if (taken(path)) return true;
    for (const QString& part : kMaildirParts)
        if (!makeFolder(path + QLatin1Char('/') + part, error)) return false;
    return true;
}

// Hidden and system entries count as content, broken links among them. A link to an empty folder
// gives false.
bool isEmptyFolder(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() &&
           QDir(path)
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
               .isEmpty();
}

QStringList entriesOf(const QString& path) {
    QStringList names =
        QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // A fixed order, whatever order the folder lists them in, lets callers compare whole lists.
    names.sort();
    return names;
}

} // namespace

QString defaultPimFolder(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("PIM"));
}

// The setup writes these bytes and the check compares them one for one, line ends included.
QByteArray emptyCalendarText() {
    return QByteArrayLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Zarqen//PIM folder//EN\r\n"
                             "END:VCALENDAR\r\n");
}

PimFolderSetup preparePimFolder(const QString& programFolder) {
    PimFolderSetup result;
    const QString current = pimFolder();
    // A blank value counts as unset. Any other is handed back as it is, with the outcome left at
    // its default, AlreadySet.
    if (!current.trimmed().isEmpty()) {
        result.folder = current;
        return result;
    }
    const QString root = defaultPimFolder(programFolder);
    result.folder = root;
    QString error;
    // The chain stops at the first failure, so error keeps the reason of that step.
    bool made = makeFolder(root, &error) && makeFolder(root + QStringLiteral("/contacts"), &error) &&
                makeCalendar(root + QStringLiteral("/calendar.ics"), &error) &&
                makeFolder(root + QStringLiteral("/mail"), &error);
    for (const QString& name : kMailFolders)
        made = made && makeMaildir(root + QStringLiteral("/mail/") + name, &error);
    // makeFolder is content with anything at the path, so the root is tested here, before the
    // registry names it. A link to a folder passes.
    if (made && !QFileInfo(root).isDir()) {
        made = false;
        error = QStringLiteral("%1 is no folder").arg(root);
    }
    if (made && !reg::setText(reg::HKEY_CURRENT_USER, pimFolderKeyPath(), pimFolderValueName(), root)) {
        made = false;
        error = QStringLiteral("the registry value %1\\%2 could not be written")
                    .arg(pimFolderKeyPath(), pimFolderValueName());
    }
    result.outcome = made ? PimFolderSetup::Outcome::Made : PimFolderSetup::Outcome::Failed;
    result.error = error;
    return result;
}

// Only reads, and gives up at the first difference.
bool isUntouchedPimLayout(const QString& folder) {
    const QFileInfo root(folder);
    if (!root.isDir() || root.isSymLink()) return false;
    // Comparing the full list catches a missing part as well as an extra file.
    if (entriesOf(folder) !=
        QStringList({QStringLiteral("calendar.ics"), QStringLiteral("contacts"), QStringLiteral("mail")}))
        return false;
    if (!isEmptyFolder(folder + QStringLiteral("/contacts"))) return false;
    const QString calendar = folder + QStringLiteral("/calendar.ics");
    QFile f(calendar);
    // The link test is needed because opening follows links, and a linked calendar with the same
    // bytes would otherwise pass.
    if (QFileInfo(calendar).isSymLink() || !f.open(QIODevice::ReadOnly) || f.readAll() != emptyCalendarText())
        return false;
    const QString mail = folder + QStringLiteral("/mail");
    if (QFileInfo(mail).isSymLink() || entriesOf(mail) != kMailFolders) return false;
    for (const QString& name : kMailFolders) {
        const QString box = mail + QLatin1Char('/') + name;
        // Links are refused at each level, as listing a linked mailbox would show its target's
        // entries.
        if (QFileInfo(box).isSymLink() || entriesOf(box) != kMaildirParts) return false;
        for (const QString& part : kMaildirParts)
            if (!isEmptyFolder(box + QLatin1Char('/') + part)) return false;
    }
    return true;
}

} // namespace platform
