/*
 * Writes the files that make a program appear in a freedesktop menu, below the user's data and
 * configuration folders. writeGroup describes a submenu and writeItem a starter in it; they are
 * tied only by category, so both must be given the same group text. File names come from the title
 * or group through slug, so writing the same one again replaces the earlier file.
 */
#include "setup/DesktopMenu.h"

#include "platform/DurableFile.h"

#include <QDir>
#include <QFileInfo>

namespace zqsetup::DesktopMenu {
namespace {

// Unset, empty and relative values all lead to the fallback below the home folder: with the value
// "data", dataHome gives ".local/share" there.
QString xdgFolder(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    // The base directory specification ignores relative values.
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
    return QDir::homePath() + fallback;
}

bool writeFile(const QString& path, const QString& text) {
    // mkpath also succeeds when the folder is already there; if it fails, nothing is written.
    return QDir().mkpath(QFileInfo(path).absolutePath()) &&
           platform::DurableFile::replace(path, text.toUtf8());
}

bool isReserved(QChar c) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

// Makes one argument of an Exec line. A percent sign starts a field code there, so it is doubled,
// with or without quotes. An empty argument becomes a pair of quotes, or it would vanish from the
// command.
QString quoteArgument(const QString& argument) {
    QString arg = argument;
    arg.replace(QLatin1Char('%'), QStringLiteral("%%"));
    bool needsQuotes = arg.isEmpty();
    for (const QChar c : arg)
        needsQuotes = needsQuotes || isReserved(c) || c == QLatin1Char('\r');
    if (!needsQuotes) return arg;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : arg) {
        // Inside the quotes only these four characters need a backslash; other reserved ones, such
        // as a space, are covered by the quotes.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

} // namespace

QString dataHome() {
    return xdgFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

QString configHome() {
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

// A run of other characters becomes one hyphen, written only when a further letter or digit
// follows, so none stands at either end: " Tools & More! " gives "tools-more". Letters beyond a to
// z count as gaps too. Titles that differ only in such characters, like "A+B" and "A B", share a
// file name.
QString slug(const QString& text) {
    QString out;
    bool gap = false;
    for (const QChar c : text.toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            if (gap && !out.isEmpty()) out += QLatin1Char('-');
            out += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

// Keeps the case and drops everything but plain letters and digits: "My Tools 2" gives
// "X-MyTools2". The standard reserves the "X-" prefix for categories it does not define itself.
QString category(const QString& group) {
    QString name;
    for (const QChar c : group)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            name += c;
    return QStringLiteral("X-") + name;
}

QString applicationsFolder() {
    return dataHome() + QStringLiteral("/applications");
}

QString itemFile(const QString& title) {
    return applicationsFolder() + QStringLiteral("/zarqen-") + slug(title) + QStringLiteral(".desktop");
}

QString directoryFile(const QString& group) {
    return dataHome() + QStringLiteral("/desktop-directories/") + slug(group) + QStringLiteral(".directory");
}

QString menuFile(const QString& group) {
    // Desktops merge the menu files found in this folder into their applications menu, so the main
    // menu file need not be changed.
    return configHome() + QStringLiteral("/menus/applications-merged/") + slug(group) +
           QStringLiteral(".menu");
}

// Works in one pass, so the backslashes it adds are not escaped again. Only a space at the start
// is written as "\s", because readers skip blanks after the equals sign.
QString escapeString(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

// The order matters: a reader first undoes the string escapes and then the quoting, so quoting
// comes first here. The argument $5 becomes "\$5" with its quotes, and then "\\$5" in the file.
QString execValue(const Command& command) {
    QStringList parts{quoteArgument(command.program)};
    for (const QString& a : command.arguments)
        parts << quoteArgument(a);
    return escapeString(parts.join(QLatin1Char(' ')));
}

bool writeGroup(const QString& group, const QString& icon) {
    QString entry =
        QStringLiteral("[Desktop Entry]\nType=Directory\nName=") + escapeString(group) + QLatin1Char('\n');
    if (!icon.isEmpty()) entry += QStringLiteral("Icon=") + escapeString(icon) + QLatin1Char('\n');
    // This file is XML, so the name is escaped in another way than in the entry above. The three
    // values go in together, so a "%2" within a group name is not taken for a placeholder.
    // Directory holds the bare file name, not its path.
    const QString menu =
        QStringLiteral("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
                       "<Menu>\n"
                       "  <Name>Applications</Name>\n"
                       "  <Menu>\n"
                       "    <Name>%1</Name>\n"
                       "    <Directory>%2</Directory>\n"
                       "    <Include>\n"
                       "      <Category>%3</Category>\n"
                       "    </Include>\n"
                       "  </Menu>\n"
                       "</Menu>\n")
            .arg(group.toHtmlEscaped(), QFileInfo(directoryFile(group)).fileName().toHtmlEscaped(),
                 category(group));
    // The menu is written only once the directory file it refers to is in place.
    return writeFile(directoryFile(group), entry) && writeFile(menuFile(group), menu);
}

bool writeItem(const QString& group, const QString& title, const Command& command, const QString& icon) {
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + escapeString(title) +
                    QStringLiteral("\nExec=") + execValue(command) + QLatin1Char('\n');
    if (!icon.isEmpty()) entry += QStringLiteral("Icon=") + escapeString(icon) + QLatin1Char('\n');
    // The same category that writeGroup puts into the menu's Include; this is what places the item
    // in the group.
    entry += QStringLiteral("Categories=") + category(group) + QStringLiteral(";\n");
    return writeFile(itemFile(title), entry);
}

} // namespace zqsetup::DesktopMenu
