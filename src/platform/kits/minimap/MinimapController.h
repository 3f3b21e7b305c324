#pragma once
// The minimap: a heading-up radar drawn inside the object's own RectTransform. The followed player sits at the
// centre as an arrow pointing up (the way the player, and the camera behind them, faces); every living enemy
// within `range` metres is a dot placed by its ground offset (x, z) from the player, turned into the player's
// frame, over a faint ring at half the range. Enemies further out sit on the box's edge, smaller and fainter,
// so the way to the rest of a mission's targets always shows. An "N" on the rim keeps the compass.
//
// Each kind of marker differs in shape as well as colour, so a player who cannot tell red from orange or green
// still reads the map: zombies are round dots, vehicles diamonds, the current objectives (the shown children
// of `objectiveMarkers`) stars.
//
// Heading-up because the camera follows behind the player: up on the map is forward on the screen, and the
// player's marker never has to turn (UI images are drawn upright).
//
// The markers are child objects with a RectTransform and an Image, made the first time they are needed and
// then reused: a steady frame makes no objects. They carry no tag and catch no pointer.

#include <string>
#include <vector>

#include "platform/engine/core/GameObject.h"

namespace engine {
class RectTransform;
class Sprite;
}

namespace kits {

class MinimapController : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;

    // The sprite each kind of marker is drawn with.
    static const engine::Sprite* enemySprite();
    static const engine::Sprite* vehicleSprite();
    static const engine::Sprite* objectiveSprite();

    // Ground metres from the player to the nearest edge of the box.
    float range = 60;
    // Targets beyond range: on the edge in their direction (true) or not shown.
    bool showDistantAtEdge = true;
    std::string enemyTag = "Enemy";
    std::string vehicleTag = "Car";  // empty: no vehicle markers
    // The objectives' places: every child of this object that is shown is a current objective (none: no
    // objective markers).
    engine::Ref<engine::GameObject> objectiveMarkers;

    engine::Color playerColor{0.45f, 0.78f, 1.0f, 1};
    engine::Color enemyColor{1.0f, 0.22f, 0.18f, 1};
    engine::Color vehicleColor{1.0f, 0.62f, 0.1f, 1};
    engine::Color objectiveColor{0.94f, 0.89f, 0.26f, 1};
    engine::Color northColor{1, 1, 1, 0.75f};
    engine::Color ringColor{1, 1, 1, 0.2f};  // the ring at half the range
    float playerSize = 24;     // canvas units
    float blipSize = 11;       // canvas units
    float objectiveSize = 16;  // canvas units
    float edgeBlipScale = 0.75f;  // size of a marker on the edge, as a fraction of blipSize
    float edgeBlipAlpha = 0.7f;  // its opacity, as a fraction of its colour's

    void setPlayer(engine::GameObject* go) { player = go; }

    // The layer holding the target markers (null before the first frame).
    engine::GameObject* blipLayer() const { return layer_.get(); }
    engine::GameObject* playerMarker() const { return playerMarker_.get(); }
    engine::GameObject* northMarker() const { return north_.get(); }
    engine::GameObject* ringMarker() const { return ring_.get(); }

    void start() override;
    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    engine::GameObject* makeChild(engine::GameObject& parent, const char* name, float size);
    void buildMarkers();
    // Where a map point (metres, x right, y forward) lands in the box, or false when it is hidden.
    bool place(float mx, float my, float halfW, float halfH, float inset, engine::Vec2& at, bool& atEdge) const;
    enum class Mark { Enemy, Vehicle, Objective };
    void showBlip(std::size_t index, engine::Vec2 at, float size, engine::Color color, Mark mark);
    // A marker for the target at `where`, when it falls in the box (or on its edge).
    void showTarget(engine::Vec3 where, Mark mark, engine::Color color, float size, engine::Vec3 from, float fx,
                    float fz, float halfW, float halfH, std::size_t& used);
    void showTargets(const std::string& tag, Mark mark, engine::Color color, engine::Vec3 from, float fx, float fz,
                     float halfW, float halfH, std::size_t& used);

    engine::Ref<engine::GameObject> ring_, layer_, playerMarker_, north_;
    std::vector<engine::Ref<engine::GameObject>> pool_;
    std::vector<engine::GameObject*> tagged_;  // kept: a frame allocates nothing
    // The last ground heading seen (unit x, z), kept while the player points straight up or down.
    float headingX_ = 0, headingZ_ = 1;
};

}  // namespace kits
