// Cabinets written and read back, the checks every entry name and list line passes, and the list files.
#include "setup/Cabinet.h"
#include "setup/CabinetWriter.h"
#include "setup/InstallList.h"
#include "setup/InstallNames.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zqsetup;

namespace {

// Keeps the permission bits together with set-user-ID, set-group-ID and sticky, and drops the file
// type. A file that can't be examined gives 0, which matches none of the modes expected below.
unsigned mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The work folder lies two levels down, so an entry such as "../../evil" would land in the
// temporary folder itself, where a listing of the tree shows it. The folder and its content go
// when the object does.
struct Folders {
    QTemporaryDir dir;
    QString outside() const { return dir.path() + "/outside"; }
    QString work() const { return dir.path() + "/outside/work"; }
    QString cabinet() const { return dir.path() + "/test.CAB"; }
    Folders() { QDir().mkpath(work()); }
};

} // namespace

TEST(Cabinet, WrittenFilesReadBackWithTheirNamesContentAndProgramMode) {
    // Stored and compressed cabinets must read back alike, so the whole round trip runs once for
    // each.
    for (const bool compress : {false, true}) {
        Folders f;
        writeBytes(f.dir.path() + "/tool.sh", "#!/bin/sh\nexit 0\n");
        // The source is 0700 but comes out as 0755 below: the cabinet carries only whether a file
        // is executable, not its exact mode.
        QFile::setPermissions(f.dir.path() + "/tool.sh",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        CabinetWriter writer;
        writer.addBytes("upgrade.txt", InstallList::write({"tool", "images/a.svg"}));
        writer.addFile("tool", f.dir.path() + "/tool.sh");
        // A cabinet packs data in blocks of at most 32768 bytes, so 100000 bytes take four: three
        // full ones and a last one of 1696.
        writer.addBytes("images/a.svg", QByteArray(100000, 'x'));
        writer.addBytes("empty.txt", QByteArray());
        QString error;
        ASSERT_TRUE(writer.write(f.cabinet(), compress, &error)) << error.toStdString();

        Cabinet cab(f.cabinet());
        ASSERT_TRUE(cab.isReadable());
        // The entries keep the order in which they were added, which the indexes below depend on.
        ASSERT_EQ(cab.entries().size(), 4);
        EXPECT_EQ(cab.entries()[2].name, "images\\a.svg"); // stored with the cabinet's separator
        EXPECT_TRUE(cab.entries()[1].executable);

        QStringList written;
        // Without a name every entry is extracted. The returned list holds one line per failure,
        // so empty means success, and the names written are reported with "/" whatever separator
        // the cabinet stores.
        EXPECT_TRUE(cab.extract(f.work(), std::nullopt, &written).isEmpty());
        EXPECT_EQ(written, QStringList({"upgrade.txt", "tool", "images/a.svg", "empty.txt"}));
        EXPECT_EQ(readBytes(f.work() + "/upgrade.txt"), "tool\r\nimages/a.svg\r\n");
        EXPECT_EQ(readBytes(f.work() + "/images/a.svg"), QByteArray(100000, 'x'));
        EXPECT_TRUE(QFileInfo(f.work() + "/empty.txt").isFile());
        EXPECT_EQ(mode(f.work() + "/tool"), 0755u);
        EXPECT_EQ(mode(f.work() + "/upgrade.txt"), 0644u);

        // One named file, "\" or "/" alike, overwriting what is there.
        writeBytes(f.work() + "/images/a.svg", "old");
        // With this file gone, its absence after the next call proves that extracting one name
        // leaves the other entries alone.
        QDir(f.work()).remove("upgrade.txt");
        EXPECT_TRUE(cab.extract(f.work(), QString("images\\a.svg")).isEmpty());
        EXPECT_EQ(readBytes(f.work() + "/images/a.svg").size(), 100000);
        EXPECT_FALSE(QFileInfo::exists(f.work() + "/upgrade.txt"));
        // A name the cabinet doesn't hold is not reported as a failure; a caller that needs the
        // file has to check for it.
        EXPECT_TRUE(cab.extract(f.work(), QString("missing.txt")).isEmpty());
    }
}

TEST(Cabinet, RefusedNamesWriteNothingOfThemAndTheRestIsWritten) {
    // Covers climbing out with either separator, absolute paths, empty and "." parts, a control
    // character and a bare "..". A name is refused for its form: "./x" would stay inside the
    // folder and is refused all the same.
    const QStringList hostile{"../../evil", "/evil", "a/../../evil", "a\\..\\..\\evil",
                              "a//b",       "./x",   "c\x01d",       ".."};
    for (const QString& name : hostile) {
        Folders f;
        CabinetWriter writer;
        writer.addBytes(name, "payload");
        writer.addBytes("good.txt", "fine");
        ASSERT_TRUE(writer.write(f.cabinet(), false, nullptr));
        Cabinet cab(f.cabinet());
        ASSERT_TRUE(cab.isReadable());
        // The failure line quotes the name as the cabinet stores it, with its own separator, so it
        // is taken from the entry and not from the list above.
        const QString stored = cab.entries()[0].name;
        EXPECT_EQ(cab.extract(f.work()),
                  QStringList({"FAILED: refused " + stored + ": it would leave " + f.work() + "."}))
            << name.toStdString();
        // The listing starts at the temporary folder, above the work folder, to catch a file that
        // climbed out. The good entry comes after the refused one, so its presence shows that
        // extraction goes on.
        EXPECT_EQ(treeOf(f.dir.path()),
                  QStringList({"outside", "outside/work", "outside/work/good.txt", "test.CAB"}))
            << name.toStdString();
        // Asking for the refused entry by name must report it too, unlike a name that is simply
        // missing.
        EXPECT_EQ(cab.extract(f.work(), name).size(), 1) << name.toStdString();
    }
}

TEST(Cabinet, NothingIsWrittenThroughALinkInTheFolder) {
    Folders f;
    QDir().mkpath(f.outside() + "/elsewhere");
    writeBytes(f.outside() + "/secret.txt", "keep");
    // Two kinds of link are tried: a folder on the way to the entry, and the entry's own file
    // name. Both names are harmless as text, so only a look at the disk can refuse them.
    ASSERT_TRUE(QFile::link(f.outside() + "/elsewhere", f.work() + "/images"));
    ASSERT_TRUE(QFile::link(f.outside() + "/secret.txt", f.work() + "/zarqen"));
    CabinetWriter writer;
    writer.addBytes("images/a.svg", "picture");
    writer.addBytes("zarqen", "program");
    ASSERT_TRUE(writer.write(f.cabinet(), false, nullptr));
    const QStringList failed = Cabinet(f.cabinet()).extract(f.work());
    EXPECT_EQ(failed, QStringList({"FAILED: refused images\\a.svg: it would leave " + f.work() + ".",
                                   "FAILED: refused zarqen: it would leave " + f.work() + "."}));
    EXPECT_TRUE(QDir(f.outside() + "/elsewhere").isEmpty());
    // Opening the linked name for writing would have replaced this content.
    EXPECT_EQ(readBytes(f.outside() + "/secret.txt"), "keep");
}

TEST(Cabinet, UnreadableAndOversizedCabinetsAreRefusedWhole) {
    Folders f;
    EXPECT_EQ(Cabinet(f.dir.path() + "/Missing.CAB").extract(f.work()),
              QStringList({"FAILED: Missing.CAB could not be read."}));
    // The right signature alone is not enough: the rest of the header must hold up as well.
    writeBytes(f.cabinet(), "MSCF but not really a cabinet");
    EXPECT_EQ(Cabinet(f.cabinet()).extract(f.work()), QStringList({"FAILED: test.CAB could not be read."}));

    // A cabinet whose header declares a file of 2.25 GB: refused before anything is unpacked.
    CabinetWriter writer;
    writer.addBytes("big.bin", "small");
    ASSERT_TRUE(writer.write(f.cabinet(), false, nullptr));
    QByteArray bytes = readBytes(f.cabinet());
    // Bytes 16 to 19 of a cabinet's header give the position of its first file entry, low byte
    // first. The casts to quint8 are needed because a signed char of 0x80 or more would spread its
    // sign over the higher bytes.
    const quint32 firstFile =
        quint8(bytes[16]) | quint8(bytes[17]) << 8 | quint8(bytes[18]) << 16 | quint8(bytes[19]) << 24;
    const quint32 size = 0x90000000u;
    // A file entry begins with its unpacked size, also low byte first, so the bytes written are 00
    // 00 00 90. That makes 2415919104, above the limit of 2147483648.
    for (int i = 0; i < 4; ++i)
        bytes[firstFile + i] = char((size >> (8 * i)) & 0xff);
    writeBytes(f.cabinet(), bytes);
    Cabinet big(f.cabinet());
    EXPECT_FALSE(big.isReadable());
    // The wording differs from that for a damaged cabinet, though both count as not readable.
    EXPECT_EQ(big.extract(f.work()),
              QStringList({"FAILED: test.CAB was refused: its files add up to more than 2 GB."}));
    EXPECT_TRUE(QDir(f.work()).isEmpty());
}

TEST(InstallNames, NamesAreCheckedAgainstTheirFolder) {
    struct Case {
        QString name;
        QString path; // empty: refused
    };
    const QString folder = "/opt/zarqen";
    // Only a whole part of ".." is refused, so "..x" passes. Backslashes count as separators,
    // which makes "\\evil" absolute. A part may not be empty, so "a/" fails as well. The name with
    // a zero character is put together from pieces because a plain literal would end at it.
    const QList<Case> cases{
        {"zarqen", "/opt/zarqen/zarqen"},
        {"images\\a.svg", "/opt/zarqen/images/a.svg"},
        {"ZQHelp/ZQHelpContent/p.zqh", "/opt/zarqen/ZQHelp/ZQHelpContent/p.zqh"},
        {"name with blanks.txt", "/opt/zarqen/name with blanks.txt"},
        {"..x", "/opt/zarqen/..x"},
        {"../x", ""},
        {"/etc/passwd", ""},
        {"\\evil", ""},
        {"a/../../evil", ""},
        {"a\\..\\..\\evil", ""},
        {"a/./b", ""},
        {"a/", ""},
        {"", ""},
        {"tab\there", ""},
        {"line\nbreak", ""},
        {QString("nul") + QChar(0) + "x", ""},
        {QString("c1") + QChar(0x85), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstallNames::confined(folder, c.name), c.path) << c.name.toStdString();
    // A folder given with a closing slash must not lead to a doubled one.
    EXPECT_EQ(InstallNames::confined("/opt/zarqen/", "a"), "/opt/zarqen/a");
}

TEST(InstallNames, TheUsersDataIsKnownByItsNamesAtTheTopOnly) {
    // Letter case is ignored, and dated backups and SQLite's journal count as the user's data too.
    for (const char* name :
         {"Plenwick.db", "plenwick.DB", "PlenwickBKUP.db", "PlenwickBKUP-20240301-090000.db",
          "Plenwick.db-journal", "backup.xml", "restore.xml", "Export.xml", "ErrorLog.txt", "OpLog.txt"})
        EXPECT_TRUE(InstallNames::isUserData(name)) << name;
    // The whole name has to match: a folder in front or a further ending makes it an ordinary
    // file.
    for (const char* name :
         {"blank/Plenwick.db", "zarqen", "Plenwick.dsn", "ZQHelp/backup.xml", "Plenwick.db.txt"})
        EXPECT_FALSE(InstallNames::isUserData(name)) << name;
}

TEST(InstallList, LinesAreReadWithAndWithoutQuotes) {
    // Six lines go in and four come out: the empty one and the one of blanks are dropped. The byte
    // order mark is not part of the first name, and CR LF and LF both end a line.
    const QByteArray bytes = "\xEF\xBB\xBFzarqen\r\n\"images/a b.svg\"\r\n\r\n   \nlast line\n\"unterminated";
    const QList<InstallLine> lines = InstallList::parse(bytes);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].asRead, "zarqen");
    // The line is kept as it stood beside the name without its quotes. A missing closing quote is
    // tolerated, as the last line shows.
    EXPECT_EQ(lines[1].asRead, "\"images/a b.svg\"");
    EXPECT_EQ(lines[1].name, "images/a b.svg");
    EXPECT_EQ(lines[2].name, "last line");
    EXPECT_EQ(lines[3].name, "unterminated");
    // Not UTF-8: read as Windows-1252.
    EXPECT_EQ(InstallList::parse("caf\xE9.txt\r\n")[0].name, QString("caf") + QChar(0xE9) + ".txt");

    QTemporaryDir dir;
    // No value means the list could not be used, which is different from a list without lines.
    EXPECT_FALSE(InstallList::read(dir.path() + "/none.txt").has_value());
    // One byte over the limit is enough to be refused.
    writeBytes(dir.path() + "/big.txt", QByteArray(InstallList::kMaxBytes + 1, 'a'));
    EXPECT_FALSE(InstallList::read(dir.path() + "/big.txt").has_value());
}
