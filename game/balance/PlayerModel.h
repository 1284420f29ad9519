// The players of the difficulty simulator: every parameter of every model, in
// this one file, with the law that turns a board into a time to find its pair.
//
// The find-time law (guided search). Looking for the pair is not a scan of
// every tile against every other. A first, quick look over the whole board
// takes a little time per tile and already sorts the tiles by what stands out
// on them: a tile is either mostly chips with a few holes or mostly holes
// with a few chips, and the number of those few marks is seen at a glance as
// long as two numbers differ by more than a fixed fraction of the larger one
// (Weber's law of number sense; up to four they are seen exactly). Only the
// tiles that look like the pair at this glance, its "look-alikes" (the pair's
// two tiles included), are then compared closely, one against another, until
// the twin of one turns up: on average half of their L(L-1)/2 couples. A
// close comparison costs time in proportion to the information that tells one
// pattern from the others of its kind (Hick-Hyman: the time to tell things
// apart grows with the bits to be told), and a pattern with k holes among the
// s² positions of its grid is one of C(s², k): log2 C(s², k) bits. With N
// ordinary tiles on the board and L look-alikes of the pair:
//
//   mean find time = orient + scanPerTile × N
//                    + (compareBase + comparePerBit × log2 C(s², k)) × L(L-1)/4
//
// and one search takes a time drawn around that mean from a log-normal law of
// spread `spread` (search and response times are skewed to the right: most
// finds come near the typical time, a few take much longer). So the time grows
// with the number of tiles (every tile is glanced at, and more tiles give more
// look-alikes) and with the pattern size (a finer grid holds more bits, so
// every close comparison takes longer), and a level's ones counts
// (`available`) matter as they do for a person: counts far apart make the
// pair stand out, a narrow band of counts makes every tile a look-alike, and
// middling densities on a fine grid are the hardest to tell apart.
//
// The refill cue. After a real pair the rules put one tile of the next pair
// in a cell just refilled (the new pair is a tile already on the board and a
// new copy of it). A player who has learnt this looks at the refilled tiles
// first, with the chance `cue`: each of them (in a random order) is compared
// with its own look-alikes until the one of the pair has shown its twin,
// half of its look-alikes on average; a refilled tile that is not of the
// pair costs all of its look-alikes. After a joker or a bomb the pair may
// stand elsewhere: when no refilled tile is of it, the ordinary search
// follows. On a large board with many look-alikes the cue saves much of the
// search; on a small one little.
//
// Around the search: a search ends in a wrong pick (two look-alikes that are
// not the pair, picked early, at 30..90 % of the planned time) with the
// chance `wrongRate` on tiles of 3 × 3, rising with the grid side (× s / 3);
// the next search starts afresh. The hint wobble, when it comes before the
// planned time, is noticed with the chance `hintNotice` and then answered
// `hintReaction` seconds after it starts. The joker and the bomb stand out
// at once: a joker on the board is used at the first look (`orient`); a bomb
// is tapped at the first look while the multiplier is below `bombBelow` (a
// strong player keeps a high multiplier for pairs, which score more). The
// second tap of a pick follows the first after `tapGap` seconds.
//
// Boosters, for a model that uses them (`boosters`), one of each on the panel
// per play: x2 at the first look of the level, freeze as soon as the
// multiplier stands at `freezeAt` or more, help when a search has lasted
// `helpAfter` times its mean time.
//
// The numbers are estimates of people playing on a phone (a glance at a tile
// about a tenth of a second, a close comparison of two 3 × 3 tiles about a
// third of a second for an average player); they are meant to be argued with
// and changed here, and the report shows what they come to.
//
// The ranges. No estimate is exact, and players differ, so each model says
// how far its timing may be off (`Range`): every time of the model (orient,
// glance, comparisons, taps, the answer to the wobble) times a factor from
// `fastest` to `slowest`, and the cue used with a chance from `cueLow` to
// `cueHigh`. The balance's verdicts are taken at the ends (`AtEnd`), slow
// with the cue least used and fast with it most used:
// - first-time ×0.7 to ×2, cue 0 to 0.4: a newcomer may take twice as long
//   to make sense of the tiles, and has not yet learnt the cue;
// - average ×0.7 to ×1.5, cue 0.3 to 0.9: people's search speeds spread
//   about so around the middle (the slower quarter half as slow again as the
//   typical player, the quicker one a third quicker), on a phone or a mouse;
// - strong ×0.8 to ×1.25, cue 0.7 to 1: a practised player is steadier.
// A record of real play (the game's find times) narrows these.
#pragma once

