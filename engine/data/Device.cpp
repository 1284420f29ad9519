// The device identifier (made once, then kept in the store), the system
// language from the locale environment, and the local clock.
#include "engine/data/Device.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <random>

#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"

namespace engine {

namespace {

constexpr const char* kDeviceIdKey = "engine.device_id";

std::mutex g_nowMutex;
std::optional<DateTime> g_nowOverride;

// Drawn from the system's entropy, never from the game's seeded sources: two
// installations started with the same --seed must still differ.
std::string NewIdentifier() {
    std::random_device entropy;
    const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t word = entropy();
        for (int j = 0; j < 8; ++j, word >>= 4) id += digits[word & 0xf];
    }
    return id;
}

bool IsIdentifier(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// "ru_RU.UTF-8" -> "ru"; "C", "POSIX", "" and anything that is not two or
// three letters -> "".
std::string LanguageOf(std::string value) {
    if (auto cut = value.find_first_of("_.@-"); cut != std::string::npos) value.resize(cut);
    if (value.size() < 2 || value.size() > 3) return "";
    for (char& c : value) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c < 'a' || c > 'z') return "";
    }
    return value;
}

// LANGUAGE holds a list of preferences ("ru:en"); the others one locale.
std::string FirstLanguageOf(const std::string& list) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string language = LanguageOf(list.substr(start, end - start));
        if (!language.empty()) return language;
        start = end + 1;
    }
    return "";
}

}  // namespace

std::string Device::UniqueIdentifier() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        static const std::string processId = NewIdentifier();
        return processId;
    }
    KeyValueStore& store = engine->Get<KeyValueStore>();
    std::string id = store.GetString(kDeviceIdKey);
    if (IsIdentifier(id)) return id;
    if (store.HasKey(kDeviceIdKey))
        std::cerr << "device: the stored identifier is not 32 hex digits; making a new one\n";
    id = NewIdentifier();
    store.SetString(kDeviceIdKey, id);
    return id;
}

std::string Device::SystemLanguage() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value) continue;
        std::string language = FirstLanguageOf(value);
        if (!language.empty()) return language;
    }
    return "en";
}

DateTime Device::LocalNow() {
    {
        std::lock_guard lock(g_nowMutex);
        if (g_nowOverride) return *g_nowOverride;
    }
    auto now = std::chrono::system_clock::now();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    return DateTime::FromEpochSeconds(seconds);
}

void Device::SetNowOverride(std::optional<DateTime> now) {
    std::lock_guard lock(g_nowMutex);
    g_nowOverride = now;
}

}  // namespace engine
