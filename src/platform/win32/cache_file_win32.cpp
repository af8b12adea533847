#include "platform/cache_file.h"

// No cache folder on Windows (see cacheDirectory in paths_win32.cpp): every
// start makes what it would keep there.
bool readCacheFile(const char*, const CacheFilePart*, int) { return false; }
bool storeCacheFile(const char*, const CacheFileConstPart*, int) { return false; }
