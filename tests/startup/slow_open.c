// Loaded into the game (LD_PRELOAD) by the start-up test to make chosen files slow to open, as on a
// slow or busy disk, so that each phase of start-up lasts long enough to be caught without the test
// timing anything. SLOW_OPEN is a list of "text=milliseconds" items separated by ','; opening a path
// that contains the text first waits that long. The wait goes on through signals, as a disk read does.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static void WaitFor(const char* path) {
    const char* list = getenv("SLOW_OPEN");
    if (!list || !path)
        return;
    long ms = 0;
    while (*list) {
        const char* end = strchr(list, ',');
        size_t n = end ? (size_t)(end - list) : strlen(list);
        const char* eq = memchr(list, '=', n);
        if (eq && eq > list) {
            char text[512];
            size_t t = (size_t)(eq - list);
            if (t < sizeof text) {
                memcpy(text, list, t);
                text[t] = '\0';
                if (strstr(path, text))
                    ms = strtol(eq + 1, NULL, 10);
            }
        }
        list += n + (end ? 1 : 0);
    }
    if (ms <= 0)
        return;
    struct timespec now, until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += ms / 1000;
    until.tv_nsec += (ms % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    do {
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, NULL);
        clock_gettime(CLOCK_MONOTONIC, &now);
    } while (now.tv_sec < until.tv_sec || (now.tv_sec == until.tv_sec && now.tv_nsec < until.tv_nsec));
}

typedef int (*OpenFn)(const char*, int, ...);
typedef FILE* (*FopenFn)(const char*, const char*);

// The function of that name further down the library list (ISO C has no cast from an object
// pointer to a function pointer, so the bits are copied).
static OpenFn NextOpen(const char* name) {
    void* p = dlsym(RTLD_NEXT, name);
    OpenFn f;
    memcpy(&f, &p, sizeof f);
    return f;
}
static FopenFn NextFopen(const char* name) {
    void* p = dlsym(RTLD_NEXT, name);
    FopenFn f;
    memcpy(&f, &p, sizeof f);
    return f;
}

static int Open(const char* name, const char* path, int flags, va_list args) {
    mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
    WaitFor(path);
    return NextOpen(name)(path, flags, mode);
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    int fd = Open("open", path, flags, args);
    va_end(args);
    return fd;
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    int fd = Open("open64", path, flags, args);
    va_end(args);
    return fd;
}

FILE* fopen(const char* path, const char* mode) {
    WaitFor(path);
    return NextFopen("fopen")(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    WaitFor(path);
    return NextFopen("fopen64")(path, mode);
}
