#include "platform/audio_device.h"

// The SDL2 output is not built yet: there is never a device.
bool openAudioDevice() { return false; }
void closeAudioDevice() {}
