// Loaded with LD_PRELOAD into a program under test: makes one call of one
// kind fail, as a failing disk or a starved system would, and counts the
// calls of every kind so that a test can aim at the first, a middle or the
// last one. Counting is over all threads of the process.
//
//   TESSIVANE_FAULT_CALL   the kind of call to fail (a name of kCalls below)
//   TESSIVANE_FAULT_AT     which call of that kind fails (1 = the first); unset: none
//   TESSIVANE_FAULT_ERRNO  the error it fails with (a number; EIO when unset)
//   TESSIVANE_FAULT_NAME   when set, only calls on an item of that name
//                          count towards TESSIVANE_FAULT_AT (the last part of
//                          the path given, or of the descriptor's path)
//   TESSIVANE_FAULT_AFTER  when set, only calls made after the first call of
//                          this kind count towards TESSIVANE_FAULT_AT
//   TESSIVANE_FAULT_TALLY  a file the counts are written to at exit, one
//                          "name count" line per kind
//
// A kind stands for one system call, whichever library function makes it:
// open() and openat() both count as "openat", lstat() and stat() as
// "fstatat", as the kernel sees them.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

enum Kind {
    kOpenat,
    kOpenat2,
    kRead,
    kGetdents64,
    kPwrite64,
    kWrite,
    kFdatasync,
    kFsync,
    kSyncfs,
    kFtruncate,
    kRenameat,
    kRenameat2,
    kUnlinkat,
    kFstat,
    kFstatat,
    kStatx,
    kClose,
    kPthreadCreate,
    kLinkat,
    kKinds
};

static const char* const kCalls[kKinds] = {
    "openat", "openat2",  "read",     "getdents64", "pwrite64", "write",   "fdatasync", "fsync",  "syncfs",
    "ftruncate", "renameat", "renameat2", "unlinkat", "fstat",  "fstatat", "statx",     "close", "pthread_create",
    "linkat",
};

static unsigned long g_counts[kKinds];
static int g_target = -1;      // the kind that fails, -1 for none
static unsigned long g_at = 0; // the call of that kind that fails
static unsigned long g_aimed = 0; // calls of that kind on the named item so far
static const char* g_name = NULL;
static int g_after = -1;   // the kind whose first call opens the count, -1 for none
static int g_opened = 0;   // whether that call was made
static int g_errno = EIO;

__attribute__((constructor)) static void configure(void)
{
    const char* call = getenv("TESSIVANE_FAULT_CALL");
    const char* at = getenv("TESSIVANE_FAULT_AT");
    const char* err = getenv("TESSIVANE_FAULT_ERRNO");
    if (call && at) {
        for (int k = 0; k < kKinds; ++k)
            if (strcmp(call, kCalls[k]) == 0)
                g_target = k;
        g_at = strtoul(at, NULL, 10);
    }
    if (err)
        g_errno = atoi(err);
    g_name = getenv("TESSIVANE_FAULT_NAME");
    const char* after = getenv("TESSIVANE_FAULT_AFTER");
    for (int k = 0; after && k < kKinds; ++k)
        if (strcmp(after, kCalls[k]) == 0)
            g_after = k;
}

