// A dictionary from key to entry of the saved progress, in the order the
// entries were added. The entries are shared with the record that made the
// dictionary, so changing an entry found here changes the record, even after
// the dictionary itself is gone.
//
// Adding a key that is already present is refused: a record with one key twice
// could not be told apart from a broken save.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace App::Entity {

template <class T>
class EntryDictionary {
  public:
    using Item = std::pair<std::string, std::shared_ptr<T>>;

    // Throws std::invalid_argument naming the key when it is already present.
    void Add(const std::string& key, std::shared_ptr<T> entry) {
        if (_index.count(key)) throw std::invalid_argument("the key \"" + key + "\" is present twice");
        _index.emplace(key, _items.size());
        _items.emplace_back(key, std::move(entry));
    }
    // The entry of `key`, or nullptr.
    T* Find(const std::string& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : _items[it->second].second.get();
    }
    std::shared_ptr<T> Shared(const std::string& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : _items[it->second].second;
    }
    bool ContainsKey(const std::string& key) const { return _index.count(key) > 0; }
    // The entry of `key`; throws std::out_of_range naming a missing key.
    T& operator[](const std::string& key) const {
        if (T* entry = Find(key)) return *entry;
        throw std::out_of_range("no entry with the key \"" + key + "\"");
    }
    size_t Count() const { return _items.size(); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

  private:
    std::vector<Item> _items;
    std::unordered_map<std::string, size_t> _index;
};

}  // namespace App::Entity
