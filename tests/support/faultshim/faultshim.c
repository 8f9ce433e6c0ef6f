// Makes the file system fail on purpose, as a full disk, a failing device or a read-only mount
// would, or kills the process part-way through a write: tests run as root, so permission bits
// cannot make a write fail, and a small file system cannot fail an fsync or a rename.
//
// A program gets it through LD_PRELOAD (a child the test starts) or by linking the library (the
// test program itself); either way it does nothing until armed, by the variable FAULTSHIM at
// start or by faultshim_arm() later. The spec is a list of key=value separated by ';':
//   path=TEXT    only files whose path holds TEXT (required; compared as given to open/rename)
//   ops=LIST     what fails, separated by ',': write (write, pwrite, writev, fwrite and
//                copy_file_range into a matching file), fsync
//                (fsync, fdatasync), dirsync (an fsync of a folder alone: the one that makes a
//                rename inside it last), close, rename (either name holds TEXT), open (an open for
//                writing or a create), read (an open for reading only), vanish (an open for
//                reading first removes the file for real, as another process would), mkdir,
//                unlink (unlink, rmdir, remove), pread (read, pread of a matching descriptor,
//                whatever it was opened for); default write
//   after=N      the first N bytes written to matching files succeed (a write that crosses N is
//                cut at N); later writes fail. Other ops fail once N bytes have been written.
//   errno=NAME   ENOSPC (default), EIO, EROFS, EDQUOT, EACCES, EPERM, ENOENT
//   once=1       only the first open, fsync, close, rename, mkdir, unlink, write or read that
//                would fail (or vanish) does; later ones succeed
//   short=N      instead of failing, a write or read that would fail moves at most N bytes, as a
//                call that the system cuts short does (0: a read finds the file's end, a write
//                writes nothing)
//   kill=N       instead of failing: SIGKILL the process once N bytes were written to matching
//                files (the write that crosses N writes only its part up to N first)
//   stop=N       instead of failing: SIGSTOP the process once, after the write that reaches N bytes
//                written to matching files; once continued (SIGCONT) it runs unarmed
// FAULTSHIM_LOG=path appends one line per failed operation, for a test to see what was hit.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum { OpWrite = 1, OpFsync = 2, OpClose = 4, OpRename = 8, OpOpen = 16, OpMkdir = 32, OpUnlink = 64, OpRead = 128,
       OpVanish = 256, OpPread = 512, OpDirSync = 1024 };
enum { MaxFds = 65536 };

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static int armed;
static char match[4096];
static unsigned ops = OpWrite;
static long long after;
static long long killAt = -1;
static int stopOnly;
static int failErrno = ENOSPC;
static int once;
static long long shortTo = -1;
static long long written;
static int initialised;

