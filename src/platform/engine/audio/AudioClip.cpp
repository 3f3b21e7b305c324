/*
 * Loads sound files as assets and works out how long a WAV file plays. The loader reads the bytes,
 * names the clip after its file and, for ".wav", has wavLength() walk the file's chunks. The
 * samples are not kept; the clip holds the path.
 */
#include "platform/engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/engine/content/AssetRegistry.h"

namespace engine {

namespace {

// Reads a little-endian number. Neither this nor chunkIs checks bounds, so the caller makes sure
// four bytes are there.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

bool chunkIs(const std::vector<std::uint8_t>& b, std::size_t at, const char* id) {
    return b[at] == id[0] && b[at + 1] == id[1] && b[at + 2] == id[2] && b[at + 3] == id[3];
}

}  // namespace

bool AudioClip::wavLength(const std::vector<std::uint8_t>& bytes, float& seconds) {
    if (bytes.size() < 12 || !chunkIs(bytes, 0, "RIFF") || !chunkIs(bytes, 8, "WAVE")) return false;
    std::uint32_t byteRate = 0;
    std::size_t at = 12;
    // Each chunk starts with a 4-byte id and a 4-byte size, so eight bytes must remain. This also
    // keeps body within the file, so the subtraction for held cannot wrap.
    while (at + 8 <= bytes.size()) {
        std::uint32_t size = le32(bytes, at + 4);
        std::size_t body = at + 8;
        if (chunkIs(bytes, at, "fmt ")) {
            if (size < 16 || body + 16 > bytes.size()) return false;
            byteRate = le32(bytes, body + 8);
        } else if (chunkIs(bytes, at, "data")) {
            // The byte rate comes from "fmt ", so that chunk must come before "data".
            if (byteRate == 0) return false;
            // A truncated file plays what it holds.
            std::size_t held = std::min<std::size_t>(size, bytes.size() - body);
            // For example, 88200 bytes at 176400 bytes per second give 0.5 seconds.
            seconds = static_cast<float>(static_cast<double>(held) / byteRate);
            return true;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
        if (at < body) return false;    // overflow
    }
    return false;
}

// {"audio": "sfx/click.wav"}: a sound file; a WAV file's length is read from its header, other formats' lengths
// are left unknown (0).
TF_ASSET_KIND("audio", [](AssetRequest& r) -> std::unique_ptr<Object> {
    std::vector<std::uint8_t> bytes;
    if (!readAssetFile(r.file, r.path, bytes, r.error)) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->setName(std::filesystem::path(r.path).stem().string());
    clip->path = r.path;
    if (std::filesystem::path(r.path).extension() == ".wav" && !AudioClip::wavLength(bytes, clip->length)) {
        r.error = "\"" + r.path + "\" is not a readable WAV file";
        return nullptr;
    }
    return clip;
});

}  // namespace engine
