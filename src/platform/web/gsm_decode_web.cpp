/*
 * Passes the blocks to the portable software decoder and returns its result.
 */
#include "platform/gsm_decode.h"

#include "platform/portable/gsm_software.h"

bool decodeGsmBlocks(const unsigned char* data, int blocks, std::int16_t* out) {
    return decodeGsmBlocksInSoftware(data, blocks, out);
}
