// The setup's install lists and cabinet entry names: any bytes read as a list file, every line checked as
// a name for the install folder, and the lines packed as entry names into a cabinet that is then unpacked.
// An accepted name resolves inside its folder, and nothing the cabinet holds lands outside the folder it
// is unpacked into.
#include "fuzz/FuzzSupport.h"
#include "setup/Cabinet.h"
#include "setup/CabinetWriter.h"
#include "setup/InstallList.h"
#include "setup/InstallNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <cstdint>

using fuzz::check;
using namespace zqsetup;

namespace {

void checkName(const QString& folder, const QString& name) {
    const QString path = InstallNames::confined(folder, name);
    const std::optional<QString> rel = InstallNames::relative(name);
    check(path.isEmpty() == !rel.has_value(),
          "a name is refused for its folder exactly when it is no clean relative name");
    InstallNames::isUserData(rel.value_or(name));
    if (path.isEmpty()) return;
    check(path.startsWith(folder + QLatin1Char('/')), "an accepted name stays in its folder");
    check(QDir::cleanPath(path) == path, "an accepted name's path has no detour");
    check(path.mid(folder.size() + 1) == *rel, "the path is the folder and the clean name");
    check(InstallNames::relative(*rel) == rel, "a clean name stays as it is");
    for (const QString& part : rel->split(QLatin1Char('/')))
        check(!part.isEmpty() && part != QLatin1String("..") && part != QLatin1String("."), "no part climbs");
    for (const QChar c : *rel)
        check(c.unicode() >= 0x20 && c.unicode() != 0x7f, "no control character");
}

// Every entry below folder, relative to it.
QStringList tree(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString root = fuzz::workFolder();
    static const QString box = root + QStringLiteral("/box");
    static const QString work = box + QStringLiteral("/deep/work");
    static const QString install = QStringLiteral("/opt/zarqen");
    static const QStringList before = [] {
        QDir().mkpath(work);
        return tree(root);
    }();

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<InstallLine> lines = InstallList::parse(bytes);
    CabinetWriter writer;
    int packed = 0;
    for (const InstallLine& line : lines) {
        check(!line.name.contains(QLatin1Char('"')), "a line's file name has no double quote");
        checkName(install, line.name);
        checkName(install, line.asRead);
        checkName(work, line.name);
        // Names of the cabinet: valid UTF-8 only, as a cabinet stores them, and a few per input.
        const QByteArray utf8 = line.asRead.toUtf8();
        if (packed < 8 && !line.asRead.isEmpty() && utf8.size() < 250 &&
            QString::fromUtf8(utf8) == line.asRead) {
            writer.addBytes(line.asRead, utf8);
            ++packed;
        }
    }
    // Packing and unpacking costs a hundred times the checks: it runs for the inputs whose first byte is
    // odd, so the checks alone run often.
    if (packed == 0 || (data[0] & 1) == 0) return 0;

    const QString cabinet = root + QStringLiteral("/fuzz.CAB");
    // Written afresh: replacing a file would have it synced to the disk on every run.
    QFile::remove(cabinet);
    if (!writer.write(cabinet, false, nullptr)) return 0;
    Cabinet cab(cabinet);
    QStringList written;
    const QStringList failed = cab.extract(work, std::nullopt, &written);
    for (const QString& rel : written)
        check(QFileInfo(work + QLatin1Char('/') + rel).isFile(), "a written file is in the work folder");
    for (const QString& line : failed)
        check(line.startsWith(QStringLiteral("FAILED: ")), "a refusal is a report line");
    // Nothing outside the work folder: the rest of the tree is as it was.
    QStringList now = tree(root);
    now.removeAll(QStringLiteral("fuzz.CAB"));
    QStringList outside;
    for (const QString& entry : now)
        if (!entry.startsWith(QStringLiteral("box/deep/work/"))) outside << entry;
    check(outside == before, "nothing is written outside the work folder");
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    return 0;
}
