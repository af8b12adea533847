// The page plays its own sound in its own tab; there is nothing to share.
#include "platform/sound_claim.h"

bool claimSound() { return true; }
bool soundClaimGranted() { return false; }
bool soundDeviceAllowed() { return true; }
