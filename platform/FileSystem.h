#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// The system calls through which the program writes the files it keeps (backups, exports, registry hives,
// logs). The program uses the system's; tests put in one that fails where they want it to, as a full disk
// or a failing device would. Each call returns what its POSIX namesake returns and leaves errno set when
// it fails.
namespace platform {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int open(const QByteArray& path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int ftruncate(int fd, off_t size);
    virtual int rename(const QByteArray& from, const QByteArray& to);
    virtual int unlink(const QByteArray& path);
};

// The environment's file system, or the system's when the environment has none.
FileSystem& fileSystem();

// Writes all the bytes to fd through the environment's file system, going on after a partial write or
// an interrupted one. False with errno set when a write failed; a write that takes nothing counts as a
// full device (ENOSPC).
bool writeAll(int fd, const char* data, qsizetype size);

// Appends bytes to a file (created when missing) as one record: written to the end and checked, or, when
// any write fails, cut back off so that no part of it stays. False with *error set to the system's
// reason when it failed (a failed close may still have kept the record).
bool appendWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace platform
