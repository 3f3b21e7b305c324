#pragma once
// A world with the standard systems and helpers that build UI elements at given screen rectangles.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/core/Asset.h"
#include "platform/engine/input/ProbeComponents.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/world/World.h"
#include "support/Trace.h"

namespace uitest {

constexpr double kFrame = 1.0 / 50.0;  // one physics step a frame

// Writes one float field by name through the component's field list, as the loader and driver do.
class FloatWriter : public engine::FieldVisitorBase {
public:
    FloatWriter(std::string name, float value) : name_(std::move(name)), value_(value) {}
    void visit(std::string_view name, float& v) override {
        if (name == name_) v = value_;
    }

private:
    std::string name_;
    float value_;
};

class FloatReader : public engine::FieldVisitorBase {
public:
    explicit FloatReader(std::string name) : name_(std::move(name)) {}
    void visit(std::string_view name, float& v) override {
        if (name == name_) value = v;
    }
    float value = -12345;

private:
    std::string name_;
};

class UiWorld : public ::testing::Test {
protected:
    void SetUp() override { testing_support::clearTrace(); }
    void TearDown() override { engine::Assets::clear(); }

    engine::GameObject* canvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* go = world.createObject(name);
        go->addComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    // An element whose lower-left corner is at (x, y) in its parent, w x h, with an image.
    engine::GameObject* element(engine::GameObject* parent, const std::string& name, float x, float y, float w, float h) {
        auto* go = world.createObject(name);
        go->setParent(parent, false);
        auto* rt = go->addComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {w, h};
        rt->setAnchoredPosition({x, y});
        go->addComponent<engine::ui::Image>();
        return go;
    }
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.tick(kFrame);
    }

    engine::World world;
    std::unique_ptr<engine::StandardSystems> systems = engine::installStandardSystems(world);
};

}  // namespace uitest
