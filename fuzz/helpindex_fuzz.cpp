// The help index reader: every line of an index file becomes an entry, and no page or picture name it
// holds leads out of the help content folder.
#include "fuzz/FuzzSupport.h"
#include "shell/HelpIndex.h"

#include <QDir>
#include <QFile>
#include <cstdint>

using fuzz::check;

namespace {
// An empty path means the name was refused, which is a valid outcome; the checks apply to names
// that do resolve.
void confined(const QString& name, const QString& folder) {
    const QString file = HelpIndex::contentFile(name, folder);
    if (file.isEmpty()) return;
    // The slash matters: without it a sibling such as ZQHelpContent2 would pass as a prefix match.
    check(file.startsWith(folder + QLatin1Char('/')), "a help file stays in the content folder");
    check(QDir::cleanPath(file) == file, "a help file's path has no detour");
    check(!file.contains(QLatin1String("/../")) && !file.endsWith(QLatin1String("/..")),
          "a help file's path climbs no folder");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first run and kept; later runs rewrite the same index file.
    static const QString index = [] {
        const QString help = fuzz::workFolder() + QStringLiteral("/program/ZQHelp");
        QDir().mkpath(help + QStringLiteral("/ZQHelpContent"));
        return help + QStringLiteral("/Content.zqh");
    }();
    {
        // The block closes the file, so its bytes are flushed before HelpIndex::read gets the
        // path.
        QFile f(index);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "the index is written");
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QList<HelpDox> entries = HelpIndex::read(index);
    // Cleaned because confined compares it as a prefix with paths that must be clean themselves.
    const QString folder = QDir::cleanPath(HelpIndex::contentFolderOf(index));
    for (const HelpDox& entry : entries) {
        confined(entry.filenm, folder);
        confined(entry.imgnm, folder);
        check(entry.topic.size() <= qsizetype(size), "a topic comes from its line");
    }
    return 0;
}
