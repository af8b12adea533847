#pragma once
// The fifteen instruments of the built-in module, in file order.
#include <vector>

#include "xm_file.h"

// 1-based instrument numbers as the patterns use them.
enum InstrumentNumber {
    odaiko = 1,   // big drum
    nagado,       // middle drum
    shime,        // small tight drum
    rimKa,        // drum shell struck with the stick
    hyoshigi,     // wooden clappers
    kane,         // small hand gong
    koto,
    shamisen,
    shakuhachi,
    bass,
    drone,
    suzu,         // bell tree
    clap,
    dora,         // large gong
    rin,          // singing bowl
};

std::vector<Instrument> makeInstruments();
