/*
 * Puts a file system with chosen faults in the environment's place for as long as the object
 * lives. Calls reach it through a forwarder; each either fails with an errno or goes on to the
 * base class, which does the real work. Nested instances must be destroyed in reverse order, since
 * each restores what it found.
 */
#include "tests/support/FailingFileSystem.h"

#include "platform/Environment.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {
// What the environment owns: a stand-in that passes every call on to the test's device.
class Forwarder : public platform::FileSystem {
public:
    explicit Forwarder(platform::FileSystem& to) : m_to(to) {}
    int open(const QByteArray& path, int flags, mode_t mode) override { return m_to.open(path, flags, mode); }
    ssize_t write(int fd, const void* data, size_t size) override { return m_to.write(fd, data, size); }
    int fsync(int fd) override { return m_to.fsync(fd); }
    int close(int fd) override { return m_to.close(fd); }
    int ftruncate(int fd, off_t size) override { return m_to.ftruncate(fd, size); }
    int rename(const QByteArray& from, const QByteArray& to) override { return m_to.rename(from, to); }
    int unlink(const QByteArray& path) override { return m_to.unlink(path); }

private:
    platform::FileSystem& m_to;
};
} // namespace

FailingFileSystem::FailingFileSystem() {
    // Moved out first: the assignment below would otherwise destroy the previous file system.
    m_previous = std::move(platform::environment().files);
    platform::environment().files = std::make_unique<Forwarder>(*this);
}

FailingFileSystem::~FailingFileSystem() {
    platform::environment().files = std::move(m_previous);
}

int FailingFileSystem::open(const QByteArray& path, int flags, mode_t mode) {
    if (failOpen) {
        errno = EACCES;
        return -1;
    }
    return FileSystem::open(path, flags, mode);
}

ssize_t FailingFileSystem::write(int fd, const void* data, size_t size) {
    ++writes;
    if (fullAtWrite > 0 && writes > fullAtWrite) {
        errno = ENOSPC;
        return -1;
    }
    size_t taken = size;
    // With fullAtWrite 3, writes 1 and 2 pass, the third takes half its bytes and the fourth gets
    // ENOSPC.
    if (fullAtWrite > 0 && writes == fullAtWrite) {
        taken = size / 2;
        if (taken == 0) {
            errno = ENOSPC;
            return -1;
        }
    }
    size_t stored = taken;
    // Bytes past the limit are reported written but never stored: limit 10, 8 already written, 6
    // more asked, then 2 are stored and 6 reported.
    if (dropAfterBytes >= 0)
        stored = size_t(std::clamp<qint64>(dropAfterBytes - bytesWritten, 0, qint64(taken)));
    if (stored > 0) {
        const ssize_t n = FileSystem::write(fd, data, stored);
        if (n < 0) return n;
        if (size_t(n) < stored) taken = size_t(n);
    }
    bytesWritten += qint64(taken);
    return ssize_t(taken);
}

int FailingFileSystem::fsync(int fd) {
    struct stat st {};
    // Only regular files fail; syncing a directory still goes through.
    if (failFsync && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        errno = EIO;
        return -1;
    }
    return FileSystem::fsync(fd);
}

int FailingFileSystem::close(int fd) {
    // Really closed before the error is reported, so the descriptor doesn't leak.
    const int rc = FileSystem::close(fd);
    if (failClose) {
        errno = EIO;
        return -1;
    }
    return rc;
}

int FailingFileSystem::rename(const QByteArray& from, const QByteArray& to) {
    if (failRename) {
        errno = EXDEV;
        return -1;
    }
    return FileSystem::rename(from, to);
}