#define REAL(name) real_##name
#define DECLARE_REAL(ret, name, ...) static ret (*real_##name)(__VA_ARGS__)
DECLARE_REAL(int, open, const char*, int, ...);
DECLARE_REAL(int, open64, const char*, int, ...);
DECLARE_REAL(int, openat, int, const char*, int, ...);
DECLARE_REAL(int, openat64, int, const char*, int, ...);
DECLARE_REAL(int, __open_2, const char*, int);
DECLARE_REAL(int, __open64_2, const char*, int);
DECLARE_REAL(int, __openat_2, int, const char*, int);
DECLARE_REAL(int, __openat64_2, int, const char*, int);
DECLARE_REAL(int, creat, const char*, mode_t);
DECLARE_REAL(int, creat64, const char*, mode_t);
DECLARE_REAL(FILE*, fopen, const char*, const char*);
DECLARE_REAL(FILE*, fopen64, const char*, const char*);
DECLARE_REAL(ssize_t, read, int, void*, size_t);
DECLARE_REAL(ssize_t, pread, int, void*, size_t, off_t);
DECLARE_REAL(ssize_t, pread64, int, void*, size_t, off64_t);
DECLARE_REAL(ssize_t, write, int, const void*, size_t);
DECLARE_REAL(ssize_t, pwrite, int, const void*, size_t, off_t);
DECLARE_REAL(ssize_t, pwrite64, int, const void*, size_t, off64_t);
DECLARE_REAL(ssize_t, copy_file_range, int, off64_t*, int, off64_t*, size_t, unsigned);
DECLARE_REAL(ssize_t, writev, int, const struct iovec*, int);
DECLARE_REAL(size_t, fwrite, const void*, size_t, size_t, FILE*);
DECLARE_REAL(int, fsync, int);
DECLARE_REAL(int, fdatasync, int);
DECLARE_REAL(int, close, int);
DECLARE_REAL(int, fclose, FILE*);
DECLARE_REAL(int, rename, const char*, const char*);
DECLARE_REAL(int, renameat, int, const char*, int, const char*);
DECLARE_REAL(int, renameat2, int, const char*, int, const char*, unsigned);
DECLARE_REAL(int, mkdir, const char*, mode_t);
DECLARE_REAL(int, mkdirat, int, const char*, mode_t);
DECLARE_REAL(int, unlink, const char*);
DECLARE_REAL(int, unlinkat, int, const char*, int);
DECLARE_REAL(int, rmdir, const char*);
DECLARE_REAL(int, dup, int);
DECLARE_REAL(int, dup2, int, int);
DECLARE_REAL(int, dup3, int, int, int);

#define RESOLVE(name) real_##name = dlsym(RTLD_NEXT, #name)

static void parse(const char* spec);

static void init(void)
{
    if (__atomic_load_n(&initialised, __ATOMIC_ACQUIRE))
        return;
    RESOLVE(open); RESOLVE(open64); RESOLVE(openat); RESOLVE(openat64);
    RESOLVE(__open_2); RESOLVE(__open64_2); RESOLVE(__openat_2); RESOLVE(__openat64_2);
    RESOLVE(creat); RESOLVE(creat64); RESOLVE(fopen); RESOLVE(fopen64);
    RESOLVE(read); RESOLVE(pread); RESOLVE(pread64);
    RESOLVE(write); RESOLVE(pwrite); RESOLVE(pwrite64); RESOLVE(writev); RESOLVE(fwrite);
    RESOLVE(copy_file_range);
    RESOLVE(fsync); RESOLVE(fdatasync); RESOLVE(close); RESOLVE(fclose);
    RESOLVE(rename); RESOLVE(renameat); RESOLVE(renameat2);
    RESOLVE(mkdir); RESOLVE(mkdirat); RESOLVE(unlink); RESOLVE(unlinkat); RESOLVE(rmdir);
    RESOLVE(dup); RESOLVE(dup2); RESOLVE(dup3);
    const char* spec = getenv("FAULTSHIM");
    if (spec && *spec)
        parse(spec);
    __atomic_store_n(&initialised, 1, __ATOMIC_RELEASE);
}

static int errnoNamed(const char* name)
{
    static const struct { const char* name; int value; } names[] = {
        {"ENOSPC", ENOSPC}, {"EIO", EIO}, {"EROFS", EROFS}, {"EDQUOT", EDQUOT},
        {"EACCES", EACCES}, {"EPERM", EPERM}, {"ENOENT", ENOENT},
    };
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i)
        if (strcmp(name, names[i].name) == 0)
            return names[i].value;
    return ENOSPC;
}

static unsigned opsNamed(char* list)
{
    static const struct { const char* name; unsigned op; } names[] = {
        {"write", OpWrite}, {"fsync", OpFsync}, {"close", OpClose}, {"rename", OpRename},
        {"open", OpOpen}, {"mkdir", OpMkdir}, {"unlink", OpUnlink}, {"read", OpRead}, {"vanish", OpVanish},
        {"pread", OpPread}, {"dirsync", OpDirSync},
    };
    unsigned result = 0;
    for (char* save = NULL, *name = strtok_r(list, ",", &save); name; name = strtok_r(NULL, ",", &save))
        for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i)
            if (strcmp(name, names[i].name) == 0)
                result |= names[i].op;
    return result;
}

