/*
 * Wraps each file SQLite opens in a small struct that passes calls on to the platform's file, with
 * a switch that makes writes fail. install() fills the shared method tables and registers them;
 * SQLite then calls xOpen, which sets up the wrapper, and the file methods find the real file
 * through it. A connection keeps the VFS it was opened with, so install() has to run before the
 * database under test is opened.
 */
#pragma once
// An SQLite VFS over the platform's default one whose file writes fail as on a full disk while
// FaultyVfs::diskFull is set. Installed as the default VFS, so the store under test uses it
// without knowing.

#include <sqlite3.h>

#include <atomic>

namespace testvfs {

struct FaultyVfs {
    // Read on each xWrite, so a change also affects files that are already open. It is
    // process-wide and stays set until cleared; being atomic, it can be flipped while another
    // thread writes.
    static inline std::atomic<bool> diskFull{false};
    // Registers the VFS as the default (once per process).
    static void install();
};

namespace detail {

// Null until install() has run, which is also how install() recognises a second call.
inline sqlite3_vfs* real = nullptr;
inline sqlite3_vfs vfs{};
inline sqlite3_io_methods io{};

// SQLite allocates this block and knows it as a sqlite3_file*, so base has to stay the first
// member for the casts between the two types to hold.
struct File {
    sqlite3_file base;
    sqlite3_file* inner;  // the real file, allocated right after this struct
};

inline sqlite3_file* inner(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->inner;
}

inline int xClose(sqlite3_file* f) {
    return inner(f)->pMethods->xClose(inner(f));
}
inline int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return inner(f)->pMethods->xRead(inner(f), b, n, o);
}
// A refused write returns before the real file is touched, so its bytes stay as they were. Reads,
// locks, syncs and truncation still pass through, which keeps existing data readable while the
// flag is set.
inline int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (FaultyVfs::diskFull)
        return SQLITE_FULL;
    return inner(f)->pMethods->xWrite(inner(f), b, n, o);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 s) {
    return inner(f)->pMethods->xTruncate(inner(f), s);
}
inline int xSync(sqlite3_file* f, int flags) {
    return inner(f)->pMethods->xSync(inner(f), flags);
}
inline int xFileSize(sqlite3_file* f, sqlite3_int64* s) {
    return inner(f)->pMethods->xFileSize(inner(f), s);
}
inline int xLock(sqlite3_file* f, int l) {
    return inner(f)->pMethods->xLock(inner(f), l);
}
inline int xUnlock(sqlite3_file* f, int l) {
    return inner(f)->pMethods->xUnlock(inner(f), l);
}
inline int xCheckReservedLock(sqlite3_file* f, int* r) {
    return inner(f)->pMethods->xCheckReservedLock(inner(f), r);
}
inline int xFileControl(sqlite3_file* f, int op, void* a) {
    return inner(f)->pMethods->xFileControl(inner(f), op, a);
}
inline int xSectorSize(sqlite3_file* f) {
    return inner(f)->pMethods->xSectorSize(inner(f));
}
inline int xDeviceCharacteristics(sqlite3_file* f) {
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
inline int xShmMap(sqlite3_file* f, int i, int sz, int w, void volatile** p) {
    return inner(f)->pMethods->xShmMap(inner(f), i, sz, w, p);
}
inline int xShmLock(sqlite3_file* f, int o, int n, int fl) {
    return inner(f)->pMethods->xShmLock(inner(f), o, n, fl);
}
inline void xShmBarrier(sqlite3_file* f) {
    inner(f)->pMethods->xShmBarrier(inner(f));
}
inline int xShmUnmap(sqlite3_file* f, int d) {
    return inner(f)->pMethods->xShmUnmap(inner(f), d);
}
inline int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    return inner(f)->pMethods->xFetch(inner(f), o, n, p);
}
inline int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
    return inner(f)->pMethods->xUnfetch(inner(f), o, p);
}

