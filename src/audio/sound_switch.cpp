/*
 * Keeps one unsynchronised flag; clearing it does not stop music already playing.
 */
#include "audio/sound_switch.h"

namespace {

bool on = true;

}  // namespace

void setSoundOn(bool value) { on = value; }
bool soundOn() { return on; }