// Called with the lock held, or before any other thread can reach the shim.
static void parse(const char* spec)
{
    armed = 0;
    match[0] = 0;
    ops = OpWrite;
    after = 0;
    killAt = -1;
    stopOnly = 0;
    failErrno = ENOSPC;
    once = 0;
    shortTo = -1;
    written = 0;
    if (!spec || !*spec)
        return;
    char copy[8192];
    snprintf(copy, sizeof copy, "%s", spec);
    for (char* save = NULL, *item = strtok_r(copy, ";", &save); item; item = strtok_r(NULL, ";", &save)) {
        char* value = strchr(item, '=');
        if (!value)
            continue;
        *value++ = 0;
        if (strcmp(item, "path") == 0)
            snprintf(match, sizeof match, "%s", value);
        else if (strcmp(item, "ops") == 0)
            ops = opsNamed(value);
        else if (strcmp(item, "after") == 0)
            after = atoll(value);
        else if (strcmp(item, "errno") == 0)
            failErrno = errnoNamed(value);
        else if (strcmp(item, "once") == 0)
            once = atoi(value) != 0;
        else if (strcmp(item, "short") == 0)
            shortTo = atoll(value);
        else if (strcmp(item, "kill") == 0)
            killAt = atoll(value);
        else if (strcmp(item, "stop") == 0) {
            killAt = atoll(value);
            stopOnly = 1;
        }
    }
    armed = match[0] != 0;
}

void faultshim_arm(const char* spec)
{
    init();
    pthread_mutex_lock(&lock);
    parse(spec);
    pthread_mutex_unlock(&lock);
}

void faultshim_disarm(void)
{
    faultshim_arm(NULL);
}

// Bytes written to matching files since the shim was armed.
long long faultshim_written(void)
{
    pthread_mutex_lock(&lock);
    const long long result = written;
    pthread_mutex_unlock(&lock);
    return result;
}

