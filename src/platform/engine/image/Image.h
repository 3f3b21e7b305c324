#pragma once
// Decoded images: 8-bit RGBA pixels, top row first, four bytes a pixel with no row padding.
// Decoding takes PNG and JPEG (the formats icons and content pictures come in); encoding writes PNG.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes: R, G, B, A

    // Largest image decode() accepts; anything bigger is refused before a pixel buffer is allocated.
    static constexpr int kMaxSide = 16384;
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 25;  // 128 MiB of RGBA

    bool empty() const { return width <= 0 || height <= 0; }
    // The four bytes of pixel (x, y); x and y must be inside the image.
    const std::uint8_t* pixel(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    }

    // PNG or JPEG bytes to RGBA. On failure: nullopt, and *error (when given) says why. maxPixels lowers the
    // size limit for a caller that needs less (checked from the header, before any pixel is decoded).
    static std::optional<Image> decode(std::span<const std::uint8_t> data, std::string* error = nullptr,
                                       std::int64_t maxPixels = kMaxPixels);

    // The image as a PNG file's bytes; empty (with *error set) when the image is empty or its pixel buffer
    // does not hold width * height * 4 bytes.
    std::vector<std::uint8_t> encodePng(std::string* error = nullptr) const;
};

}  // namespace engine
