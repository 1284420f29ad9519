// Reading a level folder and writing thresholds back.
#include "tools/levelsim/LevelFiles.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "game/entity/LevelCheck.h"

namespace LevelSim {

namespace {

// Loads a folder of level files as checked, sorted levels, and rewrites the star thresholds of a
// single file. Both directions read through ReadText, in binary mode so that line ends arrive
// unchanged, and both pass the text to LevelCheck::Parse. WriteStars edits the text itself instead
// of writing the level out anew, which leaves the layout and the other fields alone.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::vector<LevelFile> LevelFiles::Load(const std::filesystem::path& folder) {
    // With an error code a missing folder simply counts as no directory, so the message below is
    // thrown instead of a filesystem error.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw std::runtime_error(folder.string() + ": not a folder of level files");
    std::vector<LevelFile> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Subfolders aren't entered, and the extension must match in case.
        if (entry.path().extension() != ".json") continue;
        const std::string text = ReadText(entry.path());
        files.push_back({entry.path(), App::Entity::LevelCheck::Parse(text, entry.path().string())});
    }
    if (files.empty()) throw std::runtime_error(folder.string() + ": holds no level file (*.json)");
    // A directory is listed in no particular order.
    std::sort(files.begin(), files.end(),
              [](const LevelFile& a, const LevelFile& b) { return a.level.Id() < b.level.Id(); });
    return files;
}

void LevelFiles::WriteStars(const std::filesystem::path& file, const std::vector<int>& stars) {
    const std::string text = ReadText(file);
    // The class [^\]] also matches line breaks, so an array spread over several lines is found.
    // Only the first match is replaced.
    static const std::regex array(R"("stars"\s*:\s*\[[^\]]*\])");
    std::smatch found;
    if (!std::regex_search(text, found, array))
        throw std::runtime_error(file.string() + ": has no \"stars\" array to replace");
    std::string replacement = "\"stars\": [";
    for (size_t i = 0; i < stars.size(); ++i) replacement += (i ? ", " : "") + std::to_string(stars[i]);
    replacement += "]";
    const std::string changed = found.prefix().str() + replacement + found.suffix().str();
    // The new text must still be the same level with the new thresholds.
    App::Entity::Level level = App::Entity::LevelCheck::Parse(changed, file.string());
    // Checked before the file is opened for writing, since opening truncates it; a failure up to
    // here leaves the old file whole.
    if (level.stars != stars) throw std::runtime_error(file.string() + ": the thresholds did not take");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << changed;
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

}  // namespace LevelSim
