#include "publisher/Privacy_PolicyUIText.h"

#include "platform/engine/app/Application.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/web/WebRequest.h"
#include "publisher/AGameUtils.h"
#include "publisher/ContentFiles.h"

using publisher::ContentFiles;

void Privacy_PolicyUIText::start() {
    const int position = engine::SceneManager::activeSceneIndex();
    if (position != 0) {
        if (check) {
            fill();
        } else {
            check = true;
            startRoutine(loadPrivacyText());
        }
    } else if (!check && engine::Prefs::getInt("ConsentAd") == 0) {
        check = true;
        startRoutine(loadPrivacyText());
    }
}

engine::Routine Privacy_PolicyUIText::loadPrivacyText() {
    if (engine::Application::isAndroid()) {
        filePath = ContentFiles::webAddress("UserContent.txt");
        auto request = engine::WebRequest::get(filePath);
        co_await engine::waitFor(request);
        if (!request->error().empty()) {
            engine::Log::normal("filenotfound");
            co_return;
        }
        result = AGameUtils::decipher(request->text());
    } else {
        filePath = ContentFiles::address("UserContent.txt");
        const auto text = ContentFiles::readEncipheredNow(filePath);
        if (!text) co_return;
        result = *text;
    }
    fill();
}

void Privacy_PolicyUIText::fill() {
    for (auto& text : privacyUI)
        if (text) text->text = result;
}

void Privacy_PolicyUIText::PrivacyEnd() { engine::Log::normal("PrivacyEnd"); }

void Privacy_PolicyUIText::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("privacyUI", privacyUI);
    v.field("filePath", filePath);
}

void Privacy_PolicyUIText::resetForTests() {
    result.clear();
    check = false;
}

TF_COMPONENT(Privacy_PolicyUIText, [](auto& c) {
    c.method("PrivacyEnd", &Privacy_PolicyUIText::PrivacyEnd);
    c.method("loadPrivacyText", &Privacy_PolicyUIText::loadPrivacyText);
});

namespace {
std::string resultValue() { return Privacy_PolicyUIText::result; }
}  // namespace

TF_STATICS("Privacy_PolicyUIText", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) { v.field("check", Privacy_PolicyUIText::check); });
    s.property("result", &resultValue);
});
