#pragma once
// A material: a shader name, a colour, a main texture and further textures by property name ("_Illum").

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Asset.h"
#include "platform/engine/render/Texture.h"

namespace engine {

struct NamedTexture {
    std::string name;
    Ref<Texture> texture;
    void visitFields(FieldVisitor& v) {
        v.field("name", name);
        v.field("texture", texture);
    }
};

class Material : public Asset {
public:
    static constexpr std::string_view kMainTexture = "_MainTex";

    std::string shader = "Standard";
    Color color = Color::white();
    Ref<Texture> mainTexture;
    // Other texture properties, in the order they were first set.
    std::vector<NamedTexture> textures;

    // "_MainTex" names the main texture; other names are kept in `textures`.
    void setTexture(std::string_view property, Texture* texture);
    Texture* getTexture(std::string_view property) const;
    bool hasTexture(std::string_view property) const;

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
