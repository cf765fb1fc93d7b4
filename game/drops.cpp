#include "game/drops.h"
#include "game/state.h"

PowerUpItem powerUpItem{};
std::array<Coin, DroppedCoinCount> droppedCoins{};
std::array<std::array<Coin, 30>, 3> stageCoins{};

void ResetPowerUpItem(bool everything) {
    int32_t poweredUp = powerUpItem.poweredUp;
    int32_t dropCount = powerUpItem.dropCount;
    powerUpItem = PowerUpItem{ParkX, ParkY, 0, 0, 0, 0, 0};
    if (!everything) {
        powerUpItem.poweredUp = poweredUp;
        powerUpItem.dropCount = dropCount;
    }
}

void ResetCoins(Coin* coins, int count) {
    for (int i = 0; i < count; ++i)
        coins[i] = Coin{ParkX, ParkY, 0, 0, 0, 0, 0};
}
