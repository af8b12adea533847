#pragma once
// SHA-256 of a byte block, as 64 lower-case hex digits (for golden digests).
#include <cstddef>
#include <string>

std::string sha256Hex(const void* data, std::size_t size);
