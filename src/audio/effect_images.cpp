/*
 * Maps a sample number to the bytes and size of its linked-in image.
 */
#include "audio/effect_images.h"

extern const unsigned char effectImage1[], effectImage2[], effectImage3[], effectImage4[], effectImage5[],
    effectImage6[];
// The arrays are declared without bounds, so sizeof cannot give their lengths here.
extern const unsigned long effectImage1_size, effectImage2_size, effectImage3_size, effectImage4_size,
    effectImage5_size, effectImage6_size;

EffectImage builtinEffectImage(int sample) {
    switch (sample) {
    // Sample 0 has no caller of its own and shares the ring-edge image.
    case 0:
    case 2: return {effectImage2, effectImage2_size};
    case 1: return {effectImage1, effectImage1_size};
    case 3: return {effectImage3, effectImage3_size};
    case 4: return {effectImage4, effectImage4_size};
    case 5: return {effectImage5, effectImage5_size};
    case 6: return {effectImage6, effectImage6_size};
    }
    // A number outside 0 to 6 gets an empty image, which readEffectImage refuses as tooShort.
    return {nullptr, 0};
}
