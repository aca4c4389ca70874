/*
 * Passes file operations to POSIX through virtual methods, so that an environment can substitute
 * its own. fileSystem() picks the object on each call, and writeAll() and appendWhole() work
 * through it, reporting failures by way of errno.
 */
#include "platform/FileSystem.h"

#include "platform/DurableFile.h"
#include "platform/Environment.h"

#include <QFile>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

int FileSystem::open(const QByteArray& path, int flags, mode_t mode) {
    // O_CLOEXEC keeps the descriptor from leaking into programs that this process launches.
    return ::open(path.constData(), flags | O_CLOEXEC, mode);
}

ssize_t FileSystem::write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}

int FileSystem::fsync(int fd) {
    return ::fsync(fd);
}

int FileSystem::close(int fd) {
    return ::close(fd);
}

int FileSystem::ftruncate(int fd, off_t size) {
    return ::ftruncate(fd, size);
}

int FileSystem::rename(const QByteArray& from, const QByteArray& to) {
    return ::rename(from.constData(), to.constData());
}

int FileSystem::unlink(const QByteArray& path) {
    return ::unlink(path.constData());
}

FileSystem& fileSystem() {
    static FileSystem system;
    FileSystem* chosen = environment().files.get();
    return chosen ? *chosen : system;
}

bool writeAll(int fd, const char* data, qsizetype size) {
    FileSystem& fs = fileSystem();
    while (size > 0) {
        errno = 0;
        const ssize_t n = fs.write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC; // a device that takes nothing more is full
            return false;
        }
        // After a partial write only the rest is sent: 10 bytes with 4 taken leaves 6, starting at
        // data + 4.
        data += n;
        size -= n;
    }
    return true;
}

bool appendWhole(const QString& path, const QByteArray& bytes, QString* error) {
    FileSystem& fs = fileSystem();
    const auto failed = [&](int fd) {
        const int reason = errno ? errno : EIO;
        if (fd >= 0) fs.close(fd);
        if (error) *error = systemError(reason);
        return false;
    };
    errno = 0;
    const int fd = fs.open(QFile::encodeName(path), O_WRONLY | O_APPEND | O_CREAT, 0666);
    if (fd < 0) return failed(-1);
    // The end before writing is the length to cut back to; it is negative when the file cannot
    // seek, and then nothing is cut.
    const off_t start = ::lseek(fd, 0, SEEK_END);
    if (!writeAll(fd, bytes.constData(), bytes.size())) {
        // ftruncate may overwrite errno, so the reason for the failed write is kept across it.
        const int reason = errno;
        if (start >= 0) fs.ftruncate(fd, start); // no torn record stays
        errno = reason;
        return failed(fd);
    }
    // Passes -1 because the descriptor must not be closed a second time.
    if (fs.close(fd) != 0) return failed(-1);
    return true;
}

} // namespace platform
