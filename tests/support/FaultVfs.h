#pragma once

#include <sqlite3.h>

// A SQLite file system over the default one that fails where a test wants it to, made the default for its
// lifetime: create it before the connection under test opens its file, and close that connection before it
// goes. Once armed it counts the file-system calls SQLite makes on every file (open, delete, access, read,
// write, truncate, sync, size, lock, unlock and the reserved-lock check), numbered from 1, and fails one of
// them as a failing device would. Only one may exist at a time.
class FaultVfs {
public:
    enum class Fault {
        None,     // counts the calls, fails none
        IoError,  // call number `at` fails once with the I/O error of its kind (SQLITE_IOERR_WRITE, ...)
        DiskFull, // from call number `at` on, every write that would make a file longer fails with
                  // SQLITE_FULL, as on a disk that has filled up; writes over existing bytes still pass
    };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Counts from 0 again with this fault.
    void arm(Fault fault, int at = 0);
    // Stops counting and failing.
    void disarm();

    int calls() const;   // the calls counted since arm()
    bool struck() const; // whether a call has failed since arm()
    // The SQLite result code of the call that failed (0 before one has).
    int injected() const;
    // The kind of the call that failed ("write", "unlock", ...); empty before one has.
    const char* failedCall() const;

private:
    sqlite3_vfs m_vfs{};
};
