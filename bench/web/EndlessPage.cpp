// One page of nine generated levels made and balanced, as a plain program:
// bench/endless_page_web.sh builds it against the web build's libraries and
// runs it under node and in headless Chromium (the browser build has no
// Google Benchmark; BM_EndlessPage is the desktop's figure). The native
// build makes it too (pairhunt_endless_page). Prints the best of five per
// page, and level 46's file, which must be the bytes `./build/pairhunt
// --print-level 46` prints.
#include <chrono>
#include <cstdio>

#include "game/services/LevelBalancer.h"
#include "game/services/LevelGenerator.h"

using App::Services::LevelBalancer;
using App::Services::LevelGenerator;

int main() {
    for (int page : {6, 12, 112, 1111}) {
        double best = 1e9;
        long long plays = 0;
        for (int round = 0; round < 5; ++round) {
            const auto began = std::chrono::steady_clock::now();
            plays = 0;
            for (int id = (page - 1) * LevelGenerator::kPage + 1; id <= page * LevelGenerator::kPage; ++id) {
                LevelBalancer balancer(LevelGenerator::Make(id));
                plays += balancer.PlaysLeft();
                balancer.Finish();
            }
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            if (ms < best) best = ms;
        }
        std::printf("page %d: %.1f ms (best of 5), %lld plays, %.1f us a play\n", page, best, plays,
                    best * 1000 / static_cast<double>(plays));
    }
    std::printf("level 46: %s\n", LevelBalancer::Balanced(LevelGenerator::Make(46)).ToJson().c_str());
    return 0;
}
