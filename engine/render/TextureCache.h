// A bounded cache of textures by key, dropping the least recently used.
// Entries used in the current frame are never dropped, so a texture pointer
// handed out during a frame stays good until that frame has been presented.
// Pointers to entries are stable while the entry lives.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
  public:
    // A held entry: good while no entry of the cache has been dropped or
    // replaced since it was taken (the generation tells), which saves the
    // lookup by key of a texture drawn every frame.
    struct Handle {
        const void* entry = nullptr;
        unsigned long long generation = 0;
        const Texture* texture = nullptr;
    };

    TextureCache(size_t maxBytes, size_t maxEntries);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The entry for `key`, marked as used in `frame`, or null; `handle`
    // (when given) is set to hold it.
    const Texture* Find(const std::string& key, unsigned long long frame, Handle* handle = nullptr);
    // The texture of a held entry, marked as used in `frame`, or null when
    // the handle is no longer good.
    const Texture* Touch(const Handle& handle, unsigned long long frame);
    // Stores a texture (owned ones are destroyed when dropped; a shared one,
    // such as a placeholder, is not) and marks it used in `frame`.
    const Texture* Put(const std::string& key, Texture texture, bool owned, unsigned long long frame);
    // Drops the least recently used entries until the cache is within its
    // bounds, keeping every entry used in `currentFrame`.
    void Trim(unsigned long long currentFrame);
    // Drops the entry for `key`, if there is one.
    void Remove(const std::string& key);
    void Clear();

    size_t Size() const { return _entries.size(); }
    size_t Bytes() const { return _bytes; }

  private:
    struct Entry {
        Texture texture;
        bool owned = true;
        size_t bytes = 0;
        unsigned long long lastFrame = 0;
        std::list<std::string>::iterator lru;
    };
    void Release(Entry& e);

    void Dropped();

    size_t _maxBytes, _maxEntries;
    unsigned long long _generation;
    size_t _bytes = 0;
    std::unordered_map<std::string, Entry> _entries;
    std::list<std::string> _lru;  // most recent first
};

// What a drawer keeps of the sprite it asks for every frame (Renderer::Sprite
// with a handle): the path and size of the last answer and the entry holding it.
struct SpriteHandle {
    std::string path;
    int w = 0, h = 0;
    TextureCache::Handle held;
};

// What a drawer keeps of the text it asks for every frame (Renderer::Text
// with a handle): the version of its text (which the drawer counts up when
// the text changes), the style and wrap of the last answer, and the entry
// holding it, so that a text that stays the same is not looked up by its
// characters again.
struct TextHandle {
    unsigned long long version = 0;
    int sizePx = 0, wrap = -1, align = -1;
    bool bold = false;
    TextureCache::Handle held;
};

}  // namespace engine
