// SPDX-License-Identifier: GPL-3.0-or-later
/* Fault injection for the safety tests, preloaded into packetplan-headless: the Nth
 * call of open, fopen, write, fwrite, fflush, fclose, fsync or rename on a file of
 * the working directory (a relative name, or a descriptor or stream opened by one)
 * fails, writes only part, or is met by SIGKILL. The program knows nothing of it.
 *
 *   PACKETPLAN_FAULT_AT      N, counting from 1 (none: only count)
 *   PACKETPLAN_FAULT_MODE    fail | part | kill | kill_after
 *   PACKETPLAN_FAULT_REPORT  a file that gets "reached N" when the Nth call comes, and
 *                            "calls C" with the number of calls when the program exits
 * In the part mode only write and fwrite count. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

enum mode { count_only, fail, part, kill_before, kill_after };

static long fault_at = -1, calls = 0;
static enum mode fault_mode = count_only;
static char report_path[4096];
static unsigned char tracked_fd[4096];
static FILE* tracked_stream[256];

static void report(const char* what, long n) {
    if (!report_path[0]) return;
    char line[64];
    int length = snprintf(line, sizeof line, "%s %ld\n", what, n);
    int fd = (int)syscall(SYS_openat, AT_FDCWD, report_path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    syscall(SYS_write, fd, line, (size_t)length);
    syscall(SYS_close, fd);
}

__attribute__((constructor)) static void start(void) {
    const char* at = getenv("PACKETPLAN_FAULT_AT");
    const char* mode = getenv("PACKETPLAN_FAULT_MODE");
    const char* path = getenv("PACKETPLAN_FAULT_REPORT");
    if (at) fault_at = atol(at);
    if (mode && strcmp(mode, "fail") == 0) fault_mode = fail;
    if (mode && strcmp(mode, "part") == 0) fault_mode = part;
    if (mode && strcmp(mode, "kill") == 0) fault_mode = kill_before;
    if (mode && strcmp(mode, "kill_after") == 0) fault_mode = kill_after;
    if (path) snprintf(report_path, sizeof report_path, "%s", path);
}

__attribute__((destructor)) static void finish(void) { report("calls", calls); }

static int relative(const char* name) { return name && name[0] != '/'; }
static int fd_tracked(int fd) { return fd >= 0 && fd < (int)sizeof tracked_fd && tracked_fd[fd]; }
static void track_fd(int fd) {
    if (fd >= 0 && fd < (int)sizeof tracked_fd) tracked_fd[fd] = 1;
}
static int stream_tracked(FILE* f) {
    for (size_t i = 0; i < sizeof tracked_stream / sizeof tracked_stream[0]; ++i)
        if (f && tracked_stream[i] == f) return 1;
    return 0;
}
static void track_stream(FILE* f, int on) {
    for (size_t i = 0; i < sizeof tracked_stream / sizeof tracked_stream[0]; ++i) {
        if (on && !tracked_stream[i]) {
            tracked_stream[i] = f;
            return;
        }
        if (!on && tracked_stream[i] == f) tracked_stream[i] = NULL;
    }
}

/* What to do with this call: 0 go on, 1 fail it (or write part), 2 go on, then kill. */
static int decide(int writes) {
    if (fault_mode == part && !writes) return 0;
    ++calls;
    if (calls != fault_at) return 0;
    report("reached", calls);
    if (fault_mode == kill_before) raise(SIGKILL);
    if (fault_mode == kill_after) return 2;
    return fault_mode == count_only ? 0 : 1;
}
static void after(int decision) {
    if (decision == 2) raise(SIGKILL);
}

