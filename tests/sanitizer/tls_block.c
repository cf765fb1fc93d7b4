// A library with thread-local data, loaded by leak_scan_tls at run time: each thread that first
// touches its block gets it from malloc (32 bytes, no alignment beyond malloc's own).
__thread char block[32];

char* TouchBlock(void) {
    block[0] = 1;
    return block;
}
