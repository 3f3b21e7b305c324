// The minimap through the engine's frame loop: where a target's marker lands for a player's place and heading,
// which targets count as living, the edge for distant ones, the compass mark, and markers reused frame to frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/world/World.h"
#include "platform/kits/character/CharacterHealth.h"
#include "platform/kits/character/CharacterMotor.h"
#include "platform/kits/flight/FlightDamage.h"
#include "platform/kits/minimap/MinimapController.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// One simulated frame at 60 per second. The tests count whole frames, not seconds: a change to a
// target, to the player or to the map's settings is read back only after at least one tick.
constexpr double kFrame = 1.0 / 60;

// What one visible marker looks like, copied out of its components so that a test can compare it
// by value. The position is the anchored one, in canvas units from the centre of the map, with x
// to the right and y up.
struct Shown {
    Vec2 at;
    float size;
    engine::Color color;
};

// Gives each test a fresh scene holding a 180 by 180 map and a player at the origin facing north
// (+z). SetUp runs no frame, so a test has to call frames() before it reads any marker.
class MinimapWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world.resetToEmptyScene();
        GameObject* box = world.createObject("Minimap");
        box->addComponent<engine::RectTransform>()->sizeDelta = {180, 180};
        map = box->addComponent<kits::MinimapController>();
        player = world.createObject("Robot");
        map->setPlayer(player);
    }
    // Markers are read after this has run the world's own tick, so the map is tested through its
    // normal per-frame path and no test calls its update directly.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }
    // Targets are told apart by tag and not by name: every one is called "Zombie", and the tag
    // argument decides how the map treats it.
    GameObject* enemy(Vec3 at, const char* tag = "Enemy") {
        GameObject* go = world.createObject("Zombie");
        go->setTag(tag);
        go->transform().setPosition(at);
        return go;
    }
    // Collects the active markers in the order of the layer's children and skips the hidden ones
    // kept for reuse. Tests index the result, so they rely on markers being handed out in the
    // order the targets were created. A layer that is null gives an empty list. The size is the
    // width alone.
    std::vector<Shown> shown() const {
        std::vector<Shown> out;
        if (!map->blipLayer()) return out;
        for (GameObject* b : map->blipLayer()->children()) {
            if (!b->activeSelf()) continue;
            auto* rt = b->getComponent<engine::RectTransform>();
            out.push_back({rt->anchoredPosition(), rt->sizeDelta.x, b->getComponent<engine::ui::Image>()->color});
        }
        return out;
    }
    // Canvas units per metre with the default range: the inner half box (90 less half a marker) is 60 m.
    float k() const { return (90 - map->blipSize / 2) / map->range; }

    engine::World world;
    // Declared after the world because its initialiser uses the world. Members are destroyed in
    // reverse order, so the systems also go before the world they were installed in.
    std::unique_ptr<engine::StandardSystems> systems = engine::installStandardSystems(world);
    kits::MinimapController* map = nullptr;
    GameObject* player = nullptr;
};

// Compares each axis on its own with a strict limit, by default 0.05 canvas units, which leaves
// room for rounding in the rotation and the scaling.
bool near(Vec2 a, Vec2 b, float eps = 0.05f) { return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps; }

// One placement: where both stand, which way the player faces, and the offset expected in the
// player's own frame. The offset is in metres, so the rows hold for any marker size or range; the
// test multiplies by k() to get canvas units.
struct PlaceRow {
    const char* what;
    Vec3 playerAt;
    float yaw;       // degrees about up
    Vec3 enemyAt;
    Vec2 metres;     // expected: right of the player, ahead of the player
};

}  // namespace