static void logFault(const char* op, const char* path)
{
    const char* log = getenv("FAULTSHIM_LOG");
    if (!log || !*log || !real_open)
        return;
    const int fd = real_open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char line[4400];
    const int n = snprintf(line, sizeof line, "%d %s %s\n", (int)getpid(), op, path ? path : "");
    if (n > 0)
        real_write(fd, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
    real_close(fd);
}

static int matches(const char* path)
{
    return armed && path && strstr(path, match) != NULL;
}

// Every descriptor's path is kept, armed or not, so that a file opened before the shim was
// armed (a store opened at start) is watched too.
static char* paths[MaxFds];

static int isTracked(int fd)
{
    if (fd < 0 || fd >= MaxFds || !armed)
        return 0;
    pthread_mutex_lock(&lock);
    if (!paths[fd]) {
        // Opened before this process image (a shell's redirection): ask the kernel.
        char link[64], target[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = readlink(link, target, sizeof target - 1);
        if (n > 0) {
            target[n] = 0;
            paths[fd] = strdup(target);
        }
    }
    const int result = matches(paths[fd]);
    pthread_mutex_unlock(&lock);
    return result;
}

static void track(int fd, const char* path)
{
    if (fd < 0 || fd >= MaxFds || !path)
        return;
    char* copy = strdup(path);
    pthread_mutex_lock(&lock);
    free(paths[fd]);
    paths[fd] = copy;
    pthread_mutex_unlock(&lock);
}

static void untrack(int fd)
{
    if (fd < 0 || fd >= MaxFds)
        return;
    pthread_mutex_lock(&lock);
    free(paths[fd]);
    paths[fd] = NULL;
    pthread_mutex_unlock(&lock);
}

// An open that may create or write a matching file fails when opens are to fail; an open for
// reading fails when reads are to fail, or finds its file removed when it is to vanish.
static int refuseOpen(const char* path, int flags)
{
    const int writes = (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0;
    pthread_mutex_lock(&lock);
    const int due = matches(path) && written >= after && killAt < 0;
    const int refuse = due && (ops & (writes ? OpOpen : OpRead));
    const int vanish = due && !writes && (ops & OpVanish) && !(flags & O_DIRECTORY);
    if ((refuse || vanish) && once)
        armed = 0;
    pthread_mutex_unlock(&lock);
    if (vanish && real_unlink(path) == 0)
        logFault("vanish", path);
    if (refuse) {
        logFault("open", path);
        errno = failErrno;
    }
    return refuse;
}

struct Allowance {
    ssize_t bytes;  // how many of the bytes asked for may be written; -1: fail the write
    int killAfter;  // kill the process once they are written
};

// What a write of `size` bytes to `fd` may do: everything when the file is not watched, the part
// up to the limit, or nothing once the limit was reached.
static struct Allowance allowance(int fd, size_t size)
{
    struct Allowance result = {(ssize_t)size, 0};
    if (!isTracked(fd))
        return result;
    pthread_mutex_lock(&lock);
    if (killAt >= 0) {
        if (written + (long long)size >= killAt) {
            if (!stopOnly)
                result.bytes = (ssize_t)(killAt - written);
            result.killAfter = 1;
        }
    } else if (ops & OpWrite) {
        if (written >= after)
            result.bytes = shortTo < 0 ? -1 : (ssize_t)(shortTo < (long long)size ? shortTo : (long long)size);
        else if (written + (long long)size > after)
            result.bytes = (ssize_t)(after - written);
        if (result.bytes < 0 && once)
            armed = 0;
    }
    if (result.bytes > 0)
        written += result.bytes;
    pthread_mutex_unlock(&lock);
    if (result.bytes < 0) {
        logFault("write", paths[fd]);
        errno = failErrno;
    }
    return result;
}

static void killNow(void)
{
    if (stopOnly) {
        logFault("stop", "");
        pthread_mutex_lock(&lock);
        armed = 0;
        killAt = -1;
        stopOnly = 0;
        pthread_mutex_unlock(&lock);
        raise(SIGSTOP);
        return;
    }
    logFault("kill", "");
    raise(SIGKILL);
}

// Runs one write within its allowance; `perform` writes `n` bytes.
#define GUARDED_WRITE(fd, size, perform)                                                      \
    do {                                                                                      \
        init();                                                                               \
        const struct Allowance allowed = allowance((fd), (size));                             \
        if (allowed.bytes < 0)                                                                \
            return -1;                                                                        \
        if (allowed.killAfter && allowed.bytes == 0)                                          \
            killNow();                                                                        \
        const size_t n = (size_t)allowed.bytes;                                               \
        const ssize_t result = (perform);                                                     \
        if (allowed.killAfter)                                                                \
            killNow();                                                                        \
        return result;                                                                        \
    } while (0)

static int failsOnTracked(int fd, unsigned op, const char* name)
{
    if (!isTracked(fd))
        return 0;
    pthread_mutex_lock(&lock);
    const int fail = (ops & op) && written >= after && killAt < 0;
    if (fail && once)
        armed = 0;
    pthread_mutex_unlock(&lock);
    if (fail) {
        logFault(name, paths[fd]);
        errno = failErrno;
    }
    return fail;
}

static int failsOnPath(const char* a, const char* b, unsigned op, const char* name)
{
    pthread_mutex_lock(&lock);
    const int fail = (ops & op) && (matches(a) || matches(b)) && written >= after && killAt < 0;
    if (fail && once)
        armed = 0;
    pthread_mutex_unlock(&lock);
    if (fail) {
        logFault(name, a);
        errno = failErrno;
    }
    return fail;
}

static mode_t modeOf(int flags, va_list args)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}

#define OPEN_BODY(call, path, flags)                                                          \
    init();                                                                                   \
    if (refuseOpen((path), (flags)))                                                          \
        return -1;                                                                            \
    const int fd = (call);                                                                    \
    if (fd >= 0)                                                                              \
        track(fd, (path));                                                                    \
    return fd

int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    OPEN_BODY(real_open(path, flags, mode), path, flags);
}

int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    OPEN_BODY(real_open64(path, flags, mode), path, flags);
}

