// Fitting a player model to play records: reading them, the likelihood of
// the find-time law, its maximum and curvature, and the models moved by it.
#include "tools/levelsim/Fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "game/balance/LevelPlayer.h"

namespace LevelSim {

namespace {

// ---- the mapping onto the model: every fitted field is named here ----

// The fields of the find-time law's mean, in the order of the law's vector.
constexpr const char* kLaw[] = {"orient", "scanPerTile", "compareBase", "comparePerBit"};
// Four fields. A law vector holds one more entry, the spread, at index kLawSize.
constexpr size_t kLawSize = sizeof kLaw / sizeof kLaw[0];

// Finds the field by name in Fit::Fields, so that table and kLaw must agree. A name missing there
// is a programming error, hence logic_error.
float PlayerModel::*Member(const std::string& name) {
    for (const auto& f : Fit::Fields())
        if (name == f.name) return f.member;
    throw std::logic_error("the fit has no field " + name);
}

// The law's parameters (the mean's fields, then the spread) put into a model.
PlayerModel WithLaw(const PlayerModel& base, const std::vector<double>& p) {
    // Everything outside the law, weber included, stays as it is in `base`.
    PlayerModel m = base;
    for (size_t i = 0; i < kLawSize; ++i) m.*Member(kLaw[i]) = static_cast<float>(p[i]);
    m.spread = static_cast<float>(p[kLawSize]);
    return m;
}

// ---- one search, as the law sees it ----

struct Search {
    int tiles = 0;           // ordinary tiles on the board
    int pair = 0;            // ones of the pair
    int cells = 0;           // positions of a tile
    std::vector<int> count;  // tiles per ones count
    double time = 0;         // to the first tap of the pick that took the pair
    double censor = -1;      // the wobble began this long into the search (-1: it did not)
    // Depends on weber, so it must be counted again whenever weber changes and before LawCost
    // runs; LawCost reads it as it stands.
    int lookAlikes = 0;      // for the weber being tried
};

int LookAlikes(const Search& s, const PlayerModel& m) {
    int n = 0;
    // Tiles are grouped by their ones, so the model is asked once per count that occurs, from 0 to
    // all cells inclusive: at most 17 times for a 4 × 4 tile.
    for (int ones = 0; ones <= s.cells; ++ones)
        if (s.count[static_cast<size_t>(ones)] > 0 && m.LookAlike(ones, s.pair, s.cells))
            n += s.count[static_cast<size_t>(ones)];
    return n;
}

// The negative log-likelihood of the searches under the law `p` (the mean's
// fields and the spread), without its constant.
double LawCost(const std::vector<Search>& searches, const PlayerModel& base, const std::vector<double>& p) {
    // Written as a negation so that NaN is refused too. An infinite cost turns the simplex search
    // back from such a point without an exception.
    for (double v : p)
        if (!(v > 0) || !std::isfinite(v)) return std::numeric_limits<double>::infinity();
    const PlayerModel m = WithLaw(base, p);
    const double sigma = p[kLawSize];
    double cost = 0;
    for (const Search& s : searches) {
        const double mean = m.MeanFindTime(s.tiles, s.lookAlikes, PlayerModel::Bits(s.pair, s.cells));
        if (!(mean > 0)) return std::numeric_limits<double>::infinity();
        // The time follows a log-normal law, whose mean is exp(mu + sigma² / 2); mu is solved from
        // that. A mean of 4 s with a spread of 0.5 gives 1.386 - 0.125 = 1.261, a median of about
        // 3.5 s.
        const double mu = std::log(mean) - sigma * sigma / 2;
        // Once the hint has begun, the find time no longer tells how long the player would have
        // searched alone, only that it was longer than this. The cost is then the chance of
        // lasting beyond that moment, the upper tail of the normal law.
        if (s.censor >= 0) {
            // The floor keeps a hint at the very start of a search from giving the logarithm of
            // zero; the floor in the next line does the same for a tail that underflows.
            const double z = (std::log(std::max(s.censor, 1e-3)) - mu) / sigma;
            cost -= std::log(std::max(0.5 * std::erfc(z / std::sqrt(2.0)), 1e-300));
        } else {
            const double z = (std::log(s.time) - mu) / sigma;
            // The negative log density without its terms in log(time) and 2π, which don't depend
            // on the parameters. log(sigma) has to stay, or a growing spread would cost nothing.
            cost += std::log(sigma) + z * z / 2;
        }
    }
    return cost;
}

// Nelder and Mead's simplex search for the least of `f`, from `start`.
std::vector<double> Minimize(const std::function<double(const std::vector<double>&)>& f,
                             std::vector<double> start, double step) {
    const size_t n = start.size();
    // Each round starts a fresh simplex at the best point so far with a quarter of the step (0.4,
    // 0.1, 0.025), because a simplex can flatten and stall before it reaches the minimum.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::vector<double>> simplex(n + 1, start);
        // n + 1 corners: the start itself and one corner moved along each axis.
        for (size_t i = 0; i < n; ++i) simplex[i + 1][i] += step;
        std::vector<double> value(n + 1);
        for (size_t i = 0; i <= n; ++i) value[i] = f(simplex[i]);
        for (int iteration = 0; iteration < 5000; ++iteration) {
            std::vector<size_t> order(n + 1);
            for (size_t i = 0; i <= n; ++i) order[i] = i;
            std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return value[a] < value[b]; });
            const size_t best = order[0], worst = order[n], second = order[n - 1];
            // Stops when the corners' values agree to a relative 1e-10; the added 1 keeps the test
            // usable when the cost is near zero.
            if (std::fabs(value[worst] - value[best]) < 1e-10 * (1 + std::fabs(value[best]))) break;
            // The centre of all corners but the worst, which is the one to be replaced.
            std::vector<double> centre(n, 0);
            for (size_t i = 0; i <= n; ++i)
                if (i != worst)
                    for (size_t j = 0; j < n; ++j) centre[j] += simplex[i][j] / static_cast<double>(n);
            // Points on the line through the centre and the worst corner: 1 is the corner, 0 the
            // centre, and negative values lie beyond it. With the centre at 2 and the worst at 5,
            // -1 gives -1, -2 gives -4 and 0.5 gives 3.5.
            auto along = [&](double t) {
                std::vector<double> x(n);
                for (size_t j = 0; j < n; ++j) x[j] = centre[j] + t * (simplex[worst][j] - centre[j]);
                return x;
            };
            const std::vector<double> reflected = along(-1);
            const double fr = f(reflected);
            // A new best suggests a good direction, so a point twice as far is tried and the
            // better of the two is kept.
            if (fr < value[best]) {
                const std::vector<double> expanded = along(-2);
                const double fe = f(expanded);
                if (fe < fr) {
                    simplex[worst] = expanded;
                    value[worst] = fe;
                } else {
                    simplex[worst] = reflected;
                    value[worst] = fr;
                }
            } else if (fr < value[second]) {
                simplex[worst] = reflected;
                value[worst] = fr;
            } else {
                // If the reflected point at least beats the worst, the step is shortened on that
                // far side, otherwise on the worst corner's own side.
                const std::vector<double> contracted = along(fr < value[worst] ? -0.5 : 0.5);
                const double fc = f(contracted);
                if (fc < std::min(fr, value[worst])) {
                    simplex[worst] = contracted;
                    value[worst] = fc;
                } else {
                    // Nothing on the line helped, so every corner moves halfway to the best one.
                    // The best stays put, and its value need not be worked out again.
                    for (size_t i = 0; i <= n; ++i) {
                        if (i == best) continue;
                        for (size_t j = 0; j < n; ++j)
                            simplex[i][j] = simplex[best][j] + 0.5 * (simplex[i][j] - simplex[best][j]);
                        value[i] = f(simplex[i]);
                    }
                }
            }
        }
        // `order` dates from before the last replacement, so the best corner is looked up afresh.
        // The best corner is never given up for a worse one, so a round cannot end above the cost
        // it started from.
        start = simplex[static_cast<size_t>(std::min_element(value.begin(), value.end()) - value.begin())];
        step /= 4;
    }
    return start;
}

