#pragma once

#include <cstddef>
#include <string>

// Fixed-size record files, opened for reading and writing. A file that ends
// before the whole record was read raises "Read beyond end of file"; the bytes
// read so far are left in the record.
void ReadRecordFile(const std::string& path, void* record, std::size_t size);
// Writes the record to a new file beside path and moves it over path, so that
// an old file stays whole until the new one is complete (a link at path is
// followed: the file it leads to is replaced). A file that takes fewer bytes
// than written raises "Disk full"; on any failure the new file is removed and
// the old one is left as it was. A save that was killed midway leaves a
// temporary file beside path (on Linux); the next save removes it.
void WriteRecordFile(const std::string& path, const void* record, std::size_t size);
