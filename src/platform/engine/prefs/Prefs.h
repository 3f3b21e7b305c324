#pragma once
// Stored settings: integers, floats and strings by key. Reading an absent key, or one stored with another
// type, gives 0, 0.0 or "" (or the given default). Every write is durable when it returns; a write the
// store cannot save is logged at error level and kept in memory (see SqlitePrefsStore).

#include <memory>
#include <string>

#include "platform/engine/prefs/PrefsStore.h"

namespace engine {

class Prefs {
public:
    static int getInt(const std::string& key, int fallback = 0);
    static float getFloat(const std::string& key, float fallback = 0.0f);
    static std::string getString(const std::string& key, const std::string& fallback = "");
    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void setString(const std::string& key, const std::string& value);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    static void deleteAll();

    // The store in use; an in-memory store until the application opens its persistent one.
    static void useStore(std::unique_ptr<PrefsStore> store);
    static PrefsStore& store();
};

}  // namespace engine