// The inverse of a symmetric matrix (Gauss and Jordan with pivoting); empty
// when it is singular.
std::vector<std::vector<double>> Inverse(std::vector<std::vector<double>> a) {
    const size_t n = a.size();
    std::vector<std::vector<double>> inv(n, std::vector<double>(n, 0));
    // Starts as the identity and receives every row operation made on `a`; when `a` has become the
    // identity, this holds the inverse.
    for (size_t i = 0; i < n; ++i) inv[i][i] = 1;
    for (size_t c = 0; c < n; ++c) {
        // The largest entry left in the column becomes the pivot, which avoids dividing by zero or
        // by a tiny number while another row offers better.
        size_t pivot = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        if (std::fabs(a[pivot][c]) < 1e-300) return {};
        std::swap(a[c], a[pivot]);
        std::swap(inv[c], inv[pivot]);
        // Copied first, because the loop overwrites a[c][c] at j == c while later columns still
        // need the old value; `k` below is copied for the same reason.
        const double d = a[c][c];
        for (size_t j = 0; j < n; ++j) {
            a[c][j] /= d;
            inv[c][j] /= d;
        }
        for (size_t r = 0; r < n; ++r) {
            if (r == c || a[r][c] == 0) continue;
            const double k = a[r][c];
            for (size_t j = 0; j < n; ++j) {
                a[r][j] -= k * a[c][j];
                inv[r][j] -= k * inv[c][j];
            }
        }
    }
    return inv;
}

