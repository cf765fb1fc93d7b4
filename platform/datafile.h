// Data files (pictures, samples, music): opened so that nothing in the game's folders can stall
// the program. Only a regular file is read; a FIFO, a device or a directory in place of a data
// file is refused without waiting on it, and a file larger than the reader's cap is refused
// before a byte of it is read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// An open data file: a descriptor and the size the file had when it was opened.
struct DataFile {
    int fd = -1;
    uint64_t size = 0;
};

// Opens path for reading when it names a regular file of at most maxBytes. False (and nothing
// open) otherwise: missing, not a regular file, too large, or unreadable.
bool OpenDataFile(const char* path, uint64_t maxBytes, DataFile& out);
// Reads exactly n bytes at offset; false on a short read or an error.
bool ReadDataFileAt(const DataFile& file, uint64_t offset, void* buffer, size_t n);
void CloseDataFile(DataFile& file);

// The whole file at path, when OpenDataFile accepts it and it reads in full.
bool ReadWholeDataFile(const char* path, uint64_t maxBytes, std::vector<uint8_t>& out);

} // namespace plat
