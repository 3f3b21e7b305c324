// Icons arrive from the network: decoding arbitrary bytes must fail cleanly or give a consistent image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/engine/image/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto image = engine::Image::decode(std::span<const std::uint8_t>(data, size), &error);
    if (!image) return 0;
    if (image->width <= 0 || image->height <= 0 || image->width > engine::Image::kMaxSide ||
        image->height > engine::Image::kMaxSide)
        std::abort();
    if (image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 4) std::abort();
    // What decodes must encode again.
    if (image->encodePng(&error).empty()) std::abort();
    return 0;
}
