/*
 * Turns the bytes of a WAV file into the mono float samples the mixer plays. Both readers walk the
 * RIFF chunks from byte 12: wavLength works out the play time from the byte rate alone, decodeWav
 * converts the frames. The "audio" loader runs both on a ".wav" file, then replaces the first
 * length with one counted in decoded samples. The fmt chunk has to come before the data chunk,
 * because each walk ends at the first data chunk with the format seen so far.
 */
#include "platform/engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/engine/content/AssetRegistry.h"

namespace engine {

namespace {

// Puts the number together low byte first, so the result does not depend on the machine's byte
// order. Nothing here checks bounds: the caller makes sure that at + 4 bytes exist.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

bool chunkIs(const std::vector<std::uint8_t>& b, std::size_t at, const char* id) {
    return b[at] == id[0] && b[at + 1] == id[1] && b[at + 2] == id[2] && b[at + 3] == id[3];
}

std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

// `rate` is written as soon as a fmt chunk is read, so it may have changed even when the result is
// false; `mono` is touched only once the format is accepted.
bool AudioClip::decodeWav(const std::vector<std::uint8_t>& bytes, std::vector<float>& mono, int& rate,
                          std::string& error) {
    if (bytes.size() < 12 || !chunkIs(bytes, 0, "RIFF") || !chunkIs(bytes, 8, "WAVE")) {
        error = "no RIFF/WAVE header";
        return false;
    }
    int format = 0, channels = 0, bits = 0;
    std::size_t at = 12;
    // A chunk is a 4-byte id, a 4-byte size and the body, so the walk needs 8 more bytes to go on.
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = le32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (chunkIs(bytes, at, "fmt ")) {
            if (size < 16 || body + 16 > bytes.size()) break;
            format = le16(bytes, body);
            channels = le16(bytes, body + 2);
            rate = static_cast<int>(le32(bytes, body + 4));
            bits = le16(bytes, body + 14);
            // The extensible WAV format keeps its real sample format in the extension, so that one
            // is fetched before the checks for 1 and 3.
            if (format == 0xFFFE && size >= 40 && body + 26 <= bytes.size()) format = le16(bytes, body + 24);
        } else if (chunkIs(bytes, at, "data")) {
            const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool flt = format == 3 && bits == 32;
            // With no fmt chunk seen, the values are still 0 and are refused here. The limits also
            // keep `frame` above 0 for the division below.
            if (!(pcm || flt) || channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
                error = "unsupported WAV format (" + std::to_string(format) + ", " + std::to_string(bits) +
                        " bits, " + std::to_string(channels) + " channels)";
                return false;
            }
            const std::size_t width = static_cast<std::size_t>(bits / 8);
            const std::size_t frame = width * static_cast<std::size_t>(channels);
            // Whole frames only, and no more than the file holds: 16-bit stereo has 4-byte frames,
            // so 10 bytes left of a chunk that claims 400 give 2 frames.
            const std::size_t held = std::min<std::size_t>(size, bytes.size() - body) / frame;
            mono.assign(held, 0.0f);
            for (std::size_t f = 0; f < held; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const std::size_t p = body + f * frame + static_cast<std::size_t>(c) * width;
                    float v = 0;
                    if (flt) {
                        std::uint32_t u = le32(bytes, p);
                        std::memcpy(&v, &u, sizeof v);
                    } else if (bits == 8) {
                        // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255
                        // gives about 0.992.
                        v = (static_cast<float>(bytes[p]) - 128.0f) / 128.0f;
                    } else if (bits == 16) {
                        v = static_cast<float>(static_cast<std::int16_t>(le16(bytes, p))) / 32768.0f;
                    } else if (bits == 24) {
                        // The three bytes go to the top of the word so that their sign bit lands
                        // in bit 31; the shift back by 8 then keeps the sign. FF FF FF becomes -1
                        // before scaling.
                        std::int32_t x = static_cast<std::int32_t>(bytes[p] << 8 | bytes[p + 1] << 16 | bytes[p + 2] << 24);
                        v = static_cast<float>(x >> 8) / 8388608.0f;
                    } else {
                        v = static_cast<float>(static_cast<std::int32_t>(le32(bytes, p))) / 2147483648.0f;
                    }
                    // A NaN would pass through the mean and the clamp, so a sample that is not
                    // finite counts as silence.
                    sum += std::isfinite(v) ? v : 0.0f;
                }
                mono[f] = std::clamp(sum / static_cast<float>(channels), -1.0f, 1.0f);
            }
            return true;
        }
        at = body + size + (size & 1);
        if (at < body) break;
    }
    error = "no readable format and data chunks";
    return false;
}

// Divides bytes by bytes per second without looking at the sample format, so it also accepts files
// that decodeWav refuses. 88200 bytes at a byte rate of 176400 give 0.5 s.
bool AudioClip::wavLength(const std::vector<std::uint8_t>& bytes, float& seconds) {
    if (bytes.size() < 12 || !chunkIs(bytes, 0, "RIFF") || !chunkIs(bytes, 8, "WAVE")) return false;
    std::uint32_t byteRate = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::uint32_t size = le32(bytes, at + 4);
        std::size_t body = at + 8;
        if (chunkIs(bytes, at, "fmt ")) {
            if (size < 16 || body + 16 > bytes.size()) return false;
            byteRate = le32(bytes, body + 8);
        } else if (chunkIs(bytes, at, "data")) {
            if (byteRate == 0) return false;
            // A truncated file plays what it holds.
            std::size_t held = std::min<std::size_t>(size, bytes.size() - body);
            seconds = static_cast<float>(static_cast<double>(held) / byteRate);
            return true;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
        if (at < body) return false;    // overflow
    }
    return false;
}

// {"audio": "sfx/click.wav"}: a sound file; a WAV file is decoded for the mixer, other formats' lengths are left
// unknown (0) and they play as silence.
TF_ASSET_KIND("audio", [](AssetRequest& r) -> std::unique_ptr<Object> {
    std::vector<std::uint8_t> bytes;
    if (!readAssetFile(r.file, r.path, bytes, r.error)) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->setName(std::filesystem::path(r.path).stem().string());
    clip->path = r.path;
    // The match is exact: "x.WAV" goes the other way and stays without samples.
    if (std::filesystem::path(r.path).extension() == ".wav") {
        auto mono = std::make_shared<std::vector<float>>();
        std::string why;
        // wavLength goes first and gives no reason, so `why` is empty when that is the call that
        // fails.
        if (!AudioClip::wavLength(bytes, clip->length) || !AudioClip::decodeWav(bytes, *mono, clip->sampleRate, why)) {
            r.error = "\"" + r.path + "\" is not a readable WAV file" + (why.empty() ? "" : " (" + why + ")");
            return nullptr;
        }
        // Makes the length agree with the samples the mixer gets: 22050 of them at 44100 Hz are
        // 0.5 s. decodeWav has already refused rates below 1000, so there is no division by zero.
        clip->length = static_cast<float>(static_cast<double>(mono->size()) / clip->sampleRate);
        clip->samples = std::move(mono);
    }
    return clip;
});

}  // namespace engine
