#pragma once

#include <QString>
#include <QStringList>

// The setup tool's program group and items as freedesktop menu entries: the group is a menu folder
// (a directory entry and a merged menu file holding one category), an item a desktop entry in the user's
// applications folder that belongs to that category. Writing an item of the same title replaces it.
namespace zqsetup::DesktopMenu {

// A command as a program and its arguments; it is never joined into one string and split again.
struct Command {
    QString program;
    QStringList arguments;
};

// $XDG_DATA_HOME and $XDG_CONFIG_HOME, or their defaults under the home folder when unset or relative.
QString dataHome();
QString configHome();

// A name in small letters, digits and hyphens: "Zarqen v.1.9.5" gives "zarqen-v-1-9-5".
QString slug(const QString& text);
// The category of the group's items: "X-" and the group's letters and digits.
QString category(const QString& group);

QString applicationsFolder();                // $XDG_DATA_HOME/applications
QString itemFile(const QString& title);      // .../applications/zarqen-<slug of title>.desktop
QString directoryFile(const QString& group); // $XDG_DATA_HOME/desktop-directories/<slug>.directory
QString menuFile(const QString& group);      // $XDG_CONFIG_HOME/menus/applications-merged/<slug>.menu

// A value escaped as a desktop entry string (backslash, line breaks, tabs, a leading blank).
QString escapeString(const QString& text);
// The Exec value of a command: each argument with a reserved character quoted (with '"', '`', '$' and
// '\' escaped inside), every '%' doubled, then the whole escaped as a string.
QString execValue(const Command& command);

// Writes the group's directory entry and menu file; false when one could not be written.
bool writeGroup(const QString& group, const QString& icon);
// Writes (or replaces) the item's desktop entry; false when it could not be written.
bool writeItem(const QString& group, const QString& title, const Command& command, const QString& icon);

} // namespace zqsetup::DesktopMenu