// The offset is turned into the player's frame, not just shifted. With yaw 90 the player's forward
// is +x and its right is -z, so an enemy at (0, 0, 30) has forward 0 and right -30 and lands at
// (-30k, 0). In the last row yaw -90 makes right +z: the offset (0, 0, 40) becomes 40 to the
// right.
TEST_F(MinimapWorld, AMarkerSitsWhereTheEnemyIsSeenFromThePlayer) {
    const PlaceRow rows[] = {
        {"ahead, facing north", {0, 0, 0}, 0, {0, 0, 30}, {0, 30}},
        {"to the right, facing north", {0, 0, 0}, 0, {20, 0, 0}, {20, 0}},
        {"height does not count", {0, 5, 0}, 0, {-10, 40, -25}, {-10, -25}},
        {"facing east, east is ahead", {0, 0, 0}, 90, {30, 0, 0}, {0, 30}},
        {"facing east, north is left", {0, 0, 0}, 90, {0, 0, 30}, {-30, 0}},
        {"facing south, north is behind", {0, 0, 0}, 180, {0, 0, 30}, {0, -30}},
        {"from a moved player", {100, 0, -50}, 0, {110, 0, -20}, {10, 30}},
        {"moved and turned", {100, 0, -50}, -90, {100, 0, -10}, {40, 0}},
    };
    for (const PlaceRow& r : rows) {
        SCOPED_TRACE(r.what);
        player->transform().setPosition(r.playerAt);
        player->transform().setRotation(Quat::euler(0, r.yaw, 0));
        GameObject* e = enemy(r.enemyAt);
        frames();
        // The expectation agrees with the player's own right and forward directions.
        const Vec3 d = r.enemyAt - r.playerAt;
        // Checks the table itself before the map, so a wrong row stops the test here and is not
        // mistaken for a fault in the marker.
        ASSERT_NEAR(engine::dot(d, player->transform().right()), r.metres.x, 1e-3f);
        ASSERT_NEAR(engine::dot(d, player->transform().forward()), r.metres.y, 1e-3f);
        auto s = shown();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_TRUE(near(s[0].at, {r.metres.x * k(), r.metres.y * k()})) << s[0].at.x << ", " << s[0].at.y;
        EXPECT_EQ(s[0].size, map->blipSize);
        EXPECT_EQ(s[0].color, map->enemyColor);
        // The player and the map are shared by all rows. The enemy has to be gone before the next
        // row, or that row would find two markers where it asserts one.
        world.destroy(e);
        frames();
    }
}

// The enemy never moves here, so every change of its marker comes from the player. From z = 10 the
// offset is 20 ahead; after the turn to +x the same offset lies 20 to the left, hence (-20k, 0).
TEST_F(MinimapWorld, TheMarkerFollowsAsThePlayerMovesAndTurns) {
    enemy({0, 0, 30});
    frames();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_TRUE(near(shown()[0].at, {0, 30 * k()}));
    player->transform().setPosition({0, 0, 10});  // ten metres closer
    frames();
    EXPECT_TRUE(near(shown()[0].at, {0, 20 * k()}));
    player->transform().setRotation(Quat::euler(0, 90, 0));  // turned right: the enemy is now on the left
    frames();
    EXPECT_TRUE(near(shown()[0].at, {-20 * k(), 0}));
    // The player's own marker stays at the centre, pointing up.
    auto* marker = map->playerMarker()->getComponent<engine::RectTransform>();
    EXPECT_TRUE(map->playerMarker()->activeSelf());
    EXPECT_TRUE(near(marker->anchoredPosition(), {0, 0}));
    EXPECT_EQ(map->playerMarker()->getComponent<engine::ui::Image>()->color, map->playerColor);
}