#include <string>
#include <vector>

namespace LevelSim {

struct PlayerModel {
    std::string name;
    // Find-time law (see above): seconds, and seconds per bit.
    float orient = 1.0f;
    float scanPerTile = 0.09f;
    float compareBase = 0.1f;
    float comparePerBit = 0.03f;
    // Number sense: two tiles of one kind (mostly chips, or mostly holes)
    // look alike when their few marks differ by at most this fraction of the
    // larger number (numbers up to four are seen exactly).
    float weber = 0.22f;
    // Log-normal spread (sigma of the logarithm) of one search's time.
    float spread = 0.45f;
    // Seconds between the two taps of a pick.
    float tapGap = 0.3f;
    // Chance that a search on 3 × 3 tiles ends in a wrong pick (× tileSize / 3).
    float wrongRate = 0.07f;
    // Chance that a hint wobble during a search is noticed, and the seconds
    // from its start to the first tap.
    float hintNotice = 0.9f;
    float hintReaction = 0.8f;
    // A bomb on the board is tapped while the multiplier is below this.
    float bombBelow = 1e9f;
    // Boosters: used at all, freeze from this multiplier on, help after this
    // many mean find times.
    bool boosters = false;
    float freezeAt = 3.0f;
    float helpAfter = 1.5f;
    // The refill cue: the chance that a search starts at the tiles just refilled.
    float cue = 0.6f;

    // How far the timing and the cue may be off (see above).
    struct Range {
        float fastest = 0.7f, slowest = 1.5f;
        float cueLow = 0.3f, cueHigh = 0.9f;
    };
    Range range;
    enum class End { Slow, Fast };

    // Whether two patterns of `cells` positions with `onesA` and `onesB`
    // ones ("1": a hole, "0": a chip) look alike at a glance.
    bool LookAlike(int onesA, int onesB, int cells) const;
    // The bits that tell a pattern of `ones` ones among `cells` positions
    // from the others of its kind: log2 C(cells, ones).
    static float Bits(int ones, int cells);
    // The mean find time for `tiles` ordinary tiles of which `lookAlikes`
    // look like the pair, whose pattern carries `bits` bits.
    float MeanFindTime(int tiles, int lookAlikes, float bits) const;
    // The time of `comparisons` close comparisons of patterns of `bits` bits.
    float CompareTime(float bits, float comparisons) const {
        return (compareBase + comparePerBit * bits) * comparisons;
    }
    // The chance that one search on tiles of this size ends in a wrong pick.
    float WrongChance(int tileSize) const;
    // The same player, every time `factor` times as long.
    PlayerModel Slower(float factor) const;
    // The model at one end of its range: named "<name> slow" or "<name> fast".
    PlayerModel AtEnd(End end) const;

    // The models of the report, in the order of its columns.
    static const std::vector<PlayerModel>& All();
    // One of them by name; throws std::invalid_argument naming the known ones.
    static const PlayerModel& Named(const std::string& name);
};

// The models. A first-time player looks slowly, mixes up densities more
// easily, picks wrong tiles more often and does not always know what the
// wobble means; a strong player is quick, sure and spends nothing. The fourth
// model is the average player who takes the boosters offered, to show what
// they are worth on each level.
inline const std::vector<PlayerModel>& PlayerModel::All() {
    static const std::vector<PlayerModel> models = {
        {.name = "first-time",
         .orient = 1.4f,
         .scanPerTile = 0.13f,
         .compareBase = 0.15f,
         .comparePerBit = 0.045f,
         .weber = 0.3f,
         .spread = 0.55f,
         .tapGap = 0.45f,
         .wrongRate = 0.14f,
         .hintNotice = 0.75f,
         .hintReaction = 1.1f,
         .cue = 0.2f,
         .range = {.fastest = 0.7f, .slowest = 2.0f, .cueLow = 0.0f, .cueHigh = 0.4f}},
        {.name = "average"},
        {.name = "strong",
         .orient = 0.7f,
         .scanPerTile = 0.06f,
         .compareBase = 0.07f,
         .comparePerBit = 0.02f,
         .weber = 0.15f,
         .spread = 0.4f,
         .tapGap = 0.22f,
         .wrongRate = 0.03f,
         .hintNotice = 1.0f,
         .hintReaction = 0.55f,
         .bombBelow = 2.5f,
         .cue = 0.9f,
         .range = {.fastest = 0.8f, .slowest = 1.25f, .cueLow = 0.7f, .cueHigh = 1.0f}},
        {.name = "boosted", .boosters = true},
    };
    return models;
}

}  // namespace LevelSim
