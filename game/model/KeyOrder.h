// A uniform random order of `count` places, drawn the way the board has always
// shuffled: each place draws a distinct key below 2^31 - 1 and the places are
// given back in key order. A key drawn before is drawn again; a key repeats so
// seldom that a look through the keys drawn so far costs next to nothing for
// the short ranges a board shuffles, and long ranges look in a set. The board's
// shuffles (ArrayTools::Shuffle) and the model's seeded source both order this
// way, so the same generator state gives the same order in either.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <random>
#include <unordered_set>
#include <utility>
#include <vector>

namespace App::Model {

template <class Generator>
std::vector<std::size_t> KeyOrder(std::size_t count, Generator& generator) {
    std::uniform_int_distribution<int> keys(0, INT_MAX - 1);
    std::vector<std::pair<int, std::size_t>> byKey;
    byKey.reserve(count);
    std::unordered_set<int> drawn;
    const bool useSet = count > 64;
    for (std::size_t i = 0; i < count; ++i) {
        int key;
        bool again;
        do {
            key = keys(generator);
            again = useSet
                        ? !drawn.insert(key).second
                        : std::any_of(byKey.begin(), byKey.end(),
                                      [key](const std::pair<int, std::size_t>& k) { return k.first == key; });
        } while (again);
        byKey.emplace_back(key, i);
    }
    std::sort(byKey.begin(), byKey.end());
    std::vector<std::size_t> order;
    order.reserve(count);
    for (const auto& entry : byKey) order.push_back(entry.second);
    return order;
}

}  // namespace App::Model