// Seven targets, each removed by a different rule. The first count is 6 because the untagged one
// never shows. Then a health flag, a dead motor, zero hit points, an inactive object and a
// destroyed one take away five, which leaves the living target at (5, 5).
TEST_F(MinimapWorld, OnlyLivingTaggedTargetsShow) {
    GameObject* living = enemy({5, 0, 5});
    living->addComponent<kits::CharacterHealth>();
    living->addComponent<kits::CharacterMotor>();
    GameObject* deadFlag = enemy({-5, 0, 5});
    deadFlag->addComponent<kits::CharacterHealth>();
    GameObject* motorDied = enemy({5, 0, -5});
    auto* motor = motorDied->addComponent<kits::CharacterMotor>();
    GameObject* downed = enemy({-5, 0, -5});
    auto* flier = downed->addComponent<kits::FlightDamage>();
    GameObject* hidden = enemy({0, 0, 8});
    GameObject* gone = enemy({8, 0, 0});
    enemy({-8, 0, 0}, "Untagged");
    frames();
    EXPECT_EQ(shown().size(), 6u);

    deadFlag->getComponent<kits::CharacterHealth>()->dead = true;
    motor->die();  // no health beside it: the motor alone tells the death
    flier->hitPoints = 0;
    hidden->setActive(false);
    world.destroy(gone);
    frames(2);  // a destroyed object lives to the end of the frame it goes in
    auto s = shown();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_TRUE(near(s[0].at, {5 * k(), 5 * k()}));
    EXPECT_TRUE(living->activeSelf());
}

// A far target is pulled in by scaling both axes by the same factor until the larger one meets the
// inner edge. For (120, 60) the factor is inner / 120, giving (inner, inner / 2). Clamping each
// axis alone would give (inner, 60k), which is the corner at a range of 60, and lose the
// direction.
TEST_F(MinimapWorld, DistantTargetsSitOnTheEdgeInTheirDirectionOrNotAtAll) {
    enemy({0, 0, 300});     // straight ahead, far
    enemy({120, 0, 60});    // right and ahead, beyond the right edge
    enemy({0, 0, 59});      // just inside
    frames();
    const float inner = 90 - map->blipSize / 2;
    auto s = shown();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_TRUE(near(s[0].at, {0, inner}));
    EXPECT_TRUE(near(s[1].at, {inner, inner / 2}));  // the direction kept: twice as far right as ahead
    EXPECT_TRUE(near(s[2].at, {0, 59 * k()}));
    for (int i : {0, 1}) {
        // Edge markers differ from near ones in size and alpha, so both have to be restored when a
        // target comes back inside; the range change below checks the size.
        EXPECT_FLOAT_EQ(s[static_cast<std::size_t>(i)].size, map->blipSize * map->edgeBlipScale);
        EXPECT_FLOAT_EQ(s[static_cast<std::size_t>(i)].color.a, map->enemyColor.a * map->edgeBlipAlpha);
    }
    EXPECT_EQ(s[2].color, map->enemyColor);

    map->range = 400;  // a wider range brings them inside
    frames();
    s = shown();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_TRUE(near(s[0].at, {0, 300 * (inner / 400)}));
    EXPECT_EQ(s[0].size, map->blipSize);

    // Back at 60 with the edge switched off, the two far targets get no marker at all. The list
    // closes up, so the target at 59 m moves from index 2 to index 0.
    map->range = 60;
    map->showDistantAtEdge = false;
    frames();
    s = shown();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_TRUE(near(s[0].at, {0, 59 * k()}));
}

// The colour follows the tag that matched. With vehicleTag cleared, the object tagged "Car" is no
// longer looked for, and only the enemy's marker remains.
TEST_F(MinimapWorld, VehiclesShowInTheirOwnColour) {
    enemy({0, 0, 10});
    enemy({10, 0, 0}, "Car");
    frames();
    auto s = shown();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].color, map->enemyColor);
    EXPECT_EQ(s[1].color, map->vehicleColor);
    EXPECT_TRUE(near(s[1].at, {10 * k(), 0}));
    map->vehicleTag.clear();
    frames();
    EXPECT_EQ(shown().size(), 1u);
}

