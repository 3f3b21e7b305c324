// The game's hooks in the character kit's gun: the ammunition display, the empty-magazine fail of the sniper
// levels, the link to an enemy vehicle and the following-camera bullet for "HitBox" shots.

#include "game/combat/EnemyShoot.h"
#include "game/scene/GameManager1.h"
#include "game/scene/RunReport.h"
#include "game/state/GlobalScripts.h"
#include "game/state/LevelNumbers.h"
#include "platform/engine/log/Log.h"
#include "platform/kits/character/Bullet.h"
#include "platform/kits/character/Gun.h"

namespace kits {

void Gun::setbullets() {
    // A gun outside the game scene (the showroom) has no display to tell.
    if (!GameManager1::instance) return;
    GameManager1::instance->RemianingBullets = loaded;
    GameManager1::instance->updatebulets();
}

void Gun::ConsumeBullet() {
    loaded -= 1;
    GameManager1& gm = *GameManager1::instance;
    gm.RemianingBullets = loaded;
    gm.updatebulets();
    const int level = GlobalScripts::CurrLevelIndex;
    if (loaded == 0 && level >= LevelNumbers::First && level <= LevelNumbers::LastSniperLevel) {
        RunReport::magazineRanDry = true;  // the fail screen says why
        gm.fail(2);
    }
    if (enemy && enemy->compareTag("Car")) {
        engine::Log::normal("car" + enemy->name());
        EnemyShoot::checkDeath = true;
        engine::Ref<EnemyShoot> shooter(enemy->getComponent<EnemyShoot>());
        shooter->dead();
        engine::Log::normal("firing");
    }
}

void Gun::ChooseShotBullet(engine::GameObject* struck) {
    if (!bullet || !FollowCam_Bullet) return;
    if (struck && struck->name() == "HitBox") {
        bullet = FollowCam_Bullet;
        engine::Log::normal("HitBox shot");
    } else {
        bullet = SimpleBullet_;
    }
}

}  // namespace kits
