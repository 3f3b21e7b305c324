#include "publisher/PromotedAppsList.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/world/World.h"
#include "publisher/ContentFiles.h"
#include "publisher/IconCache.h"
#include "publisher/MiniADdIcon_script.h"
#include "publisher/StoreLinks.h"
#include "publisher/sdk/BrevantAds.h"

namespace {
engine::RectTransform* place(engine::GameObject* go, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                             engine::Vec2 size, engine::Vec2 position) {
    auto* rt = go->addComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->setAnchoredPosition(position);
    return rt;
}
}  // namespace

void PromotedAppsList::clearRows() {
    for (auto& row : rows_)
        if (row) engine::destroy(row.get());
    rows_.clear();
    shown.clear();
}

void PromotedAppsList::onEnable() {
    clearRows();
    engine::World* w = world();
    if (!w) return;
    for (const auto& address : PlomaraAdSdk::BrevantAds::arlist) {
        const std::string product = MiniADdIcon_script::GetProductName(address);
        if (std::find(shown.begin(), shown.end(), product) != shown.end()) continue;
        if (static_cast<int>(shown.size()) >= kMaxRows) break;
        const int index = static_cast<int>(shown.size());
        shown.push_back(product);

        engine::GameObject* row = w->createObject("App" + std::to_string(index));
        row->setParent(gameObject(), false);
        place(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, kRowHeight - 8}, {0, -kRowHeight * static_cast<float>(index)});
        row->addComponent<engine::ui::Image>()->color = {0.13f, 0.19f, 0.24f, 1};
        row->addComponent<engine::ui::Button>()->onClick.addBinding(this, "open", index);

        engine::GameObject* icon = w->createObject("Icon");
        icon->setParent(row, false);
        place(icon, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {56, 56}, {8, 0});
        auto* image = icon->addComponent<engine::ui::Image>();
        image->raycastTarget = false;
        // Only what the cache already holds: the prefetcher fills it at start-up.
        if (const auto path = publisher::IconCache::pathFor(product); path && publisher::IconCache::exists(*path))
            if (auto bytes = publisher::IconCache::read(*path))
                if (auto* texture = publisher::ContentFiles::textureFrom(*bytes, product))
                    image->sprite = publisher::ContentFiles::spriteOf(texture);

        engine::GameObject* label = w->createObject("Name");
        label->setParent(row, false);
        place(label, {0, 0}, {1, 1}, {0, 0.5f}, {-84, 0}, {76, 0});
        auto* text = label->addComponent<engine::ui::Text>();
        text->text = product;
        text->fontSize = 22;
        text->alignment = engine::ui::TextAnchor::MiddleLeft;
        text->raycastTarget = false;
        rows_.emplace_back(row);
    }
}

void PromotedAppsList::open(int row) {
    if (row < 0 || row >= static_cast<int>(shown.size())) return;
    publisher::StoreLinks::open(std::string(publisher::StoreLinks::kDetailsPrefix) + shown[static_cast<std::size_t>(row)]);
}

void PromotedAppsList::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("shown", shown);
}

TF_COMPONENT(PromotedAppsList, [](auto& c) { c.method("open", &PromotedAppsList::open); });
