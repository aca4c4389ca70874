// Build tool: packs one of the setup's cabinets with its install list.
//
//   zq_mkcab <cabinet> <list name> [--root <folder>] [--unlisted] <entry>... [--needed-by <program>]...
//            [--font <file>=<package>]...
//
// An entry is "<name>=<file>", or a path relative to the --root folder that serves as both. Every entry is
// named in the list file (one line each, CR LF ended) unless --unlisted stands before it. --needed-by adds
// a line per shared library the program needs (its needed entries), with the Debian package that holds it:
// "libQt6Widgets.so.6 libqt6widgets6". --font adds a line for a font file the programs draw with and the
// Debian package that holds it: "LiberationMono-Regular.ttf fonts-liberation2". The list file comes first in
// the cabinet, then the entries from the smallest to the largest, so that taking one small file out reads
// little of the cabinet.
#include "setup/CabinetWriter.h"
#include "setup/InstallList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

namespace {

[[noreturn]] void die(const QString& message) {
    std::fprintf(stderr, "zq_mkcab: %s\n", qPrintable(message));
    std::exit(1);
}

QByteArray run(const QString& program, const QStringList& arguments, bool* ok = nullptr) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    const bool done = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                      process.exitCode() == 0;
    if (ok) *ok = done;
    return process.readAllStandardOutput();
}

QStringList neededLibraries(const QString& program) {
    bool ok = false;
    const QByteArray dump =
        run(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral("-W"), program}, &ok);
    if (!ok) die(QStringLiteral("readelf could not read %1").arg(program));
    QStringList names;
    static const QRegularExpression needed(QStringLiteral("\\(NEEDED\\)\\s+Shared library: \\[([^\\]]+)\\]"));
    for (auto it = needed.globalMatch(QString::fromUtf8(dump)); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// The loader cache: library name to its file.
QHash<QString, QString> loaderCache() {
    QHash<QString, QString> files;
    for (const QString& tool : {QStringLiteral("/sbin/ldconfig"), QStringLiteral("/usr/sbin/ldconfig")}) {
        if (!QFileInfo(tool).isExecutable()) continue;
        for (const QByteArray& raw : run(tool, {QStringLiteral("-p")}).split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            const qsizetype arrow = line.indexOf(QLatin1String(" => "));
            const qsizetype blank = line.indexOf(QLatin1String(" ("));
            if (arrow < 0 || blank <= 0) continue;
            const QString name = line.left(blank);
            if (!files.contains(name)) files.insert(name, line.mid(arrow + 4));
        }
        break;
    }
    return files;
}

// The Debian package that holds a file ("libqt6widgets6" from "libqt6widgets6:amd64: /usr/lib/...").
QString packageOf(const QString& file) {
    QStringList candidates{file, QFileInfo(file).canonicalFilePath()};
    for (const QString& c : QStringList(candidates)) {
        if (c.startsWith(QLatin1String("/usr/")))
            candidates << c.mid(4);
        else
            candidates << QStringLiteral("/usr") + c;
    }
    for (const QString& c : candidates) {
        if (c.isEmpty()) continue;
        bool ok = false;
        const QString out =
            QString::fromUtf8(run(QStringLiteral("dpkg-query"), {QStringLiteral("-S"), c}, &ok));
        const qsizetype colon = out.indexOf(QLatin1String(": "));
        if (!ok || colon <= 0) continue;
        QString package = out.left(colon).split(QLatin1String(", ")).first();
        const qsizetype arch = package.indexOf(QLatin1Char(':'));
        if (arch >= 0) package.truncate(arch);
        return package;
    }
    return QString();
}

struct Entry {
    QString name;
    QString file;
    bool listed = true;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2) die(QStringLiteral("usage: zq_mkcab <cabinet> <list name> [options] <entry>..."));
    const QString cabinet = args.takeFirst();
    const QString listName = args.takeFirst();

    QString root;
    bool unlisted = false;
    QList<Entry> entries;
    QStringList libraries;
    QStringList fonts;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--root") && i + 1 < args.size()) {
            root = args[++i];
        } else if (a == QLatin1String("--unlisted")) {
            unlisted = true;
        } else if (a == QLatin1String("--needed-by") && i + 1 < args.size()) {
            for (const QString& lib : neededLibraries(args[++i]))
                if (!libraries.contains(lib)) libraries << lib;
        } else if (a == QLatin1String("--font") && i + 1 < args.size()) {
            const QStringList font = args[++i].split(QLatin1Char('='));
            if (font.size() != 2 || font[0].isEmpty() || font[1].isEmpty())
                die(QStringLiteral("--font wants <file>=<package>, not %1").arg(args[i]));
            fonts << font.join(QLatin1Char(' '));
        } else {
            const qsizetype eq = a.indexOf(QLatin1Char('='));
            Entry e = eq > 0 ? Entry{a.left(eq), a.mid(eq + 1)} : Entry{a, root + QLatin1Char('/') + a};
            e.listed = !unlisted;
            unlisted = false;
            if (!QFileInfo(e.file).isFile()) die(QStringLiteral("%1 is missing").arg(e.file));
            entries << e;
        }
    }

    QStringList lines;
    for (const Entry& e : entries)
        if (e.listed) lines << e.name;
    if (!libraries.isEmpty()) {
        const QHash<QString, QString> cache = loaderCache();
        std::sort(libraries.begin(), libraries.end());
        for (const QString& lib : libraries) {
            const QString package = packageOf(cache.value(lib));
            if (package.isEmpty()) die(QStringLiteral("no Debian package holds %1").arg(lib));
            lines << lib + QLatin1Char(' ') + package;
        }
    }
    lines << fonts;

    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return QFileInfo(a.file).size() < QFileInfo(b.file).size();
    });
    zqsetup::CabinetWriter writer;
    writer.addBytes(listName, zqsetup::InstallList::write(lines));
    for (const Entry& e : entries)
        writer.addFile(e.name, e.file);
    QString error;
    if (!writer.write(cabinet, false, &error)) die(QStringLiteral("%1: %2").arg(cabinet, error));
    return 0;
}
