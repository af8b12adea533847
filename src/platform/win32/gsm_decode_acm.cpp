#include "platform/gsm_decode.h"

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include "platform/win32/pcm_format.h"

namespace {

// The rate is only carried along: GSM decodes the same at any rate, and
// 8,000 Hz is the one every GSM 6.10 codec accepts.
constexpr DWORD codecRate = 8000;

GSM610WAVEFORMAT gsmFormat() {
    GSM610WAVEFORMAT f = {};
    f.wfx.wFormatTag = WAVE_FORMAT_GSM610;
    f.wfx.nChannels = 1;
    f.wfx.nSamplesPerSec = codecRate;
    f.wfx.nAvgBytesPerSec = codecRate * gsmBlockBytes / gsmBlockSamples;
    f.wfx.nBlockAlign = gsmBlockBytes;
    f.wfx.wBitsPerSample = 0;
    f.wfx.cbSize = sizeof f.wSamplesPerBlock;
    f.wSamplesPerBlock = gsmBlockSamples;
    return f;
}

}  // namespace

bool decodeGsmBlocks(const unsigned char* data, int blocks, std::int16_t* out) {
    if (blocks <= 0) return blocks == 0;
    GSM610WAVEFORMAT source = gsmFormat();
    WAVEFORMATEX target = pcm16Format(1, codecRate);
    HACMSTREAM stream = nullptr;
    if (acmStreamOpen(&stream, nullptr, &source.wfx, &target, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != 0)
        return false;
    const DWORD sourceBytes = static_cast<DWORD>(blocks) * gsmBlockBytes;
    const DWORD targetBytes = static_cast<DWORD>(blocks) * gsmBlockSamples * 2;
    ACMSTREAMHEADER header = {};
    header.cbStruct = sizeof header;
    // ACM takes a writable source pointer but only reads it.
    header.pbSrc = const_cast<BYTE*>(data);
    header.cbSrcLength = sourceBytes;
    header.pbDst = reinterpret_cast<BYTE*>(out);
    header.cbDstLength = targetBytes;
    bool ok = acmStreamPrepareHeader(stream, &header, 0) == 0;
    if (ok) {
        // One call over all the blocks keeps one decoder state through them.
        ok = acmStreamConvert(stream, &header, ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_END) == 0 &&
             header.cbSrcLengthUsed == sourceBytes && header.cbDstLengthUsed == targetBytes;
        acmStreamUnprepareHeader(stream, &header, 0);
    }
    acmStreamClose(stream, 0);
    return ok;
}