int openat(int dir, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    OPEN_BODY(real_openat(dir, path, flags, mode), path, flags);
}

int openat64(int dir, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    OPEN_BODY(real_openat64(dir, path, flags, mode), path, flags);
}

int __open_2(const char* path, int flags) { OPEN_BODY(real___open_2(path, flags), path, flags); }
int __open64_2(const char* path, int flags) { OPEN_BODY(real___open64_2(path, flags), path, flags); }
int __openat_2(int dir, const char* path, int flags) { OPEN_BODY(real___openat_2(dir, path, flags), path, flags); }
int __openat64_2(int dir, const char* path, int flags) { OPEN_BODY(real___openat64_2(dir, path, flags), path, flags); }
int creat(const char* path, mode_t mode) { OPEN_BODY(real_creat(path, mode), path, O_CREAT | O_WRONLY); }
int creat64(const char* path, mode_t mode) { OPEN_BODY(real_creat64(path, mode), path, O_CREAT | O_WRONLY); }

static FILE* openStream(FILE* (*real)(const char*, const char*), const char* path, const char* mode)
{
    init();
    const int writes = strpbrk(mode, "wa+") != NULL;
    if (refuseOpen(path, writes ? O_WRONLY | O_CREAT : O_RDONLY))
        return NULL;
    FILE* file = real(path, mode);
    if (file)
        track(fileno(file), path);
    return file;
}

FILE* fopen(const char* path, const char* mode) { init(); return openStream(real_fopen, path, mode); }
FILE* fopen64(const char* path, const char* mode) { init(); return openStream(real_fopen64, path, mode); }

// How many of `size` bytes a read from `fd` may read; -1 (errno set): the read fails.
static ssize_t readAllowance(int fd, size_t size)
{
    if (!isTracked(fd))
        return (ssize_t)size;
    pthread_mutex_lock(&lock);
    ssize_t result = (ssize_t)size;
    if ((ops & OpPread) && written >= after && killAt < 0) {
        if (shortTo >= 0)
            result = (ssize_t)(shortTo < (long long)size ? shortTo : (long long)size);
        else
            result = -1;
        if (result < 0 && once)
            armed = 0;
    }
    pthread_mutex_unlock(&lock);
    if (result < 0) {
        logFault("pread", paths[fd]);
        errno = failErrno;
    }
    return result;
}

#define GUARDED_READ(fd, size, perform)                                                       \
    do {                                                                                      \
        init();                                                                               \
        const ssize_t n = readAllowance((fd), (size));                                        \
        if (n < 0)                                                                            \
            return -1;                                                                        \
        if (n == 0 && (size) > 0)                                                             \
            return 0;                                                                         \
        return (perform);                                                                     \
    } while (0)

ssize_t read(int fd, void* data, size_t size) { GUARDED_READ(fd, size, real_read(fd, data, (size_t)n)); }
ssize_t pread(int fd, void* data, size_t size, off_t at) { GUARDED_READ(fd, size, real_pread(fd, data, (size_t)n, at)); }
ssize_t pread64(int fd, void* data, size_t size, off64_t at)
{
    GUARDED_READ(fd, size, real_pread64(fd, data, (size_t)n, at));
}

ssize_t write(int fd, const void* data, size_t size) { GUARDED_WRITE(fd, size, real_write(fd, data, n)); }
ssize_t pwrite(int fd, const void* data, size_t size, off_t at) { GUARDED_WRITE(fd, size, real_pwrite(fd, data, n, at)); }
ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) { GUARDED_WRITE(fd, size, real_pwrite64(fd, data, n, at)); }
ssize_t copy_file_range(int in, off64_t* inAt, int out, off64_t* outAt, size_t size, unsigned flags)
{
    GUARDED_WRITE(out, size, real_copy_file_range(in, inAt, out, outAt, n, flags));
}

