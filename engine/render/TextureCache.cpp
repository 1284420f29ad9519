// Least-recently-used texture cache with protection of the current frame.
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <atomic>

namespace engine {

namespace {
// Generations are unique across caches, so a handle never passes for one of another cache.
std::atomic<unsigned long long> g_generations{1};
}  // namespace

TextureCache::TextureCache(size_t maxBytes, size_t maxEntries)
    : _maxBytes(maxBytes), _maxEntries(maxEntries), _generation(g_generations++) {}

void TextureCache::Dropped() {
    _generation = g_generations++;
}

TextureCache::~TextureCache() {
    Clear();
}

const Texture* TextureCache::Find(const std::string& key, unsigned long long frame, Handle* handle) {
    auto it = _entries.find(key);
    if (it == _entries.end()) return nullptr;
    Entry& e = it->second;
    e.lastFrame = frame;
    _lru.splice(_lru.begin(), _lru, e.lru);
    if (handle) *handle = {&e, _generation, &e.texture};
    return &e.texture;
}

const Texture* TextureCache::Touch(const Handle& handle, unsigned long long frame) {
    if (!handle.entry || handle.generation != _generation) return nullptr;
    // Entries live in the map's own nodes, which stay put while the entry lives.
    auto& e = *static_cast<Entry*>(const_cast<void*>(handle.entry));
    e.lastFrame = frame;
    _lru.splice(_lru.begin(), _lru, e.lru);
    return &e.texture;
}

const Texture* TextureCache::Put(const std::string& key, Texture texture, bool owned,
                                 unsigned long long frame) {
    if (auto it = _entries.find(key); it != _entries.end()) {
        Dropped();
        Release(it->second);
        _lru.erase(it->second.lru);
        _entries.erase(it);
    }
    _lru.push_front(key);
    Entry& e = _entries[key];
    e.texture = texture;
    e.owned = owned;
    e.bytes = owned ? static_cast<size_t>(texture.w) * static_cast<size_t>(texture.h) * 4 : 0;
    e.lastFrame = frame;
    e.lru = _lru.begin();
    _bytes += e.bytes;
    return &e.texture;
}

void TextureCache::Trim(unsigned long long currentFrame) {
    while (!_lru.empty() && (_bytes > _maxBytes || _entries.size() > _maxEntries)) {
        auto it = _entries.find(_lru.back());
        // The list is in order of use: if the oldest was used this frame, all were.
        if (it->second.lastFrame >= currentFrame) break;
        Dropped();
        Release(it->second);
        _entries.erase(it);
        _lru.pop_back();
    }
}

void TextureCache::Remove(const std::string& key) {
    auto it = _entries.find(key);
    if (it == _entries.end()) return;
    Dropped();
    Release(it->second);
    _lru.erase(it->second.lru);
    _entries.erase(it);
}

void TextureCache::Clear() {
    Dropped();
    for (auto& [key, e] : _entries) Release(e);
    _entries.clear();
    _lru.clear();
    _bytes = 0;
}

void TextureCache::Release(Entry& e) {
    if (e.owned && e.texture.tex) SDL_DestroyTexture(e.texture.tex);
    e.texture.tex = nullptr;
    _bytes -= e.bytes;
    e.bytes = 0;
}

}  // namespace engine
