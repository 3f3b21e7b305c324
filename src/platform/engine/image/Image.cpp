/*
 * Turns PNG or JPEG bytes into RGBA pixels, and RGBA pixels back into PNG bytes, leaving the codec
 * work to stb. Decoding goes from cheap checks to costly ones: signature, byte length, the size in
 * the header, and only then the pixels. Each failure returns an empty result and passes its reason
 * through setError, which accepts a null error pointer. stb's decoded buffer is copied into the
 * Image and freed before decode returns.
 */
#include "platform/engine/image/Image.h"

#include <algorithm>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>
#include <cstring>

namespace engine {

namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool isPng(std::span<const std::uint8_t> d) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return d.size() >= 8 && std::memcmp(d.data(), kSignature, 8) == 0;
}

bool isJpeg(std::span<const std::uint8_t> d) {
    return d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF;
}

// stb hands over the PNG through this callback; context is the vector encodePng passed as &out.
// Appending keeps the bytes in order however many pieces arrive.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::optional<Image> Image::decode(std::span<const std::uint8_t> data, std::string* error, std::int64_t maxPixels) {
    if (data.empty()) {
        setError(error, "no image data");
        return std::nullopt;
    }
    // stb reads many more formats; only the two that icons and content come in are taken, so a mislabelled or
    // hostile file never reaches the rarely used decoders.
    if (!isPng(data) && !isJpeg(data)) {
        setError(error, "unsupported image format (PNG or JPEG expected)");
        return std::nullopt;
    }
    if (data.size() > static_cast<std::size_t>(INT_MAX)) {
        setError(error, "image data too large");
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const stbi_uc*>(data.data());
    const int length = static_cast<int>(data.size());

    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, length, &w, &h, &channels)) {
        const char* why = stbi_failure_reason();
        setError(error, std::string("cannot read image header: ") + (why ? why : "unknown error"));
        return std::nullopt;
    }
    // std::min lets maxPixels lower the limit but not raise it. The product is taken in 64 bits:
    // 16384 x 2048 is exactly kMaxPixels (33554432) and passes by default, while 16384 x 2049 is
    // refused.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
        static_cast<std::int64_t>(w) * static_cast<std::int64_t>(h) > std::min(kMaxPixels, maxPixels)) {
        setError(error, "image too large (" + std::to_string(w) + "x" + std::to_string(h) + ")");
        return std::nullopt;
    }

    int dw = 0, dh = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; channels still receives the
    // file's own count, so the size below must use 4.
    stbi_uc* decoded = stbi_load_from_memory(bytes, length, &dw, &dh, &channels, 4);
    if (!decoded) {
        const char* why = stbi_failure_reason();
        setError(error, std::string("cannot decode image: ") + (why ? why : "unknown error"));
        return std::nullopt;
    }
    if (dw != w || dh != h) {
        // The header and the decoder disagree: do not trust either size.
        stbi_image_free(decoded);
        setError(error, "cannot decode image: inconsistent dimensions");
        return std::nullopt;
    }
    Image image;
    image.width = dw;
    image.height = dh;
    const std::size_t size = static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4;
    image.pixels.assign(decoded, decoded + size);
    stbi_image_free(decoded);
    return image;
}

std::vector<std::uint8_t> Image::encodePng(std::string* error) const {
    std::vector<std::uint8_t> out;
    if (empty() || width > kMaxSide || height > kMaxSide) {
        setError(error, "cannot encode an empty or oversized image");
        return out;
    }
    // stb gets a bare pointer and reads height rows of width * 4 bytes, so a short buffer would be
    // read past its end; 2 x 3 pixels need exactly 24 bytes.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        setError(error, "pixel buffer does not match the image size");
        return out;
    }
    if (!stbi_write_png_to_func(appendBytes, &out, width, height, 4, pixels.data(), width * 4) || out.empty()) {
        out.clear();
        setError(error, "PNG encoding failed");
    }
    return out;
}

}  // namespace engine
