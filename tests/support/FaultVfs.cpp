/*
 * Puts a layer between SQLite and its default file system that forwards calls and, once armed,
 * counts most of them and makes chosen ones fail. Constructing a FaultVfs registers the layer as
 * the default; vfsOpen then pairs each file with the real one behind it, and the file functions
 * ask next() before forwarding. The callbacks share one file-level state, so only one FaultVfs may
 * exist at a time. Connections opened through it must be closed before it is destroyed, because
 * they go on using its registration and that state.
 */
#include "tests/support/FaultVfs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct State {
    // The file system calls are forwarded to; non-null exactly while a FaultVfs exists.
    sqlite3_vfs* base = nullptr;
    bool armed = false;
    FaultVfs::Fault fault = FaultVfs::Fault::None;
    // Compared with calls after the increment, so the first call after arming is number 1.
    int at = 0;
    int calls = 0;
    int injected = 0;
    const char* call = ""; // the kind of call that failed
} state;

// An open file: ours in front, the default file system's right behind it.
struct File {
    // Must stay the first member: SQLite passes a pointer to it, which real() casts back to File.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

// Counts one call; the error it must fail with, or SQLITE_OK.
int next(int error, const char* call) {
    if (!state.armed) return SQLITE_OK;
    ++state.calls;
    // An I/O error strikes once: with at = 3, calls 1 and 2 pass, call 3 fails and call 4 passes
    // again. A full disk is counted here too, but decided in fileWrite.
    if (state.fault == FaultVfs::Fault::IoError && state.calls == state.at) {
        state.injected = error;
        state.call = call;
        return error;
    }
    return SQLITE_OK;
}

int fileClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    const int rc = r->pMethods->xClose(r);
    // A null method table marks the file as not open.
    f->pMethods = nullptr;
    return rc;
}

int fileRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    // An injected error returns before the real call, so the real file is left untouched; the
    // functions below work the same way.
    if (const int rc = next(SQLITE_IOERR_READ, "read")) return rc;
    return real(f)->pMethods->xRead(real(f), data, amount, offset);
}

int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (const int rc = next(SQLITE_IOERR_WRITE, "write")) return rc;
    sqlite3_file* r = real(f);
    // Unlike the I/O error, a full disk lasts: from call number at on, every write that would grow
    // the file fails, while overwriting existing bytes still works. In a file of 8192 bytes, 4096
    // bytes at offset 4096 end at 8192 and pass; at offset 8192 they end at 12288 and fail. The
    // size is asked of the real file directly, so that query is not counted, and a size that can't
    // be read is treated as full.
    if (state.armed && state.fault == FaultVfs::Fault::DiskFull && state.calls >= state.at) {
        sqlite3_int64 size = 0;
        if (r->pMethods->xFileSize(r, &size) != SQLITE_OK || offset + amount > size) {
            state.injected = SQLITE_FULL;
            state.call = "write";
            return SQLITE_FULL;
        }
    }
    return r->pMethods->xWrite(r, data, amount, offset);
}

int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = next(SQLITE_IOERR_TRUNCATE, "truncate")) return rc;
    return real(f)->pMethods->xTruncate(real(f), size);
}

int fileSync(sqlite3_file* f, int flags) {
    if (const int rc = next(SQLITE_IOERR_FSYNC, "sync")) return rc;
    return real(f)->pMethods->xSync(real(f), flags);
}

int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    if (const int rc = next(SQLITE_IOERR_FSTAT, "size")) return rc;
    return real(f)->pMethods->xFileSize(real(f), size);
}

int fileLock(sqlite3_file* f, int level) {
    // An I/O error rather than SQLITE_BUSY, so SQLite does not take it for another connection's
    // lock and wait.
    if (const int rc = next(SQLITE_IOERR_LOCK, "lock")) return rc;
    return real(f)->pMethods->xLock(real(f), level);
}

int fileUnlock(sqlite3_file* f, int level) {
    // When this strikes, the real file keeps the lock it had.
    if (const int rc = next(SQLITE_IOERR_UNLOCK, "unlock")) return rc;
    return real(f)->pMethods->xUnlock(real(f), level);
}

int fileCheckReservedLock(sqlite3_file* f, int* out) {
    if (const int rc = next(SQLITE_IOERR_CHECKRESERVEDLOCK, "reserved-lock check")) return rc;
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}

// This and the two functions below are neither counted nor made to fail. Their answers are the
// real file's, so SQLite adapts to the device as it would without the layer.
int fileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}

int fileSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}

int fileDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1: no shared memory and no memory mapping, which a database in rollback-journal mode does not use.
const sqlite3_io_methods kFileMethods = {
    1,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose after a failed open if the method table is set, so it must be null
    // before the injected error can return.
    file->base.pMethods = nullptr;
    // The real file's storage lies directly behind ours, in the space the constructor adds to
    // szOsFile.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    if (const int rc = next(SQLITE_CANTOPEN, "open")) return rc;
    const int rc = state.base->xOpen(state.base, name, file->real, flags, outFlags);
    // Follows the real file's table, not rc: if a failed open still set it, the real file needs
    // its close, which reaches it only through ours.
    if (file->real->pMethods) file->base.pMethods = &kFileMethods;
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (const int rc = next(SQLITE_IOERR_DELETE, "delete")) return rc;
    return state.base->xDelete(state.base, name, syncDir);
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    if (const int rc = next(SQLITE_IOERR_ACCESS, "access")) return rc;
    return state.base->xAccess(state.base, name, flags, out);
}

// From here on calls are forwarded uncounted. Each passes state.base as the file system, since the
// real functions expect their own object and not this one.
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return state.base->xFullPathname(state.base, name, size, out);
}

void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return state.base->xDlOpen(state.base, name);
}

void vfsDlError(sqlite3_vfs*, int size, char* out) {
    state.base->xDlError(state.base, size, out);
}

void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return state.base->xDlSym(state.base, handle, symbol);
}

void vfsDlClose(sqlite3_vfs*, void* handle) {
    state.base->xDlClose(state.base, handle);
}

int vfsRandomness(sqlite3_vfs*, int size, char* out) {
    return state.base->xRandomness(state.base, size, out);
}

int vfsSleep(sqlite3_vfs*, int microseconds) {
    return state.base->xSleep(state.base, microseconds);
}

int vfsCurrentTime(sqlite3_vfs*, double* out) {
    return state.base->xCurrentTime(state.base, out);
}

int vfsGetLastError(sqlite3_vfs*, int size, char* out) {
    return state.base->xGetLastError ? state.base->xGetLastError(state.base, size, out) : 0;
}

int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return state.base->xCurrentTimeInt64(state.base, out);
}

} // namespace

FaultVfs::FaultVfs() {
    // A second instance would find the first as the default and take it as base, so the callbacks
    // would forward to themselves without end.
    if (state.base) {
        std::fputs("FaultVfs: only one may exist at a time\n", stderr);
        std::abort();
    }
    // Registers SQLite's built-in file systems, which the lookup of the default below relies on.
    sqlite3_initialize();
    state = State{};
    state.base = sqlite3_vfs_find(nullptr);
    m_vfs.iVersion = 2;
    // SQLite allocates this many bytes for each file: our File, then what the real file system
    // asks for. With a File of 16 bytes and a real size of 120, that is 136.
    m_vfs.szOsFile = static_cast<int>(sizeof(File)) + state.base->szOsFile;
    m_vfs.mxPathname = state.base->mxPathname;
    m_vfs.zName = "zq_fault";
    m_vfs.xOpen = vfsOpen;
    m_vfs.xDelete = vfsDelete;
    m_vfs.xAccess = vfsAccess;
    m_vfs.xFullPathname = vfsFullPathname;
    m_vfs.xDlOpen = vfsDlOpen;
    m_vfs.xDlError = vfsDlError;
    m_vfs.xDlSym = vfsDlSym;
    m_vfs.xDlClose = vfsDlClose;
    m_vfs.xRandomness = vfsRandomness;
    m_vfs.xSleep = vfsSleep;
    m_vfs.xCurrentTime = vfsCurrentTime;
    m_vfs.xGetLastError = vfsGetLastError;
    m_vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // The 1 makes it the default, so connections that name no file system go through it.
    sqlite3_vfs_register(&m_vfs, 1);
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&m_vfs);
    // The file system that was the default before is the default again.
    sqlite3_vfs_register(state.base, 1);
    // Comes last, since the line above still needs base; clearing it lets another FaultVfs be
    // created.
    state = State{};
}

// Restarts the count and forgets an earlier strike, so it can be called again for each attempt.
// With Fault::None it only counts, which tells how many calls an operation makes. With at = 0 an
// I/O error never strikes, while a full disk applies from the first call.
void FaultVfs::arm(Fault fault, int at) {
    state.armed = true;
    state.fault = fault;
    state.at = at;
    state.calls = 0;
    state.injected = 0;
    state.call = "";
}

// Keeps the count and the injected error, so they can still be read afterwards.
void FaultVfs::disarm() {
    state.armed = false;
    state.fault = Fault::None;
}

int FaultVfs::calls() const {
    return state.calls;
}

// Stays false when the operation made fewer calls than at, or when a full disk met no write that
// grew a file.
bool FaultVfs::struck() const {
    return state.injected != 0;
}

int FaultVfs::injected() const {
    return state.injected;
}

const char* FaultVfs::failedCall() const {
    return state.call;
}