// The rim is a square 81 units from the centre, not a circle. At yaw 135 north lies equally far to
// the left and behind, so both axes reach -81; on a circle of that radius each would be about -57.
TEST_F(MinimapWorld, TheNorthMarkKeepsToWorldNorthOnTheRimAndTheRingToHalfTheRange) {
    auto north = [&] { return map->northMarker()->getComponent<engine::RectTransform>()->anchoredPosition(); };
    frames();
    EXPECT_EQ(map->northMarker()->getComponent<engine::ui::Text>()->text, "N");
    EXPECT_TRUE(near(north(), {0, 81}));  // facing north: at the top
    player->transform().setRotation(Quat::euler(0, 90, 0));
    frames();
    EXPECT_TRUE(near(north(), {-81, 0}));  // facing east: on the left
    player->transform().setRotation(Quat::euler(0, 135, 0));
    frames();
    EXPECT_TRUE(near(north(), {-81, -81}));  // facing south-east: bottom left corner
    // The ring marks half the range all round.
    auto* ring = map->ringMarker()->getComponent<engine::RectTransform>();
    EXPECT_TRUE(near(ring->anchoredPosition(), {0, 0}));
    // The size is a full width, so it is twice the radius: half of the 60 m range is 30 m, and 30k
    // on each side of the centre gives 2 * 30 * k().
    EXPECT_NEAR(ring->sizeDelta.x, 2 * 30 * k(), 1e-3f);
    EXPECT_NEAR(ring->sizeDelta.y, 2 * 30 * k(), 1e-3f);
}

TEST_F(MinimapWorld, MarkersAreReusedUntaggedAndLetThePointerThrough) {
    std::vector<GameObject*> foes;
    for (int i = 0; i < 5; ++i) foes.push_back(enemy({static_cast<float>(i) * 4, 0, 10}));
    frames(2);
    const int children = map->blipLayer()->childCount();
    EXPECT_EQ(children, 5);
    // A copy of the pointers, taken before any target goes. Comparing it later catches a marker
    // that was replaced or reordered, which the child count alone would miss.
    std::vector<GameObject*> made(map->blipLayer()->children());
    world.destroy(foes[1]);
    world.destroy(foes[3]);
    frames(2);
    EXPECT_EQ(shown().size(), 3u);
    EXPECT_EQ(map->blipLayer()->childCount(), children);  // hidden, not destroyed
    enemy({1, 0, 1});
    enemy({2, 0, 2});
    frames(3);
    EXPECT_EQ(shown().size(), 5u);
    EXPECT_EQ(map->blipLayer()->children(), made);  // the same objects again
    // Three surviving foes and two new ones. A marker that carried the "Enemy" tag would raise
    // this count, and the map could then take its own markers for targets.
    EXPECT_EQ(world.countWithTag("Enemy"), 5);
    for (GameObject* b : map->blipLayer()->children()) {
        EXPECT_EQ(b->tag(), "Untagged");
        EXPECT_FALSE(b->getComponent<engine::ui::Image>()->raycastTarget);
    }
    EXPECT_FALSE(map->playerMarker()->getComponent<engine::ui::Image>()->raycastTarget);
}

// Clearing the player hides the markers along with the player arrow and the north mark, since no
// place or heading is left to draw from. The enemy stays in the world, so setting the player again
// brings its marker back on the next frame.
TEST_F(MinimapWorld, WithoutAPlayerNothingShows) {
    enemy({0, 0, 10});
    frames();
    EXPECT_EQ(shown().size(), 1u);
    map->setPlayer(nullptr);
    frames();
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(map->playerMarker()->activeSelf());
    EXPECT_FALSE(map->northMarker()->activeSelf());
    map->setPlayer(player);
    frames();
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_TRUE(map->playerMarker()->activeSelf());
}

// The map has to notice that its layer was destroyed and build one replacement. Several frames run
// so that a layer added on every frame would show as a growing child count.
TEST_F(MinimapWorld, AMarkerLayerThatGoesMissingIsMadeAgainOnce) {
    enemy({0, 0, 10});
    frames();
    GameObject* box = map->gameObject();
    const int made = box->childCount();
    EXPECT_EQ(made, 4);  // ring, markers layer, north mark, player arrow
    world.destroy(map->blipLayer());
    frames(3);
    EXPECT_EQ(box->childCount(), made);
    ASSERT_NE(map->blipLayer(), nullptr);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_TRUE(near(shown()[0].at, {0, 10 * k()}));
}

