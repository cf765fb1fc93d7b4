/* Asks the window with the given title to close, the way a window manager's close box does:
   a WM_DELETE_WINDOW client message. Exit status 1 when no such window exists. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>

/* Searches depth first from w for a window whose WM_NAME equals title exactly, checking w before
   its children; returns 0 when nothing matches. */
static Window find(Display* d, Window w, const char* title) {
    char* name = NULL;
    if (XFetchName(d, w, &name) && name) {
        int match = strcmp(name, title) == 0;
        XFree(name);
        if (match)
            return w;
    }
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    Window found = 0;
    /* When XQueryTree fails, for example because the window has gone, this branch simply yields no
       match. */
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        /* The loop stops at the first child subtree that matches, so earlier children win. */
        for (unsigned int i = 0; i < n && !found; ++i)
            found = find(d, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: xclose <window title>\n");
        /* Status 2 is kept for usage and display errors, apart from 1 for no such window. */
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xclose: no display\n");
        return 2;
    }
    Window w = find(d, DefaultRootWindow(d), argv[1]);
    if (!w) {
        XCloseDisplay(d);
        return 1;
    }
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    /* With format 32, data.l carries atoms as longs; l[0] names the WM_DELETE_WINDOW protocol. */
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    /* No event mask is given, so the event goes to the client that created the window. */
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    XCloseDisplay(d);
    return 0;
}
