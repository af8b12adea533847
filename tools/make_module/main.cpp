// Builds the built-in music module: synthesises the instruments, writes the
// patterns and saves a FastTracker 2 XM file.
//   make_module OUT.xm
//   make_module OUT.xm --note INSTRUMENT NOTE   (one note of one instrument,
//                                                for checking tuning and sound)
//   make_module OUT.xm --solo CHANNEL           (the song with one channel only)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "score.h"
#include "song.h"

namespace {

Song singleNote(int instrument, const char* note) {
    Song song = composeSong();
    song.orders = {0};
    song.patterns.assign(1, emptyPattern(32));
    line(song.patterns[0], 0, 0, instrument, note, 64);
    line(song.patterns[0], 0, 24, instrument, "^", 64);
    return song;
}

Song solo(int channel) {
    Song song = composeSong();
    for (Pattern& p : song.patterns)
        for (int r = 0; r < p.rows; ++r)
            for (int ch = 0; ch < songChannels; ++ch)
                if (ch != channel) p.at(r, ch) = Cell{};
    return song;
}

}  // namespace

int main(int argc, char** argv) {
    bool note = argc == 5 && std::strcmp(argv[2], "--note") == 0;
    bool soloChannel = argc == 4 && std::strcmp(argv[2], "--solo") == 0;
    if (argc != 2 && !note && !soloChannel) {
        std::fprintf(stderr, "usage: make_module OUT.xm [--note INSTRUMENT NOTE | --solo CHANNEL]\n");
        return 2;
    }
    Song song = note ? singleNote(std::atoi(argv[3]), argv[4]) : soloChannel ? solo(std::atoi(argv[3])) : composeSong();
    std::vector<unsigned char> bytes = writeXm(song);
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::fprintf(stderr, "make_module: cannot write %s\n", argv[1]);
        return 1;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "make_module: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %zu bytes\n", argv[1], bytes.size());
    return 0;
}
