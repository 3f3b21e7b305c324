#pragma once
// Three reward counters in the stored settings ("Coins", "Diamonds", "Gems"), offered to the game; one
// instance per process at a time, reached through Instance().

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

class PlayerPrefManager : public engine::Component {
public:
    static PlayerPrefManager* Instance();

    void awake() override;
    void start() override;

    // Each adds to the stored count.
    void SetGameCoins(int coins);
    void SetGameDiamonds(int diamond);
    void SetGameGems(int Gems);
    void SetGameReward(int coins, int diamond, int Gems);
    int GetGameCoins();
    int GetGameDiamonds();
    int GetGameGems();

    static void resetForTests();

private:
    static inline engine::Ref<PlayerPrefManager> _instance;
};
