#pragma once

#include "platform/FileSystem.h"

#include <memory>

// A device that fails where a test wants it to, installed as the environment's file system for its
// lifetime (create it after the test's environment). Counts start at 1 and cover every file.
class FailingFileSystem : public platform::FileSystem {
public:
    FailingFileSystem();
    ~FailingFileSystem() override;
    FailingFileSystem(const FailingFileSystem&) = delete;
    FailingFileSystem& operator=(const FailingFileSystem&) = delete;

    // The disk fills up during write number fullAtWrite: that write takes half its bytes, every later one
    // fails with ENOSPC. 0: never.
    int fullAtWrite = 0;
    // A device that lies: bytes past this many (over all writes) are dropped while the writes report
    // success. -1: never.
    qint64 dropAfterBytes = -1;
    bool failFsync = false;  // a file's fsync fails with EIO
    bool failClose = false;  // close fails with EIO (the file is closed all the same)
    bool failRename = false; // rename fails with EXDEV
    bool failOpen = false;   // opening any file fails with EACCES

    int writes = 0;
    qint64 bytesWritten = 0;

    int open(const QByteArray& path, int flags, mode_t mode) override;
    ssize_t write(int fd, const void* data, size_t size) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const QByteArray& from, const QByteArray& to) override;

private:
    std::unique_ptr<platform::FileSystem> m_previous;
};
