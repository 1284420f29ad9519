// Content lookup inside the assets folder, and the checks that keep every
// path inside it.
#include "engine/data/Resources.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <system_error>

#include "engine/core/Engine.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

void Refuse(std::string_view path, const std::string& why) {
    std::cerr << "resources: refused \"" << path << "\": " << why << "\n";
}

// Whether `inner` is `outer` or lies below it; both are canonical.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    // Paths are compared component by component, not as strings, so "/g/assets2/x" is not taken to
    // lie in "/g/assets": the mismatch stops at "assets", which is neither the end of `outer` nor
    // empty.
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    // A trailing empty component ("assets/") matches anything.
    return o == outer.end() || (std::next(o) == outer.end() && o->empty());
}

// An empty file gives an empty string; nullopt means it could not be opened (silent) or that
// reading broke off (reported).
std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) {
        std::cerr << "resources: cannot read " << file.string() << "\n";
        return std::nullopt;
    }
    return bytes;
}

// The error_code overload turns a missing or unreachable path into false instead of an exception.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string WithoutBom(std::string text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

// The existing file a text resource names, if any.
std::optional<fs::path> FindText(std::string_view path) {
    if (path.empty()) return std::nullopt;
    // The bare name comes last, so "level.json" is tried as "level.json.json" and "level.json.txt"
    // before it matches itself.
    for (const char* extension : {".json", ".txt", ""}) {
        auto file = Resources::Resolve(std::string(path) + extension);
        // A refusal ends the whole search: if "level.json" is a link leading outside, "level.txt"
        // is not tried.
        if (!file) return std::nullopt;
        if (IsFile(*file)) return file;
    }
    return std::nullopt;
}

}  // namespace

fs::path Resources::Root() {
    Engine* engine = Engine::TryCurrent();
    if (engine && !engine->Options().assetsDir.empty()) return engine->Options().assetsDir;
    return EngineOptions::DefaultAssetsDir();
}

std::optional<fs::path> Resources::Resolve(std::string_view path) {
    // System calls end a path at the first NUL, so the name checked here and the name opened would
    // differ.
    if (path.find('\0') != std::string_view::npos) {
        Refuse(path, "it contains a NUL character");
        return std::nullopt;
    }
    fs::path relative(path);
    // Joining an absolute path with `/` would discard the root, so it is turned away before the
    // join below.
    if (relative.has_root_path()) {
        Refuse(path, "resource paths are relative to the assets folder, not absolute");
        return std::nullopt;
    }
    // Only a whole ".." component counts: "a..b" passes, while "x/../y" is refused although it
    // would stay inside.
    for (const auto& part : relative) {
        if (part == "..") {
            Refuse(path, "a \"..\" component would leave the assets folder");
            return std::nullopt;
        }
    }
    std::error_code ec;
    // The root is made canonical too, because IsWithin compares components and a link in the
    // root's own path would make every file seem outside. The weak form accepts components that do
    // not exist yet.
    fs::path root = fs::weakly_canonical(Root(), ec);
    if (ec) {
        Refuse(path, "the assets folder " + Root().string() + " cannot be read: " + ec.message());
        return std::nullopt;
    }
    // Links inside the folder are followed; the place they end up in must
    // still be inside it.
    fs::path resolved = fs::weakly_canonical(root / relative, ec);
    if (ec) {
        Refuse(path, ec.message());
        return std::nullopt;
    }
    if (!IsWithin(resolved, root)) {
        Refuse(path, "it leads through a link to " + resolved.string() + ", outside the assets folder");
        return std::nullopt;
    }
    return resolved;
}

bool Resources::Exists(std::string_view path) {
    return FindText(path).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = FindText(path);
    if (!file) return std::nullopt;
    auto bytes = ReadFile(*file);
    if (!bytes) return std::nullopt;
    return WithoutBom(std::move(*bytes));
}

std::vector<TextResource> Resources::LoadAllTexts(std::string_view folder) {
    // Sorted by name, then by file name, so that "a.json" comes before "a.txt".
    std::vector<std::pair<std::string, TextResource>> sorted;
    std::vector<TextResource> found;
    auto dir = Resolve(folder);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) return found;
    // "Levels" and "Levels/" both become "Levels/". An empty folder keeps an empty prefix, since a
    // leading "/" would make Resolve refuse each file as absolute.
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (!prefix.empty()) prefix += '/';
    for (const auto& entry : fs::directory_iterator(*dir, ec)) {
        const fs::path& p = entry.path();
        std::string extension = p.extension().string();
        if (extension != ".json" && extension != ".txt") continue;
        std::string name = p.stem().string();
        std::string fileName = p.filename().string();
        // Checked like any other path, so a link out of the folder is skipped.
        auto file = Resolve(prefix + fileName);
        if (!file || !IsFile(*file)) continue;
        auto bytes = ReadFile(*file);
        if (!bytes) continue;
        // "Levels/3.json" is stored as file name "3.json", name "3" and path "Levels/3".
        sorted.push_back({fileName, {name, prefix + name, WithoutBom(std::move(*bytes))}});
    }
    // Directory order is unspecified, hence the sort. Names compare as text, so "10" comes before
    // "2".
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.second.name != b.second.name ? a.second.name < b.second.name : a.first < b.first;
    });
    for (auto& [fileName, resource] : sorted) found.push_back(std::move(resource));
    return found;
}

std::optional<std::string> Resources::LoadBytes(std::string_view pathWithExtension) {
    // An empty path would resolve to the assets folder itself, which is no file.
    if (pathWithExtension.empty()) return std::nullopt;
    auto file = Resolve(pathWithExtension);
    if (!file || !IsFile(*file)) return std::nullopt;
    return ReadFile(*file);
}

}  // namespace engine
