#pragma once
// Paths that name everything but a plain small file: each reader must give
// its error or fallback for every one of them, and at once.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

enum class FileKind { missing, directory, fifo, unreadable, device, hugeSparse };

struct FileKindCase {
    FileKind kind;
    const char* name;
};

inline const std::vector<FileKindCase>& fileKinds() {
#ifdef _WIN32
    // FIFOs, links to devices and sparse files are POSIX fixtures.
    static const std::vector<FileKindCase> kinds = {
        {FileKind::missing, "missing"}, {FileKind::directory, "directory"},
    };
#else
    static const std::vector<FileKindCase> kinds = {
        {FileKind::missing, "missing"},         {FileKind::directory, "directory"},
        {FileKind::fifo, "FIFO"},               {FileKind::unreadable, "unreadable"},
        {FileKind::device, "device"},           {FileKind::hugeSparse, "huge sparse file"},
    };
#endif
    return kinds;
}

// Creates the kind at path (replacing whatever was there). The tests run as
// root, whom no permission bits stop, so the unreadable file is one whose
// every read fails: /proc/self/mem, a regular file whose offset 0 lies
// outside the reader's mapped memory.
inline void makeFileKind(FileKind kind, const std::string& path) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    switch (kind) {
        case FileKind::missing: break;
        case FileKind::directory: std::filesystem::create_directory(path); break;
#ifndef _WIN32
        case FileKind::fifo: mkfifo(path.c_str(), 0600); break;
        case FileKind::unreadable: std::filesystem::create_symlink("/proc/self/mem", path); break;
        case FileKind::device: std::filesystem::create_symlink("/dev/zero", path); break;
        case FileKind::hugeSparse: {
            // 100 GiB of holes: nothing may read it whole.
            FILE* f = std::fopen(path.c_str(), "wb");
            if (f) {
                if (ftruncate(fileno(f), 100LL << 30) != 0) {}
                std::fclose(f);
            }
            break;
        }
#else
        default: break;
#endif
    }
}
