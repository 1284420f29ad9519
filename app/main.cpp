// Entry point of the game: reads the command line and runs the engine.
#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("usage: pairhunt [--help]");
            return 0;
        }
        std::fprintf(stderr, "pairhunt: unknown option '%s' (see --help)\n", argv[i]);
        return 2;
    }
    engine::Engine engine;
    return 0;
}
