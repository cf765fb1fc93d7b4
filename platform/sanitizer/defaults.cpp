// What the sanitizer runtime starts from in a sanitizer build of a program, so that the program
// run by hand ends as it does under the tests. Settings given in ASAN_OPTIONS or LSAN_OPTIONS
// come after these.

// Blocks of dynamically loaded libraries' thread-local data are not followed. The runtime takes
// a block that starts 16 bytes past a page boundary for one laid out by an old C library, with
// its size and start in the 16 bytes before it; today's C library takes these blocks from malloc,
// so those bytes are the allocator's own header, and the leak scan at exit reads a range made of
// it and crashes ("Tracer caught signal 11"). The OpenGL software renderer's compiler makes such a
// block on the main thread when it builds its first shaders, and one run in a few hundred puts it
// there. Every other block the runtime records with size 0 and never scans, so nothing is lost.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// Leaks that are the system libraries' own, named by module (their frames carry no function
// names): fontconfig loses a few hundred bytes while it parses its configuration files, and
// libdbus, which SDL's events open, keeps a buffer that it never frees, even once SDL has quit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