typedef ssize_t (*write_fn)(int, const void*, size_t);
typedef size_t (*fwrite_fn)(const void*, size_t, size_t, FILE*);
typedef int (*stream_fn)(FILE*);
typedef int (*fd_fn)(int);
typedef int (*rename_fn)(const char*, const char*);
#define REAL(name, type)         \
    static type real_##name;     \
    if (!real_##name) real_##name = (type)dlsym(RTLD_NEXT, #name)

static int open_common(const char* which, int dirfd, const char* name, int flags, mode_t mode) {
    typedef int (*open_fn)(const char*, int, ...);
    typedef int (*openat_fn)(int, const char*, int, ...);
    int decision = relative(name) ? decide(0) : 0;
    if (decision == 1) {
        errno = EIO;
        return -1;
    }
    int fd;
    if (dirfd == -1000) {
        open_fn real = (open_fn)dlsym(RTLD_NEXT, which);
        fd = real(name, flags, mode);
    } else {
        openat_fn real = (openat_fn)dlsym(RTLD_NEXT, which);
        fd = real(dirfd, name, flags, mode);
    }
    if (relative(name)) track_fd(fd);
    after(decision);
    return fd;
}

static mode_t mode_argument(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}

int open(const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = mode_argument(flags, args);
    va_end(args);
    return open_common("open", -1000, name, flags, mode);
}
int open64(const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = mode_argument(flags, args);
    va_end(args);
    return open_common("open64", -1000, name, flags, mode);
}
int openat(int dirfd, const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = mode_argument(flags, args);
    va_end(args);
    return open_common("openat", dirfd, name, flags, mode);
}

static FILE* fopen_common(const char* which, const char* name, const char* how) {
    typedef FILE* (*fopen_fn)(const char*, const char*);
    int decision = relative(name) ? decide(0) : 0;
    if (decision == 1) {
        errno = EIO;
        return NULL;
    }
    FILE* f = ((fopen_fn)dlsym(RTLD_NEXT, which))(name, how);
    if (f && relative(name)) track_stream(f, 1);
    after(decision);
    return f;
}
FILE* fopen(const char* name, const char* how) { return fopen_common("fopen", name, how); }
FILE* fopen64(const char* name, const char* how) { return fopen_common("fopen64", name, how); }

ssize_t write(int fd, const void* data, size_t size) {
    REAL(write, write_fn);
    int decision = fd_tracked(fd) ? decide(1) : 0;
    if (decision == 1) {
        if (fault_mode == part && size > 1) return real_write(fd, data, size / 2);
        errno = ENOSPC;
        return -1;
    }
    ssize_t n = real_write(fd, data, size);
    after(decision);
    return n;
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* f) {
    REAL(fwrite, fwrite_fn);
    int decision = stream_tracked(f) ? decide(1) : 0;
    if (decision == 1) {
        errno = ENOSPC;
        return fault_mode == part && count > 1 ? real_fwrite(data, size, count / 2, f) : 0;
    }
    size_t n = real_fwrite(data, size, count, f);
    after(decision);
    return n;
}

int fflush(FILE* f) {
    REAL(fflush, stream_fn);
    int decision = stream_tracked(f) ? decide(0) : 0;
    if (decision == 1) {
        errno = EIO;
        return EOF;
    }
    int result = real_fflush(f);
    after(decision);
    return result;
}

int fclose(FILE* f) {
    REAL(fclose, stream_fn);
    int decision = stream_tracked(f) ? decide(0) : 0;
    track_stream(f, 0);
    int result = real_fclose(f);
    if (decision == 1) {
        errno = EIO;
        return EOF;
    }
    after(decision);
    return result;
}

int close(int fd) {
    REAL(close, fd_fn);
    if (fd >= 0 && fd < (int)sizeof tracked_fd) tracked_fd[fd] = 0;
    return real_close(fd);
}

int fsync(int fd) {
    REAL(fsync, fd_fn);
    int decision = fd_tracked(fd) ? decide(0) : 0;
    if (decision == 1) {
        errno = EIO;
        return -1;
    }
    int result = real_fsync(fd);
    after(decision);
    return result;
}

int rename(const char* from, const char* to) {
    REAL(rename, rename_fn);
    int decision = relative(from) || relative(to) ? decide(0) : 0;
    if (decision == 1) {
        errno = EIO;
        return -1;
    }
    int result = real_rename(from, to);
    after(decision);
    return result;
}
