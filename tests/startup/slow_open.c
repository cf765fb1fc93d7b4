// Loaded into the game (LD_PRELOAD) by the start-up test to make chosen files slow to open, as on a
// slow or busy disk, so that each phase of start-up lasts long enough to be caught without the test
// timing anything. SLOW_OPEN is a list of "text=milliseconds" items separated by ','; opening a path
// that contains the text first waits that long. The wait goes on through signals, as a disk read does.
// An item "text=/a/file" holds such an open instead until that file exists, so that a test lets the
// program go on at the moment it chooses; as the hold begins it makes "/a/file.held", so that the
// test knows the program got there.
//
// With AUDIO_OWNER=1 it also watches SDL's audio, which only the main thread may reach: a call from
// any other thread is reported on standard error ("... on a thread other than the main one"). A
// device name that such a thread asks for points into SDL's device list; it is handed back only
// once the main thread has shut the audio down (and so freed that list), as a thread that was slow
// to get there would meet it. The main thread then waits (for a bounded while) until that thread
// has gone on to its next file open, so that the program ends only after it used the name.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static void Nap(void);

// Waits until the file exists (the test's own: it is looked for, and the mark made, without passing
// through open).
static void WaitForFile(const char* gate) {
    if (access(gate, F_OK) == 0)
        return;
    char held[600];
    snprintf(held, sizeof held, "%s.held", gate);
    int fd = creat(held, 0600);
    if (fd >= 0)
        close(fd);
    while (access(gate, F_OK) != 0)
        Nap();
}

static void WaitFor(const char* path) {
    const char* list = getenv("SLOW_OPEN");
    if (!list || !path)
        return;
    long ms = 0;
    char gate[512] = "";
    while (*list) {
        const char* end = strchr(list, ',');
        size_t n = end ? (size_t)(end - list) : strlen(list);
        const char* eq = memchr(list, '=', n);
        if (eq && eq > list) {
            char text[512];
            size_t t = (size_t)(eq - list);
            size_t v = n - t - 1;
            if (t < sizeof text && v < sizeof gate) {
                memcpy(text, list, t);
                text[t] = '\0';
                if (strstr(path, text)) {
                    if (eq[1] == '/') {
                        memcpy(gate, eq + 1, v);
                        gate[v] = '\0';
                    } else {
                        ms = strtol(eq + 1, NULL, 10);
                    }
                }
            }
        }
        list += n + (end ? 1 : 0);
    }
    if (gate[0])
        WaitForFile(gate);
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

static void Nap(void) {
    struct timespec t = {0, 10 * 1000000L};
    nanosleep(&t, NULL);
}

static int Watching(void) {
    const char* on = getenv("AUDIO_OWNER");
    return on && strcmp(on, "1") == 0;
}

// Reports the call when it comes from a thread other than the main one; true then.
static int OffMainThread(const char* function) {
    if (!Watching() || gettid() == getpid())
        return 0;
    fprintf(stderr, "slow_open: %s called on a thread other than the main one\n", function);
    return 1;
}

static int audioDown = 0; // the main thread shut SDL's audio down
static int holding = 0;   // threads held with a device name that have not opened a file since
static __thread int heldHere = 0;

// Called on the thread that asked for a device name.
static void HoldUntilAudioDown(void) {
    heldHere = 1;
    __atomic_add_fetch(&holding, 1, __ATOMIC_SEQ_CST);
    while (!__atomic_load_n(&audioDown, __ATOMIC_SEQ_CST))
        Nap();
}

// Called at every file open.
static void WentOn(void) {
    if (heldHere) {
        heldHere = 0;
        __atomic_sub_fetch(&holding, 1, __ATOMIC_SEQ_CST);
    }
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
    WentOn();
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
    WentOn();
    WaitFor(path);
    return NextFopen("fopen")(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    WentOn();
    WaitFor(path);
    return NextFopen("fopen64")(path, mode);
}

// SDL's audio. The declarations are SDL's own, written out so that this library needs no SDL
// headers.
#define AUDIO_SUBSYSTEM 0x10u

static void* Next(const char* name) {
    return dlsym(RTLD_NEXT, name);
}
#define NEXT(type, name, var)                                                                                \
    __typeof__(type) var;                                                                                    \
    {                                                                                                        \
        void* p = Next(name);                                                                                \
        memcpy(&var, &p, sizeof var);                                                                        \
    }

// After a call that may have shut the audio down: lets held threads go, then waits for them to
// use what they were given (a minute at most).
static void AfterQuit(void) {
    NEXT(uint32_t(*)(uint32_t), "SDL_WasInit", wasInit);
    if (!Watching() || wasInit(AUDIO_SUBSYSTEM) != 0)
        return;
    __atomic_store_n(&audioDown, 1, __ATOMIC_SEQ_CST);
    for (int i = 0; i < 6000 && __atomic_load_n(&holding, __ATOMIC_SEQ_CST) > 0; ++i)
        Nap();
}

int SDL_InitSubSystem(uint32_t flags) {
    OffMainThread("SDL_InitSubSystem");
    NEXT(int (*)(uint32_t), "SDL_InitSubSystem", next);
    int result = next(flags);
    NEXT(uint32_t(*)(uint32_t), "SDL_WasInit", wasInit);
    if (wasInit(AUDIO_SUBSYSTEM) != 0)
        __atomic_store_n(&audioDown, 0, __ATOMIC_SEQ_CST);
    return result;
}

void SDL_QuitSubSystem(uint32_t flags) {
    OffMainThread("SDL_QuitSubSystem");
    NEXT(void (*)(uint32_t), "SDL_QuitSubSystem", next);
    next(flags);
    AfterQuit();
}

void SDL_AudioQuit(void) {
    OffMainThread("SDL_AudioQuit");
    NEXT(void (*)(void), "SDL_AudioQuit", next);
    next();
    AfterQuit();
}

void SDL_Quit(void) {
    OffMainThread("SDL_Quit");
    NEXT(void (*)(void), "SDL_Quit", next);
    next();
    AfterQuit();
}

int SDL_GetNumAudioDevices(int capture) {
    OffMainThread("SDL_GetNumAudioDevices");
    NEXT(int (*)(int), "SDL_GetNumAudioDevices", next);
    return next(capture);
}

const char* SDL_GetAudioDeviceName(int index, int capture) {
    NEXT(const char* (*)(int, int), "SDL_GetAudioDeviceName", next);
    const char* name = next(index, capture);
    if (OffMainThread("SDL_GetAudioDeviceName") && name)
        HoldUntilAudioDown();
    return name;
}

uint32_t SDL_OpenAudioDevice(const char* device, int capture, const void* desired, void* obtained,
                             int allowedChanges) {
    OffMainThread("SDL_OpenAudioDevice");
    NEXT(uint32_t(*)(const char*, int, const void*, void*, int), "SDL_OpenAudioDevice", next);
    return next(device, capture, desired, obtained, allowedChanges);
}

void SDL_PauseAudioDevice(uint32_t device, int pause) {
    OffMainThread("SDL_PauseAudioDevice");
    NEXT(void (*)(uint32_t, int), "SDL_PauseAudioDevice", next);
    next(device, pause);
}

void SDL_CloseAudioDevice(uint32_t device) {
    OffMainThread("SDL_CloseAudioDevice");
    NEXT(void (*)(uint32_t), "SDL_CloseAudioDevice", next);
    next(device);
}
