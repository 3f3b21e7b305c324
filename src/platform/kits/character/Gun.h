#pragma once
// The character kit's gun: aims along its muzzle, fires at its rate while its rig's fire button is held (or when
// `fire()` is called), keeps a loaded count and a reserve, reloads, and for each shot casts a ray, records the
// hit and spawns its bullet template aimed at the hit point (no template: the hit is delivered at once).
//
// The game's additions: the fields `enemy`, `FollowCam_Bullet` and `SimpleBullet`, and the hooks `setbullets`,
// `ConsumeBullet` and `ChooseShotBullet`, defined by the game's combat code (game/combat/GunHooks.cpp).

#include <string>
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/engine/render/Camera.h"
#include "platform/kits/character/Bullet.h"
#include "platform/kits/character/CharacterHit.h"
#include "platform/kits/touch/TouchControlRig.h"

namespace kits {

class Gun : public engine::Component {
public:
    engine::Ref<engine::GameObject> muzzle;  // where shots start and which way they go; the gun's own object when unset
    float fireRate = 4;                      // shots per second
    int loaded = 10;
    int magazineSize = 10;
    int reserve = 30;
    float reloadTime = 1.5f;  // seconds of game time
    float damage = 25;
    float range = 200;
    engine::Ref<Bullet> bullet;               // the bullet template a shot spawns; may be empty
    engine::Ref<TouchControlRig> rig;         // the player's controls; none for a gun fired by code
    float pitchSpeed = 60;  // degrees per second at full look, up and down (without a sight)
    // The camera the player aims through: when set, the muzzle follows the point under the screen's centre (the
    // first thing the camera's centre ray meets beyond the shooter) instead of tilting by itself, so a shot
    // goes where the crosshair is.
    engine::Ref<engine::Camera> sight;
    // How far a shot the player aims may stray from the crosshair: a cone of `spread` degrees (half-angle),
    // widened by `kick` degrees a shot that wears off at `kickRecovery` degrees a second, up to `maxSpread`.
    // Shots aimed by code go true.
    float spread = 0;
    float kick = 0;
    float kickRecovery = 4;
    float maxSpread = 10;
    // Set by what steadies the gun (a scope): the cone is this share of its width.
    float spreadScale = 1;
    std::string fireButton = "fire";
    std::string reloadButton = "reload";
    engine::Ref<engine::GameObject> enemy;    // an enemy vehicle told of every shot
    engine::Ref<Bullet> FollowCam_Bullet;     // bullet with a following camera for shots that strike a "HitBox"
    // Sounds, heard where the gun is (optional): each shot, a reload starting, a pull on an empty magazine, and
    // where a shot strikes (handed to the bullet when its template has none of its own).
    engine::Ref<engine::AudioClip> shotSound;
    engine::Ref<engine::AudioClip> reloadSound;
    engine::Ref<engine::AudioClip> emptySound;
    engine::Ref<engine::AudioClip> impactSound;

    // The last shot's ray result.
    struct ShotRecord {
        bool struck = false;
        engine::Ref<engine::GameObject> target;
        engine::Vec3 point;
        float distance = 0;
    };
    const ShotRecord& lastShot() const { return lastShot_; }
    int shotsFired() const { return shotsFired_; }
    // The cone a shot aimed by the player strays within now, degrees.
    float currentSpread() const;
    bool reloading() const { return reloadDue_ >= 0; }
    Bullet* SimpleBullet() const { return SimpleBullet_.get(); }

    // Turns the muzzle toward a point, or toward the middle of an object's collider (its position without one).
    // With a sight, that aim holds over the crosshair's until the player's look moves.
    void aimAt(engine::Vec3 point);
    void aimAtObject(engine::GameObject* target);
    // One firing step; false when the gun cannot fire now (rate, reloading, empty magazine).
    bool fire();
    void reload();
    // The point under the sight's centre (the far end of the range when the ray meets nothing).
    engine::Vec3 sightPoint() const;

    void setbullets();
    void ConsumeBullet();
    void ChooseShotBullet(engine::GameObject* struck);

    void start() override;
    void onEnable() override;
    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    void aimMuzzle(engine::Vec3 point);
    float kickLeft() const;
    mutable std::vector<engine::RaycastHit> hits_;  // of the last ray, kept so a frame allocates nothing
    engine::Ref<Bullet> SimpleBullet_;
    bool aimedByCode_ = false;
    ShotRecord lastShot_;
    float pitch_ = 0;
    double nextShotAt_ = 0;
    double reloadDue_ = -1;
    int shotsFired_ = 0;
    float kickNow_ = 0;
    double kickAt_ = 0;
};

}  // namespace kits
