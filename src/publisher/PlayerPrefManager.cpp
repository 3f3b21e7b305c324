/*
 * Keeps three running totals in the stored settings and offers them through one component. The Set
 * methods go through add, which reads a total, adds to it and writes it back, and the Get methods
 * read the same keys, so no total is cached here. Instance() finds the component on demand, while
 * awake claims the slot or removes a duplicate.
 */
#include "publisher/PlayerPrefManager.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/sdk/LayerLog.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/world/World.h"

namespace {
// The amount is added, not assigned: with 100 coins stored, SetGameCoins(25) leaves 125, and a
// negative amount lowers the total.
void add(const char* key, int amount) { engine::Prefs::setInt(key, engine::Prefs::getInt(key) + amount); }
}  // namespace

PlayerPrefManager* PlayerPrefManager::Instance() {
    if (!_instance) {
        engine::World* world = engine::World::current();
        // Covers a call made before awake has claimed the slot; the answer is null when there is
        // no current world.
        _instance = world ? world->findObjectOfType<PlayerPrefManager>() : nullptr;
    }
    return _instance.get();
}

void PlayerPrefManager::awake() {
    if (!_instance) {
        _instance = this;
    } else if (_instance.get() != this) {
        // The first component keeps the slot; a later one takes its whole object with it.
        engine::destroy(gameObject());
    }
}

void PlayerPrefManager::start() { PlomaraAdSdk::LayerLog::normal("initialized PlayerPrefManager"); }

void PlayerPrefManager::SetGameCoins(int coins) { add("Coins", coins); }
void PlayerPrefManager::SetGameDiamonds(int diamond) { add("Diamonds", diamond); }
void PlayerPrefManager::SetGameGems(int Gems) { add("Gems", Gems); }

void PlayerPrefManager::SetGameReward(int coins, int diamond, int Gems) {
    SetGameCoins(coins);
    SetGameDiamonds(diamond);
    SetGameGems(Gems);
}

int PlayerPrefManager::GetGameCoins() { return engine::Prefs::getInt("Coins"); }
int PlayerPrefManager::GetGameDiamonds() { return engine::Prefs::getInt("Diamonds"); }
int PlayerPrefManager::GetGameGems() { return engine::Prefs::getInt("Gems"); }

void PlayerPrefManager::resetForTests() { _instance.reset(); }

namespace {
PlayerPrefManager* instanceValue() { return PlayerPrefManager::Instance(); }
}  // namespace

TF_COMPONENT(PlayerPrefManager, [](auto& c) {
    c.method("SetGameCoins", &PlayerPrefManager::SetGameCoins);
    c.method("SetGameDiamonds", &PlayerPrefManager::SetGameDiamonds);
    c.method("SetGameGems", &PlayerPrefManager::SetGameGems);
    c.method("SetGameReward", &PlayerPrefManager::SetGameReward);
    c.method("GetGameCoins", &PlayerPrefManager::GetGameCoins);
    c.method("GetGameDiamonds", &PlayerPrefManager::GetGameDiamonds);
    c.method("GetGameGems", &PlayerPrefManager::GetGameGems);
});

TF_STATICS("PlayerPrefManager", [](engine::StaticClassBuilder& s) { s.property("Instance", &instanceValue); });