// Standard errors from the curvature of `f` at its least `p`.
std::vector<double> Errors(const std::function<double(const std::vector<double>&)>& f,
                           const std::vector<double>& p) {
    // `f` must be a negative log-likelihood: the inverse of its second derivatives at the minimum
    // then approximates the covariance, and the roots of the diagonal are the errors. A cost of
    // 2x² has second derivative 4, variance 1/4 and error 0.5.
    const size_t n = p.size();
    std::vector<double> h(n);
    // The steps are a thousandth of each parameter, as the parameters differ in scale, and at
    // least 1e-7 so that a parameter near zero still moves.
    for (size_t i = 0; i < n; ++i) h[i] = 1e-3 * std::max(std::fabs(p[i]), 1e-4);
    const double f0 = f(p);
    std::vector<std::vector<double>> hessian(n, std::vector<double>(n, 0));
    // The matrix is symmetric, so only the upper half is measured, by central differences, and
    // mirrored.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i; j < n; ++j) {
            auto at = [&](double di, double dj) {
                std::vector<double> x = p;
                x[i] += di * h[i];
                x[j] += dj * h[j];
                return f(x);
            };
            double v;
            if (i == j)
                v = (at(1, 0) - 2 * f0 + at(-1, 0)) / (h[i] * h[i]);
            else
                v = (at(1, 1) - at(1, -1) - at(-1, 1) + at(-1, -1)) / (4 * h[i] * h[j]);
            hessian[i][j] = hessian[j][i] = v;
        }
    const auto covariance = Inverse(hessian);
    // NaN stands for an error that can't be told: a singular matrix, or a variance that is not
    // positive.
    std::vector<double> errors(n, std::numeric_limits<double>::quiet_NaN());
    if (covariance.empty()) return errors;
    for (size_t i = 0; i < n; ++i)
        if (covariance[i][i] > 0) errors[i] = std::sqrt(covariance[i][i]);
    return errors;
}

struct LawFit {
    std::vector<double> p;
    double cost = std::numeric_limits<double>::infinity();
};

// The law's best parameters for the searches as they are (look-alikes counted).
LawFit FitLaw(const std::vector<Search>& searches, const PlayerModel& base,
              const std::vector<double>& start) {
    // Searched over the logarithms: every parameter stays above 0.
    std::vector<double> x(start.size());
    // The floor lets a field that is 0 in the model take part, since zero has no logarithm. A
    // first step of 0.4 on this scale multiplies a parameter by about 1.5.
    for (size_t i = 0; i < start.size(); ++i) x[i] = std::log(std::max(start[i], 1e-4));
    auto cost = [&](const std::vector<double>& logs) {
        std::vector<double> p(logs.size());
        for (size_t i = 0; i < logs.size(); ++i) p[i] = std::exp(logs[i]);
        return LawCost(searches, base, p);
    };
    const std::vector<double> best = Minimize(cost, x, 0.4);
    LawFit fit;
    fit.p.resize(best.size());
    for (size_t i = 0; i < best.size(); ++i) fit.p[i] = std::exp(best[i]);
    fit.cost = cost(best);
    return fit;
}

}  // namespace

// The one table that Member, Moved and Describe go through: a field left out of it is not carried
// over to other models and has no model value in the report.
const std::vector<Fit::Field>& Fit::Fields() {
    static const std::vector<Field> fields = {
        {"orient", &PlayerModel::orient},           {"scanPerTile", &PlayerModel::scanPerTile},
        {"compareBase", &PlayerModel::compareBase}, {"comparePerBit", &PlayerModel::comparePerBit},
        {"spread", &PlayerModel::spread},           {"weber", &PlayerModel::weber},
        {"tapGap", &PlayerModel::tapGap},           {"wrongRate", &PlayerModel::wrongRate},
    };
    return fields;
}

