// Menu entries: the group, the items, their command lines read back by the desktop entry rules, and the
// busy pointer around them.
#include "platform/FirstStart.h"
#include "platform/ProcessLauncher.h"
#include "platform/Registry.h"
#include "setup/DesktopMenu.h"
#include "setup/basCommon.h"
#include "tests/setup/SetupFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace DesktopMenu = zqsetup::DesktopMenu;

namespace {

// The string escapes of desktop entry values.
QString unescapeString(const QString& value) {
    // The value is walked once and each backslash takes the character after it along, so a result
    // is never read as an escape again: two backslashes followed by s give one backslash and the
    // letter s, not a space.
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it stands; without the
        // second test the read below would go past the end of the value.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar e = value[++i];
        // A character without a meaning of its own stands for itself, and that is how a doubled
        // backslash becomes a single one.
        out += e == 's'   ? QChar(' ')
               : e == 'n' ? QChar('\n')
               : e == 't' ? QChar('\t')
               : e == 'r' ? QChar('\r')
                          : e;
    }
    return out;
}

// An Exec value as a desktop reads it: string escapes, then quoting, then the field code "%%".
QStringList readExec(const QString& value) {
    // The string escapes have to go first, because the quoting was written inside them. The
    // argument back\slash has four backslashes in the file, two after this line and one after the
    // loop below.
    const QString line = unescapeString(value);
    QStringList args;
    QString current;
    // Whether an argument has begun is kept apart from its text, so that a pair of quotes with
    // nothing between them still gives an empty argument.
    bool inArg = false, quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes a backslash escapes only the quote, the backtick, the dollar sign and
            // the backslash; before any other character it is kept as text.
            if (c == '\\' && i + 1 < line.size() && QString("\"`$\\").contains(line[i + 1]))
                current += line[++i];
            else if (c == '"')
                quoted = false;
            else
                current += c;
        } else if (c == ' ') {
            // A second space in a row finds no argument begun and adds nothing, so runs of spaces
            // do not make empty arguments.
            if (inArg) args << current;
            current.clear();
            inArg = false;
        } else if (c == '"') {
            quoted = inArg = true;
        } else {
            current += c;
            inArg = true;
        }
    }
    // The last argument has no space after it to end it. A quote left open also ends here, with
    // what was read so far.
    if (inArg) args << current;
    // This comes after the splitting and touches only doubled percent signs. A lone %f stays as it
    // is, so the argument %f reads back correctly only if it was written as %%f.
    for (QString& a : args)
        a.replace("%%", "%");
    return args;
}

// The keys of a desktop entry file, as written.
QMap<QString, QString> entryKeys(const QString& path) {
    // A file that cannot be opened gives an empty map; the callers then compare empty strings and
    // fail there, with no check of their own for the file.
    QMap<QString, QString> keys;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return keys;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        // The split is at the first equals sign, so a value may hold more of them. Group headers,
        // blank lines and lines with an empty key are passed over.
        const qsizetype eq = line.indexOf('=');
        if (eq > 0) keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

QStringList itemFiles() {
    // Sorting by name gives a fixed order, so the result can be compared with a literal list.
    return QDir(DesktopMenu::applicationsFolder()).entryList({"zarqen-*.desktop"}, QDir::Files, QDir::Name);
}

} // namespace

