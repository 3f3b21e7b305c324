#pragma once
// Stored settings: integers, floats and strings by key. Reading an absent key, or one stored with another
// type, gives 0, 0.0 or "" (or the given default). Every write is durable when it returns; a write the
// store cannot save is logged at error level and kept in memory (see SqlitePrefsStore), and the programs say at
// exit how many values never reached the disk (saveBeforeExit).

#include <cstddef>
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

    // The last save before a program ends: tries once more to save every unsaved change of the store in use;
    // if some still did not reach the disk, logs one error line naming how many (they are lost with the
    // process). Returns that number.
    static std::size_t saveBeforeExit();
    // That line: "Stored settings: 2 values were not saved and are lost".
    static std::string unsavedLine(std::size_t count);
};

}  // namespace engine
