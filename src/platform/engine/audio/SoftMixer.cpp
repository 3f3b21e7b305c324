/*
 * Mixes the submitted voices into stereo blocks. submit() carries a known voice's cursor and
 * reached gains over to the new list by id, and render() moves them on by one block; both work
 * under the same mutex. A voice left out of a submit is marked ended, gets one more block to fade
 * to zero and is then erased.
 */
#include "platform/engine/audio/SoftMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SoftMixer::submit(const std::vector<VoiceMix>& voices) {
    std::lock_guard lock(mutex_);
    next_.clear();
    for (const VoiceMix& m : voices) {
        // A fading voice does not match, so the same id submitted again starts afresh beside it.
        auto it = std::find_if(live_.begin(), live_.end(), [&](const Live& l) { return l.mix.id == m.id && !l.ended; });
        if (it != live_.end()) {
            it->mix = m;
            next_.push_back(std::move(*it));
            it->mix.id = 0;  // moved
        } else {
            Live l;
            l.mix = m;
            l.left = m.paused ? 0 : m.gainLeft;  // clips start with their own fade-in
            l.right = m.paused ? 0 : m.gainRight;
            next_.push_back(std::move(l));
        }
    }
    // Id 0 marks an entry already taken over, so a real voice must not use it. A voice whose gains
    // are both zero has nothing to fade and is dropped at once.
    for (Live& l : live_)
        if (l.mix.id != 0 && !l.finished && (l.ended || l.left > 0 || l.right > 0)) {
            l.ended = true;
            next_.push_back(std::move(l));
        }
    live_.swap(next_);
}

void SoftMixer::render(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    std::lock_guard lock(mutex_);
    if (frames <= 0) return;
    const float inv = 1.0f / static_cast<float>(frames);
    for (Live& l : live_) {
        if (l.finished) continue;
        const bool silent = l.ended || l.mix.paused;
        const float toL = silent ? 0 : l.mix.gainLeft, toR = silent ? 0 : l.mix.gainRight;
        // Gain change per frame: from 0 to 0.5 over 500 frames is 0.001.
        const float dL = (toL - l.left) * inv, dR = (toR - l.right) * inv;
        const std::vector<float>* s = l.mix.samples.get();
        const std::size_t n = s ? s->size() : 0;
        // Nothing can be heard, so the cursor stays put; a paused voice therefore resumes where it
        // faded out.
        if (n == 0 || (l.left == 0 && l.right == 0 && toL == 0 && toR == 0)) {
            l.left = toL;
            l.right = toR;
            if (l.ended || !s || n == 0) l.finished = l.ended;
            continue;
        }
        // Clip samples per output frame: a 22050 Hz clip at pitch 2 moves by 1 at 44100 Hz. The
        // floor keeps the cursor moving forward when the pitch is zero or negative.
        const double step = static_cast<double>(l.mix.sampleRate) / rate_ * std::max(0.01f, l.mix.pitch);
        float gl = l.left, gr = l.right;
        double c = l.cursor;
        for (int f = 0; f < frames; ++f) {
            // Interpolation needs a following sample, and a loop takes sample 0 for it: with n =
            // 100, 99.5 stays and blends samples 99 and 0, while 100.25 wraps to 0.25.
            if (c >= static_cast<double>(n - 1)) {
                if (!l.mix.loop) {
                    l.finished = true;
                    break;
                }
                c = std::fmod(c, static_cast<double>(n));
            }
            const std::size_t i = static_cast<std::size_t>(c);
            const float t = static_cast<float>(c - static_cast<double>(i));
            const float a = (*s)[i], b = (*s)[i + 1 < n ? i + 1 : 0];
            const float v = a + (b - a) * t;
            gl += dL;
            gr += dR;
            out[2 * f] += v * gl;
            out[2 * f + 1] += v * gr;
            c += step;
        }
        l.cursor = c;
        l.left = toL;
        l.right = toR;
        if (l.ended) l.finished = true;
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    // A finished one-shot stays known until the game stops submitting it, so it is not started again.
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](const Live& l) { return l.finished && l.ended; }),
                live_.end());
}

int SoftMixer::liveVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(live_.begin(), live_.end(), [](const Live& l) { return !l.finished; }));
}

}  // namespace engine