TEST(MenuEntries, ExecValuesReadBackAsTheExactProgramAndArguments) {
    // Every text here holds something that the shell, the quoting or the string escapes could
    // change, apart from the first, which is the plain case. The empty one must survive as an
    // argument of its own.
    const QStringList tricky{"plain",     "two words",   "it's",   "$HOME",      "100%",
                             "%f",        "back\\slash", "`date`", "\"quoted\"", "",
                             "tab\there", "new\nline",   "~user",  "x;y|z&w",    "(a)*?#<>"};
    for (const QString& arg : tricky) {
        // The program's path needs quoting too, with its spaces, dollar sign and percent sign. The
        // argument "tail" shows that the one before it ended where it should and was not lost.
        const DesktopMenu::Command command{"/opt/my tools/$run 50%/prog", {arg, "tail"}};
        EXPECT_EQ(readExec(DesktopMenu::execValue(command)), QStringList({command.program, arg, "tail"}))
            << arg.toStdString() << " -> " << DesktopMenu::execValue(command).toStdString();
    }
    // A command that needs no quoting is written bare.
    EXPECT_EQ(DesktopMenu::execValue({"/usr/bin/prog", {"plain"}}), "/usr/bin/prog plain");
    // Letters become lower case, and each space or dot becomes one hyphen. The item file names
    // expected in the next test follow from this.
    EXPECT_EQ(DesktopMenu::slug("Zarqen v.1.9.5"), "zarqen-v-1-9-5");
    EXPECT_EQ(DesktopMenu::slug("EULA"), "eula");
    EXPECT_EQ(DesktopMenu::category("Zarqen"), "X-Zarqen");
}

TEST(MenuEntries, AnInstallFolderWithReservedCharactersGivesValidEntriesOncePerItem) {
    SetupFixture s;
    // The folder holds a space, an apostrophe, a dollar sign and a percent sign, so the paths
    // written into the entries go through both quoting and escaping.
    const QString folder = s.env.root() + "/my apps/it's $5 for 100%";
    writeProgram(folder + "/zarqen");
    writeProgram(folder + "/ZQUninstall");
    QFile eula(folder + "/EULA.txt");
    ASSERT_TRUE(eula.open(QIODevice::WriteOnly));
    eula.close();
    // The path is put into the registry before the first run, which is how the install comes to
    // use this folder; the check of installPath() in the loop makes sure that it did.
    platform::reg::setText(platform::reg::HKEY_CURRENT_USER, platform::programKeyPath(), "AppPath", folder);

    for (int run = 0; run < 2; ++run) {
        // Both runs use the same window, so its install button is enabled again before each.
        s.window->cmdInstall->setEnabled(true);
        SetupFixture::Answers answers;
        s.runInstall(answers);
        ASSERT_EQ(s.window->installPath(), folder);
        EXPECT_EQ(s.window->failures(), 0) << s.window->reportText().toStdString();
    }

    // One file per item after two installs.
    EXPECT_EQ(itemFiles(), QStringList({"zarqen-eula.desktop", "zarqen-zarqen-v-1-9-5.desktop",
                                        "zarqen-zquninstall.desktop"}));
    // The licence is a document and is started through the desktop's opener. The fallback keeps
    // the expected command right on a machine where no opener is found.
    const QString opener = platform::desktopOpener().isEmpty() ? "xdg-open" : platform::desktopOpener();
    const struct {
        const char* title;
        QStringList command;
    } items[] = {
        {"Zarqen v.1.9.5", {folder + "/zarqen"}},
        {"EULA", {opener, folder + "/EULA.txt"}},
        {"ZQUninstall", {folder + "/ZQUninstall"}},
    };
    for (const auto& item : items) {
        // The entry is looked up by its title, which also ties itemFile() to the file names listed
        // above.
        const QMap<QString, QString> keys = entryKeys(DesktopMenu::itemFile(item.title));
        EXPECT_EQ(keys.value("Type"), "Application");
        EXPECT_EQ(unescapeString(keys.value("Name")), item.title);
        EXPECT_EQ(keys.value("Categories"), "X-Zarqen;");
        EXPECT_EQ(unescapeString(keys.value("Icon")), folder + "/images/zarqen.svg");
        EXPECT_EQ(readExec(keys.value("Exec")), item.command) << keys.value("Exec").toStdString();
    }

    // The group: a directory entry and a merged menu holding the category.
    const QMap<QString, QString> directory =
        entryKeys(s.env.root() + "/share/desktop-directories/zarqen.directory");
    EXPECT_EQ(directory.value("Type"), "Directory");
    EXPECT_EQ(directory.value("Name"), "Zarqen");
    QFile menu(s.env.root() + "/config/menus/applications-merged/zarqen.menu");
    ASSERT_TRUE(menu.open(QIODevice::ReadOnly));
    const QString menuText = QString::fromUtf8(menu.readAll());
    EXPECT_TRUE(menuText.contains("<Name>Zarqen</Name>"));
    EXPECT_TRUE(menuText.contains("<Directory>zarqen.directory</Directory>"));
    EXPECT_TRUE(menuText.contains("<Category>X-Zarqen</Category>"));

    // The validator comes last because GTEST_SKIP leaves the test at once; by then the test's own
    // checks have run.
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    QStringList files;
    for (const auto& item : items)
        files << DesktopMenu::itemFile(item.title);
    files << s.env.root() + "/share/desktop-directories/zarqen.directory";
    for (const QString& file : files) {
        QProcess p;
        p.start(validator, {file});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << file.toStdString() << ": " << p.readAllStandardOutput().toStdString();
    }
}

