/* What a window manager and a player would do to the game's window, for the smoke test.
     xwin close <title>   asks the window to close, as a close box does: a WM_DELETE_WINDOW message
     xwin cover [<colour>]
                          maps a plain window over the whole screen and keeps it until killed;
                          black, or the X colour named (white, #ff8000, ...)
     xwin ontop <title>   exit status 0 when the window is the topmost mapped window on the screen,
                          1 when not
     xwin top             prints the id (in decimal) of the topmost mapped window on the screen
     xwin icon <title>    prints the size of each image of the window's icon (_NET_WM_ICON); exit
                          status 0 when there is one and each shows a picture: some pixels opaque,
                          some clear, not all of one colour
     xwin grab            tries to take the pointer (an active grab on the root window, as a
                          window manager's switcher or a menu takes it) and lets it go again;
                          prints the X server's answer (success, already grabbed, ...) and exits
                          with status 0 when the grab was taken, 1 when refused
     xwin by <dx> <dy>    moves the pointer by dx, dy as a mouse does (an XTEST relative move) and
                          prints where it is then, "x y", before any other program could act on
                          the move: the server serves no other program from the move until the
                          answer (the moves of a mouse stop at pointer barriers; jumps do not)
     xwin watch           prints a line for each top-level window (a child of the root) that is
                          created, mapped, unmapped, reparented or destroyed, until killed:
                            create <id> <width>x<height>   map <id> <title>   unmap <id>
                            destroy <id>   reparent <id> away|root
                          It prints "watching" first, once nothing that happens later is missed.
   A title matches the window's WM_NAME (when it is in Latin-1) or its UTF-8 _NET_WM_NAME.
   Exit status 1 also when no window has the title, 2 on a usage or display error. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The window's UTF-8 title (_NET_WM_NAME), else its WM_NAME when that is plain Latin-1 (a title
   that the program's locale could not put in Latin-1 is kept in another encoding there); NULL
   when it has neither. The caller frees it with XFree. */
static char* title_of(Display* d, Window w) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = NULL;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
        return (char*)data;
    if (data)
        XFree(data);
    char* name = NULL;
    return XFetchName(d, w, &name) ? name : NULL;
}

/* Windows come and go while they are looked at: an error about one that is gone is no error. */
static int ignore_error(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static Window find(Display* d, Window w, const char* title) {
    char* name = title_of(d, w);
    if (name) {
        int match = strcmp(name, title) == 0;
        XFree(name);
        if (match)
            return w;
    }
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = find(d, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

static int close_window(Display* d, const char* title) {
    Window w = find(d, DefaultRootWindow(d), title);
    if (!w)
        return 1;
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    return 0;
}

static int cover(Display* d, const char* colour) {
    int s = DefaultScreen(d);
    unsigned long pixel = BlackPixel(d, s);
    if (colour) {
        XColor exact, shown;
        if (!XAllocNamedColor(d, DefaultColormap(d, s), colour, &shown, &exact)) {
            fprintf(stderr, "xwin: no colour %s\n", colour);
            return 2;
        }
        pixel = shown.pixel;
    }
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, (unsigned)DisplayWidth(d, s),
                                   (unsigned)DisplayHeight(d, s), 0, 0, pixel);
    XStoreName(d, w, "cover");
    XMapRaised(d, w);
    XFlush(d);
    for (;;)
        pause();
    return 0;
}

/* The top-level window (a child of the root) that holds w. */
static Window top_level(Display* d, Window w) {
    for (;;) {
        Window root, parent, *children = NULL;
        unsigned int n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n))
            return 0;
        if (children)
            XFree(children);
        if (parent == root)
            return w;
        w = parent;
    }
}

/* The topmost top-level window that shows on the screen; 0 when none. */
static Window topmost(Display* d) {
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return 0;
    Window top = 0; /* the children come bottom to top */
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        /* A window manager keeps windows of its own mapped off the screen; they cover nothing. */
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.x + a.width > 0 &&
            a.y + a.height > 0 && a.x < WidthOfScreen(a.screen) && a.y < HeightOfScreen(a.screen))
            top = children[i];
    }
    if (children)
        XFree(children);
    return top;
}

static int on_top(Display* d, const char* title) {
    Window w = find(d, DefaultRootWindow(d), title);
    return w && topmost(d) == top_level(d, w) ? 0 : 1;
}

static int print_top(Display* d) {
    Window top = topmost(d);
    if (!top)
        return 1;
    printf("%lu\n", top);
    return 0;
}