// The reference points into this result's own list and lives no longer than that does.
const Fit::Estimate& Fit::Result::Of(const std::string& name) const {
    for (const auto& e : estimates)
        if (e.name == name) return e;
    throw std::invalid_argument("the fit has no estimate of " + name);
}

// Strict on purpose of the numbering: any bad line, even an empty one between records, stops the
// reading with name and line number. A final line break adds no empty line, as the loop ends at
// the end of the text, and an empty text gives an empty list.
std::vector<PlayRecord> Fit::Parse(const std::string& text, const std::string& name) {
    std::vector<PlayRecord> records;
    size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        const std::string_view line = std::string_view(text).substr(start, end - start);
        try {
            if (line.empty()) throw std::invalid_argument("an empty line, not a play record");
            records.push_back(PlayRecord::FromLine(line));
        } catch (const std::exception& e) {
            std::string why = e.what();
            if (last) why += " (the last line has no line break: a record whose writing was cut short?)";
            throw std::runtime_error(name + ":" + std::to_string(number) + ": " + why);
        }
        // On a last line without a break this goes one past the size, which also ends the loop.
        start = end + 1;
    }
    return records;
}

// All or nothing: the first file that is missing, unreadable, malformed or empty throws, so a fit
// never runs on part of the files asked for. The records keep the order of the files.
std::vector<PlayRecord> Fit::Load(const std::vector<std::filesystem::path>& files) {
    std::vector<PlayRecord> records;
    for (const auto& file : files) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            throw std::runtime_error(
                file.string() + ": " +
                (std::filesystem::exists(file, ec) ? "not a regular file" : "no such file"));
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error(file.string() + ": cannot be read");
        std::ostringstream text;
        text << in.rdbuf();
        auto more = Parse(text.str(), file.string());
        if (more.empty()) throw std::runtime_error(file.string() + ": holds no play record");
        records.insert(records.end(), more.begin(), more.end());
    }
    return records;
}

