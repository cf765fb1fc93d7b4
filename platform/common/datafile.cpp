// The data file opener shared by the picture, sample and music readers. The descriptor is opened
// non-blocking, so that opening a FIFO does not wait for a writer; its type and size are checked
// on the descriptor itself (no window between a check of the name and the open), and only then is
// the descriptor made blocking again for the reads.
#include "platform/datafile.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

bool OpenDataFile(const char* path, uint64_t maxBytes, DataFile& out) {
    out = DataFile{};
    if (!path || !*path)
        return false;
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    int flags = -1;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
              uint64_t(st.st_size) <= maxBytes && (flags = fcntl(fd, F_GETFL)) != -1 &&
              fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1;
    if (!ok) {
        close(fd);
        return false;
    }
    out.fd = fd;
    out.size = uint64_t(st.st_size);
    return true;
}

bool ReadDataFileAt(const DataFile& file, uint64_t offset, void* buffer, size_t n) {
    if (file.fd < 0 || offset > file.size || n > file.size - offset)
        return false;
    auto* p = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        ssize_t got = pread(file.fd, p, n, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false; // an error, or the file became shorter than it was
        p += got;
        n -= size_t(got);
        offset += uint64_t(got);
    }
    return true;
}

void CloseDataFile(DataFile& file) {
    if (file.fd >= 0)
        close(file.fd);
    file = DataFile{};
}

bool ReadWholeDataFile(const char* path, uint64_t maxBytes, std::vector<uint8_t>& out) {
    out.clear();
    DataFile file;
    if (!OpenDataFile(path, maxBytes, file))
        return false;
    bool ok = true;
    try {
        out.resize(size_t(file.size));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    ok = ok && ReadDataFileAt(file, 0, out.data(), out.size());
    CloseDataFile(file);
    if (!ok)
        out.clear();
    return ok;
}

} // namespace plat
