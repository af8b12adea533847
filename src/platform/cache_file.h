#pragma once
// Files in the user's cache folder (cacheDirectory()): things the program
// can always make again and keeps only so that the next start need not.
// Whatever a reader finds there may be damaged or planted, so it is read
// only from a regular file the user owns, and its callers verify it; a
// writer replaces a file whole, so a reader never sees half of one.
#include <cstddef>

// One stretch of a file: the file is the parts one after the other.
struct CacheFilePart {
    void* bytes;
    std::size_t size;
};
struct CacheFileConstPart {
    const void* bytes;
    std::size_t size;
};

// Reads the cache file `name` into the parts when it is exactly as long as
// they are together; false (the parts partly written) when it is missing,
// not a regular file the user owns, of another length, or unreadable. A
// link at `name` is not followed.
bool readCacheFile(const char* name, const CacheFilePart* parts, int count);

// Replaces the cache file `name` with the parts: they are written to a new
// file of the user's alone (0600) in the cache folder (made 0700 when
// missing) and renamed over the old one. False when nothing was stored, the
// old file then left as it was: no folder, one that others may write in
// (a file there could be swapped), or a full disk.
bool storeCacheFile(const char* name, const CacheFileConstPart* parts, int count);