// Works in stages that build on each other: collect searches, tap gaps and pick counts; fit the
// law at each weber of a grid; settle weber and fit once more; then take tapGap from the mean gap
// and wrongRate from its own likelihood. Fields that are not fitted stay as in `base`.
Fit::Result Fit::Run(const std::vector<PlayRecord>& records, const PlayerModel& base) {
    Result result;
    result.model = base;
    result.plays = static_cast<int>(records.size());

    std::vector<Search> searches;
    double gapSum = 0, gapSquares = 0;
    // Searches and wrong picks per tile size, for the wrong-pick chance.
    double picks[6] = {}, wrongs[6] = {};
    for (const PlayRecord& r : records) {
        const int cells = r.tileSize * r.tileSize;
        for (const PlayFind& f : r.finds) {
            if (f.kind != "pair") continue;
            ++result.finds;
            auto gap = [&](double g) {
                gapSum += g;
                gapSquares += g * g;
                ++result.gaps;
            };
            // Both taps of the right pick and of each wrong one are timed, so a find with two
            // wrong picks gives three gaps and counts as three picks, two of them wrong.
            gap(f.find - f.first);
            for (const PlayPick& w : f.wrong) gap(w.second - w.first);
            picks[r.tileSize] += static_cast<double>(f.wrong.size()) + 1;
            wrongs[r.tileSize] += static_cast<double>(f.wrong.size());
            result.wrongs += static_cast<int>(f.wrong.size());

            Search s;
            // The search that found the pair begins after the last wrong pick. With that pick
            // ended at 3.0 s and the pair's first tap at 7.5 s, it took 4.5 s, and a hint at 6.0 s
            // came 3.0 s into it.
            const double began = f.wrong.empty() ? 0.0 : f.wrong.back().second;
            s.time = f.first - began;
            // The law takes the logarithm of the time, so a search without duration is left out;
            // its gaps and picks have already been counted.
            if (!(s.time > 0)) continue;
            s.tiles = static_cast<int>(f.board.size());
            s.pair = f.pair;
            s.cells = cells;
            s.count.assign(static_cast<size_t>(cells + 1), 0);
            for (int ones : f.BoardOnes()) ++s.count[static_cast<size_t>(ones)];
            if (f.hint >= 0) {
                s.censor = f.hint - began;
                ++result.censored;
            }
            searches.push_back(std::move(s));
        }
    }
    result.searches = static_cast<int>(searches.size());
    const int uncensored = result.searches - result.censored;
    // Searches cut by a hint only bound the time from below, so they don't count towards the
    // minimum. Passing this check also means there are gaps to divide by further down.
    if (uncensored < 20)
        throw std::runtime_error(
            "the records hold " + std::to_string(uncensored) +
            " searches that ended in the pair before any hint; the fit needs at least 20");

    // The law at each number sense of the grid; the best, and the range of
    // those almost as good.
    std::vector<double> p;
    for (const char* name : kLaw) p.push_back(base.*Member(name));
    p.push_back(base.spread);
    struct Tried {
        double weber, cost;
        std::vector<double> p;
    };
    std::vector<Tried> tried;
    std::vector<int> lastCounts;
    // Weber is tried at 61 values from 0 to 0.60 instead of joining the simplex search: it acts
    // through whole numbers of look-alikes, so the cost moves in steps and has no slope to follow.
    for (int step = 0; step <= 60; ++step) {
        PlayerModel m = base;
        m.weber = 0.01f * static_cast<float>(step);
        std::vector<int> counts;
        // At least 2, for the two tiles of the pair itself.
        for (Search& s : searches) counts.push_back(s.lookAlikes = std::max(LookAlikes(s, m), 2));
        // Equal counts give the same cost, so the last fit is copied rather than repeated. The
        // copy also makes the costs exactly equal, which the search for the run of equal fits
        // below relies on.
        if (!tried.empty() && counts == lastCounts) {
            tried.push_back({m.weber, tried.back().cost, tried.back().p});
            continue;
        }
        lastCounts = counts;
        // Starts from the previous grid point's parameters, which are likely close, and from the
        // model's own at the first.
        const LawFit fit = FitLaw(searches, base, tried.empty() ? p : tried.back().p);
        tried.push_back({m.weber, fit.cost, fit.p});
    }
    const auto best = std::min_element(tried.begin(), tried.end(),
                                       [](const Tried& a, const Tried& b) { return a.cost < b.cost; });
    double low = best->weber, high = best->weber;
    for (const Tried& t : tried)
        if (t.cost <= best->cost + 2) {
            low = std::min(low, t.weber);
            high = std::max(high, t.weber);
        }
    // The best weber stands in the middle of its run of equal fits.
    double runLow = best->weber, runHigh = best->weber;
    // Exact comparison works because equal neighbours are copies. If 0.10 to 0.14 all fit equally,
    // weber becomes 0.12.
    for (auto it = best; it != tried.begin() && std::prev(it)->cost == best->cost; --it)
        runLow = std::prev(it)->weber;
    for (auto it = best; std::next(it) != tried.end() && std::next(it)->cost == best->cost; ++it)
        runHigh = std::next(it)->weber;
    const double weber = (runLow + runHigh) / 2;
    result.model.weber = static_cast<float>(weber);
    // After the grid the searches still hold the counts for 0.60, so they are counted again for
    // the chosen weber before the last fit and its errors.
    for (Search& s : searches) s.lookAlikes = std::max(LookAlikes(s, result.model), 2);
    const LawFit law = FitLaw(searches, base, best->p);
    // Taken over the parameters themselves, not their logarithms, so the errors come in the units
    // of the fields.
    const std::vector<double> errors =
        Errors([&](const std::vector<double>& x) { return LawCost(searches, base, x); }, law.p);
    const PlayerModel fitted = WithLaw(result.model, law.p);
    for (size_t i = 0; i < kLawSize; ++i) {
        result.model.*Member(kLaw[i]) = fitted.*Member(kLaw[i]);
        // Equal low and high mean that there is no range to report; Describe then leaves the range
        // out.
        result.estimates.push_back({kLaw[i], law.p[i], errors[i], law.p[i], law.p[i]});
    }
    result.model.spread = fitted.spread;
    result.estimates.push_back(
        {"spread", law.p[kLawSize], errors[kLawSize], law.p[kLawSize], law.p[kLawSize]});
    // The error is never below half a grid step, since the grid can't tell finer.
    result.estimates.push_back({"weber", weber, std::max((high - low) / 4, 0.005), low, high});

    // The taps of a pick: the simulated player's second tap follows the
    // frame of its first by tapGap.
    const double n = result.gaps;
    const double meanGap = gapSum / n;
    // The sample deviation, with n - 1 in the divisor. The inner floor catches a variance that
    // rounding has pushed just below zero, the outer one a single gap.
    const double gapSd =
        std::sqrt(std::max(gapSquares / n - meanGap * meanGap, 0.0) * n / std::max(n - 1, 1.0));
    // The player model adds a frame of its own between the taps, so one frame comes off the
    // measured mean; a mean shorter than a frame gives 0.
    const double tapGap = std::max(meanGap - LevelPlayer::kFrame, 0.0);
    result.model.tapGap = static_cast<float>(tapGap);
    result.estimates.push_back({"tapGap", tapGap, gapSd / std::sqrt(n), tapGap, tapGap});

    // The wrong-pick chance: a search on s × s tiles ends in a wrong pick
    // with wrongRate × s / 3. Its likelihood's best, by bisection of its slope.
    auto slope = [&](double rate, double* information) {
        double d = 0, info = 0;
        for (int size = 3; size <= 5; ++size) {
            if (picks[size] == 0) continue;
            // Kept off 0 and 1, where the divisions below would fail.
            const double k = size / 3.0, q = std::clamp(rate * k, 1e-9, 1 - 1e-9);
            const double hits = wrongs[size], misses = picks[size] - wrongs[size];
            d += k * (hits / q - misses / (1 - q));
            info += k * k * (hits / (q * q) + misses / ((1 - q) * (1 - q)));
        }
        if (information) *information = info;
        return d;
    };
    // The upper end is 0.54, at which the largest tiles would go wrong 9 times in 10. Halving
    // works because the slope only falls as the rate rises: positive means the best lies higher.
    double lo = 0, hi = 0.9 / (5.0 / 3.0);
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        (slope(mid, nullptr) > 0 ? lo : hi) = mid;
    }
    const double rate = (lo + hi) / 2;
    double information = 0;
    slope(rate, &information);
    double rateError =
        information > 0 ? 1 / std::sqrt(information) : std::numeric_limits<double>::quiet_NaN();
    if (result.wrongs == 0) {
        // No wrong pick at all: about one in as many picks as were made.
        double weighted = 0;
        // Picks weighted by how much their size raises the chance: 30 on size 3 and 30 on size 5
        // make 30 + 50 = 80, an error of 0.0125.
        for (int size = 3; size <= 5; ++size) weighted += picks[size] * size / 3.0;
        rateError = weighted > 0 ? 1 / weighted : rateError;
    }
    result.model.wrongRate = static_cast<float>(rate);
    result.estimates.push_back({"wrongRate", rate, rateError, rate, rate});
    return result;
}

