#include "platform/gsm_decode.h"

#include <gsm.h>

bool decodeGsmBlocks(const unsigned char* data, int blocks, std::int16_t* out) {
    gsm g = gsm_create();
    if (!g) return false;
    int wav49 = 1;
    gsm_option(g, GSM_OPT_WAV49, &wav49);
    bool ok = true;
    for (int b = 0; b < blocks && ok; ++b) {
        // libgsm reads the first frame from 33 bytes and the second, which
        // carries on from the shared half byte, from the 32 after them. It
        // takes non-const pointers but only reads.
        auto* block = const_cast<gsm_byte*>(data + b * gsmBlockBytes);
        gsm_signal* pcm = out + b * gsmBlockSamples;
        ok = gsm_decode(g, block, pcm) == 0 && gsm_decode(g, block + 33, pcm + 160) == 0;
    }
    gsm_destroy(g);
    return ok;
}
