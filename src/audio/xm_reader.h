#pragma once
// Little-endian reads through the module stream for the loader. Reads past
// the end yield zeros, as a truncated file does.
#include <cstdint>
#include <cstring>

#include "audio/module_stream.h"
#include "audio/xm_module.h"

struct XmReader {
    const ModuleStream* stream;
    void* handle;
    std::int64_t size;  // of the whole stream
    const char* failure;

    void bytes(void* out, std::size_t count) {
        std::memset(out, 0, count);
        stream->read(out, count, handle);
    }
    std::uint8_t u8() {
        std::uint8_t b[1];
        bytes(b, 1);
        return b[0];
    }
    std::uint16_t u16() {
        std::uint8_t b[2];
        bytes(b, 2);
        return static_cast<std::uint16_t>(b[0] | b[1] << 8);
    }
    std::uint32_t u32() {
        std::uint8_t b[4];
        bytes(b, 4);
        return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
               static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    void seek(std::int64_t offset, int origin) { stream->seek(handle, offset, origin); }
    std::int64_t tell() { return stream->tell(handle); }
    bool fail(const char* reason) {
        failure = reason;
        return false;
    }
};

void readPatterns(XmReader& in, XmModule& module, int storedPatterns);
// moduleFrames: sample frames of the instruments read so far.
bool readInstrument(XmReader& in, XmInstrument& instrument, std::int64_t& moduleFrames);
