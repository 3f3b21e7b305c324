/*
 * Builds textures from a solid colour or from an image file, both passing their pixels through
 * setImage, which checks the buffer size and raises the revision. Field visiting exposes the
 * source path, with the size as information only.
 */
#include "platform/engine/render/Texture.h"

#include <filesystem>

#include "platform/engine/content/AssetRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Texture::setImage(Image image) {
    if (image.width < 0 || image.height < 0) return false;
    // Widened before multiplying, so large sides do not overflow int. A 2 x 3 image needs 24
    // bytes; a 0 x 0 image passes with an empty buffer.
    std::size_t want = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.pixels.size() != want) return false;
    image_ = std::move(image);
    ++revision_;
    return true;
}

Texture* Texture::createSolid(std::string name, int w, int h, Color c) {
    auto* t = Assets::create<Texture>(std::move(name));
    Image img;
    img.width = std::max(0, w);
    img.height = std::max(0, h);
    // Clamps before scaling so that out-of-range colours cannot wrap: 1.7 gives 255, and 0.5 gives
    // 127.5, rounded to 128.
    auto byte = [](float f) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
    };
    const std::uint8_t px[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    img.pixels.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    // The index modulo 4 picks the channel, repeating r, g, b, a for each pixel.
    for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = px[i % 4];
    t->setImage(std::move(img));
    return t;
}

void Texture::visitFields(FieldVisitor& v) {
    v.field("path", path);
    // Local copies, so a value the visitor writes is dropped and the size keeps matching the
    // pixels.
    int w = image_.width, h = image_.height;
    v.field("width", w);
    v.field("height", h);
}


// {"texture": "ui/play.png"}: a PNG or JPEG file.
TF_ASSET_KIND("texture", [](AssetRequest& r) -> std::unique_ptr<Object> {
    std::vector<std::uint8_t> bytes;
    if (!readAssetFile(r.file, r.path, bytes, r.error)) return nullptr;
    std::string why;
    auto image = Image::decode(bytes, &why);
    if (!image) {
        r.error = "\"" + r.path + "\" is not a readable PNG or JPEG image: " + why;
        return nullptr;
    }
    auto t = std::make_unique<Texture>();
    t->setName(std::filesystem::path(r.path).stem().string());
    t->path = r.path;
    t->setImage(std::move(*image));
    return t;
});

}  // namespace engine
