#include "publisher/PrivacyTextGetter.h"

#include "platform/engine/app/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/web/WebRequest.h"
#include "publisher/AGameUtils.h"
#include "publisher/ContentFiles.h"

using publisher::ContentFiles;

void PrivacyTextGetter::onloadprivacycontent() { startRoutine(loadPrivacyContent()); }

engine::Routine PrivacyTextGetter::loadPrivacyContent() {
    imagePath = ContentFiles::webAddress("UserSplash.jpg");
    if (engine::Application::isAndroid()) {
        filePath = ContentFiles::webAddress("UserContent.txt");
        auto request = engine::WebRequest::get(filePath);
        co_await engine::waitFor(request);
        if (!request->error().empty()) {
            engine::Log::normal("filenotfound");
            co_return;
        }
        privacy_Content = AGameUtils::decipher(request->text());
    } else {
        filePath = ContentFiles::address("UserContent.txt");
        const auto text = ContentFiles::readEncipheredNow(filePath);
        if (!text) co_return;
        privacy_Content = *text;
    }
    startRoutine(ContentFiles::showImage(imagePath, G_loadingsplash, [this](engine::Sprite* sprite) {
        tempaddsprite = sprite;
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