TEST(MenuEntries, AnEntryThatCannotBeWrittenIsReported) {
    SetupFixture s;
    const QString target = DesktopMenu::itemFile("EULA");
    // Writing a file over a folder fails whatever rights the tests run with, which taking away
    // write permission would not ensure for root.
    QDir().mkpath(target); // a folder where the item should go
    s.window->CreateOSLink("Zarqen", "\"/opt/z/EULA.txt\"", {}, "EULA");
    s.window->CreateOSLink("Zarqen", "/opt/z/zarqen", {}, "Zarqen v.1.9.5");
    // Exactly one line is expected: the failed item is reported once, and the item after it adds
    // nothing to the report.
    EXPECT_EQ(s.reportLines(), QStringList({"FAILED: the menu entry EULA could not be written."}));
    // The quotes around a target are dropped before it is used; the other item was written.
    EXPECT_EQ(readExec(entryKeys(DesktopMenu::itemFile("Zarqen v.1.9.5")).value("Exec")),
              QStringList({"/opt/z/zarqen"}));
    // Both calls, the failed one included, must leave no busy pointer behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(MenuEntries, BusyPointerNestsAndNeverCountsBelowNone) {
    using zqsetup::basCommon::SetMousePointer;
    // overrideCursor() is null when no pointer is set, so it is tested before its shape is read.
    auto busy = [] {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    // Two requests and one release leave the pointer busy; only the second release takes it away.
    SetMousePointer(11);
    SetMousePointer(11);
    SetMousePointer(0);
    EXPECT_TRUE(busy());
    SetMousePointer(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    SetMousePointer(0); // a release at none held stays at none
    // Had the extra release counted to minus one, this request would only bring the count back to
    // none and no busy pointer would show.
    SetMousePointer(11);
    EXPECT_TRUE(busy());
    SetMousePointer(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(MenuEntries, PathHelpersOfTheModule) {
    using namespace zqsetup::basCommon;
    // Outer spaces and a matching pair of quotes are dropped. A quote on one side only, or a
    // single quote character that would have to serve as both, is kept.
    const struct {
        QString in, out;
    } quotes[] = {{"  \"/a b/c\"  ", "/a b/c"}, {"/a/b", "/a/b"}, {"\"/a", "\"/a"}, {"\"", "\""}, {"", ""}};
    for (const auto& q : quotes)
        EXPECT_EQ(UnquoteString(q.in), q.out) << q.in.toStdString();
    // A path that does not exist comes back unchanged.
    EXPECT_EQ(GetShortPath("/no/such/long name.txt"), "/no/such/long name.txt");
    // The fixture is needed from here on, as the system folder lies under its temporary root.
    SetupFixture s;
    EXPECT_EQ(GetSystemDir(), s.env.root() + "/share/zarqen/system/system32/");
}
