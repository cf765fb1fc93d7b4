// Loaded into the game (LD_PRELOAD) by the many-boxes test. While the first window the game makes
// is alive, a thread of this library pushes an SDL event of a type the game does not use about
// every millisecond, as the game's own threads push their notices, only far more often: whatever
// the main thread is doing (a warning box coming or going included), an event from another thread
// may arrive in the middle of it. The thread is stopped and joined before that window is destroyed,
// so it never outlives the game's use of SDL; it then writes how many events it pushed to standard
// error.
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

typedef int (*PushFn)(SDL_Event*);
typedef SDL_Window* (*CreateFn)(const char*, int, int, int, int, Uint32);
typedef void (*DestroyFn)(SDL_Window*);

// The function of that name further down the library list (ISO C has no cast from an object
// pointer to a function pointer, so the bits are copied).
static void* Next(const char* name) {
    return dlsym(RTLD_NEXT, name);
}

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_t pusher;
static int running = 0;
static SDL_Window* watched = NULL;
static atomic_int stop;
static long pushed = 0;

static void* Push(void* unused) {
    (void)unused;
    PushFn push;
    void* p = Next("SDL_PushEvent");
    memcpy(&push, &p, sizeof push);
    const struct timespec pause = {0, 1000000L};
    while (!atomic_load(&stop)) {
        SDL_Event e;
        memset(&e, 0, sizeof e);
        e.type = SDL_LASTEVENT - 1; // a user event type nobody registers
        if (push(&e) == 1)
            ++pushed;
        nanosleep(&pause, NULL);
    }
    return NULL;
}

static void Stop(void) {
    pthread_mutex_lock(&lock);
    if (running) {
        atomic_store(&stop, 1);
        pthread_join(pusher, NULL);
        running = 0;
        watched = NULL;
        fprintf(stderr, "push_events: %ld events pushed\n", pushed);
    }
    pthread_mutex_unlock(&lock);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    CreateFn create;
    void* p = Next("SDL_CreateWindow");
    memcpy(&create, &p, sizeof create);
    SDL_Window* window = create(title, x, y, w, h, flags);
    pthread_mutex_lock(&lock);
    if (window && !running) {
        atomic_store(&stop, 0);
        if (pthread_create(&pusher, NULL, Push, NULL) == 0) {
            running = 1;
            watched = window;
        }
    }
    pthread_mutex_unlock(&lock);
    return window;
}

void SDL_DestroyWindow(SDL_Window* window) {
    pthread_mutex_lock(&lock);
    const int last = running && window == watched;
    pthread_mutex_unlock(&lock);
    if (last)
        Stop();
    DestroyFn destroy;
    void* p = Next("SDL_DestroyWindow");
    memcpy(&destroy, &p, sizeof destroy);
    destroy(window);
}

// A program that ends without destroying its window still has the thread stopped first.
__attribute__((destructor)) static void StopAtExit(void) {
    Stop();
}
