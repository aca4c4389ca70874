// The readers of outside files whose cost could grow with the square of a damaged or hostile file, each
// at two sizes beside a well-formed file of the same size (the floor), the two timed in turns:
// - the XML backup's check (XmlBackupFile::load): Data elements of as many tables as the file holds,
//   beside a backup of companies and their addresses;
// - the help index (HelpIndex::read): one line of the whole size, without the delimiters each field looks
//   for, beside an index of ordinary lines;
// - the install manifest's update (InstallManifest::add): an earlier manifest and an install of as many
//   other names, beside the least that update does: the earlier manifest read, and it and the new names
//   written;
// - the uninstall (Uninstaller::removeAll): a manifest of files each in a folder of its own, and one of a
//   single line of folders within folders, beside a manifest of the same size listing files of one folder;
// - a registry hive (Hive::parse, and a value read through the registry): keys and values of a hive of
//   that size, beside the file's lines split alone.
// Goals: each at most a few times its floor, and twice the size at most a little over twice the time.
//
// Usage: reader_scan_bench [kilobytes...]   (default 1024 2048; ZQ_BENCH_SIZES as well)
#include "bench/BenchSupport.h"
#include "data/XmlBackupFile.h"
#include "platform/DurableFile.h"
#include "platform/Registry.h"
#include "platform/RegistryHive.h"
#include "setup/InstallList.h"
#include "setup/InstallManifest.h"
#include "setup/Uninstaller.h"
#include "shell/HelpIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace bench;

