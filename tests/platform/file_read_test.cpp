/*
 * Tests readRegularFile from two sides: which kinds of path it refuses, and how its byte cap
 * separates files read whole from files cut short. Both tests make their file in the test temp
 * directory, read it into a vector, and judge the returned status together with what the vector
 * holds afterwards. The file is removed at the end, so a later run starts from a free path.
 */
#include "platform/file_read.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/file_kinds.h"

namespace {

std::string scratch(const std::string& name) { return ::testing::TempDir() + "kv-file-read-" + name; }

}  // namespace

TEST(FileRead, EveryKindButARegularFileIsRefusedWithoutBlocking) {
    // Indexed by the numeric value of FileKind, so the order here must follow that enum.
    const FileReadStatus expected[] = {FileReadStatus::missing,    FileReadStatus::notRegularFile,
                                       FileReadStatus::notRegularFile, FileReadStatus::readFailed,
                                       FileReadStatus::notRegularFile, FileReadStatus::tooLarge};
    for (const FileKindCase& c : fileKinds()) {
        std::string path = scratch("kind");
        makeFileKind(c.kind, path);
        // Starts with three bytes in it, so a refusal has to empty the vector; one left alone
        // would show size 3 instead of 0.
        std::vector<unsigned char> bytes{1, 2, 3};
        FileReadStatus status = readRegularFile(path.c_str(), 4096, bytes);
        EXPECT_EQ(status, expected[static_cast<int>(c.kind)]) << c.name;
        // A sparse file reads as far as the cap (zeros); the others give nothing.
        EXPECT_EQ(bytes.size(), c.kind == FileKind::hugeSparse ? 4096u : 0u) << c.name;
        std::filesystem::remove_all(path);
    }
}

TEST(FileRead, TheCapSplitsWholeFilesFromLongerOnes) {
    std::string path = scratch("capped");
    struct Case {
        std::size_t fileBytes, cap;
        FileReadStatus status;
    };
    for (Case c : {Case{0, 10, FileReadStatus::ok}, Case{9, 10, FileReadStatus::ok}, Case{10, 10, FileReadStatus::ok},
                   Case{11, 10, FileReadStatus::tooLarge}, Case{100000, 70000, FileReadStatus::tooLarge},
                   Case{5, 0, FileReadStatus::tooLarge}}) {
        std::string content;
        for (std::size_t i = 0; i < c.fileBytes; ++i) content += static_cast<char>('a' + i % 26);
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the read, and each case truncates the one before.
        std::ofstream(path, std::ios::binary) << content;
        std::vector<unsigned char> bytes;
        EXPECT_EQ(readRegularFile(path.c_str(), c.cap, bytes), c.status) << c.fileBytes << " of " << c.cap;
        // A file over the cap still delivers its beginning: 11 bytes at cap 10 keep the first 10,
        // and 5 bytes at cap 0 keep none.
        std::size_t kept = std::min(c.fileBytes, c.cap);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content.substr(0, kept)) << c.fileBytes << " of " << c.cap;
    }
    std::filesystem::remove(path);
}
