// The find-time law and the other formulas of the player models.
#include "game/balance/PlayerModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace LevelSim {

bool PlayerModel::LookAlike(int onesA, int onesB, int cells) const {
    if (onesA == onesB) return true;
    // What stands out: the few holes of a tile of chips, the few chips of a
    // tile of holes. Tiles of the two kinds never look alike (a tile of half
    // and half is of both).
    const int twice = cells;
    const bool holesA = 2 * onesA <= twice, holesB = 2 * onesB <= twice;
    const bool halfA = 2 * onesA == twice, halfB = 2 * onesB == twice;
    if (holesA != holesB && !halfA && !halfB) return false;
    const int a = std::min(onesA, cells - onesA), b = std::min(onesB, cells - onesB);
    if (a == b) return true;
    if (std::max(a, b) <= 4) return false;
    return static_cast<float>(std::abs(a - b)) <= weber * static_cast<float>(std::max(a, b));
}

float PlayerModel::Bits(int ones, int cells) {
    // log2 C(cells, ones), through the log-gamma function.
    if (ones <= 0 || ones >= cells) return 0;
    const double n = cells, k = ones;
    return static_cast<float>((std::lgamma(n + 1) - std::lgamma(k + 1) - std::lgamma(n - k + 1)) /
                              std::log(2.0));
}

float PlayerModel::MeanFindTime(int tiles, int lookAlikes, float bits) const {
    const float l = static_cast<float>(std::max(lookAlikes, 2));
    const float comparisons = l * (l - 1) / 4;
    return orient + scanPerTile * static_cast<float>(tiles) + CompareTime(bits, comparisons);
}

float PlayerModel::WrongChance(int tileSize) const {
    return std::clamp(wrongRate * static_cast<float>(tileSize) / 3.0f, 0.0f, 0.9f);
}

PlayerModel PlayerModel::Slower(float factor) const {
    PlayerModel slow = *this;
    slow.name = name + " x" + std::to_string(factor);
    slow.orient *= factor;
    slow.scanPerTile *= factor;
    slow.compareBase *= factor;
    slow.comparePerBit *= factor;
    slow.tapGap *= factor;
    slow.hintReaction *= factor;
    return slow;
}

PlayerModel PlayerModel::AtEnd(End end) const {
    const bool slow = end == End::Slow;
    PlayerModel m = Slower(slow ? range.slowest : range.fastest);
    m.name = name + (slow ? " slow" : " fast");
    m.cue = slow ? range.cueLow : range.cueHigh;
    return m;
}

const PlayerModel& PlayerModel::Named(const std::string& name) {
    std::string known;
    for (const auto& model : All()) {
        if (model.name == name) return model;
        known += (known.empty() ? "" : ", ") + model.name;
    }
    throw std::invalid_argument("no player model \"" + name + "\" (the models are " + known + ")");
}

}  // namespace LevelSim
