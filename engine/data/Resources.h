// The game's content files, addressed by path inside the assets folder of the
// current engine (`EngineOptions::assetsDir`).
//
// Text resources are named without their extension, as the game's code names
// them ("level", "Levels/3", "Achievement/search_time"): a name is looked up
// as `<name>.json`, then `<name>.txt`, then as the exact file name. Sprites,
// fonts and other raw files are named with their extension.
//
// Every path stays inside the assets folder: an absolute path, a ".."
// component, or a link that leads out of the folder is refused (the call
// finds nothing and says why on stderr), so a name that comes from a file or
// the command line cannot read anything else on the machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextResource {
    std::string name;  // the file's stem: "3" for "Levels/3.json"
    std::string path;  // the resource path without extension: "Levels/3"
    std::string text;
};

class Resources {
  public:
    // The assets folder: the current engine's, or the build's own when no
    // engine runs.
    static std::filesystem::path Root();
    // The file or folder a resource path names, or nullopt (with a message on
    // stderr) when the path is refused. The file need not exist. An empty path
    // names the assets folder itself.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);
    // Whether `LoadText(path)` or `LoadBytes(path)` would find a file.
    static bool Exists(std::string_view path);
    // The text of `<path>.json`, `<path>.txt` or `<path>`, the first that
    // exists; a leading UTF-8 byte order mark is dropped.
    static std::optional<std::string> LoadText(std::string_view path);
    // Every `.json` and `.txt` file directly inside the folder, sorted by name
    // (then by file name, so "a.json" comes before "a.txt"). A missing folder gives
    // an empty list.
    static std::vector<TextResource> LoadAllTexts(std::string_view folder);
    // The bytes of a file named with its extension.
    static std::optional<std::string> LoadBytes(std::string_view pathWithExtension);
};

}  // namespace engine
