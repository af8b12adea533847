#pragma once
// Whether this run plays sound at all: the user's choice, handed down at
// start-up. Off, the music never starts or restarts and the effects are
// never loaded. On until a start-up says otherwise.

void setSoundOn(bool on);
bool soundOn();
