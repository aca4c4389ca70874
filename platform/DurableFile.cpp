#include "platform/DurableFile.h"

#include "platform/FileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

DurableFile::DurableFile(const QString& path) : m_path(path) {
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // The link stays; the file it names is replaced.
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty()) m_path = target;
    }
    m_target = QFile::encodeName(m_path);
}

DurableFile::~DurableFile() {
    cancel();
}

bool DurableFile::fail() {
    const int error = errno;
    if (m_error.isEmpty()) m_error = systemError(error ? error : EIO);
    removeTemporary();
    return false;
}

void DurableFile::removeTemporary() {
    FileSystem& fs = fileSystem();
    if (m_fd >= 0) fs.close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty()) fs.unlink(m_temporary);
    m_temporary.clear();
}

void DurableFile::cancel() {
    const int saved = errno;
    removeTemporary();
    errno = saved;
}

bool DurableFile::open() {
    cancel();
    m_error.clear();
    const QFileInfo info(m_path);
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    const bool replacing = ::stat(m_target.constData(), &old) == 0 && S_ISREG(old.st_mode);
    const QByteArray stem = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                              QStringLiteral(".new-"));
    FileSystem& fs = fileSystem();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = stem + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        m_fd = fs.open(candidate, O_WRONLY | O_CREAT | O_EXCL, replacing ? (old.st_mode & 07777) : 0666);
        if (m_fd >= 0) {
            m_temporary = candidate;
            if (replacing) ::fchmod(m_fd, old.st_mode & 07777); // not narrowed by the umask
            return true;
        }
        if (errno != EEXIST) return fail();
    }
    return fail();
}

bool DurableFile::write(const char* data, qsizetype size) {
    if (m_fd < 0) {
        if (m_error.isEmpty()) m_error = systemError(EBADF);
        return false;
    }
    return writeAll(m_fd, data, size) || fail();
}

bool DurableFile::commit() {
    if (m_fd < 0) {
        if (m_error.isEmpty()) m_error = systemError(EBADF);
        return false;
    }
    FileSystem& fs = fileSystem();
    if (fs.fsync(m_fd) != 0) return fail();
    const int fd = m_fd;
    m_fd = -1;
    if (fs.close(fd) != 0) return fail();
    if (fs.rename(m_temporary, m_target) != 0) return fail();
    m_temporary.clear();
    // The rename itself is durable only once the folder is synced. The new file is in place by now, so a
    // folder that cannot be synced (some file systems refuse) is no failure of the replacement.
    const int dir = fs.open(QFile::encodeName(QFileInfo(m_path).absolutePath()), O_RDONLY | O_DIRECTORY, 0);
    if (dir >= 0) {
        fs.fsync(dir);
        fs.close(dir);
    }
    return true;
}

bool DurableFile::replace(const QString& path, const QByteArray& content, QString* error) {
    DurableFile file(path);
    const bool ok = file.open() && file.write(content) && file.commit();
    if (!ok && error) *error = file.errorString();
    return ok;
}

} // namespace platform
