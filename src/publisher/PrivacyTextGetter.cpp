/*
 * Reads the enciphered privacy text into a static string, then loads the splash picture. The
 * picture starts from the text's callback, so it is not requested until the text has been
 * delivered.
 */
#include "publisher/PrivacyTextGetter.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "publisher/ContentFiles.h"

using publisher::ContentFiles;

void PrivacyTextGetter::onloadprivacycontent() { startRoutine(loadPrivacyContent()); }

engine::Routine PrivacyTextGetter::loadPrivacyContent() {
    // Both addresses are set before the read starts, since the callback uses imagePath later.
    imagePath = ContentFiles::webAddress("UserSplash.jpg");
    filePath = ContentFiles::platformAddress("UserContent.txt");
    co_await startRoutine(ContentFiles::readEnciphered(filePath, [this](std::string text) {
        privacy_Content = std::move(text);
        // This routine is not awaited: loadPrivacyContent can finish before the sprite is made and
        // stored in tempaddsprite.
        startRoutine(ContentFiles::showImage(imagePath, G_loadingsplash, [this](engine::Sprite* sprite) {
            tempaddsprite = sprite;
        }));
    }));
}

void PrivacyTextGetter::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("filePath", filePath);
    v.field("imagePath", imagePath);
    v.field("G_loadingsplash", G_loadingsplash);
    v.field("tempaddsprite", tempaddsprite);
}

TF_COMPONENT(PrivacyTextGetter, [](auto& c) {
    c.method("onloadprivacycontent", &PrivacyTextGetter::onloadprivacycontent);
});

namespace {
std::string privacyContentValue() { return PrivacyTextGetter::privacy_Content; }
}  // namespace

TF_STATICS("PrivacyTextGetter", [](engine::StaticClassBuilder& s) { s.property("privacy_Content", &privacyContentValue); });
