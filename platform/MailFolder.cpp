// Listing the mail folders and their messages, and reading one message within the size bound.
#include "platform/MailFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Either folder is enough: one with only new/ counts, one with only tmp/ does not.
bool isMaildir(const QString& path) {
    const QDir dir(path);
    return dir.exists(QStringLiteral("cur")) || dir.exists(QStringLiteral("new"));
}

// A maildir file name starts with its delivery time in seconds ("1078912800.M1P2.host:2,S"); other names
// take the file's time.
QDateTime deliveryTime(const QString& folder, const QString& name) {
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // The digits before the first dot are tried as a time. "1078912800.M1P2.host:2,S" has its dot
    // at 10 and gives 1078912800; "letter.txt" has one at 6, but "letter" is no number, so the
    // file's time serves.
    if (dot > 0 && dot <= 11) {
        bool ok = false;
        const qint64 seconds = QStringView(name).first(dot).toLongLong(&ok);
        if (ok && seconds > 0) return QDateTime::fromSecsSinceEpoch(seconds);
    }
    return QFileInfo(folder + QLatin1Char('/') + name).lastModified();
}

// The names of the files in a folder, hidden ones left out, read straight from the directory: a large
// maildir is listed without asking each file for its details.
QStringList fileNames(const QString& folder) {
    QStringList names;
    const QByteArray encoded = QFile::encodeName(folder);
    DIR* dir = opendir(encoded.constData());
    // A folder that cannot be opened lists as empty, so a maildir with only one of cur/ and new/
    // still works.
    if (!dir) return names;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        bool regular = e->d_type == DT_REG;
        // Some file systems report no type, and a link must be followed to know its target. Only
        // these cost a stat; a link that leads nowhere fails it and is left out.
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            regular = fstatat(dirfd(dir), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular) names << QFile::decodeName(e->d_name);
    }
    closedir(dir);
    return names;
}

// The path breaks ties, since "Jobs" and ".Jobs" in one maildir both get the name Jobs.
bool byName(const MailFolder& a, const MailFolder& b) {
    const int c = QString::compare(a.name, b.name);
    return c != 0 ? c < 0 : QString::compare(a.path, b.path) < 0;
}

} // namespace

QString MailItem::text() const {
    return number > 0 ? QString::number(number) : QFileInfo(path).fileName();
}

QString MailFolder::mailRoot(const QString& pimFolder) {
    return QDir(pimFolder).filePath(QStringLiteral("mail"));
}

std::optional<MailFolder> MailFolder::find(const QString& parent, const QString& name) {
    const QFileInfo info(QDir(parent).filePath(name));
    // A directory without cur/ or new/ fails both tests and gives none.
    if (info.isDir() && isMaildir(info.filePath())) return MailFolder{name, info.filePath(), Kind::Maildir};
    if (info.isFile()) return MailFolder{name, info.filePath(), Kind::Mbox};
    return std::nullopt;
}

QList<MailFolder> MailFolder::subfolders() const {
    QList<MailFolder> out;
    if (kind == Kind::Maildir) {
        // Hidden entries are asked for because Maildir++ folders start with a dot.
        const QFileInfoList dirs =
            QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo& d : dirs) {
            QString name = d.fileName();
            if (name == QLatin1String("cur") || name == QLatin1String("new") || name == QLatin1String("tmp"))
                continue;
            if (name.startsWith(QLatin1Char('.'))) {
                name = name.mid(1);
                // ".Jobs.Old" is a folder inside Jobs, not inside this one.
                if (name.isEmpty() || name.contains(QLatin1Char('.'))) continue;
            }
            // The name has lost its dot here, but the path keeps it, so the folder can still be
            // opened.
            if (isMaildir(d.filePath())) out << MailFolder{name, d.filePath(), Kind::Maildir};
        }
    } else {
        const QFileInfoList files =
            QDir(path + QStringLiteral(".sbd")).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& f : files)
            if (!f.fileName().endsWith(QLatin1String(".msf"), Qt::CaseInsensitive))
                out << MailFolder{f.fileName(), f.filePath(), Kind::Mbox};
    }
    // Taking the dots off changes where names belong, so the directory's own order no longer
    // holds.
    std::stable_sort(out.begin(), out.end(), byName);
    return out;
}

QList<MailItem> MailFolder::items() const {
    QList<MailItem> out;
    if (kind == Kind::Mbox) {
        const QList<MailReader::MboxEntry> entries = MailReader::mboxEntries(path);
        // Numbers start at 1 because text() and read() take 0 for a maildir file.
        int number = 0;
        for (const MailReader::MboxEntry& e : entries)
            out << MailItem{path, ++number, e.begin, e.end, e.fromLineTime};
        return out;
    }
    // Both folders go into one list so that the sort runs across them; each name keeps its folder
    // for building the path.
    QList<std::pair<QString, QString>> files; // name, folder
    for (const char* sub : {"cur", "new"}) {
        const QString folder = QDir(path).filePath(QString::fromLatin1(sub));
        for (const QString& name : fileNames(folder))
            files.emplaceBack(name, folder);
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& a, const auto& b) { return QString::compare(a.first, b.first) < 0; });
    out.reserve(files.size());
    for (const auto& [name, folder] : files)
        out << MailItem{folder + QLatin1Char('/') + name, 0, 0, 0, deliveryTime(folder, name)};
    return out;
}

MailReader::Result MailFolder::read(const MailItem& item) {
    MailReader::Result skipped;
    skipped.status = MailReader::Status::Unreadable;
    const int fd = ::open(QFile::encodeName(item.path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return skipped;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    // The open descriptor is asked, not the path, so type and size are those of the very file read
    // below.
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return skipped;
    const qint64 begin = item.number > 0 ? item.begin : 0;
    // The bound is on the message: a small entry of an mbox file far larger than the bound is
    // still read.
    const qint64 size = item.number > 0 ? item.end - item.begin : qint64(st.st_size);
    if (size > kMaxMessageBytes) {
        skipped.status = MailReader::Status::TooLarge;
        return skipped;
    }
    // The offsets come from an earlier items() call and the file may have shrunk since: an entry
    // from 900 to 1500 in a file now of 1000 bytes is unreadable.
    if (size < 0 || begin < 0 || begin + size > qint64(st.st_size)) return skipped;
    QByteArray bytes(size, Qt::Uninitialized);
    // One pread may return less than asked, so it repeats from where the last one stopped.
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(size - done), off_t(begin + done));
        if (n < 0 && errno == EINTR) continue;
        // Zero means that the file ended early; the rest of the buffer is uninitialized and must
        // not reach the parser.
        if (n <= 0) return skipped;
        done += n;
    }
    return item.number > 0 ? MailReader::readMboxEntry(bytes, item.receivedTime)
                           : MailReader::read(bytes, item.receivedTime);
}

} // namespace platform
