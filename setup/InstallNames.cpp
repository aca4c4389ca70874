/*
 * Decides whether a name may be used below a folder. relative judges the name as text alone, and
 * confined joins its result to the folder; neither looks at the disk. Links are found only by
 * throughLink, which a caller has to ask separately. throughLink and isUserData expect the "/"
 * form that relative returns.
 */
#include "setup/InstallNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zqsetup::InstallNames {
namespace {

bool hasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control) return true;
    return false;
}

QString cleanFolder(const QString& folder) {
    return QDir::cleanPath(folder);
}

} // namespace

std::optional<QString> relative(const QString& name) {
    if (name.isEmpty() || hasControlCharacter(name)) return std::nullopt;
    QString slashed = name;
    // Done before the split, so that "..\x" is refused just as "../x" is, and "a\b.txt" becomes
    // "a/b.txt".
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "/x" and "x/" both have an empty part; so has "a//b".
    const QStringList parts = slashed.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return std::nullopt;
    return parts.join(QLatin1Char('/'));
}

QString confined(const QString& folder, const QString& name) {
    const std::optional<QString> rel = relative(name);
    if (!rel) return QString();
    const QString base = cleanFolder(folder);
    // An empty folder would otherwise turn "x" into "/x", a path at the root.
    if (base.isEmpty()) return QString();
    const QString path = base + QLatin1Char('/') + *rel;
    // With every part checked the clean form cannot climb, but the result is checked as well.
    const QString prefix = base == QLatin1String("/") ? base : base + QLatin1Char('/');
    if (QDir::cleanPath(path) != path || !path.startsWith(prefix)) return QString();
    return path;
}

bool throughLink(const QString& folder, const QString& relative) {
    QString path = cleanFolder(folder);
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        const QFileInfo info(path);
        // Asked before exists(), which follows links: a link whose target is gone would pass for a
        // missing part. At the first part that is missing the walk ends, as nothing can lie below
        // it. The folder itself is not examined.
        if (info.isSymLink()) return true;
        if (!info.exists()) return false;
    }
    return false;
}

QString refusedLine(const QString& name, const QString& folder) {
    return QStringLiteral("FAILED: refused %1: it would leave %2.").arg(name, folder);
}

bool isUserData(const QString& relative) {
    if (relative.contains(QLatin1Char('/'))) return false;
    // The whole name must match, in any letter case: "plenwickbkup2.db-wal" does,
    // "Plenwick.db.txt" does not.
    static const QRegularExpression names(
        QStringLiteral(
            "^(Plenwick(BKUP.*)?\\.db(-journal|-wal|-shm)?|backup\\.xml|restore\\.xml|Export\\.xml|"
            "ErrorLog\\.txt|OpLog\\.txt)$"),
        QRegularExpression::CaseInsensitiveOption);
    return names.match(relative).hasMatch();
}

} // namespace zqsetup::InstallNames
