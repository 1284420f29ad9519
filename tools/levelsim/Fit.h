// The player model checked against real play: fits the timing parameters of
// a player model (game/balance/PlayerModel.h) to the play records the game
// keeps in its data folder (game/balance/PlayRecord.h), and gives the
// models the simulator balances with once they are moved to what the
// records show (`./dev levels --fit FILE... [--calibrate --write]`).
//
// What is fitted, by maximum likelihood:
// - the find-time law (orient, scanPerTile, compareBase, comparePerBit and
//   the spread of its log-normal law) from the searches that ended with the
//   pair: the time from the start of the search (the board showing its
//   tiles, or the end of the last wrong pick) to the first tap of the pick
//   that took the pair, against the law's mean for the board as it stood
//   (its ordinary tiles, the look-alikes of the pair, the pair's bits). A
//   search the hint wobble (or a tutorial) may have shortened (its first tap
//   came after the wobble began) is taken as lasting at least until the
//   wobble: censored.
// - the number sense (`weber`), which moves the count of look-alikes in
//   steps: the law is fitted at each weber of a grid, and the best is given
//   with the range of those that fit almost as well (within two units of
//   log-likelihood, about two standard errors either way).
// - the seconds between the two taps of a pick (`tapGap`): their mean.
// - the chance of a wrong pick (`wrongRate`, for 3 x 3 tiles, × tileSize / 3
//   as the model has it): each search ends in a wrong pick or in the pair.
// Each comes with its standard error: from the curvature of the
// log-likelihood at its best (the law), or the spread of the sample.
//
// The fields fitted and how they map onto the model are listed in one table
// (`Fields()`); the parameters the records cannot tell (the hint's notice and
// reaction, the bombs, the boosters) are kept from the base model.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/balance/PlayRecord.h"
#include "game/balance/PlayerModel.h"

namespace LevelSim {

class Fit {
  public:
    // One fitted field of the model.
    struct Field {
        const char* name;
        float PlayerModel::*member;
    };
    static const std::vector<Field>& Fields();

    struct Estimate {
        std::string name;
        double value = 0;
        double error = 0;  // standard error
        // For a parameter fitted on a grid: the range that fits almost as well.
        double low = 0, high = 0;
    };

    struct Result {
        PlayerModel model;  // the base model with the fitted values
        std::vector<Estimate> estimates;
        int plays = 0, finds = 0, searches = 0, censored = 0, wrongs = 0, gaps = 0;
        const Estimate& Of(const std::string& name) const;
    };

    // Reads the records of the files. Throws std::runtime_error naming the
    // file and the line ("records.jsonl:3: finds[0].pair: ...").
    static std::vector<PlayRecord> Load(const std::vector<std::filesystem::path>& files);
    // Reads one file's text (`name` for the messages).
    static std::vector<PlayRecord> Parse(const std::string& text, const std::string& name);

    // Fits the parameters of `base` to the records. Throws std::runtime_error
    // when they hold too few searches to fit the law.
    static Result Run(const std::vector<PlayRecord>& records, const PlayerModel& base);

    // The models to balance with: each of `models` moved by the factors that
    // take `base` to `fitted`, field by field (the fitted player takes the
    // place of the base model; the others keep their distance from it).
    static std::vector<PlayerModel> Moved(const std::vector<PlayerModel>& models, const PlayerModel& base,
                                          const PlayerModel& fitted);

    // The estimates as a table, for the report.
    static std::string Describe(const Result& result, const PlayerModel& base);
};

}  // namespace LevelSim
