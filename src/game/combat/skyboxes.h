#pragma once
// A random sky: when created, the scene's sky becomes the first or the second of `skybox`, at even odds.

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/render/Material.h"

class skyboxes : public engine::Component {
public:
    std::vector<engine::Ref<engine::Material>> skybox;

    void awake() override;
    void visitFields(engine::FieldVisitor& v) override;
};