namespace {

QString folder;

QString written(const QString& name, const QByteArray& bytes) {
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

// Lines made by line(i) until the text holds size bytes.
QByteArray filled(qsizetype size, const std::function<QByteArray(int)>& line) {
    QByteArray out;
    for (int i = 0; out.size() < size; ++i)
        out += line(i);
    return out;
}

void backup(qsizetype size) {
    const QByteArray tables =
        filled(size, [](int i) { return "<Data Table=\"t" + QByteArray::number(i) + "\"/>\n"; });
    const QByteArray plain = filled(size, [](int i) {
        const QByteArray n = QByteArray::number(i);
        return "<Data Table=\"Address\"><Record AddressKey=\"" + n + "\" Address1=\"" + n +
               " Main Street\"/></Data>\n<Data Table=\"Company\"><Record CompanyKey=\"" + n +
               "\" Name=\"Company " + n + "\" AddressKey=\"" + n + "\"/></Data>\n";
    });
    const QString hostile =
        written(QStringLiteral("tables.xml"),
                "<Zarqen><Data Table=\"Company\"/><Data Table=\"Document\"/>\n" + tables + "</Zarqen>\n");
    const QString floor =
        written(QStringLiteral("plain.xml"), "<Zarqen>\n" + plain + "<Data Table=\"Document\"/></Zarqen>\n");
    bool ok = true;
    const Compared c = inTurns(
        [&] {
            XmlBackupFile f;
            ok = f.load(hostile) && ok;
        },
        [&] {
            XmlBackupFile f;
            ok = f.load(floor) && ok;
        },
        1, 3);
    timingRow("backup check: Data of as many tables", c.program, c.floor, 1e3, "ms");
    if (!ok) std::printf("  a backup file was refused\n");
}

void helpIndex(qsizetype size) {
    const QString hostile = written(QStringLiteral("line.zqh"), QByteArray(size, 'x') + "#1[a]1>b<c\n");
    const QString floor = written(QStringLiteral("index.zqh"), filled(size, [](int i) {
                                      const QByteArray n = QByteArray::number(i);
                                      return "#" + n + "[Topic " + n + "]" + QByteArray::number(i % 5 + 1) +
                                             ">page" + n + ".htm<picture" + n + ".png\n";
                                  }));
    const Compared c =
        inTurns([&] { (void)HelpIndex::read(hostile); }, [&] { (void)HelpIndex::read(floor); }, 1, 3);
    timingRow("help index: one line of the size", c.program, c.floor, 1e3, "ms");
    std::printf("  help index: %lld and %lld entries read\n",
                static_cast<long long>(HelpIndex::read(hostile).size()),
                static_cast<long long>(HelpIndex::read(floor).size()));
}

void manifest(qsizetype size) {
    const QString install = folder + QStringLiteral("/install");
    QDir().mkpath(install);
    const QByteArray earlier = filled(
        size / 2, [](int i) { return "ZQHelp/ZQHelpContent/earlier" + QByteArray::number(i) + ".htm\r\n"; });
    QStringList names;
    for (qsizetype bytes = 0; bytes < size / 2; bytes += names.back().size() + 2)
        names << QStringLiteral("ZQHelp/ZQHelpContent/now%1.htm").arg(names.size());
    const QString file = zqsetup::InstallManifest::file(install);
    bool ok = true;
    const Compared c = inTurns(
        [&] {
            written(QStringLiteral("install/ZQInstall.lst"), earlier);
            ok = zqsetup::InstallManifest::add(install, names, nullptr) && ok;
        },
        [&] {
            written(QStringLiteral("install/ZQInstall.lst"), earlier);
            QStringList paths;
            for (const zqsetup::InstallLine& line :
                 zqsetup::InstallList::read(file).value_or(QList<zqsetup::InstallLine>()))
                paths << line.asRead;
            ok = platform::DurableFile::replace(file, zqsetup::InstallList::write(paths + names)) && ok;
        },
        1, 3);
    timingRow("install manifest: as many new names", c.program, c.floor, 1e3, "ms");
    if (!ok) std::printf("  a manifest could not be written\n");
}

void uninstall(qsizetype size) {
    const QString install = folder + QStringLiteral("/gone");
    const auto removeAll = [&](const QByteArray& manifest) {
        QDir(install).removeRecursively();
        QDir().mkpath(install);
        written(QStringLiteral("gone/ZQInstall.lst"), manifest);
        return zqsetup::Uninstaller(install).removeAll(QString());
    };
    const QByteArray apart =
        filled(size, [](int i) { return "folder" + QByteArray::number(i) + "/file.txt\r\n"; });
    QByteArray deep;
    while (deep.size() < size)
        deep += "a/";
    deep += "file.txt\r\n";
    const QByteArray together =
        filled(size, [](int i) { return "folder/file" + QByteArray::number(i) + ".txt\r\n"; });
    const Compared c = inTurns([&] { removeAll(apart); }, [&] { removeAll(together); }, 1, 3);
    timingRow("uninstall: a folder for each file", c.program, c.floor, 1e3, "ms");
    const Compared d = inTurns([&] { removeAll(deep); }, [&] { removeAll(together); }, 1, 3);
    timingRow("uninstall: one line of folders", d.program, d.floor, 1e3, "ms");
}

void registry(qsizetype size) {
    namespace reg = platform::reg;
    const QByteArray hive = "; Zarqen registry hive HKEY_CURRENT_USER\n" + filled(size, [](int i) {
                                const QByteArray n = QByteArray::number(i);
                                return "\n[Software\\Vendor " + n + "\\Program]\n\"Name " + n +
                                       "\"=sz:\"text " + n +
                                       "\"\n\"Count\"=dword:0000002a\n\"Data\"=hex(3):01,02,03,04\n";
                            });
    // The uninstall before took the registry's folder away with its empty hive.
    QDir().mkpath(folder + QStringLiteral("/config/zarqen/registry"));
    written(QStringLiteral("config/zarqen/registry/HKEY_CURRENT_USER.ini"), hive);
    const Compared c = inTurns([&] { (void)reg::Hive::parse(hive); },
                               [&] { (void)QString::fromUtf8(hive).split(QLatin1Char('\n')); }, 1, 3);
    timingRow("registry hive: parse", c.program, c.floor, 1e3, "ms");
    const Compared d = inTurns(
        [&] {
            (void)reg::text(reg::HKEY_CURRENT_USER, QStringLiteral("Software\\Vendor 1\\Program"),
                            QStringLiteral("Name 1"));
        },
        [&] {
            QFile f(reg::hiveFile(reg::HKEY_CURRENT_USER));
            f.open(QIODevice::ReadOnly);
            (void)QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        },
        1, 3);
    timingRow("registry: one value read", d.program, d.floor, 1e3, "ms");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is measured
    QTemporaryDir tmp;
    folder = tmp.path();
    qputenv("XDG_CONFIG_HOME", (folder + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (folder + QStringLiteral("/share")).toUtf8());
    printLoad();
    std::printf("Readers of outside files on hostile shapes, beside a well-formed file of the same size.\n");
    for (int kilobytes : sizesFrom(argc, argv, {1024, 2048})) {
        const qsizetype size = qsizetype(kilobytes) * 1024;
        std::printf("\n%d KB (ms: program / floor = ratio)\n", kilobytes);
        backup(size);
        helpIndex(size);
        manifest(size);
        uninstall(size);
        registry(size);
    }
    return 0;
}
