/*
 * Finds, loads and shows the publisher's content files. address and webAddress build the location
 * from the content folder and the stored "GameId"; showImage fetches a picture, decodes it through
 * textureFrom and puts it on an object's Image; the readers hand file text through
 * AGameUtils::decipher. Requests run as routines, so their results come later through a callback,
 * and failures are logged instead of thrown. On Android enciphered files are read by request,
 * elsewhere straight from disk.
 */
#include "publisher/ContentFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/engine/app/Application.h"
#include "platform/engine/core/Asset.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/log/Log.h"
#include "publisher/sdk/LayerLog.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/web/WebRequest.h"
#include "publisher/AGameUtils.h"

namespace publisher {

std::string ContentFiles::address(const std::string& fileName) {
    return engine::Application::contentPath() + "/" + engine::Prefs::getString("GameId") + fileName;
}

std::string ContentFiles::webAddress(const std::string& fileName) { return fileUrl(address(fileName)); }

std::string ContentFiles::fileUrl(const std::string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    return "file://" + absolute.lexically_normal().string();
}

engine::Texture* ContentFiles::textureFrom(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                           std::string* error, std::int64_t maxPixels) {
    // Decoding comes before the asset is created, so a bad picture leaves no texture behind; the
    // caller gets null and the reason in error.
    auto image = engine::Image::decode(bytes, error, maxPixels);
    if (!image) return nullptr;
    auto* texture = engine::Assets::create<engine::Texture>(name);
    texture->setImage(std::move(*image));
    return texture;
}

engine::Sprite* ContentFiles::spriteOf(engine::Texture* texture) {
    return engine::Sprite::createWhole(texture, kPixelsPerUnit);
}

void ContentFiles::release(engine::Sprite* sprite) {
    if (!sprite) return;
    // Fetched before the sprite is destroyed, as it is reached through the sprite. The texture
    // goes too, so no other sprite may still be using it.
    engine::Texture* texture = sprite->texture.get();
    engine::Assets::destroy(sprite);
    if (texture) engine::Assets::destroy(texture);
}

namespace {

// One image shown on one object. The routine is a member holding its own owner as a parameter: clang 14
// cannot build static or free coroutines under the fuzzing sanitizers, and the frame must keep this alive.
struct ImageShow {
    std::string webAddress;
    engine::Ref<engine::GameObject> target;
    std::function<void(engine::Sprite*)> shown;

    engine::Routine run(std::shared_ptr<ImageShow> self);
};

engine::Routine ImageShow::run(std::shared_ptr<ImageShow>) {
    auto request = engine::WebRequest::get(webAddress);
    co_await engine::waitFor(request);
    if (!request->error().empty()) {
        PlomaraAdSdk::LayerLog::requestFailed(webAddress, request->error());
        PlomaraAdSdk::LayerLog::normal("filenotfound" + request->error());
        co_return;
    }
    std::string why;
    // The asset is named after the last part of the address; without a slash, rfind gives npos,
    // npos + 1 is 0 and the whole address is used.
    engine::Texture* texture =
        ContentFiles::textureFrom(request->bytes(), webAddress.substr(webAddress.rfind('/') + 1), &why);
    if (!texture) {
        PlomaraAdSdk::LayerLog::normal("filenotfound" + why);
        co_return;
    }
    engine::Sprite* sprite = nullptr;
    if (target) {
        if (auto* image = target->getComponent<engine::ui::Image>()) {
            sprite = ContentFiles::spriteOf(texture);
            image->setEnabled(true);
            image->sprite = sprite;
        }
    }
    // With no target or no Image on it, nothing took the texture, so it is destroyed here and the
    // callback receives null.
    if (!sprite) engine::Assets::destroy(texture);
    if (shown) shown(sprite);
}

}  // namespace

// The callback runs only after the picture was fetched and decoded; a failed request or a bad
// picture ends the routine without calling it.
engine::Routine ContentFiles::showImage(std::string webAddress, engine::Ref<engine::GameObject> target,
                                        std::function<void(engine::Sprite*)> shown) {
    auto show = std::make_shared<ImageShow>(ImageShow{std::move(webAddress), std::move(target), std::move(shown)});
    // Taken before the call because moving show into the argument empties it; the object lives on
    // in the routine's parameter.
    ImageShow& run = *show;
    return run.run(std::move(show));
}

std::optional<std::string> ContentFiles::readEncipheredNow(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // No value stands for an unreadable file, while "" can also come from an empty file or a pass
    // phrase that was not loaded.
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return AGameUtils::decipher(text);
}

std::string ContentFiles::platformAddress(const std::string& fileName) {
    return engine::Application::isAndroid() ? webAddress(fileName) : address(fileName);
}

// read is called once on success and not at all on failure, so a caller must not wait for it. Off
// Android a failure is not logged either.
engine::Routine ContentFiles::readEnciphered(std::string platformAddress, std::function<void(std::string)> read) {
    if (engine::Application::isAndroid()) {
        auto request = engine::WebRequest::get(platformAddress);
        co_await engine::waitFor(request);
        if (!request->error().empty()) {
            PlomaraAdSdk::LayerLog::requestFailed(platformAddress, request->error());
            PlomaraAdSdk::LayerLog::normal("filenotfound");
            co_return;
        }
        read(AGameUtils::decipher(request->text()));
    } else if (auto text = readEncipheredNow(platformAddress)) {
        read(std::move(*text));
    }
}

}  // namespace publisher
