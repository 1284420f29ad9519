// The stored progress decoder's target.
#include "engine/data/Json.h"
#include "fuzz/targets/FuzzTargets.h"
#include "game/entity/UserProgress.h"
#include "game/services/DataProvider.h"
#include "game/tools/AES.h"

namespace fuzz {

namespace {

using App::Entity::UserProgress;

// A record read without error is one our writer could have made.
std::string CheckRecord(const UserProgress& progress) {
    if (progress.Ruby() < 0) return "a negative balance";
    const auto levels = progress.UserLevels();
    const auto boosters = progress.UserBoosters();
    const auto achievements = progress.UserAchievements();
    if (levels.Count() > UserProgress::MaxEntries || boosters.Count() > UserProgress::MaxEntries ||
        achievements.Count() > UserProgress::MaxEntries)
        return "more entries than a record may hold";
    for (const auto& [key, level] : levels)
        if (level->score < 0 || key.size() > UserProgress::MaxKeyLength) return "a level entry out of bounds";
    for (const auto& [key, booster] : boosters)
        if (booster->count < 0) return "a negative stock";
    for (const auto& [key, a] : achievements)
        if (a->reward < 0 || a->reward > a->level) return "tiers out of order";
    const std::string written = progress.ToJson();
    if (UserProgress::FromJson(written).ToJson() != written) return "does not read back: " + written;
    return "";
}

// Reads `text` the way `read` does; only the decoder's own errors may escape.
template <class Read>
std::string Guarded(Read read, bool& accepted) {
    accepted = false;
    try {
        const UserProgress progress = read();
        accepted = true;
        return CheckRecord(progress);
    } catch (const engine::JsonError& e) {
        return CheckPrintable(e.what());
    } catch (const App::Tools::AES::Error& e) {
        return CheckPrintable(e.what());
    } catch (const std::exception& e) {
        return std::string("an exception the decoder does not declare: ") + e.what();
    }
}

}  // namespace

std::string Progress(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return "";
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    bool accepted = false;
    switch (data[0] % 3) {
        case 0:  // the decrypted text
            return Guarded([&] { return UserProgress::FromJson(rest); }, accepted);
        case 1:  // a stored value
            return Guarded([&] { return App::Services::DataProvider::DecodeProgress(rest); }, accepted);
        default: {  // a text saved with the password and read back through the decoder
            bool plain = false;
            std::string problem = Guarded([&] { return UserProgress::FromJson(rest); }, plain);
            if (!problem.empty()) return problem;
            // The zero padding cannot tell trailing NULs from padding.
            if (!rest.empty() && rest.back() == '\0') return "";
            const std::string stored = App::Tools::AES::Encrypt(rest, UserProgress::password);
            problem = Guarded([&] { return App::Services::DataProvider::DecodeProgress(stored); }, accepted);
            if (!problem.empty()) return problem;
            if (accepted != plain) return "the decoder and the reader disagree on a saved text";
            return "";
        }
    }
}

}  // namespace fuzz
