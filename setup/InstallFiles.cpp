/*
 * Puts a file in place in one step: the bytes go to a temporary file in the target's own folder,
 * which is closed, renamed over the target and then given its mode. writeFile takes the bytes from
 * memory, copyFile from a source file; both take one Replacement through open, write and commit in
 * that order, and its destructor clears up after an early return. The target's folder must exist
 * by then, which is what makeParents is for. Failures come back as text through error, which may
 * be null.
 */
#include "setup/InstallFiles.h"

#include "platform/DurableFile.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zqsetup::InstallFiles {
namespace {

// Runs after the rename, so a false from here means the new content is already in place. The mode
// is set outright because the one given to open is narrowed by the process's umask.
bool setMode(const QString& path, bool executable, QString* error) {
    QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (executable) mode |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    if (QFile::setPermissions(path, mode)) return true;
    if (error) *error = QStringLiteral("its permissions could not be set");
    return false;
}

// A file written beside its target and renamed over it.
class Replacement {
public:
    explicit Replacement(const QString& path) : m_path(path) {}
    // Undoes whatever commit did not finish. After a successful commit the descriptor is -1 and
    // the temporary name is empty, so nothing is closed or removed.
    ~Replacement() {
        platform::FileSystem& fs = platform::fileSystem();
        if (m_fd >= 0) fs.close(m_fd);
        if (!m_temporary.isEmpty()) fs.unlink(m_temporary);
    }

    bool open() {
        const QFileInfo info(m_path);
        // Same folder as the target, because a rename cannot cross file systems: "/opt/zq/a.txt"
        // gives "/opt/zq/.a.txt.new-" and a random number in base 36.
        const QString stem =
            info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".new-");
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray candidate =
                QFile::encodeName(stem + QString::number(QRandomGenerator::global()->generate(), 36));
            // O_EXCL refuses a name that exists, even as a link, so no other file is overwritten.
            // Only that case (EEXIST) draws a new number; another error ends the attempts at once.
            m_fd = platform::fileSystem().open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (m_fd >= 0) {
                m_temporary = candidate;
                return true;
            }
            if (errno != EEXIST) return fail();
        }
        return fail();
    }

    bool write(const QByteArray& bytes) {
        return platform::writeAll(m_fd, bytes.constData(), bytes.size()) || fail();
    }

    bool commit() {
        platform::FileSystem& fs = platform::fileSystem();
        // The descriptor is given up before the close, so that the destructor does not close it
        // again when the close fails. A close can still report a write error, hence the rename
        // comes after it.
        const int fd = m_fd;
        m_fd = -1;
        if (fs.close(fd) != 0) return fail();
        if (fs.rename(m_temporary, QFile::encodeName(m_path)) != 0) return fail();
        m_temporary.clear();
        return true;
    }

    const QString& error() const { return m_error; }

private:
    // Reads errno, so it must come straight after the failing call; EIO stands in when errno is 0.
    bool fail() {
        m_error = platform::systemError(errno ? errno : EIO);
        return false;
    }

    QString m_path;
    QByteArray m_temporary;
    int m_fd = -1;
    QString m_error;
};

} // namespace

bool makeParents(const QString& folder, const QString& relative, QString* error) {
    // For "a/b/c.txt" the folders a and a/b are made; "c.txt" has no parent to make.
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return true;
    const QString parent = folder + QLatin1Char('/') + relative.left(slash);
    if (QDir().mkpath(parent) && QFileInfo(parent).isDir()) return true;
    if (error) *error = QStringLiteral("the folder %1 could not be made").arg(parent);
    return false;
}

bool writeFile(const QString& path, const QByteArray& bytes, bool executable, QString* error) {
    Replacement out(path);
    if (!out.open() || !out.write(bytes) || !out.commit()) {
        if (error) *error = out.error();
        return false;
    }
    return setMode(path, executable, error);
}

bool copyFile(const QString& source, const QString& path, bool executable, QString* error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = in.errorString();
        return false;
    }
    Replacement out(path);
    if (!out.open()) {
        if (error) *error = out.error();
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // Checked before the piece is written, so that a source that fails midway is never
        // committed as a shortened copy.
        if (in.error() != QFileDevice::NoError) {
            if (error) *error = in.errorString();
            return false;
        }
        if (!out.write(chunk)) {
            if (error) *error = out.error();
            return false;
        }
    }
    if (!out.commit()) {
        if (error) *error = out.error();
        return false;
    }
    return setMode(path, executable, error);
}

// Best effort: a folder that cannot be opened is passed over without a report.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

} // namespace zqsetup::InstallFiles