static int icon(Display* d, const char* title) {
    Window w = find(d, DefaultRootWindow(d), title);
    if (!w)
        return 1;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = NULL;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), 0, 1L << 24, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) != Success ||
        !data || format != 32 || count == 0) {
        if (data)
            XFree(data);
        printf("no icon\n");
        return 1;
    }
    /* Format 32 comes as longs: width, height, then width x height ARGB pixels, image after image. */
    const unsigned long* v = (const unsigned long*)data;
    int ok = 1;
    unsigned long at = 0;
    while (at + 2 <= count) {
        unsigned long iw = v[at], ih = v[at + 1], n = iw * ih;
        at += 2;
        if (iw == 0 || ih == 0 || iw > 1024 || ih > 1024 || n > count - at) {
            printf("broken image\n");
            ok = 0;
            break;
        }
        int opaque = 0, clear = 0, colours = 0;
        unsigned long first = 0;
        for (unsigned long i = 0; i < n; ++i) {
            unsigned long p = v[at + i] & 0xFFFFFFFFul;
            opaque += (p >> 24) >= 0x80;
            clear += (p >> 24) == 0;
            if ((p >> 24) >= 0x80) {
                if (!first)
                    first = p;
                colours += p != first;
            }
        }
        printf("%lux%lu\n", iw, ih);
        ok = ok && opaque > 0 && clear > 0 && colours > 0;
        at += n;
    }
    XFree(data);
    return ok ? 0 : 1;
}

static int grab(Display* d) {
    static const char* const answers[] = {"success", "already grabbed", "invalid time", "not viewable",
                                          "frozen"};
    int answer = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask | PointerMotionMask,
                              GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    printf("%s\n", answer >= 0 && answer <= 4 ? answers[answer] : "unknown answer");
    if (answer == GrabSuccess)
        XUngrabPointer(d, CurrentTime);
    XSync(d, False);
    return answer == GrabSuccess ? 0 : 1;
}

/* XTEST is taken from the library that xdotool runs on, so that this tool needs no more than
   libX11 to build. */
typedef int (*relative_motion_fn)(Display*, int, int, unsigned long);

static int move_by(Display* d, int dx, int dy) {
    void* xtest = dlopen("libXtst.so.6", RTLD_NOW);
    relative_motion_fn move = NULL;
    if (xtest)
        *(void**)&move = dlsym(xtest, "XTestFakeRelativeMotionEvent");
    int opcode = 0, event = 0, error = 0;
    if (!move || !XQueryExtension(d, "XTEST", &opcode, &event, &error)) {
        fprintf(stderr, "xwin: no XTEST (libXtst.so.6, or the server's extension)\n");
        return 2;
    }
    /* The server takes this program's requests alone until it lets go: another program (the game)
       that sees the motion cannot move the pointer before it is read. */
    XGrabServer(d);
    move(d, dx, dy, CurrentTime);
    Window root, child;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    Bool read = XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask);
    XUngrabServer(d);
    XSync(d, False);
    if (!read)
        return 1;
    printf("%d %d\n", x, y);
    return 0;
}

static int watch(Display* d) {
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    setvbuf(stdout, NULL, _IOLBF, 0);
    printf("watching\n");
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        switch (e.type) {
        case CreateNotify:
            if (e.xcreatewindow.parent == root)
                printf("create 0x%lx %dx%d\n", e.xcreatewindow.window, e.xcreatewindow.width,
                       e.xcreatewindow.height);
            break;
        case MapNotify:
            if (e.xmap.event == root) {
                char* name = title_of(d, e.xmap.window);
                printf("map 0x%lx %s\n", e.xmap.window, name ? name : "");
                if (name)
                    XFree(name);
            }
            break;
        case UnmapNotify:
            if (e.xunmap.event == root)
                printf("unmap 0x%lx\n", e.xunmap.window);
            break;
        case DestroyNotify:
            if (e.xdestroywindow.event == root)
                printf("destroy 0x%lx\n", e.xdestroywindow.window);
            break;
        case ReparentNotify:
            if (e.xreparent.event == root)
                printf("reparent 0x%lx %s\n", e.xreparent.window,
                       e.xreparent.parent == root ? "root" : "away");
            break;
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    int ok = (argc == 3 && (!strcmp(argv[1], "close") || !strcmp(argv[1], "ontop") ||
                            !strcmp(argv[1], "icon") || !strcmp(argv[1], "cover"))) ||
             (argc == 2 && (!strcmp(argv[1], "cover") || !strcmp(argv[1], "watch") ||
                            !strcmp(argv[1], "top") || !strcmp(argv[1], "grab"))) ||
             (argc == 4 && !strcmp(argv[1], "by"));
    if (!ok) {
        fprintf(stderr, "usage: xwin close <title> | xwin cover [<colour>] | xwin ontop <title> | "
                        "xwin top | xwin icon <title> | xwin grab | xwin by <dx> <dy> | xwin watch\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xwin: no display\n");
        return 2;
    }
    XSetErrorHandler(ignore_error);
    int status = !strcmp(argv[1], "cover")   ? cover(d, argc == 3 ? argv[2] : NULL)
                 : !strcmp(argv[1], "watch") ? watch(d)
                 : !strcmp(argv[1], "grab")  ? grab(d)
                 : !strcmp(argv[1], "by")    ? move_by(d, atoi(argv[2]), atoi(argv[3]))
                 : !strcmp(argv[1], "close") ? close_window(d, argv[2])
                 : !strcmp(argv[1], "icon")  ? icon(d, argv[2])
                 : !strcmp(argv[1], "top")   ? print_top(d)
                                             : on_top(d, argv[2]);
    XCloseDisplay(d);
    return status;
}
