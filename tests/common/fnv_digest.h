#pragma once
// 64-bit FNV-1a over raw bytes: the golden digests of the determinism tests.
#include <cstddef>
#include <cstdint>

struct FnvDigest {
    std::uint64_t value = 1469598103934665603ull;
    void mix(const void* data, std::size_t size) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
};