std::vector<PlayerModel> Fit::Moved(const std::vector<PlayerModel>& models, const PlayerModel& base,
                                    const PlayerModel& fitted) {
    std::vector<PlayerModel> moved = models;
    for (PlayerModel& m : moved)
        for (const Field& f : Fields()) {
            if (m.name == base.name) {
                m.*f.member = fitted.*f.member;
                continue;
            }
            const float from = base.*f.member;
            // A base value of 0 gives no ratio, so the other models keep their own value there.
            if (from > 0) m.*f.member *= (fitted.*f.member) / from;
        }
    return moved;
}

std::string Fit::Describe(const Result& result, const PlayerModel& base) {
    std::string out;
    char line[200];
    std::snprintf(line, sizeof line,
                  "%d plays, %d pairs found, %d searches (%d after the hint began), %d wrong picks, %d picks "
                  "timed\n\n",
                  result.plays, result.finds, result.searches, result.censored, result.wrongs, result.gaps);
    out += line;
    std::snprintf(line, sizeof line, "%-14s %9s %9s %9s %7s\n", "parameter", "model", "fitted", "+-",
                  "ratio");
    out += line;
    for (const Estimate& e : result.estimates) {
        // An estimate whose name is not in the table has no model value; it is shown as 0 with a
        // ratio of 0.00x, as is a field that is 0 in the model.
        float PlayerModel::*member = nullptr;
        for (const Field& f : Fields())
            if (e.name == f.name) member = f.member;
        const double was = member ? static_cast<double>(base.*member) : 0;
        std::snprintf(line, sizeof line, "%-14s %9.4f %9.4f %9.4f %6.2fx", e.name.c_str(), was, e.value,
                      e.error, was > 0 ? e.value / was : 0.0);
        out += line;
        // Run gives only weber a low and a high of its own, so only its row can carry this note.
        if (e.low != e.high) {
            std::snprintf(line, sizeof line, "   (fits as well from %.2f to %.2f)", e.low, e.high);
            out += line;
        }
        out += "\n";
    }
    out += "kept from the model: hintNotice, hintReaction, bombBelow and the boosters\n";
    return out;
}

}  // namespace LevelSim