// Each kind of marker has a shape of its own, not only a colour: round zombies, diamond vehicles, star
// objectives (the shown children of the objective markers' object), so the map reads without telling colours
// apart.
TEST_F(MinimapWorld, EnemiesVehiclesAndObjectivesDifferInShapeAsWellAsColour) {
    GameObject* objectives = world.createObject("ObjectiveMarkers");
    GameObject* current = world.createObject("Marker01");
    current->setParent(objectives, false);
    current->transform().setPosition({0, 0, 20});
    GameObject* later = world.createObject("Marker02");
    later->setParent(objectives, false);
    later->transform().setPosition({0, 0, -20});
    later->setActive(false);  // not the current objective yet
    GameObject* distant = world.createObject("Marker03");
    distant->setParent(objectives, false);
    distant->transform().setPosition({500, 0, 0});
    map->objectiveMarkers = objectives;
    enemy({0, 0, 10});
    enemy({10, 0, 0}, "Car");
    frames();

    struct Mark {
        const engine::Sprite* sprite;
        engine::Color color;
        Vec2 at;
    };
    std::vector<Mark> marks;
    for (GameObject* b : map->blipLayer()->children()) {
        if (!b->activeSelf()) continue;
        auto* img = b->getComponent<engine::ui::Image>();
        marks.push_back({img->sprite.get(), img->color, b->getComponent<engine::RectTransform>()->anchoredPosition()});
    }
    ASSERT_EQ(marks.size(), 4u);
    const float inner = 90 - map->objectiveSize / 2;
    EXPECT_EQ(marks[0].sprite, kits::MinimapController::objectiveSprite());
    EXPECT_EQ(marks[0].color, map->objectiveColor);
    EXPECT_TRUE(near(marks[0].at, {0, 20 * (inner / map->range)}));
    EXPECT_EQ(marks[1].sprite, kits::MinimapController::objectiveSprite());  // far: on the right edge
    EXPECT_TRUE(near(marks[1].at, {inner, 0}));
    EXPECT_EQ(marks[2].sprite, kits::MinimapController::enemySprite());
    EXPECT_EQ(marks[2].color, map->enemyColor);
    EXPECT_EQ(marks[3].sprite, kits::MinimapController::vehicleSprite());
    EXPECT_EQ(marks[3].color, map->vehicleColor);

    // The three shapes cover different pixels of their squares: a star is thinner than a diamond, which is
    // thinner than a dot, and their outlines differ where they are not nested.
    auto coverage = [](const engine::Sprite* s) {
        const engine::Image& img = s->texture->image();
        std::vector<bool> on;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) on.push_back(img.pixel(x, y)[3] > 127);
        return on;
    };
    const auto dot = coverage(kits::MinimapController::enemySprite());
    const auto diamond = coverage(kits::MinimapController::vehicleSprite());
    const auto star = coverage(kits::MinimapController::objectiveSprite());
    auto count = [](const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); };
    EXPECT_GT(count(dot), count(diamond) + 100);
    EXPECT_GT(count(diamond), count(star) + 100);
    int starOutsideDiamond = 0;
    for (std::size_t i = 0; i < star.size(); ++i) starOutsideDiamond += star[i] && !diamond[i];
    EXPECT_GT(starOutsideDiamond, 10);  // the star's points reach past the diamond's sides

    // The current objective moves on: the next one's marker shows, the done one's goes.
    current->setActive(false);
    later->setActive(true);
    frames();
    int stars = 0;
    for (GameObject* b : map->blipLayer()->children())
        if (b->activeSelf() && b->getComponent<engine::ui::Image>()->sprite.get() == kits::MinimapController::objectiveSprite()) {
            ++stars;
            const Vec2 at = b->getComponent<engine::RectTransform>()->anchoredPosition();
            if (std::fabs(at.x) < 1) {
                EXPECT_LT(at.y, 0);  // behind
            }
        }
    EXPECT_EQ(stars, 2);
}