ssize_t writev(int fd, const struct iovec* parts, int count)
{
    init();
    if (!isTracked(fd))
        return real_writev(fd, parts, count);
    // Watched: written part by part, so that the limit can cut inside any part.
    ssize_t total = 0;
    for (int i = 0; i < count; ++i) {
        const ssize_t n = write(fd, parts[i].iov_base, parts[i].iov_len);
        if (n < 0)
            return total > 0 ? total : -1;
        total += n;
        if ((size_t)n < parts[i].iov_len)
            break;
    }
    return total;
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* file)
{
    init();
    const int fd = fileno(file);
    if (!isTracked(fd) || size == 0)
        return real_fwrite(data, size, count, file);
    // Watched: buffered bytes go first, so that the limit counts bytes as they reach the file.
    fflush(file);
    const ssize_t n = write(fd, data, size * count);
    if (n < 0) {
        errno = failErrno;
        return 0;
    }
    return (size_t)n / size;
}

// Whether the descriptor is a folder's.
static int isFolder(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

int fsync(int fd)
{
    init();
    return failsOnTracked(fd, OpFsync | (isFolder(fd) ? OpDirSync : 0u), "fsync") ? -1 : real_fsync(fd);
}

int fdatasync(int fd)
{
    init();
    return failsOnTracked(fd, OpFsync, "fsync") ? -1 : real_fdatasync(fd);
}

int close(int fd)
{
    init();
    const int fail = failsOnTracked(fd, OpClose, "close");
    untrack(fd);
    const int result = real_close(fd);  // the descriptor is gone either way, as with NFS
    if (fail) {
        errno = failErrno;
        return -1;
    }
    return result;
}

int fclose(FILE* file)
{
    init();
    const int fd = fileno(file);
    const int fail = failsOnTracked(fd, OpClose, "close");
    untrack(fd);
    const int result = real_fclose(file);
    if (fail) {
        errno = failErrno;
        return EOF;
    }
    return result;
}

int rename(const char* from, const char* to)
{
    init();
    return failsOnPath(from, to, OpRename, "rename") ? -1 : real_rename(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    init();
    return failsOnPath(from, to, OpRename, "rename") ? -1 : real_renameat(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    init();
    return failsOnPath(from, to, OpRename, "rename") ? -1 : real_renameat2(fromDir, from, toDir, to, flags);
}

int mkdir(const char* path, mode_t mode)
{
    init();
    return failsOnPath(path, NULL, OpMkdir, "mkdir") ? -1 : real_mkdir(path, mode);
}

int mkdirat(int dir, const char* path, mode_t mode)
{
    init();
    return failsOnPath(path, NULL, OpMkdir, "mkdir") ? -1 : real_mkdirat(dir, path, mode);
}

int unlink(const char* path)
{
    init();
    return failsOnPath(path, NULL, OpUnlink, "unlink") ? -1 : real_unlink(path);
}

int unlinkat(int dir, const char* path, int flags)
{
    init();
    return failsOnPath(path, NULL, OpUnlink, "unlink") ? -1 : real_unlinkat(dir, path, flags);
}

int rmdir(const char* path)
{
    init();
    return failsOnPath(path, NULL, OpUnlink, "unlink") ? -1 : real_rmdir(path);
}

// A copy of a descriptor (a shell's redirection) writes to the same file.
static int copied(int from, int to)
{
    if (to < 0 || to >= MaxFds)
        return to;
    char* copy = NULL;
    pthread_mutex_lock(&lock);
    if (from >= 0 && from < MaxFds && paths[from])
        copy = strdup(paths[from]);
    free(paths[to]);
    paths[to] = copy;
    pthread_mutex_unlock(&lock);
    return to;
}

int dup(int fd)
{
    init();
    return copied(fd, real_dup(fd));
}

int dup2(int fd, int to)
{
    init();
    return copied(fd, real_dup2(fd, to));
}

int dup3(int fd, int to, int flags)
{
    init();
    return copied(fd, real_dup3(fd, to, flags));
}
