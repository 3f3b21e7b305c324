#pragma once
// Keeps a population of copies of one template topped up around the spawner: counts the active objects of the
// template's tag each frame and, while they are fewer than `enemyCount`, spawns a stretched copy 20 units above
// a random point near the spawner every `timeSpawnMax` frames (10 when unset).

#include "platform/engine/core/GameObject.h"

class Spawner : public engine::Component {
public:
    engine::Ref<engine::GameObject> Objectman;  // the template; its tag is the tag counted
    float timeSpawn = 0;
    int timeSpawnMax = 0;
    float enemyCount = 0;
    int radiun = 0;

    void start() override;
    void update() override;

    void visitFields(engine::FieldVisitor& v) override;
};
