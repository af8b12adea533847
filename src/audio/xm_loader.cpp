/*
 * Builds a module from the stream in file order: signature, song header, patterns, instruments.
 * Each stage after the header starts where the previous one left the stream, so the order is
 * fixed, and the header's channel and pattern counts shape what follows. A refusal leaves its
 * reason in the reader and unwinds to loadModule, which owns both the stream handle and the
 * half-built module.
 */
#include "audio/xm_loader.h"

#include <algorithm>
#include <cstring>

#include "audio/xm_player.h"  // maxPlayerChannels
#include "audio/xm_reader.h"

namespace {

// Playback holds this many channel records; a wider row would index past
// them.
constexpr int maxChannels = maxPlayerChannels;

constexpr char signature[] = "Extended Module: ";
constexpr int signatureLength = 17;
constexpr int headerSizeOffset = 60;

// A stream shorter than the signature reads as zeros and so fails the comparison.
bool readSignature(XmReader& in) {
    char text[signatureLength];
    in.seek(0, 0);
    in.bytes(text, signatureLength);
    return std::memcmp(text, signature, signatureLength) == 0;
}

bool readSongHeader(XmReader& in, XmModule& module, int& storedPatterns) {
    module.globalVolume = 64;
    in.seek(headerSizeOffset, 0);
    std::uint32_t headerSize = in.u32();
    module.songLength = in.u16();
    module.restartPosition = in.u16();
    module.channels = in.u16();
    storedPatterns = in.u16();
    module.instrumentCount = in.u16();
    module.flags = in.u16();
    module.defaultTempo = in.u16();
    module.defaultBpm = in.u16();
    in.bytes(module.orderTable, orderTableSize);
    // Both would read or play past a fixed table: the 256 orders and the
    // player's channels. Any other count is loaded as it stands.
    if (module.songLength > orderTableSize) return in.fail("the song is longer than 256 orders");
    if (module.channels > maxChannels) return in.fail("the module has more than 32 channels");

    // The order table may name patterns the file does not store. Orders 0, 3, 1 with two stored
    // patterns give four slots, and readPatterns fills the last two with empty rows.
    int largest = 0;
    for (int i = 0; i < module.songLength; ++i) largest = std::max<int>(largest, module.orderTable[i]);
    module.patternsUsed = 1 + largest;
    module.patternSlots = std::max(storedPatterns, module.patternsUsed);
    // The size counts from its own field: 276 puts the first pattern at 336.
    in.seek(headerSizeOffset + static_cast<std::int64_t>(headerSize), 0);
    return true;
}

bool readModule(XmReader& in, XmModule& module) {
    if (!readSignature(in)) return in.fail("not an XM module (no \"Extended Module: \" signature)");
    int storedPatterns = 0;
    if (!readSongHeader(in, module, storedPatterns)) return false;
    readPatterns(in, module, storedPatterns);
    module.instruments.resize(module.instrumentCount);
    // Shared by all instruments, so the frame limit holds for the whole module.
    std::int64_t sampleFrames = 0;
    for (XmInstrument& instrument : module.instruments)
        if (!readInstrument(in, instrument, sampleFrames)) return false;
    return true;
}

std::int64_t streamSize(XmReader& in) {
    in.seek(0, 2);
    std::int64_t size = in.tell();
    in.seek(0, 0);
    return size;
}

}  // namespace

XmModule* loadModule(const char* name, const char** failure) {
    const char* ignored = nullptr;
    // Bound to a local when the caller passes no pointer, so later writes need no null test.
    const char*& reason = failure ? *failure : ignored;
    if (!moduleStreamInstalled()) {
        reason = "no module stream is installed";
        return nullptr;
    }
    const ModuleStream& stream = installedModuleStream();
    void* handle = stream.open(name);
    if (!handle) {
        reason = "the module cannot be opened";
        return nullptr;
    }
    XmReader in{&stream, handle, 0, nullptr};
    // readPattern limits its cell storage by this size, so it must be set before parsing.
    in.size = streamSize(in);
    auto* module = new XmModule();
    bool ok = readModule(in, *module);
    stream.close(handle);
    if (!ok) {
        reason = in.failure;
        releaseModule(module);
        return nullptr;
    }
    reason = nullptr;
    return module;
}

void releaseModule(XmModule* module) { delete module; }
