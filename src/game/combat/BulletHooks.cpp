// The game's hooks in the character kit's bullet: a following-camera bullet slows the whole game to a tenth and
// takes over from the robot's camera while it flies.

#include "game/scene/GameManager1.h"
#include "game/state/SceneObjects.h"
#include "platform/engine/time/Time.h"
#include "platform/kits/character/Bullet.h"

using sceneobjects::entry;

namespace kits {

void Bullet::activated() {
    if (!Cam_follow) return;
    engine::Time::setTimeScale(0.1f);
    sceneobjects::hide(entry(GameManager1::instance->cameras, 0));
}

void Bullet::deactivated() {
    if (!Cam_follow) return;
    engine::Time::setTimeScale(1);
    sceneobjects::show(entry(GameManager1::instance->cameras, 0));
}

void Bullet::OnDistroy() { deactivated(); }

}  // namespace kits
