/*
 * Forwards the static settings calls to one process-wide store, which starts in memory and can be
 * replaced through useStore. Typed reads share one template that decides when the fallback
 * applies. Before exit, a last flush reports what is still unsaved.
 */
#include "platform/engine/prefs/Prefs.h"

#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/MemoryPrefsStore.h"

namespace engine {

namespace {
// Built on first use, so a call made during static initialisation already finds a store.
std::unique_ptr<PrefsStore>& current() {
    static std::unique_ptr<PrefsStore> s = std::make_unique<MemoryPrefsStore>();
    return s;
}
template <typename T>
T read(const std::string& key, const T& fallback) {
    auto v = current()->get(key);
    if (!v) return fallback;
    // Types are not converted: after setInt(key, 5), getFloat gives its fallback, not 5.0.
    if (auto* p = std::get_if<T>(&*v)) return *p;
    return fallback;
}
}  // namespace

int Prefs::getInt(const std::string& key, int fallback) { return read<int>(key, fallback); }
float Prefs::getFloat(const std::string& key, float fallback) { return read<float>(key, fallback); }
std::string Prefs::getString(const std::string& key, const std::string& fallback) {
    return read<std::string>(key, fallback);
}
void Prefs::setInt(const std::string& key, int value) { current()->set(key, value); }
void Prefs::setFloat(const std::string& key, float value) { current()->set(key, value); }
void Prefs::setString(const std::string& key, const std::string& value) { current()->set(key, value); }
bool Prefs::hasKey(const std::string& key) { return current()->get(key).has_value(); }
void Prefs::deleteKey(const std::string& key) { current()->remove(key); }
void Prefs::deleteAll() { current()->clear(); }

void Prefs::useStore(std::unique_ptr<PrefsStore> store) {
    // Null selects a new, empty in-memory store, so current() can be dereferenced unchecked. The
    // old store is destroyed here, which ends references obtained from store().
    current() = store ? std::move(store) : std::make_unique<MemoryPrefsStore>();
}
PrefsStore& Prefs::store() { return *current(); }

std::size_t Prefs::saveBeforeExit() {
    std::size_t unsaved = current()->flush();
    if (unsaved > 0) Log::error(unsavedLine(unsaved));
    return unsaved;
}

std::string Prefs::unsavedLine(std::size_t count) {
    return count == 1 ? std::string("Stored settings: 1 value was not saved and is lost")
                      : "Stored settings: " + std::to_string(count) + " values were not saved and are lost";
}

}  // namespace engine
