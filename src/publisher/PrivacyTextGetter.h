#pragma once
// Loads the privacy text (kept in privacy_Content) and shows the splash picture on G_loadingsplash, when a
// scene binding calls onloadprivacycontent.

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/tasks/Routine.h"

class PrivacyTextGetter : public engine::Component {
public:
    static inline std::string privacy_Content;  // the deciphered privacy text, for the process
    std::string filePath;
    std::string imagePath;
    engine::Ref<engine::GameObject> G_loadingsplash;
    engine::Ref<engine::Sprite> tempaddsprite;  // the splash sprite last made

    void onloadprivacycontent();
    engine::Routine loadPrivacyContent();

    void visitFields(engine::FieldVisitor& v) override;
};