// The tally goes out with a plain write: stdio may be shut down already.
__attribute__((destructor)) static void writeTally(void)
{
    const char* path = getenv("TESSIVANE_FAULT_TALLY");
    if (!path)
        return;
    int (*realOpen)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    ssize_t (*realWrite)(int, const void*, size_t) = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    int (*realClose)(int) = (int (*)(int))dlsym(RTLD_NEXT, "close");
    const int fd = realOpen(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char line[64];
    for (int k = 0; k < kKinds; ++k) {
        const int n = snprintf(line, sizeof line, "%s %lu\n", kCalls[k], __atomic_load_n(&g_counts[k], __ATOMIC_SEQ_CST));
        if (realWrite(fd, line, (size_t)n) != n)
            break;
    }
    realClose(fd);
}

static const char* lastPart(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Whether the call is on the named item: by its path, else by its descriptor.
static int onNamedItem(const char* path, int fd)
{
    if (!g_name)
        return 1;
    if (path)
        return strcmp(lastPart(path), g_name) == 0;
    if (fd < 0)
        return 0;
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t (*realReadlink)(const char*, char*, size_t) =
        (ssize_t(*)(const char*, char*, size_t))dlsym(RTLD_NEXT, "readlink");
    const ssize_t n = realReadlink(link, target, sizeof target - 1);
    if (n <= 0)
        return 0;
    target[n] = '\0';
    return strcmp(lastPart(target), g_name) == 0;
}

// Counts the call; true when it is the one that fails. `path` is the call's
// path argument, or NULL for a call on the descriptor `fd`.
static int failsOn(enum Kind kind, const char* path, int fd)
{
    const unsigned long n = __atomic_add_fetch(&g_counts[kind], 1, __ATOMIC_SEQ_CST);
    if ((int)kind == g_after)
        __atomic_store_n(&g_opened, 1, __ATOMIC_SEQ_CST);
    if ((int)kind != g_target)
        return 0;
    if (!g_name && g_after < 0)
        return n == g_at;
    if (g_after >= 0 && !__atomic_load_n(&g_opened, __ATOMIC_SEQ_CST))
        return 0;
    return onNamedItem(path, fd) && __atomic_add_fetch(&g_aimed, 1, __ATOMIC_SEQ_CST) == g_at;
}

static int failsNow(enum Kind kind) { return failsOn(kind, NULL, -1); }

static void* next(const char* name)
{
    void* f = dlsym(RTLD_NEXT, name);
    if (!f)
        abort();
    return f;
}

// The library's own function of that name, looked up once.
#define REAL(type, name) static type real_##name; if (!real_##name) real_##name = (type)next(#name)
#define FAIL_ON(kind, path, fd, value)                                                                                 \
    if (failsOn(kind, path, fd)) {                                                                                     \
        errno = g_errno;                                                                                               \
        return value;                                                                                                  \
    }

// An optional mode argument, present when the flags create a file.
#define MODE_ARG(flags, mode)                                                                                          \
    mode_t mode = 0;                                                                                                   \
    if ((flags) & (O_CREAT | __O_TMPFILE)) {                                                                           \
        va_list ap;                                                                                                    \
        va_start(ap, flags);                                                                                           \
        mode = (mode_t)va_arg(ap, int);                                                                                \
        va_end(ap);                                                                                                    \
    }

typedef int (*OpenFn)(const char*, int, ...);
typedef int (*OpenatFn)(int, const char*, int, ...);

int open(const char* path, int flags, ...)
{
    MODE_ARG(flags, mode);
    REAL(OpenFn, open);
    FAIL_ON(kOpenat, path, -1, -1);
    return real_open(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    MODE_ARG(flags, mode);
    REAL(OpenFn, open64);
    FAIL_ON(kOpenat, path, -1, -1);
    return real_open64(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...)
{
    MODE_ARG(flags, mode);
    REAL(OpenatFn, openat);
    FAIL_ON(kOpenat, path, -1, -1);
    return real_openat(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...)
{
    MODE_ARG(flags, mode);
    REAL(OpenatFn, openat64);
    FAIL_ON(kOpenat, path, -1, -1);
    return real_openat64(dir, path, flags, mode);
}

typedef long (*SyscallFn)(long, ...);

// Only openat2, which has no library function, is aimed at through syscall().
long syscall(long number, ...)
{
    va_list ap;
    va_start(ap, number);
    long a[6];
    for (int i = 0; i < 6; ++i)
        a[i] = va_arg(ap, long);
    va_end(ap);
    REAL(SyscallFn, syscall);
    if (number == SYS_openat2)
        FAIL_ON(kOpenat2, (const char*)a[1], -1, -1);
    return real_syscall(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

typedef ssize_t (*ReadFn)(int, void*, size_t);
ssize_t read(int fd, void* buf, size_t n)
{
    REAL(ReadFn, read);
    FAIL_ON(kRead, NULL, fd, -1);
    return real_read(fd, buf, n);
}

typedef ssize_t (*GetdentsFn)(int, void*, size_t);
ssize_t getdents64(int fd, void* buf, size_t n)
{
    REAL(GetdentsFn, getdents64);
    FAIL_ON(kGetdents64, NULL, fd, -1);
    return real_getdents64(fd, buf, n);
}

typedef ssize_t (*PwriteFn)(int, const void*, size_t, off_t);
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at)
{
    REAL(PwriteFn, pwrite);
    FAIL_ON(kPwrite64, NULL, fd, -1);
    return real_pwrite(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at)
{
    REAL(PwriteFn, pwrite64);
    FAIL_ON(kPwrite64, NULL, fd, -1);
    return real_pwrite64(fd, buf, n, at);
}

typedef ssize_t (*WriteFn)(int, const void*, size_t);
ssize_t write(int fd, const void* buf, size_t n)
{
    REAL(WriteFn, write);
    FAIL_ON(kWrite, NULL, fd, -1);
    return real_write(fd, buf, n);
}

typedef int (*FdFn)(int);
int fdatasync(int fd)
{
    REAL(FdFn, fdatasync);
    FAIL_ON(kFdatasync, NULL, fd, -1);
    return real_fdatasync(fd);
}

int fsync(int fd)
{
    REAL(FdFn, fsync);
    FAIL_ON(kFsync, NULL, fd, -1);
    return real_fsync(fd);
}

int syncfs(int fd)
{
    REAL(FdFn, syncfs);
    FAIL_ON(kSyncfs, NULL, fd, -1);
    return real_syncfs(fd);
}

int close(int fd)
{
    REAL(FdFn, close);
    // A failing close still closes the descriptor, as Linux's does.
    if (failsOn(kClose, NULL, fd)) {
        real_close(fd);
        errno = g_errno;
        return -1;
    }
    return real_close(fd);
}

typedef int (*TruncateFn)(int, off_t);
int ftruncate(int fd, off_t length)
{
    REAL(TruncateFn, ftruncate);
    FAIL_ON(kFtruncate, NULL, fd, -1);
    return real_ftruncate(fd, length);
}

int ftruncate64(int fd, off_t length)
{
    REAL(TruncateFn, ftruncate64);
    FAIL_ON(kFtruncate, NULL, fd, -1);
    return real_ftruncate64(fd, length);
}

typedef int (*RenameFn)(const char*, const char*);
int rename(const char* from, const char* to)
{
    REAL(RenameFn, rename);
    FAIL_ON(kRenameat, from, -1, -1);
    return real_rename(from, to);
}

typedef int (*RenameatFn)(int, const char*, int, const char*);
int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    REAL(RenameatFn, renameat);
    FAIL_ON(kRenameat, from, -1, -1);
    return real_renameat(fromDir, from, toDir, to);
}

typedef int (*Renameat2Fn)(int, const char*, int, const char*, unsigned);
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    REAL(Renameat2Fn, renameat2);
    FAIL_ON(kRenameat2, from, -1, -1);
    return real_renameat2(fromDir, from, toDir, to, flags);
}

typedef int (*LinkatFn)(int, const char*, int, const char*, int);
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    REAL(LinkatFn, linkat);
    FAIL_ON(kLinkat, to, -1, -1);
    return real_linkat(fromDir, from, toDir, to, flags);
}

typedef int (*UnlinkFn)(const char*);
int unlink(const char* path)
{
    REAL(UnlinkFn, unlink);
    FAIL_ON(kUnlinkat, path, -1, -1);
    return real_unlink(path);
}

int rmdir(const char* path)
{
    REAL(UnlinkFn, rmdir);
    FAIL_ON(kUnlinkat, path, -1, -1);
    return real_rmdir(path);
}

typedef int (*UnlinkatFn)(int, const char*, int);
int unlinkat(int dir, const char* path, int flags)
{
    REAL(UnlinkatFn, unlinkat);
    FAIL_ON(kUnlinkat, path, -1, -1);
    return real_unlinkat(dir, path, flags);
}

typedef int (*FstatFn)(int, struct stat*);
int fstat(int fd, struct stat* st)
{
    REAL(FstatFn, fstat);
    FAIL_ON(kFstat, NULL, fd, -1);
    return real_fstat(fd, st);
}

typedef int (*Fstat64Fn)(int, struct stat64*);
int fstat64(int fd, struct stat64* st)
{
    REAL(Fstat64Fn, fstat64);
    FAIL_ON(kFstat, NULL, fd, -1);
    return real_fstat64(fd, st);
}

typedef int (*StatFn)(const char*, struct stat*);
typedef int (*Stat64Fn)(const char*, struct stat64*);
#define STAT_LIKE(name, type, fn)                                                                                      \
    int name(const char* path, struct type* st)                                                                        \
    {                                                                                                                  \
        REAL(fn, name);                                                                                                \
        FAIL_ON(kFstatat, path, -1, -1);                                                                               \
        return real_##name(path, st);                                                                                  \
    }
STAT_LIKE(stat, stat, StatFn)
STAT_LIKE(stat64, stat64, Stat64Fn)
STAT_LIKE(lstat, stat, StatFn)
STAT_LIKE(lstat64, stat64, Stat64Fn)

typedef int (*FstatatFn)(int, const char*, struct stat*, int);
int fstatat(int dir, const char* path, struct stat* st, int flags)
{
    REAL(FstatatFn, fstatat);
    FAIL_ON(kFstatat, *path ? path : NULL, dir, -1);
    return real_fstatat(dir, path, st, flags);
}

typedef int (*Fstatat64Fn)(int, const char*, struct stat64*, int);
int fstatat64(int dir, const char* path, struct stat64* st, int flags)
{
    REAL(Fstatat64Fn, fstatat64);
    FAIL_ON(kFstatat, *path ? path : NULL, dir, -1);
    return real_fstatat64(dir, path, st, flags);
}

typedef int (*StatxFn)(int, const char*, int, unsigned, struct statx*);
int statx(int dir, const char* path, int flags, unsigned mask, struct statx* out)
{
    REAL(StatxFn, statx);
    FAIL_ON(kStatx, *path ? path : NULL, dir, -1);
    return real_statx(dir, path, flags, mask, out);
}

typedef int (*ThreadFn)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg)
{
    REAL(ThreadFn, pthread_create);
    // Returns the error, as pthread_create does, and leaves errno alone.
    if (failsNow(kPthreadCreate))
        return g_errno;
    return real_pthread_create(thread, attr, start, arg);
}