inline int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
    auto* file = reinterpret_cast<File*>(f);
    // file + 1 is the first byte after the wrapper; the szOsFile set in install() reserves the
    // room there.
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    file->base.pMethods = nullptr;
    const int rc = real->xOpen(real, name, file->inner, flags, out);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Copying the real
    // file's choice means it is closed exactly when it needs to be.
    if (file->inner->pMethods) {
        // The version tells SQLite which methods exist: the xShm ones need 2, xFetch and xUnfetch
        // need 3. Advertising more than the real file has would lead to calls through missing
        // pointers.
        io.iVersion = file->inner->pMethods->iVersion;
        file->base.pMethods = &io;
    }
    return rc;
}
// The VFS pointer SQLite passes is the wrapper's, so it is dropped and real is passed instead; the
// platform's methods then find their own fields.
inline int xDelete(sqlite3_vfs*, const char* n, int s) {
    return real->xDelete(real, n, s);
}
inline int xAccess(sqlite3_vfs*, const char* n, int f, int* r) {
    return real->xAccess(real, n, f, r);
}
inline int xFullPathname(sqlite3_vfs*, const char* n, int sz, char* out) {
    return real->xFullPathname(real, n, sz, out);
}
inline void* xDlOpen(sqlite3_vfs*, const char* n) {
    return real->xDlOpen(real, n);
}
inline void xDlError(sqlite3_vfs*, int n, char* m) {
    real->xDlError(real, n, m);
}
inline void (*xDlSym(sqlite3_vfs*, void* h, const char* s))(void) {
    return real->xDlSym(real, h, s);
}
inline void xDlClose(sqlite3_vfs*, void* h) {
    real->xDlClose(real, h);
}
inline int xRandomness(sqlite3_vfs*, int n, char* out) {
    return real->xRandomness(real, n, out);
}
inline int xSleep(sqlite3_vfs*, int us) {
    return real->xSleep(real, us);
}
inline int xCurrentTime(sqlite3_vfs*, double* t) {
    return real->xCurrentTime(real, t);
}
inline int xGetLastError(sqlite3_vfs*, int n, char* m) {
    return real->xGetLastError(real, n, m);
}
inline int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
    return real->xCurrentTimeInt64(real, t);
}

}  // namespace detail

inline void FaultyVfs::install() {
    using namespace detail;
    // Without this check a second call would find the wrapper itself as the default, and xOpen
    // would call itself without end.
    if (real)
        return;
    real = sqlite3_vfs_find(nullptr);
    io = sqlite3_io_methods{3,
                            xClose,
                            xRead,
                            xWrite,
                            xTruncate,
                            xSync,
                            xFileSize,
                            xLock,
                            xUnlock,
                            xCheckReservedLock,
                            xFileControl,
                            xSectorSize,
                            xDeviceCharacteristics,
                            xShmMap,
                            xShmLock,
                            xShmBarrier,
                            xShmUnmap,
                            xFetch,
                            xUnfetch};
    // The size covers the wrapper and the real file behind it: with a 16-byte File and a real size
    // of 120, SQLite allocates 136. Version 2 includes xCurrentTimeInt64 but not the system-call
    // hooks, so those stay null.
    vfs = sqlite3_vfs{2,
                      static_cast<int>(sizeof(File)) + real->szOsFile,
                      real->mxPathname,
                      nullptr,
                      "faulty",
                      nullptr,
                      xOpen,
                      xDelete,
                      xAccess,
                      xFullPathname,
                      xDlOpen,
                      xDlError,
                      xDlSym,
                      xDlClose,
                      xRandomness,
                      xSleep,
                      xCurrentTime,
                      xGetLastError,
                      xCurrentTimeInt64,
                      nullptr,
                      nullptr,
                      nullptr};
    // SQLite keeps this pointer rather than a copy, so vfs needs static storage. The 1 makes it
    // the default.
    sqlite3_vfs_register(&vfs, 1);
}

}  // namespace testvfs
